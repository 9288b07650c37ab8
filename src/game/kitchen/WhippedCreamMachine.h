#pragma once

#include "game/kitchen/CookMachine.h"

namespace game {

// Whipped cream: as bread, without the working sound, and its touch area stays as the scene set it.
class WhippedCreamMachine : public CookMachine {
public:
    WhippedCreamMachine();
};

}  // namespace game
