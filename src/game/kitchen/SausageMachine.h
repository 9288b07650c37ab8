#pragma once

#include "game/kitchen/CookMachine.h"

namespace game {

// Sausage grill: merges into the food on a plate like the pork grill. Its first child (the sausages)
// shows from a start until the food is collected or thrown away; it has no skin, and emptying plays
// no animation, so the last one keeps running until the next start.
class SausageMachine : public CookMachine {
public:
    SausageMachine();

    bool IsMachineStandby() const { return state == MachineStates::Standby; }

protected:
    void SetUpLooks(StoreQueries* store) override;
    void OnStartAnimation() override;
    void OnEmptiedAnimation() override;

    void ShowFirstChild(bool shown);
};

}  // namespace game
