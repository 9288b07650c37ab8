/*
 * Sets up the cook-and-collect base for bread purely through the traits handed to its constructor.
 */
#include "game/kitchen/BreadMachine.h"

namespace game {

namespace {

CookMachine::Traits MakeTraits()
{
    CookMachine::Traits t;
    t.mayUseEventStore = true;
    t.messageFirst = false;
    return t;
}

}  // namespace

BreadMachine::BreadMachine() : CookMachine(MakeTraits()) {}

}  // namespace game
