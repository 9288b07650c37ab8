#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/TypeSlot.h"

namespace engine {

class Engine;
class Scene;

// A scene object: a name, an active flag, a transform, ordered children and
// components. It owns its children and components; its scene (or its parent)
// owns it. Destroy requests are applied at the end of the frame.
class Object final : public Trackable {
public:
    Object(Engine& engine, Scene* scene, std::string name);
    ~Object() override;

    Engine& GetEngine() const { return *m_engine; }
    Scene* GetScene() const { return m_scene; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::string Path() const;
    std::string DebugName() const override { return Path(); }

    // --- Activity ---
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // --- Transform ---
    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 position) { m_localPosition = position; }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 scale) { m_localScale = scale; }
    // Rotation about z in degrees.
    float LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees) { m_localRotation = degrees; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 LossyScale() const;
    float Rotation() const;
    // World position of a point given in this object's local space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // --- Hierarchy ---
    // Null for a root object of its scene.
    Object* Parent() const;
    // Moves this object under `parent` (null: the scene's root), keeping its
    // world position unless asked otherwise. Refuses to create a cycle.
    void SetParent(Object* parent, bool keepWorldPosition = true);
    std::size_t ChildCount() const { return m_children.size(); }
    Object* Child(std::size_t index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A child by name, or a descendant by a path of names "a/b/c".
    Object* Find(std::string_view path) const;
    // The first descendant (depth first, this one included) with this name.
    Object* FindDeep(std::string_view name) const;
    bool IsChildOf(const Object* ancestor) const;

    Object* CreateChild(std::string name);

    // --- Components ---
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    // Calls `visit` with each component that is a T (not being destroyed), in order, without a list.
    template <typename T, typename F>
    void ForEachComponent(F&& visit) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    const std::vector<std::unique_ptr<Object>>& Children() const { return m_children; }

    // --- Lifetime ---
    // Destroyed at the end of this frame, or after `delay` game seconds.
    void Destroy(float delay = 0.0f);
    // From the destroy request on; also for everything below a destroyed object.
    bool IsDestroying() const;
    // Keeps this root object alive across scene loads.
    void DontDestroyOnLoad();

private:
    friend class Engine;
    friend class Scene;

    Component* AttachComponent(std::unique_ptr<Component> component);
    template <typename T>
    T* Cast(Component* component) const;
    void SetSceneRecursive(Scene* scene);
    bool IsSceneRoot() const { return m_parent == nullptr; }

    Engine* m_engine;
    TypeVerdicts* m_verdicts;  // the engine's
    Scene* m_scene;
    Object* m_parent = nullptr;  // the owner; the scene's hidden root for a root object
    std::string m_name;
    bool m_activeSelf = true;
    bool m_destroying = false;
    Vec3 m_localPosition;
    Vec3 m_localScale = Vec3::One();
    float m_localRotation = 0.0f;
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <typename T, typename... Args>
T* Object::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->m_typeSlot = TypeSlot<Component, T>() + 1;
    return static_cast<T*>(AttachComponent(std::move(component)));
}

// Whether each concrete component type is a T is learned by one dynamic_cast per type and kept in the
// engine: a cast that fails compares type names, which is far too slow for per-frame lookups.
template <typename T>
T* Object::Cast(Component* component) const
{
    if constexpr (std::is_base_of_v<T, Component>) {
        return component;
    } else {
        const std::size_t type = component->m_typeSlot;
        const std::size_t target = TypeSlot<TypeVerdicts, T>();
        if (type != 0) {
            const std::int8_t verdict = m_verdicts->Get(target, type);
            if (verdict == TypeVerdicts::kIsNot) {
                return nullptr;
            }
            if constexpr (requires(Component* base) { static_cast<T*>(base); }) {
                if (verdict == TypeVerdicts::kIs) {
                    return static_cast<T*>(component);
                }
            }
        }
        T* typed = dynamic_cast<T*>(component);
        if (type != 0) {
            m_verdicts->Set(target, type, typed != nullptr);
        }
        return typed;
    }
}

template <typename T>
T* Object::GetComponent() const
{
    for (const auto& component : m_components) {
        if (auto* typed = Cast<T>(component.get()); typed && !component->m_destroying) {
            return typed;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponents() const
{
    std::vector<T*> result;
    ForEachComponent<T>([&](T& typed) { result.push_back(&typed); });
    return result;
}

template <typename T, typename F>
void Object::ForEachComponent(F&& visit) const
{
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component* component = m_components[i].get();
        if (auto* typed = Cast<T>(component); typed && !component->m_destroying) {
            visit(*typed);
        }
    }
}

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : m_children) {
        if (!includeInactive && !child->m_activeSelf) {
            continue;
        }
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> result;
    if (!includeInactive && !ActiveInHierarchy()) {
        return result;
    }
    for (T* own : GetComponents<T>()) {
        result.push_back(own);
    }
    for (const auto& child : m_children) {
        if (!includeInactive && !child->m_activeSelf) {
            continue;
        }
        for (T* found : child->GetComponentsInChildren<T>(includeInactive)) {
            result.push_back(found);
        }
    }
    return result;
}

template <typename T>
T* Object::GetComponentInParent() const
{
    for (const Object* object = this; object; object = object->Parent()) {
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
