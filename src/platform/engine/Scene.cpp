/*
 * Implements a scene as a tree under one hidden root object: creation and path lookup go straight
 * to that root, while the deep search goes through its children.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name)
    : m_engine(&engine), m_name(std::move(name)), m_root(std::make_unique<Object>(engine, this, "<scene root>"))
{
}

Scene::~Scene() = default;

Object* Scene::CreateObject(std::string name)
{
    Object* object = m_root->CreateChild(std::move(name));
    if (m_engine->IsBuilding()) {
        m_engine->DeferActivation(*object);
    }
    return object;
}

Object* Scene::Find(std::string_view path) const
{
    return m_root->Find(path);
}

Object* Scene::FindDeep(std::string_view name) const
{
    // Starts at the children, so the hidden root itself can never be the result.
    for (const auto& root : RootObjects()) {
        if (Object* found = root->FindDeep(name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
