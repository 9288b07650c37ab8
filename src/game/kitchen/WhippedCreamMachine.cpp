/*
 * Defines a cooking machine purely through the traits handed to the CookMachine constructor,
 * adding no behaviour of its own.
 */
#include "game/kitchen/WhippedCreamMachine.h"

namespace game {

namespace {

CookMachine::Traits MakeTraits()
{
    CookMachine::Traits t;
    t.mayUseEventStore = true;
    t.playsWorkingSfx = false;
    t.touch = CookMachine::TouchSwitching::None;
    return t;
}

}  // namespace

WhippedCreamMachine::WhippedCreamMachine() : CookMachine(MakeTraits()) {}

}  // namespace game
