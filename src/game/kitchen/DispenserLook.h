#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Component;
class Object;
class SpriteRenderer;
}

namespace game {

// What the ingredient and topping dispensers share of their looks: the renderer they tint, the
// picture of the ingredient's level, and the locked look (first child hidden, a "Lock" child shown
// and the rest greyed).
class DispenserLook {
public:
    static constexpr const char* kLockChild = "Lock";
    static constexpr engine::Color kPressedTint{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr engine::Color kLockedTint{0.55f, 0.55f, 0.55f, 1.0f};

    // The first sprite renderer on the object, else among its children (inactive ones too).
    static engine::SpriteRenderer* FindRenderer(const engine::Object& object);
    // Entry level - 1 of `sprites` on `renderer`; out of range keeps the picture (log line).
    static void ShowLevelSprite(const engine::Component& owner, engine::SpriteRenderer* renderer,
                                const std::vector<engine::Sprite>& sprites, int level);
    static void ShowLocked(engine::Object& object);
};

}  // namespace game
