/*
 * Walks the object trees of the scenes, records a hit for each active object with a collider over
 * the point, and sorts the hits front to back. A single running index goes through all the scenes,
 * so hits from different scenes can be compared by hierarchy order too.
 */
#include "platform/engine/physics/Physics2D.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/physics/Collider2D.h"

namespace engine {
namespace {

struct Hit {
    Object* object;
    float z;
    int sortingOrder;
    int hierarchyIndex;
};

void Collect(Object& object, Vec3 point, int& index, std::vector<Hit>& hits)
{
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.ActiveSelf()) {
        return;
    }
    // Taken before the children are visited, so a child has a higher index than its parent and
    // wins a tie against it.
    const int own = index++;
    for (const Collider2D* collider : object.GetComponents<Collider2D>()) {
        if (collider->IsActiveAndEnabled() && collider->OverlapPoint(point)) {
            const SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>();
            hits.push_back({&object, object.Position().z, sprite ? sprite->sortingOrder : 0, own});
            // One hit is enough; a second matching collider would list the object twice.
            break;
        }
    }
    for (const auto& child : object.Children()) {
        Collect(*child, point, index, hits);
    }
}

}  // namespace

std::vector<Object*> Physics2D::ObjectsAtPoint(Engine& engine, Vec2 world)
{
    std::vector<Hit> hits;
    int index = 0;
    for (Scene* scene : engine.Scenes().SearchOrder()) {
        for (const auto& root : scene->RootObjects()) {
            Collect(*root, Vec3(world, 0.0f), index, hits);
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.z != b.z) {
            return a.z < b.z;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder > b.sortingOrder;
        }
        // Indices are unique, so no two hits tie and the unstable std::sort still gives a
        // repeatable order.
        return a.hierarchyIndex > b.hierarchyIndex;
    });
    std::vector<Object*> objects;
    objects.reserve(hits.size());
    for (const Hit& hit : hits) {
        objects.push_back(hit.object);
    }
    return objects;
}

Object* Physics2D::TopmostAtPoint(Engine& engine, Vec2 world)
{
    const std::vector<Object*> objects = ObjectsAtPoint(engine, world);
    return objects.empty() ? nullptr : objects.front();
}

Collider2D* Physics2D::ColliderOf(const Object& object)
{
    for (Collider2D* collider : object.GetComponents<Collider2D>()) {
        if (collider->Enabled()) {
            return collider;
        }
    }
    return nullptr;
}

}  // namespace engine
