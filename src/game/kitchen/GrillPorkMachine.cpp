/*
 * Configures the shared cooking station through traits passed to the base constructor; the traits
 * not set here keep their CookMachine defaults.
 */
#include "game/kitchen/GrillPorkMachine.h"

namespace game {

namespace {

CookMachine::Traits MakeTraits()
{
    CookMachine::Traits t;
    t.playsWorkingSfx = false;
    t.touch = CookMachine::TouchSwitching::ReadyCollect;
    t.violateWithSender = true;
    t.mergesIntoPlate = true;
    return t;
}

}  // namespace

GrillPorkMachine::GrillPorkMachine() : CookMachine(MakeTraits()) {}

}  // namespace game
