#pragma once

#include "game/kitchen/Food.h"

namespace game {

// An ordinary dish: merges with toppings through the recipe table; a tap serves it to a waiting
// customer who needs it, a double tap throws it away (unless isToss), any other tap pops it.
class ComonFood : public Food {
public:
    // When set, a double tap never throws this food away.
    bool isToss = false;

    Food* MergeFood(int id) override;
    bool OnClick() override;
};

}  // namespace game
