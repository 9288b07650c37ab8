#pragma once

#include "platform/engine/Math.h"

namespace engine {
class Object;
}

namespace game {

// A row of the four toggled boosters (100000, 110000, 120000, 130000), each a `GamePlayItemBtn`
// named "Toggle<id>" (e.g. "Toggle100000") with its picture, tick, count badge, plus sign and
// "recommended" tag. A toggle of a booster with none owned opens the buy popup through the
// scene's `BuyBoostController`. Returns the row object "BoosterToggles" under `parent`, centred
// at `position` (anchored position from the parent's centre, canvas units); about 560 x 130.
engine::Object* BuildBoosterToggles(engine::Object& parent, engine::Vec2 position);

}  // namespace game
