#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// Base of the 2D shapes that take taps in the world. A shape is given in its
// object's local space (offset and sizes at scale 1) and follows the object's
// world position, rotation and scale. A disabled collider (SetEnabled(false))
// or one on an inactive object takes no taps.
class Collider2D : public Component {
public:
    Vec2 offset;

    // Whether the world point lies inside the shape (z is ignored).
    virtual bool OverlapPoint(Vec3 world) const = 0;
    // The shape's centre in the world.
    Vec3 WorldCenter() const;

protected:
    // `world` relative to the shape's centre, unrotated: the shape's frame, world-sized.
    Vec2 ToShapeFrame(Vec3 world) const;
    // The object's world scale on x and y, as magnitudes.
    Vec2 WorldScale() const;
};

// A rectangle of `size` around the offset.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1.0f, 1.0f};
    bool OverlapPoint(Vec3 world) const override;
};

// A circle; a non-uniform scale makes it grow with its larger axis, it stays round.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    bool OverlapPoint(Vec3 world) const override;
};

// A rectangle with round ends: `size` is the whole shape; the ends are round
// along `direction` (a vertical capsule of size 1 x 2 is a 1-wide pill 2 tall).
// When the length is less than the width, it is a circle of the width.
class CapsuleCollider2D : public Collider2D {
public:
    enum class Direction { Vertical, Horizontal };

    Vec2 size{0.5f, 1.0f};
    Direction direction = Direction::Vertical;
    bool OverlapPoint(Vec3 world) const override;
};

}  // namespace engine
