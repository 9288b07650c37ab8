/*
 * Keeps the tree of scene objects: activity, transforms, order, lookup and moves between owners.
 * Each object owns its children through unique_ptr, and m_parent points back at the owner.
 * Transform and path walks use Parent(), which stops below the scene's hidden root, while activity
 * and destruction walks follow m_parent and include it. World values are not cached but worked out
 * up the chain on each call. When a change flips whether an object is active in the hierarchy, the
 * engine is told to activate or deactivate the whole subtree.
 */
#include "platform/engine/Object.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace engine {

Object::Object(Engine& engine, Scene* scene, std::string name)
    : m_engine(&engine), m_verdicts(&engine.m_typeVerdicts), m_scene(scene), m_name(std::move(name))
{
}

Object::~Object()
{
    // Components first: they may look at their object while they go.
    m_components.clear();
    m_children.clear();
}

std::string Object::Path() const
{
    std::string path = m_name;
    for (const Object* parent = Parent(); parent; parent = parent->Parent()) {
        path = parent->m_name + "/" + path;
    }
    return path;
}

bool Object::ActiveInHierarchy() const
{
    for (const Object* object = this; object; object = object->m_parent) {
        if (!object->m_activeSelf) {
            return false;
        }
    }
    return true;
}

void Object::SetActive(bool active)
{
    if (m_activeSelf == active) {
        return;
    }
    // The effective state is compared before and after, because the flag alone may change nothing:
    // switching on a child of an inactive parent only stores the flag, and the engine is not
    // called.
    const bool wasActive = ActiveInHierarchy();
    m_activeSelf = active;
    const bool isActive = ActiveInHierarchy();
    if (wasActive && !isActive) {
        m_engine->DeactivateTree(*this);
    } else if (!wasActive && isActive) {
        m_engine->ActivateTree(*this);
    }
}

// --- Transform ---

Vec3 Object::Position() const
{
    const Object* parent = Parent();
    return parent ? parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Object::SetPosition(Vec3 world)
{
    const Object* parent = Parent();
    m_localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Vec3 Object::LossyScale() const
{
    const Object* parent = Parent();
    // Scales multiply axis by axis, ignoring any rotation in between: (2, 2, 1) under (3, 1, 1)
    // gives (6, 2, 1).
    return parent ? parent->LossyScale().Scaled(m_localScale) : m_localScale;
}

float Object::Rotation() const
{
    const Object* parent = Parent();
    // Angles add up without wrapping, so 270 under 180 gives 450.
    return parent ? parent->Rotation() + m_localRotation : m_localRotation;
}

Vec3 Object::TransformPoint(Vec3 local) const
{
    // The order is scale, rotate, move. With scale 2, rotation 90 and position (5, 0), the local
    // point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    const Vec3 own = RotateZ(local.Scaled(m_localScale), m_localRotation) + m_localPosition;
    const Object* parent = Parent();
    return parent ? parent->TransformPoint(own) : own;
}

Vec3 Object::InverseTransformPoint(Vec3 world) const
{
    const Object* parent = Parent();
    const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    // Undoes TransformPoint's steps in reverse, after the ancestors' transforms are undone: (5, 2)
    // goes back to (0, 2), (2, 0) and (1, 0).
    const Vec3 unrotated = RotateZ(inParent - m_localPosition, -m_localRotation);
    // A zero scale flattens its axis, so no inverse exists; 0 is returned there instead of
    // infinity or NaN.
    auto safe = [](float value, float scale) { return scale == 0.0f ? 0.0f : value / scale; };
    return {safe(unrotated.x, m_localScale.x), safe(unrotated.y, m_localScale.y), safe(unrotated.z, m_localScale.z)};
}

// --- Hierarchy ---

Object* Object::Parent() const
{
    // A root object's owner is the scene's hidden root, which callers never see.
    return (m_parent && m_parent->m_parent) ? m_parent : nullptr;
}

bool Object::IsChildOf(const Object* ancestor) const
{
    // Starts at the parent, so an object is not a child of itself; a null ancestor gives false.
    for (const Object* object = Parent(); object; object = object->Parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

void Object::SetSceneRecursive(Scene* scene)
{
    m_scene = scene;
    for (auto& child : m_children) {
        child->SetSceneRecursive(scene);
    }
}

void Object::SetParent(Object* parent, bool keepWorldPosition)
{
    if (!m_parent) {
        LOG_ERROR << "Cannot re-parent a scene root";
        return;
    }
    // A cycle would cut the subtree off from its scene and leave its objects owning each other.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        LOG_ERROR << "Refused to parent " << Path() << " under its own descendant";
        return;
    }
    Object* newOwner = parent ? parent : (m_scene ? &m_scene->Root() : nullptr);
    if (!newOwner || newOwner == m_parent) {
        return;
    }
    // Position and activity both depend on the current chain of owners, so they are read before
    // the move.
    const Vec3 world = Position();
    const bool wasActive = ActiveInHierarchy();

    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) {
        return;
    }
    // Ownership is taken out of the slot first; erasing a slot that still held the pointer would
    // destroy this object in the middle of the call.
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    m_parent = newOwner;
    if (newOwner->m_scene != m_scene) {
        // Every object stores its own scene pointer, so the whole subtree has to be updated.
        SetSceneRecursive(newOwner->m_scene);
    }
    newOwner->m_children.push_back(std::move(self));

    if (keepWorldPosition) {
        // Only the position is preserved. Local scale and rotation stay as they were, so their
        // world values can change with the new parent.
        SetPosition(world);
    }
    const bool isActive = ActiveInHierarchy();
    if (wasActive && !isActive) {
        m_engine->DeactivateTree(*this);
    } else if (isActive && (!wasActive || m_engine->IsBuilding())) {
        // During a build the move may take it out of the tree its build wakes.
        m_engine->ActivateTree(*this);
    }
}

Object* Object::Child(std::size_t index) const
{
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

int Object::SiblingIndex() const
{
    if (!m_parent) {
        return 0;
    }
    const auto& siblings = m_parent->m_children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Object::SetSiblingIndex(int index)
{
    if (!m_parent) {
        return;
    }
    auto& siblings = m_parent->m_children;
    const int current = SiblingIndex();
    // The owner holds at least this object, so the upper bound is never below 0, as std::clamp
    // requires.
    const int target = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (current == target) {
        return;
    }
    std::unique_ptr<Object> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    // The target is the final index, counted after removal: moving A to 2 in A, B, C, D leaves B,
    // C, D, and inserting there gives B, C, A, D.
    siblings.insert(siblings.begin() + target, std::move(self));
}

void Object::SetAsLastSibling()
{
    SetSiblingIndex(m_parent ? static_cast<int>(m_parent->m_children.size()) - 1 : 0);
}

void Object::SetAsFirstSibling()
{
    SetSiblingIndex(0);
}

Object* Object::Find(std::string_view path) const
{
    // Each pass uses up one name of the path. The first child with that name is taken and later
    // namesakes are not tried, so "a/b" fails if only the second "a" has a "b". An empty path
    // gives null.
    const Object* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& child : current->m_children) {
            if (child->m_name == name) {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Object*>(current == this ? nullptr : current);
}

Object* Object::FindDeep(std::string_view name) const
{
    if (m_name == name) {
        return const_cast<Object*>(this);
    }
    for (const auto& child : m_children) {
        if (Object* found = child->FindDeep(name)) {
            return found;
        }
    }
    return nullptr;
}

Object* Object::CreateChild(std::string name)
{
    auto child = std::make_unique<Object>(*m_engine, m_scene, std::move(name));
    child->m_parent = this;
    Object* ref = child.get();
    m_children.push_back(std::move(child));
    return ref;
}

Component* Object::AttachComponent(std::unique_ptr<Component> component)
{
    component->m_object = this;
    Component* ref = component.get();
    m_components.push_back(std::move(component));
    // Called last, so the engine receives a component that already knows its object and is in its
    // list.
    m_engine->OnComponentAttached(*ref);
    return ref;
}

// --- Lifetime ---

void Object::Destroy(float delay)
{
    m_engine->Destroy(*this, delay);
}

bool Object::IsDestroying() const
{
    // The flag is set on the destroyed object only, so descendants find it by walking up.
    for (const Object* object = this; object; object = object->m_parent) {
        if (object->m_destroying) {
            return true;
        }
    }
    return false;
}

void Object::DontDestroyOnLoad()
{
    // Climbs to the topmost visible object, so calling this on a child keeps its whole tree.
    Object* root = this;
    while (root->Parent()) {
        root = root->Parent();
    }
    Scene& persistent = m_engine->Scenes().PersistentScene();
    if (root->m_scene == &persistent || !root->m_parent) {
        return;
    }
    auto& siblings = root->m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == root; });
    if (it == siblings.end()) {
        return;
    }
    std::unique_ptr<Object> moved = std::move(*it);
    siblings.erase(it);
    // The local transform needs no adjusting, because hidden roots take no part in world
    // positions.
    moved->m_parent = &persistent.Root();
    moved->SetSceneRecursive(&persistent);
    persistent.Root().m_children.push_back(std::move(moved));
}

}  // namespace engine
