#include "game/kitchen/StewchickenMachine.h"

#include <string>
#include <utility>

#include "game/kitchen/MachineAnimationController.h"

namespace game {

namespace {

CookMachine::Traits MakeTraits()
{
    CookMachine::Traits t;
    t.touch = CookMachine::TouchSwitching::ReadyCollect;
    return t;
}

}  // namespace

StewchickenMachine::StewchickenMachine() : CookMachine(MakeTraits()) {}

engine::Sequence StewchickenMachine::DelayPlayAnim(std::string anim)
{
    engine::WeakRef<MachineAnimationController> body = machineBodyAnimation;
    co_await engine::WaitSeconds(kSettleDelay);
    if (auto* controller = body.Get()) {
        controller->PlayAnimation(anim, false);
    }
}

void StewchickenMachine::SetUpLooks(StoreQueries* store)
{
    // machineSprite / machineSprites stand for the body picture per machine level.
    const int machineLevel = MachineLevel(store);
    ShowBody(machineLevel);
    if (auto* body = machineBodyAnimation.Get()) {
        body->SetMachineSkin(std::to_string(machineLevel));
    }
    SetFoodSkin(IngredientLevel(store));
}

void StewchickenMachine::OnStartAnimation()
{
    if (auto* body = machineBodyAnimation.Get()) {
        body->PlayAnimation("lv1", true);
    }
    // The second replaces the first on the food's track: the pot shows its full look while working.
    PlayFood("lv1");
    PlayFood("lv2");
}

void StewchickenMachine::OnReadyAnimation()
{
    if (auto* body = machineBodyAnimation.Get()) {
        body->PlayAnimation("lv2", true);
    }
    StartSequence(DelayPlayAnim("idle_2"));
    PlayFood("lv3");
}

void StewchickenMachine::OnBurnAnimation()
{
    PlayFood("lv4");
}

}  // namespace game
