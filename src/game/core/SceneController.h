#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
}

namespace game {

class DataController;
class LoadingSceneController;

// The scene loader: every change of scene goes through it. A change optionally saves the progress, lays
// "Loading" over the current scene, unloads that scene, loads the target beside it, makes it active, fills
// the loading bar to the end, fades the loading screen out and removes it. Every wait counts real time, so
// a change also runs while the game clock is frozen.
//
// One change runs at a time: a request while one runs is ignored with a log line, since two changes at once
// would unload the wrong scene. Only registered scene names are loaded; anything else (a name from remote
// configuration, say) is refused with a log line and the game stays where it is.
//
// The first loader to start becomes the instance and survives scene loads; a later copy destroys its object.
class SceneController : public engine::Component {
public:
    static constexpr std::string_view kLoadingScene = "Loading";
    // The reusable wait between bar steps, in real seconds.
    static constexpr double kStepWait = 0.06;
    // The bar's share while the old scene unloads, and its ceiling while the new one loads.
    static constexpr float kUnloadShare = 0.5f;
    static constexpr float kLoadCeiling = 0.82f;
    // After the new scene is active the bar counts from here in steps up to 1.
    static constexpr float kFinishStart = 0.88f;
    static constexpr float kFinishStep = 0.06f;

    // Null until the first loader has started, and once it is gone.
    static SceneController* Instance(engine::Engine& engine);

    // Saves first when saveData (without a cloud push), then starts the scene change and returns at once.
    // False when the change was refused: the name is not a registered scene, or a change is running. The save
    // asked for is made in either case, so a refused change never costs the player progress.
    bool LoadScene(const std::string& sceneName, bool saveData);
    bool IsLoading() const;
    // The target of the running change, "" when none runs.
    std::string TargetScene() const;

    // Routes the progress store's scene requests through the live loader.
    static void ConnectStore(DataController& store);

protected:
    void Start() override;

private:
    engine::Sequence IELoadScene(std::string sceneName);
    // Shows `value` on the bar, if the loading screen is there.
    void SetBar(float value);

    std::string m_targetScene;
    std::string m_previousScene;
    engine::WeakRef<LoadingSceneController> m_loading;
    float m_currentValue = 0.0f;
    engine::SequenceId m_sequence = 0;
};

}  // namespace game
