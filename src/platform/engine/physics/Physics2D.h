#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Collider2D;
class Engine;
class Object;

// Point queries over the world's colliders (active objects, enabled colliders).
class Physics2D {
public:
    // The objects whose colliders contain the world point, nearest first:
    // smaller world z first; on equal z the higher SpriteRenderer sortingOrder
    // on the object (0 without one); then the later in hierarchy order.
    static std::vector<Object*> ObjectsAtPoint(Engine& engine, Vec2 world);
    // The nearest of those, or null.
    static Object* TopmostAtPoint(Engine& engine, Vec2 world);
    // The first enabled collider on the object, or null.
    static Collider2D* ColliderOf(const Object& object);
};

}  // namespace engine
