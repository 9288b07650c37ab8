/*
 * Configures a CookMachine through its traits alone, setting how taps are handled and how long the
 * hard-tier burn window lasts.
 */
#include "game/kitchen/LobsterMachine.h"

namespace game {

namespace {

CookMachine::Traits MakeTraits()
{
    CookMachine::Traits t;
    t.touch = CookMachine::TouchSwitching::ReadyCollect;
    t.hardTierWindow = CookMachine::kBurnWindowEasy;
    return t;
}

}  // namespace

LobsterMachine::LobsterMachine() : CookMachine(MakeTraits()) {}

}  // namespace game
