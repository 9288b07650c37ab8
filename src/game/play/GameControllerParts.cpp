/*
 * Connects the level flow to the other parts of its scene while keeping no state of its own. Calls
 * about customers and the combo bar look their target up through the engine at the moment of the
 * call, and panel calls go through the weak references held by the flow. Requests to a missing
 * part do nothing, and queries return a fixed answer the flow can act on.
 */
#include "game/play/GameControllerParts.h"

#include <string_view>

#include "game/core/UIView.h"
#include "game/play/ComboBarController.h"
#include "game/play/CustomerFactory.h"
#include "game/play/GameController.h"
#include "game/play/GoalsTarget.h"
#include "game/play/continue/EndGameItemPanel.h"
#include "game/play/panels/EventLosePanel.h"
#include "game/play/panels/EventWinPanelController.h"
#include "game/play/panels/LosePanelController.h"
#include "game/play/panels/PausePanelController.h"
#include "game/play/panels/WinPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {
namespace {

// The text in what starts the second half of the log line, as in "the wave is skipped". Callers
// still have to test the result for null. The two spawner queries bypass this helper, so asking
// them repeatedly adds no log lines here.
CustomerFactory* Spawner(engine::Engine& engine, std::string_view what)
{
    CustomerFactory* spawner = CustomerFactory::Instance(engine);
    if (!spawner) {
        LOG_WARNING << "No customer spawner in the level scene; " << what << " is skipped";
    }
    return spawner;
}

// A dynamic_cast of a null pointer gives null, so an empty slot and a panel of another kind end
// the same way: one log line and a null result.
template <typename T>
T* PanelAs(const engine::WeakRef<UIView>& panel, std::string_view what)
{
    T* typed = dynamic_cast<T*>(panel.Get());
    if (!typed) {
        LOG_WARNING << "The level scene has no " << what << "; it is not shown";
    }
    return typed;
}

}  // namespace

namespace level_parts {

bool IsSpawnerWorking(engine::Engine& engine)
{
    // Without a spawner there is nothing to restart: read as busy so no wave is asked for each frame.
    CustomerFactory* spawner = CustomerFactory::Instance(engine);
    return !spawner || spawner->isWorking;
}

bool IsWavePlayedOut(engine::Engine& engine)
{
    CustomerFactory* spawner = CustomerFactory::Instance(engine);
    // A missing spawner answers false here but true in IsSpawnerWorking, so both queries then
    // describe a wave still under way.
    return spawner && spawner->IsIdle();
}

void SpawnWave(engine::Engine& engine)
{
    if (CustomerFactory* spawner = Spawner(engine, "the wave")) {
        spawner->SpawnWave();
    }
}

void StopSpawn(engine::Engine& engine)
{
    if (CustomerFactory* spawner = Spawner(engine, "stopping the waves")) {
        spawner->StopSpawn();
    }
}

void SpawnAdditionWave(engine::Engine& engine, int customers)
{
    if (CustomerFactory* spawner = Spawner(engine, "the added wave")) {
        spawner->SpawnAdditionWave(customers);
    }
}

void RaiseCombo(engine::Engine& engine)
{
    if (ComboBarController* combo = ComboBarController::Find(engine)) {
        // Read and write share one name: a combo of 4 is set to 5.
        combo->Combo(combo->Combo() + 1);
    }
}

bool HasGoalsPopup(engine::Engine& engine)
{
    return engine.FindObjectOfType<GoalsTarget>(true) != nullptr;
}

// Does not use PanelAs because an empty slot and another kind of panel need different handling
// here.
void InitPausePanel(GameController& flow)
{
    UIView* view = flow.pausePanel.Get();
    if (!view) {
        LOG_WARNING << "The level scene has no pause panel; it is not shown";
        return;
    }
    // Another kind of panel in the pause slot opens the way every panel does.
    if (auto* panel = dynamic_cast<PausePanelController*>(view)) {
        panel->Init();
    } else {
        view->OnShow();
    }
}

void InitWinPanel(GameController& flow, int rubyReward, int gold, int xp, int comboGold)
{
    if (auto* panel = PanelAs<WinPanelController>(flow.winPanel, "win panel")) {
        panel->Init(rubyReward, gold, xp, comboGold);
    }
}

// Shares the winPanel slot with InitWinPanel, so the caller must choose by the kind of scene; the
// wrong choice fails the cast and shows nothing.
void InitEventWinPanel(GameController& flow)
{
    if (auto* panel = PanelAs<EventWinPanelController>(flow.winPanel, "event win panel")) {
        panel->Init();
    }
}

void InitLosePanel(GameController& flow, int objectiveType, const std::string& progress, bool isConditionViolate,
                   int conditionType)
{
    if (auto* panel = PanelAs<LosePanelController>(flow.losePanel, "lose panel")) {
        panel->Init(objectiveType, progress, isConditionViolate, conditionType);
    }
}

void InitEventLosePanel(GameController& flow)
{
    if (auto* panel = PanelAs<EventLosePanel>(flow.losePanel, "event lose panel")) {
        panel->Init();
    }
}

bool OpenContinueOffer(GameController& flow, int item)
{
    EndGameItemPanel* offer = flow.itemPanel.Get();
    if (!offer) {
        // Tells the caller that no offer was opened, so it must not wait for a choice from the
        // player.
        return false;
    }
    offer->Init(item);
    return true;
}

}  // namespace level_parts
}  // namespace game
