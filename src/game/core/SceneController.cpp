/*
 * Carries out scene changes as a sequence that is suspended between steps and resumed later, so
 * the game keeps running meanwhile. LoadScene saves, checks the request and starts IELoadScene,
 * which does the work from the loading screen's arrival to its removal. m_sequence tells whether a
 * change still runs, and m_targetScene names where it leads. The progress store reaches the same
 * LoadScene through the callback that ConnectStore installs.
 */
#include "game/core/SceneController.h"

#include <algorithm>
#include <memory>

#include "game/core/LoadingSceneController.h"
#include "game/core/LongLivedInstance.h"
#include "game/data/DataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

SceneController* SceneController::Instance(engine::Engine& engine)
{
    return engine.Instance<SceneController>();
}

void SceneController::Start()
{
    // A copy that fails the claim must leave before the store is connected; only the instance
    // wires it.
    if (!ClaimLongLivedInstance(*this, "scene loader")) {
        return;
    }
    if (DataController* store = DataController::Instance(GetEngine())) {
        ConnectStore(*store);
    }
}

void SceneController::ConnectStore(DataController& store)
{
    // The callback captures the store weakly and looks the loader up on each request, so it holds
    // no pointer to a loader that may since be gone.
    store.SetSceneRequest([weakStore = engine::WeakRef<DataController>(&store)](const std::string& sceneName,
                                                                                bool saveData) {
        DataController* current = weakStore.Get();
        if (!current) {
            return;
        }
        if (SceneController* loader = Instance(current->GetEngine())) {
            loader->LoadScene(sceneName, saveData);
            return;
        }
        LOG_ERROR << "No scene loader runs; the request for scene " << sceneName << " is dropped";
        // LoadScene would have made this save; without a loader it is made here, so a dropped
        // request still keeps the progress.
        if (saveData) {
            current->SaveData(false);
        }
    });
}

bool SceneController::LoadScene(const std::string& sceneName, bool saveData)
{
    // Saving comes first and does not depend on the change: the caller's progress is kept either way.
    if (saveData) {
        if (DataController* store = DataController::Instance(GetEngine())) {
            store->SaveData(false);
        } else {
            LOG_WARNING << "No progress store to save before the change to scene " << sceneName;
        }
    }
    if (IsLoading()) {
        LOG_WARNING << "Scene change to " << sceneName << " ignored: the change to " << m_targetScene
                    << " is still running";
        return false;
    }
    engine::SceneManager& scenes = GetEngine().Scenes();
    // The loading scene is refused as a target because the sequence loads it itself and unloads it
    // by name at the end.
    if (sceneName == kLoadingScene || !scenes.IsRegistered(sceneName)) {
        LOG_WARNING << "Scene " << sceneName << " is not a scene of this game; staying in the current scene";
        return false;
    }
    if (!IsActiveAndEnabled()) {
        LOG_ERROR << "The scene loader on " << DebugName() << " is not active; scene " << sceneName
                  << " is not loaded";
        return false;
    }
    // Set before the start, because the sequence clears it at its own end; setting it afterwards
    // could leave a stale name.
    m_targetScene = sceneName;
    m_sequence = StartSequence(IELoadScene(sceneName));
    if (m_sequence == 0 || !IsSequenceRunning(m_sequence)) {
        m_targetScene.clear();
    }
    return true;
}

bool SceneController::IsLoading() const
{
    // The id is kept after a change ends, so 0 only means that none was started; the engine's
    // answer decides the rest.
    return m_sequence != 0 && IsSequenceRunning(m_sequence);
}

std::string SceneController::TargetScene() const
{
    // A sequence stopped midway never reaches its final clear, so the stored name counts only
    // while the change runs.
    return IsLoading() ? m_targetScene : std::string();
}

void SceneController::SetBar(float value)
{
    m_currentValue = value;
    if (LoadingSceneController* loading = m_loading.Get()) {
        loading->UpdateLoadingBar(value);
    }
}

// The name is taken by value: the coroutine keeps its own copy, while a reference could dangle
// once LoadScene has returned.
engine::Sequence SceneController::IELoadScene(std::string sceneName)
{
    engine::SceneManager& scenes = GetEngine().Scenes();
    const std::string loadingName(kLoadingScene);
    // Noted before anything loads, since the active scene changes later. An empty name skips the
    // unload step.
    const engine::Scene* active = scenes.ActiveScene();
    m_previousScene = active ? active->Name() : std::string();
    m_loading.Reset();
    m_currentValue = 0.0f;

    std::shared_ptr<const engine::AsyncOperation> operation =
        scenes.LoadSceneAsync(loadingName, engine::LoadSceneMode::Additive);
    while (!operation->isDone) {
        co_await engine::WaitRealSeconds(kStepWait);
    }

    // The screen can be found only after its scene has loaded. Without one, SetBar merely stores
    // the value and the change goes on.
    m_loading = GetEngine().FindObjectOfType<LoadingSceneController>();
    if (!m_loading) {
        LOG_WARNING << "No loading screen in scene " << loadingName << "; the change to " << sceneName
                    << " runs without a bar";
    }
    if (!m_previousScene.empty()) {
        operation = scenes.UnloadSceneAsync(m_previousScene);
        while (!operation->isDone) {
            // The unload fills the first half: progress 0.6 shows as 0.3.
            SetBar(operation->progress * kUnloadShare);
            co_await engine::WaitRealSeconds(kStepWait);
        }
    }

    operation = scenes.LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    while (!operation->isDone) {
        // The load fills from 0.5 upwards: progress 0.4 shows as 0.7, and from 0.64 on the ceiling
        // of 0.82 holds.
        SetBar(std::min(operation->progress * kUnloadShare + kUnloadShare, kLoadCeiling));
        co_await engine::NextFrame{};
    }
    if (engine::Scene* target = scenes.GetSceneByName(sceneName); !target || !scenes.SetActiveScene(target)) {
        LOG_ERROR << "Scene " << sceneName << " did not load; it cannot be made active";
    }
    co_await engine::NextFrame{};

    SetBar(kLoadCeiling);
    // Single precision on purpose: 0.88 + 0.06 + 0.06 lands on 1 exactly, so the bar shows 0.94 once.
    float value = kFinishStart;
    co_await engine::WaitRealSeconds(kStepWait);
    while (value < 1.0f) {
        SetBar(value);
        value += kFinishStep;
        co_await engine::WaitRealSeconds(kStepWait);
    }

    SetBar(1.0f);
    float fade = 0.0f;
    // FadeOutScene returns the seconds to wait before the scene may go; without a loading screen
    // the wait is 0.
    if (LoadingSceneController* loading = m_loading.Get()) {
        fade = loading->FadeOutScene();
    }
    co_await engine::WaitRealSeconds(fade);

    // The change counts as running until the screen is gone, so the next one never finds a stale "Loading".
    operation = scenes.UnloadSceneAsync(loadingName);
    engine::WaitUntil unloaded = engine::WaitAsync(operation);
    co_await unloaded;
    m_loading.Reset();
    m_targetScene.clear();
}

}  // namespace game
