#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class Engine;

// A loaded scene: owns its root objects (through a hidden root that is never
// shown to callers) and destroys them when it is unloaded.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    Engine& GetEngine() const { return *m_engine; }

    Object* CreateObject(std::string name);
    const std::vector<std::unique_ptr<Object>>& RootObjects() const { return m_root->Children(); }
    // A root object by name, or a descendant by a path "Root/child/grandchild".
    Object* Find(std::string_view path) const;
    // The first object of that name anywhere in the scene, depth first.
    Object* FindDeep(std::string_view name) const;

    bool IsUnloading() const { return m_unloading; }

private:
    friend class Engine;
    friend class Object;
    friend class SceneManager;

    Object& Root() { return *m_root; }

    Engine* m_engine;
    std::string m_name;
    std::unique_ptr<Object> m_root;
    bool m_unloading = false;
};

}  // namespace engine
