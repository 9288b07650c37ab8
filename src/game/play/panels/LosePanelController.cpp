/*
 * Shows the result of a lost level and carries out the player's choice to replay or leave. Init
 * fills in the objective and condition, shows the root and starts Reveal, which brings in the
 * frame and buttons in timed steps. A replay passes through SpendReplayEnergy and then
 * ReloadScene, which undoes the spending if loading is refused. Flags for opened, replaying and
 * leaving keep the two exits from running together.
 */
#include "game/play/panels/LosePanelController.h"

#include <cstddef>
#include <string>

#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/play/GameController.h"
#include "game/play/panels/PanelCommon.h"
#include "game/upgrades/EnergyPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr std::string_view kMascotStart = "start";
constexpr std::string_view kMascotLoop = "loop";
// Levels after this id, or levels won before, focus the leave button rather than Replay.
constexpr int kLastLessonLevel = 9;

// Waits of the reveal, in game seconds.
constexpr double kMascotWait = 0.35;
constexpr double kFrameWait = 0.35;
constexpr double kButtonWait = 0.2;
constexpr double kMascotLoopWait = 1.95;

void Mascot(const engine::WeakRef<engine::SkeletonAnimation>& skeleton, std::string_view name, bool loop)
{
    if (engine::SkeletonAnimation* live = skeleton.Get()) {
        live->SetAnimation(0, name, loop);
    }
}

// Turns an index into a pointer into the table, or null when it is outside 0..2. Callers then
// leave the icon's sprite alone, so an unexpected type shows the layout's picture instead of
// reading past the array.
const engine::Sprite* SpriteAt(const std::array<engine::Sprite, 3>& table, int index, std::string_view what)
{
    if (index < 0 || index >= static_cast<int>(table.size())) {
        LOG_WARNING << "No " << what << " picture for entry " << index << "; the icon keeps its look";
        return nullptr;
    }
    return &table[static_cast<std::size_t>(index)];
}

}  // namespace

void LosePanelController::ShowPanel()
{
    panels::SetShown(panelRoot.Get(), true);
}

void LosePanelController::Init(int objectiveType, std::string objectiveProgress, bool isConditionViolate,
                               int conditionType)
{
    if (m_opened) {
        LOG_WARNING << "The lose panel " << DebugName() << " is already open; a second opening is ignored";
        return;
    }
    engine::Engine& engine = GetEngine();
    m_opened = true;
    isOnclickUpgrade = false;
    if (UIController* registry = UIController::Instance(engine)) {
        registry->PushUitoStack(UIType::LoseGamePanel);
    }
    GameController* flow = GameController::Find(engine);
    gameController = engine::WeakRef<GameController>(flow);
    if (flow) {
        flow->IsShowAds(true);
    }

    if (engine::Image* icon = objectiveIcon.Get()) {
        // Objective types start at 1 and the table at 0: type 1 takes entry 0, type 3 entry 2, and
        // type 0 becomes -1, which SpriteAt rejects. The condition type below arrives already
        // zero-based and is used as it is.
        if (const engine::Sprite* sprite = SpriteAt(objectiveSprites, objectiveType - 1, "objective")) {
            icon->sprite = *sprite;
        }
    }
    if (engine::Text* progress = objectiveProgressText.Get()) {
        progress->text = std::move(objectiveProgress);
    }
    if (engine::Image* icon = conditionIcon.Get()) {
        if (isConditionViolate) {
            if (const engine::Sprite* sprite = SpriteAt(conditionSprites, conditionType, "condition")) {
                icon->sprite = *sprite;
            }
        }
        icon->GetObject().SetActive(isConditionViolate);
    }
    // With a broken condition the objective moves to x = -170 to make room for its icon; otherwise
    // x is 0.
    panels::SetAnchored(objectiveGroup.Get(), {isConditionViolate ? kObjectiveAsideX : 0.0f, 0.0f});

    // Hidden before the root is shown, so the frame does not flash up ahead of its turn in Reveal.
    panels::SetShown(endPanelFrame.Get(), false);
    ShowPanel();
    bool focusLeave = true;
    if (const LevelDataController* catalogue = LevelDataController::Instance(engine);
        catalogue && catalogue->currentLevel) {
        const LevelData& level = *catalogue->currentLevel;
        // Level 10 focuses the leave button by id alone; level 4 does so only if its stored count
        // is not 0, and otherwise focuses Replay. Without a current level the leave button keeps
        // the focus.
        focusLeave = level.id > kLastLessonLevel || panels::StageCountOf(engine, level.chapter, level.id) != 0;
    }
    StartSequence(Reveal(focusLeave));
}

// The waits add up: the frame appears at 0.35 s, the leave button at 0.70 s, Replay at 0.90 s, and
// the mascot starts looping at 2.85 s. These are game seconds, so a stopped game clock would hold
// the reveal. Each widget is fetched again after a wait because it may have gone in the meantime.
engine::Sequence LosePanelController::Reveal(bool focusLeave)
{
    Mascot(skeletonAnimation, kMascotStart, false);
    co_await engine::WaitSeconds(kMascotWait);
    panels::SetShown(endPanelFrame.Get(), true);
    co_await engine::WaitSeconds(kFrameWait);
    panels::SetShown(upgradeBtn.Get(), true);
    co_await engine::WaitSeconds(kButtonWait);
    panels::SetShown(replayBtn.Get(), true);
    if (engine::Object* focused = focusLeave ? upgradeBtn.Get() : replayBtn.Get()) {
        if (auto* animator = focused->GetComponent<engine::Animator>()) {
            animator->Play(kFocusState);
        }
    }
    co_await engine::WaitSeconds(kMascotLoopWait);
    Mascot(skeletonAnimation, kMascotLoop, true);
}

// Checks everything that could refuse the replay before taking energy, and sets m_replaying only
// on success. A caller that gets true must go on to ReloadScene, which clears that flag if the
// load fails.
bool LosePanelController::SpendReplayEnergy()
{
    if (!m_opened || m_replaying || isOnclickUpgrade) {
        return false;
    }
    engine::Engine& engine = GetEngine();
    const SceneController* loader = SceneController::Instance(engine);
    if (!loader || loader->IsLoading()) {
        // Spending first and failing to load would cost the player an energy for nothing.
        LOG_WARNING << "No scene change can start now; the replay is ignored";
        return false;
    }
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_WARNING << "No progress store; the replay is ignored";
        return false;
    }
    if (!store->IsUnlimitedEnergy()) {
        // With no energy left the popup opens and no flag changes, so the player can press Replay
        // again after refilling.
        if (store->Energy() <= 0) {
            engine::Object* parent = GetObject().Parent();
            EnergyPanelController::Spawn(engine, parent ? *parent : GetObject(), {});
            return false;
        }
        store->SetEnergy(store->Energy() - 1);
        // Remembers that a unit was really taken. Under unlimited energy it stays false, so a
        // failed load does not hand out a unit that was never spent.
        m_spentEnergy = true;
    }
    m_replaying = true;
    return true;
}

void LosePanelController::ReloadScene(const std::string& sceneName)
{
    engine::Engine& engine = GetEngine();
    SceneController* loader = SceneController::Instance(engine);
    if (loader && loader->LoadScene(sceneName, true)) {
        return;
    }
    LOG_WARNING << "The replay could not load \"" << sceneName << "\"; the energy is given back";
    // With 5 energy, the replay leaves 4 and a refused load restores 5. Both flags are then
    // cleared so that either button can be used again.
    if (DataController* store = DataController::Instance(engine); store && m_spentEnergy) {
        store->SetEnergy(store->Energy() + 1);
    }
    m_spentEnergy = false;
    m_replaying = false;
}

void LosePanelController::OnClickReplay()
{
    if (!SpendReplayEnergy()) {
        return;
    }
    const engine::Scene* active = GetEngine().Scenes().ActiveScene();
    // With no active scene an empty name is passed on, leaving ReloadScene to deal with a refusal
    // and the refund.
    ReloadScene(active ? active->Name() : std::string());
}

void LosePanelController::OnHide()
{
    OnClickUpgrade();
}

void LosePanelController::OnClickUpgrade()
{
    if (!m_opened || isOnclickUpgrade || m_replaying) {
        return;
    }
    isOnclickUpgrade = true;
    panels::LeaveToMainMenu(GetEngine());
}

}  // namespace game
