#pragma once

#include "game/kitchen/CookMachine.h"

namespace game {

// Croissant: no working sound, no touch switching, no scale pulse; at tier 1 the food burns as slowly
// as at tier -1. Which units show is the croissant group's choice.
class CroissantMachine : public CookMachine {
public:
    CroissantMachine();
};

}  // namespace game
