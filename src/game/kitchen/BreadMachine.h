#pragma once

#include "game/kitchen/CookMachine.h"

namespace game {

// The bread station: the cook-and-collect pattern as it stands; in event restaurants it reads the
// event store.
class BreadMachine : public CookMachine {
public:
    BreadMachine();
};

}  // namespace game
