#include "game/kitchen/SashimiMachineController.h"

#include "game/kitchen/MachineAnimationController.h"

namespace game {

namespace {

CookMachine::Traits MakeTraits()
{
    CookMachine::Traits t;
    t.mayUseEventStore = true;
    t.playsWorkingSfx = false;
    t.messageFirst = false;
    return t;
}

}  // namespace

SashimiMachineController::SashimiMachineController() : CookMachine(MakeTraits()) {}

void SashimiMachineController::OnStartAnimation()
{
    auto* animation = Animation();
    if (!animation) {
        return;
    }
    // workDuration is read after the instant-cook step; a zero time would divide by nothing.
    const float scale = workDuration > 0.0f ? kWorkAnimationLength / workDuration : 1.0f;
    animation->PlayAnimation("lv1", true, scale);
}

}  // namespace game
