/*
 * Configures the shared cook-and-collect code through traits alone.
 */
#include "game/kitchen/CroissantMachine.h"

namespace game {

namespace {

CookMachine::Traits MakeTraits()
{
    CookMachine::Traits t;
    t.playsWorkingSfx = false;
    t.touch = CookMachine::TouchSwitching::None;
    // Gives 23 in place of the default 12, leaving the normal tier's 15 as the shortest window.
    t.hardTierWindow = CookMachine::kBurnWindowEasy;
    t.pulses = false;
    return t;
}

}  // namespace

CroissantMachine::CroissantMachine() : CookMachine(MakeTraits()) {}

}  // namespace game
