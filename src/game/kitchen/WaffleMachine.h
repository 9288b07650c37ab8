#pragma once

#include "game/kitchen/CookMachine.h"

namespace game {

class MachineAnimationController;

// Waffle iron: a body animation beside the food one. The body closes ("off") at a start and opens
// ("on") when the food is ready, then keeps its last pose; after the level ends only the food pauses.
class WaffleMachine : public CookMachine {
public:
    engine::WeakRef<MachineAnimationController> machineBodyAnimation;

    WaffleMachine();

protected:
    void SetUpLooks(StoreQueries* store) override;
    void OnStartAnimation() override;
    void OnReadyAnimation() override;
};

}  // namespace game
