#pragma once

#include "game/kitchen/CookMachine.h"

namespace game {

// Lobster: progress store only; at tier 1 its food burns as slowly as at tier -1.
class LobsterMachine : public CookMachine {
public:
    LobsterMachine();
};

}  // namespace game
