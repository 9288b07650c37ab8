#pragma once

#include "game/kitchen/ServePlateController.h"

namespace game {

// A serve plate whose dish picture is the scene's own: the plate level does not change it.
class OrangePlate : public ServePlateController {
protected:
    bool UsesLevelDish() const override { return false; }
};

}  // namespace game
