#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {

// Draws a sprite in the world at its object's position, scaled by the
// object's world scale. Higher sorting orders draw on top; equal orders draw
// in hierarchy order.
class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color = Color::White();  // tint, multiplied with the sprite's own colour
    Vec2 size{1.0f, 1.0f};         // world units at scale 1
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    // 0..1 of the height shown from the bottom (a bar that empties downwards, say); 1 shows all.
    float fillAmount = 1.0f;
};

}  // namespace engine
