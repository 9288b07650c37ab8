/*
 * Decides whether a world point lies in a box, circle or capsule. Each test first takes the point
 * into the shape's frame, which removes centre and rotation but not scale, so the shape's own
 * dimensions are multiplied by the world scale before comparing. Points exactly on the edge count
 * as inside.
 */
#include "platform/engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"

namespace engine {

Vec3 Collider2D::WorldCenter() const
{
    return GetObject().TransformPoint(Vec3(offset, 0.0f));
}

Vec2 Collider2D::WorldScale() const
{
    const Vec3 scale = GetObject().LossyScale();
    return {std::abs(scale.x), std::abs(scale.y)};
}

Vec2 Collider2D::ToShapeFrame(Vec3 world) const
{
    const Vec3 centre = WorldCenter();
    const Vec3 relative{world.x - centre.x, world.y - centre.y, 0.0f};
    return RotateZ(relative, -GetObject().Rotation()).XY();
}

bool BoxCollider2D::OverlapPoint(Vec3 world) const
{
    const Vec2 p = ToShapeFrame(world);
    const Vec2 scale = WorldScale();
    return std::abs(p.x) <= std::abs(size.x) * scale.x * 0.5f && std::abs(p.y) <= std::abs(size.y) * scale.y * 0.5f;
}

bool CircleCollider2D::OverlapPoint(Vec3 world) const
{
    const Vec2 p = ToShapeFrame(world);
    const Vec2 scale = WorldScale();
    const float r = std::abs(radius) * std::max(scale.x, scale.y);
    return p.x * p.x + p.y * p.y <= r * r;
}

bool CapsuleCollider2D::OverlapPoint(Vec3 world) const
{
    Vec2 p = ToShapeFrame(world);
    const Vec2 scale = WorldScale();
    float width = std::abs(size.x) * scale.x;
    float length = std::abs(size.y) * scale.y;
    if (direction == Direction::Horizontal) {
        // Work in the vertical case: swap the axes.
        std::swap(width, length);
        p = {p.y, p.x};
    }
    // The capsule is the set of points within r of a middle segment. For size 1 x 2 at scale 1, r
    // and halfSegment are both 0.5: (0, 0.9) gives dy 0.4 and is inside, while (0.4, 0.9) gives
    // 0.32 against 0.25 and is outside.
    const float r = width * 0.5f;
    const float halfSegment = std::max(0.0f, length * 0.5f - r);
    const float dy = std::max(0.0f, std::abs(p.y) - halfSegment);
    return p.x * p.x + dy * dy <= r * r;
}

}  // namespace engine
