#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// Shows the picture of an ingredient's level on its own sprite, once at start (main progress store).
class IngredientSpriteController : public engine::Component {
public:
    int ingredientId = 1100;
    std::vector<engine::Sprite> sprites;
    engine::WeakRef<engine::SpriteRenderer> foodSprite;

protected:
    void Start() override;
};

}  // namespace game
