/*
 * Loads and unloads scenes by name, keeping the builders, the loaded scenes and two queues of
 * pending work. LoadSceneAsync and UnloadSceneAsync only queue a request and hand back an
 * operation to watch; AdvanceLoads and ApplyUnloads carry the requests out later. Both load paths
 * end in Build, and unloads end in DestroyScene, which also picks a new active scene. An unloading
 * scene stays in the list, flagged, until it is destroyed, so lookups skip flagged scenes.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace engine {
namespace {
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
// A requested load reports this progress while it waits for its build frame.
constexpr float kLoadingProgress = 0.9f;
}  // namespace

// The persistent scene is held outside m_scenes, so a Single load leaves it alone and lookups by
// name do not find it.
SceneManager::SceneManager(Engine& engine)
    : m_engine(engine), m_persistent(std::make_unique<Scene>(engine, kPersistentSceneName))
{
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder)
{
    m_builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const
{
    return m_builders.find(name) != m_builders.end();
}

std::vector<std::string> SceneManager::RegisteredNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, builder] : m_builders) {
        names.push_back(name);
    }
    return names;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode)
{
    auto operation = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        LOG_ERROR << "No scene named \"" << name << "\" is registered; the load was refused";
        // Marked done so that a sequence waiting on the operation goes on; progress stays 0.
        operation->isDone = true;
        return operation;
    }
    m_pendingLoads.push_back(PendingLoad{name, mode, operation, 0});
    return operation;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode)
{
    if (!IsRegistered(name)) {
        LOG_ERROR << "No scene named \"" << name << "\" is registered; the load was refused";
        return nullptr;
    }
    return Build(name, mode);
}

// The name must be registered, because the result of the find below is used unchecked. LoadScene
// and LoadSceneAsync both check it, and builders are never removed.
Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode)
{
    if (mode == LoadSceneMode::Single) {
        // Every scene is flagged before any is destroyed, so DestroyScene cannot make a scene
        // active that is about to go.
        for (auto& scene : m_scenes) {
            if (!scene->m_unloading) {
                scene->m_unloading = true;
                m_pendingUnloads.push_back(PendingUnload{scene.get(), nullptr});
            }
        }
        ApplyUnloads();
    }
    m_scenes.push_back(std::make_unique<Scene>(m_engine, name));
    Scene* scene = m_scenes.back().get();
    if (!m_active || mode == LoadSceneMode::Single) {
        m_active = scene;
    }
    m_engine.BeginBuild(scene);
    try {
        // A std::exception leaves the scene as far as it was built: it still goes through
        // EndBuild, stays loaded and is returned.
        m_builders.find(name)->second(*scene);
    } catch (const std::exception& error) {
        LOG_ERROR << "Scene \"" << name << "\" failed to build: " << error.what();
    }
    // Wakes every root once the whole scene exists, as a loaded scene does.
    m_engine.EndBuild();
    LOG_INFO << "Scene \"" << name << "\" loaded";
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name)
{
    auto operation = std::make_shared<AsyncOperation>();
    Scene* scene = GetSceneByName(name);
    if (!scene || scene->m_unloading) {
        LOG_WARNING << "Unload of scene \"" << name << "\" ignored: it is not loaded";
        operation->isDone = true;
        return operation;
    }
    // From here lookups ignore the scene, but it stays in m_scenes and may remain the active one
    // until ApplyUnloads runs.
    scene->m_unloading = true;
    m_pendingUnloads.push_back(PendingUnload{scene, operation});
    return operation;
}

Scene* SceneManager::ActiveScene() const
{
    return m_active;
}

bool SceneManager::SetActiveScene(Scene* scene)
{
    // Refuses null, the persistent scene and scenes being unloaded, since none of them matches a
    // live entry of m_scenes.
    const bool loaded = std::any_of(m_scenes.begin(), m_scenes.end(),
                                    [&](const auto& s) { return s.get() == scene && !s->m_unloading; });
    if (!loaded) {
        return false;
    }
    m_active = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const
{
    for (const auto& scene : m_scenes) {
        if (scene->Name() == name && !scene->m_unloading) {
            return scene.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const
{
    std::vector<Scene*> scenes;
    for (const auto& scene : m_scenes) {
        if (!scene->m_unloading) {
            scenes.push_back(scene.get());
        }
    }
    return scenes;
}

std::vector<Scene*> SceneManager::SearchOrder() const
{
    std::vector<Scene*> scenes = LoadedScenes();
    scenes.push_back(m_persistent.get());
    return scenes;
}

void SceneManager::AdvanceLoads()
{
    // One load builds per frame; the others report progress and wait their turn.
    bool builtThisFrame = false;
    for (std::size_t i = 0; i < m_pendingLoads.size();) {
        PendingLoad& load = m_pendingLoads[i];
        // With two loads requested together, the first call puts both at progress 0.9, the second
        // builds the first load and the third builds the other.
        if (load.framesWaited == 0 || builtThisFrame) {
            load.framesWaited = std::max(load.framesWaited, 1);
            load.operation->progress = kLoadingProgress;
            ++i;
            continue;
        }
        // Taken out of the queue before building, because a builder may request further loads and
        // so reallocate the vector.
        PendingLoad taken = std::move(load);
        m_pendingLoads.erase(m_pendingLoads.begin() + static_cast<std::ptrdiff_t>(i));
        builtThisFrame = true;
        Build(taken.name, taken.mode);
        taken.operation->progress = 1.0f;
        taken.operation->isDone = true;
    }
}

void SceneManager::DestroyScene(Scene* scene)
{
    // Run the disable and destroy calls of every root while the scene still exists.
    while (!scene->RootObjects().empty()) {
        m_engine.DestroyNow(*scene->RootObjects().back());
    }
    if (m_active == scene) {
        m_active = nullptr;
    }
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& s) { return s.get() == scene; });
    if (it != m_scenes.end()) {
        LOG_INFO << "Scene \"" << scene->Name() << "\" unloaded";
        m_scenes.erase(it);
    }
    // The earliest loaded scene that is not unloading takes over; with none left there is no
    // active scene.
    if (!m_active) {
        for (const auto& s : m_scenes) {
            if (!s->m_unloading) {
                m_active = s.get();
                break;
            }
        }
    }
}

void SceneManager::ApplyUnloads()
{
    while (!m_pendingUnloads.empty()) {
        // Copied and removed first, so unloads queued by destroy calls join the queue and are
        // handled in this same loop.
        PendingUnload unload = m_pendingUnloads.front();
        m_pendingUnloads.erase(m_pendingUnloads.begin());
        DestroyScene(unload.scene);
        if (unload.operation) {
            unload.operation->progress = 1.0f;
            unload.operation->isDone = true;
        }
    }
}

void SceneManager::UnloadAll()
{
    // Queued unloads point at scenes destroyed below, so they are dropped first; the operations of
    // dropped requests are not marked done.
    m_pendingLoads.clear();
    m_pendingUnloads.clear();
    while (!m_scenes.empty()) {
        DestroyScene(m_scenes.back().get());
    }
    while (!m_persistent->RootObjects().empty()) {
        m_engine.DestroyNow(*m_persistent->RootObjects().back());
    }
}

}  // namespace engine
