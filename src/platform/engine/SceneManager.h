#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Sequence.h"

namespace engine {

class Engine;
class Scene;

enum class LoadSceneMode { Single, Additive };

// Registry of named scene builders and the list of loaded scenes. Loads run
// over frames: a requested load reports progress on the next frame and builds
// its scene on the frame after; unloads happen at the end of the frame.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    std::vector<std::string> RegisteredNames() const;

    // Unknown names are refused with a log line and a done operation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds the scene at once (tests, the first scene).
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    Scene* ActiveScene() const;
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    // Loaded scenes in load order; the scene of objects kept across loads is not among them.
    std::vector<Scene*> LoadedScenes() const;
    std::size_t SceneCount() const { return m_scenes.size(); }
    // Holds objects marked to survive scene loads.
    Scene& PersistentScene() { return *m_persistent; }
    // Every scene searched by queries: loaded scenes, then the persistent one.
    std::vector<Scene*> SearchOrder() const;

    // Engine hooks: advance pending loads (after the per-frame calls) and apply unloads (end of frame).
    void AdvanceLoads();
    void ApplyUnloads();
    // Destroys every scene (engine shut-down).
    void UnloadAll();

private:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        int framesWaited = 0;
    };
    struct PendingUnload {
        Scene* scene;
        std::shared_ptr<AsyncOperation> operation;
    };

    Scene* Build(const std::string& name, LoadSceneMode mode);
    void DestroyScene(Scene* scene);

    Engine& m_engine;
    std::map<std::string, Builder, std::less<>> m_builders;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active = nullptr;
    std::vector<PendingLoad> m_pendingLoads;
    std::vector<PendingUnload> m_pendingUnloads;
};

}  // namespace engine
