#pragma once

#include "game/kitchen/CookMachine.h"

namespace game {

// Cake: progress store only, no body picture, and the food skin follows the machine level.
class CakeMachine : public CookMachine {
public:
    CakeMachine();

protected:
    void SetUpLooks(StoreQueries* store) override;
};

}  // namespace game
