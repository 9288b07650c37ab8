#pragma once

#include <string>

#include "game/kitchen/CookMachine.h"
#include "platform/engine/Sequence.h"

namespace game {

class MachineAnimationController;

// Stewed chicken pot: a body animation and a body picture per machine level beside the food. The
// body bubbles ("lv1") while working and settles ("lv2", then "idle_2" half a second later) when
// ready; the burned food plays "lv4". After the level ends only the food pauses.
class StewchickenMachine : public CookMachine {
public:
    static constexpr float kSettleDelay = 0.5f;

    engine::WeakRef<MachineAnimationController> machineBodyAnimation;

    StewchickenMachine();

    // Waits kSettleDelay of game time, then plays `anim` once on the body, whatever the state by then.
    engine::Sequence DelayPlayAnim(std::string anim);

protected:
    void SetUpLooks(StoreQueries* store) override;
    void OnStartAnimation() override;
    void OnReadyAnimation() override;
    void OnBurnAnimation() override;
};

}  // namespace game
