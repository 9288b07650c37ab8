#pragma once

#include "game/kitchen/FoodBase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class Engine;
class Object;
}

namespace game {

// An order icon above a waiting customer. Made and taken back by the scene's ProductFactory; the
// customer gives it back with Dispose.
class Product : public engine::Component {
public:
    // Flight speed of SetParent, world units per second.
    static constexpr float kFlightSpeed = 5.0f;

    FoodBase foodBase;
    // The template's local scale, restored on every reuse.
    engine::Vec3 originScale = engine::Vec3::One();

    int FoodId() const { return foodBase.foodId; }
    int Type() const { return foodBase.Type(); }

    // Readies a pooled icon: under `parent` at world position `initPos`, template scale, active.
    void Init(engine::Vec3 initPos, engine::Object* parent);
    // Back to template scale, to the scene root, inactive, into the pool.
    void Dispose();
    // Every ingredient unlocked at the current level, in the event store when isEvent.
    bool IsProductUnlock(bool isEvent);
    // The same test for a recipe of the template list, before any copy exists.
    static bool IsRecipeUnlocked(engine::Engine& engine, const FoodBase& recipe, bool isEvent);
    // Reparents keeping the world position, then glides to the parent's position (sine ease-in).
    void SetParent(engine::Object* parent);
};

}  // namespace game
