#pragma once

#include "game/kitchen/Food.h"

namespace game {

// A drink that never merges and is never served by its own tap: drink stations hand it to the
// customer themselves.
class Coffee : public Food {
public:
    Food* MergeFood(int id) override;
    bool OnClick() override;
};

}  // namespace game
