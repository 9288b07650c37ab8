/*
 * Tests whether point queries against 2D colliders honour the object's transform, and how a
 * scene-wide query orders and filters its hits. A table drives the first part: for each row the
 * loop creates an object, gives it position, scale and rotation, lets the row's factory attach a
 * collider, and asks that collider about a single point. Objects from earlier rows are left in
 * place, which doesn't disturb later rows because the question goes to one collider and not to the
 * scene. The second part does go through the scene, with three circles that differ only in depth
 * and enabled state.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/Physics2D.h"
#include "support/EngineFixture.h"

using engine::Vec2;
using engine::Vec3;

class ColliderTest : public EngineFixture {};

TEST_F(ColliderTest, ShapesFollowTheObjectsPositionRotationAndScale)
{
    using Capsule = engine::CapsuleCollider2D;
    struct Case {
        const char* name;
        Vec3 scale;
        float rotation;
        // Returns the base pointer so that boxes, circles and capsules fit in one table.
        std::function<engine::Collider2D*(engine::Object&)> make;
        Vec2 point;  // relative to the object at world (5, 3)
        bool inside;
    };
    auto box = [](Vec2 size, Vec2 offset = {}) {
        // Captures by copy because the returned lambda runs later, in the loop, when the outer
        // lambda's parameters are gone.
        return [=](engine::Object& o) {
            auto* c = o.AddComponent<engine::BoxCollider2D>();
            c->size = size;
            c->offset = offset;
            return c;
        };
    };
    auto circle = [](float radius) {
        return [=](engine::Object& o) {
            auto* c = o.AddComponent<engine::CircleCollider2D>();
            c->radius = radius;
            return c;
        };
    };
    auto capsule = [](Vec2 size, Capsule::Direction direction) {
        return [=](engine::Object& o) {
            auto* c = o.AddComponent<Capsule>();
            c->size = size;
            c->direction = direction;
            return c;
        };
    };
    const Vec3 one = Vec3::One();
    const auto vertical = Capsule::Direction::Vertical;
    const auto horizontal = Capsule::Direction::Horizontal;
    // The points sit just either side of an edge. A circle of radius 0.5 under scale (3, 1) takes
    // the larger factor in both directions, giving 1.5: (0, 1.4) is inside although y isn't
    // scaled, and (1.6, 0) is outside. A 1 by 2 capsule has cap centres 0.5 from its middle, so
    // (0.45, 0.95) lies about 0.64 from the upper one, beyond the 0.5 radius, though a box of that
    // size would contain it.
    const Case cases[] = {
        {"box inside", one, 0, box({2, 1}), {0.9f, 0.4f}, true},
        {"box past its side", one, 0, box({2, 1}), {1.1f, 0}, false},
        {"box offset", one, 0, box({1, 1}, {1, 0}), {1.4f, 0}, true},
        {"box offset leaves the centre", one, 0, box({1, 1}, {1, 0}), {-0.1f, 0}, false},
        {"box scaled wider", {2, 1, 1}, 0, box({1, 1}), {0.9f, 0}, true},
        {"box scaled, past the scaled side", {2, 1, 1}, 0, box({1, 1}), {1.1f, 0}, false},
        {"box turned a quarter", one, 90, box({2, 0.5f}), {0, 0.9f}, true},
        {"box turned a quarter, old long side", one, 90, box({2, 0.5f}), {0.9f, 0}, false},
        {"circle grows with its larger scale", {3, 1, 1}, 0, circle(0.5f), {1.4f, 0}, true},
        {"circle stays round", {3, 1, 1}, 0, circle(0.5f), {0, 1.4f}, true},
        {"circle outside", {3, 1, 1}, 0, circle(0.5f), {1.6f, 0}, false},
        {"vertical capsule along its length", one, 0, capsule({1, 2}, vertical), {0, 0.95f}, true},
        {"vertical capsule side", one, 0, capsule({1, 2}, vertical), {0.45f, 0}, true},
        {"vertical capsule rounded corner", one, 0, capsule({1, 2}, vertical), {0.45f, 0.95f}, false},
        {"horizontal capsule along its length", one, 0, capsule({2, 1}, horizontal), {0.95f, 0}, true},
        {"horizontal capsule rounded corner", one, 0, capsule({2, 1}, horizontal), {0.95f, 0.45f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* object = engine.CreateObject(c.name);
        object->SetPosition({5, 3, 0});
        object->SetLocalScale(c.scale);
        object->SetLocalRotation(c.rotation);
        const engine::Collider2D* collider = c.make(*object);
        // The row's point is moved but not rotated. After a quarter turn the 2 by 0.5 box reaches
        // 1 along y and 0.25 along x, so (0, 0.9) hits and (0.9, 0) misses.
        EXPECT_EQ(collider->OverlapPoint({5 + c.point.x, 3 + c.point.y, 0}), c.inside);
    }
}

TEST_F(ColliderTest, PointQueryOrdersNearestFirstAndSkipsDisabledColliders)
{
    // Created before the nearer object, so plain creation order would fail the check below; the
    // lower z has to come first.
    engine::Object* far = engine.CreateObject("Far");
    far->SetPosition({0, 0, 1});
    far->AddComponent<engine::CircleCollider2D>();
    engine::Object* near = engine.CreateObject("Near");
    near->SetPosition({0, 0, -1});
    near->AddComponent<engine::CircleCollider2D>();
    // Has the lowest z of the three, so it would lead the list if disabled colliders counted.
    engine::Object* off = engine.CreateObject("Off");
    off->SetPosition({0, 0, -2});
    off->AddComponent<engine::CircleCollider2D>()->SetEnabled(false);

    const auto hits = engine::Physics2D::ObjectsAtPoint(engine, {0.1f, 0.1f});
    // Asserts instead of expecting, since the next lines index into the result.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], near);
    EXPECT_EQ(hits[1], far);
    EXPECT_EQ(engine::Physics2D::TopmostAtPoint(engine, {3, 3}), nullptr);
}
