#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// Shows the picture of a machine's level on a sprite, once at start (main progress store).
class PlateSpriteController : public engine::Component {
public:
    int id = 1100;
    engine::WeakRef<engine::SpriteRenderer> PlateSprite;
    std::vector<engine::Sprite> sprites;

protected:
    void Start() override;
};

}  // namespace game
