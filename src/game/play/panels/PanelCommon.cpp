/*
 * Provides the steps that the result and pause panels share: playing sounds and animations,
 * showing and placing objects, reading a level's stored count and leaving for the main menu. The
 * helpers keep no state and look up controllers at each call. LeaveToMainMenu decides whether an
 * interstitial comes first, and both of its paths end in LoadMainMenu.
 */
#include "game/play/panels/PanelCommon.h"

#include "game/core/AudioController.h"
#include "game/core/SceneController.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/monetisation/AdsController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/RectTransform.h"

namespace game::panels {
namespace {

constexpr std::string_view kMainMenuScene = "MainMenu";

void LoadMainMenu(engine::Engine& engine)
{
    SceneController* loader = SceneController::Instance(engine);
    if (!loader) {
        LOG_WARNING << "No scene loader; the level cannot return to the main menu";
        return;
    }
    loader->LoadScene(std::string(kMainMenuScene), true);
}

}  // namespace

void PlayClip(engine::Engine& engine, const std::string& clip)
{
    if (clip.empty()) {
        return;
    }
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(clip);
    }
}

void PlayState(const engine::WeakRef<engine::Animator>& animator, std::string_view state)
{
    if (engine::Animator* live = animator.Get()) {
        live->Play(state);
    }
}

void SetShown(engine::Object* object, bool shown)
{
    if (object) {
        object->SetActive(shown);
    }
}

void SetAnchored(engine::Object* object, engine::Vec2 position)
{
    if (!object) {
        return;
    }
    // Only objects with a RectTransform have an anchored position; others stay where they are.
    if (auto* rect = object->GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition(position);
    }
}

int StageCountOf(engine::Engine& engine, int chapter, int levelId)
{
    // Chapter numbers at or above the event threshold belong to the event store, so the two kinds
    // of level never share a lookup. A missing store reads as 0, the same answer as a level with
    // no stored progress.
    if (chapter >= EventDataController::kFirstEventChapter) {
        EventDataController* events = EventDataController::Instance(engine);
        return events ? events->GetLevelState(chapter, levelId) : 0;
    }
    DataController* store = DataController::Instance(engine);
    return store ? store->GetLevelState(chapter, levelId) : 0;
}

void LeaveToMainMenu(engine::Engine& engine)
{
    AdsController* ads = AdsController::Instance(engine);
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    // The ad question needs the current level's chapter and id, so without a current level the
    // menu loads directly.
    if (ads && catalogue && catalogue->currentLevel &&
        ads->CanShowIntersAds(catalogue->currentLevel->chapter, catalogue->currentLevel->id,
                              AdsController::kIntersWin)) {
        engine::Engine* target = &engine;
        // The menu load is handed over as the callback, and the return below keeps it from also
        // running at once. The lambda holds a plain pointer, so the engine must still exist when
        // the callback runs.
        ads->ShowInterstitial([target] { LoadMainMenu(*target); });
        return;
    }
    LoadMainMenu(engine);
}

}  // namespace game::panels
