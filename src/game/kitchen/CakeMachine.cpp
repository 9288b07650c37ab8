/*
 * Configures the cook-and-collect base for cake through its traits and picks the food skin by
 * machine level.
 */
#include "game/kitchen/CakeMachine.h"

namespace game {

namespace {

CookMachine::Traits MakeTraits()
{
    CookMachine::Traits t;
    t.touch = CookMachine::TouchSwitching::ReadyCollect;
    return t;
}

}  // namespace

CakeMachine::CakeMachine() : CookMachine(MakeTraits()) {}

void CakeMachine::SetUpLooks(StoreQueries* store)
{
    SetFoodSkin(MachineLevel(store));
}

}  // namespace game
