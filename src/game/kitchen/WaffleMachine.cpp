/*
 * Dresses the waffle iron by level and drives two animations side by side, one for the food and
 * one for the machine body. The body is optional; without it the food still plays.
 */
#include "game/kitchen/WaffleMachine.h"

#include <string>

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

WaffleMachine::WaffleMachine() : CookMachine(MakeTraits()) {}

void WaffleMachine::SetUpLooks(StoreQueries* store)
{
    if (auto* body = machineBodyAnimation.Get()) {
        // The skin is named by the bare level number, so level 2 selects skin "2".
        body->SetMachineSkin(std::to_string(MachineLevel(store)));
    }
    SetFoodSkin(IngredientLevel(store));
}

void WaffleMachine::OnStartAnimation()
{
    PlayFood("idle");
    if (auto* body = machineBodyAnimation.Get()) {
        body->PlayAnimation("off", false);
    }
}

void WaffleMachine::OnReadyAnimation()
{
    if (auto* body = machineBodyAnimation.Get()) {
        body->PlayAnimation("on", false);
    }
    PlayFood("lv2");
}

}  // namespace game
