/*
 * Runs the menu's quest button, its dots, the tutorial hand and the progress notes. Start ties the
 * dots to onQuestsChanged and starts IEStart, which after a short delay draws the icon, asks
 * QuestController for a set, offers the hand and plays the notes one by one. The hand's button
 * goes through OnClickQuestBtn like a direct press. The tmpCount of a quest marks the progress
 * already shown: a note plays only where it differs from count, and the two are made equal
 * afterwards.
 */
#include "game/retention/QuestMenuController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/ItemMessagePanel.h"
#include "game/data/DataController.h"
#include "game/menu/MainMenuController.h"
#include "game/retention/QuestController.h"
#include "game/retention/QuestFloatUpNotification.h"
#include "game/retention/QuestPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

}  // namespace

void QuestMenuController::Start()
{
    if (QuestController* quests = QuestController::Instance(GetEngine())) {
        // The set is drawn and claimed while the menu is up: the dots follow.
        quests->onQuestsChanged().Add(*this, [this] { DisplayQuestIcon(); });
    }
    StartSequence(IEStart());
}

void QuestMenuController::OnDestroy()
{
    if (QuestController* quests = QuestController::Instance(GetEngine())) {
        // The handler captures this and must not outlive the component.
        quests->onQuestsChanged().Remove(*this);
    }
}

engine::Sequence QuestMenuController::IEStart()
{
    co_await engine::WaitSeconds(kStartDelay);
    DisplayQuestIcon();
    if (QuestController* quests = QuestController::Instance(GetEngine())) {
        // Start has subscribed by now, so a change raised from here on reaches the dots.
        quests->InitiateQuest();
    }
    DisplayQuestTutorial();
    co_await DisplayFloatNotification();
}

void QuestMenuController::DisplayQuestIcon()
{
    engine::Engine& engine = GetEngine();
    const QuestController* quests = QuestController::Instance(engine);
    // The lock is decided without the controller instance, while both dots need one and stay
    // hidden without it.
    SetShown(lockLevel, !QuestController::IsQuestUnlocked(engine));
    SetShown(newQuestNoti, quests && quests->newQuestActived);
    SetShown(questCompletedNoti, quests && quests->HasClaimableQuest());
}

void QuestMenuController::DisplayQuestTutorial()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    // Returning here records nothing, so while quests are locked the hand is kept for a later menu
    // start.
    if (!store || !QuestController::IsQuestUnlocked(engine)) {
        return;
    }
    // A reference, so the push_back below changes the store's own list and not a copy.
    std::vector<int>& done = store->GetTutorialData();
    if (std::find(done.begin(), done.end(), kQuestTutorialId) != done.end()) {
        return;
    }
    // Recorded before the hand shows, so it is offered once per save.
    done.push_back(kQuestTutorialId);
    store->SaveData(true);
    // Started as its own sequence, so the notes in IEStart do not wait for the hand.
    StartSequence(DelaySpawnQuest());
}

engine::Sequence QuestMenuController::DelaySpawnQuest()
{
    co_await engine::WaitSeconds(kTutorialDelay);
    engine::Object* hand = GetEngine().Instantiate(questIconTutorialTemplate, cameraCanvas.Get());
    auto* button = hand ? hand->GetComponentInChildren<engine::Button>() : nullptr;
    if (!button) {
        LOG_WARNING << "The quest hand template '" << questIconTutorialTemplate << "' made no button";
        co_return;
    }
    // Under every popup of the layer: it points at the menu, not over what covers it.
    hand->SetSiblingIndex(0);
    // The listener outlives this sequence, so it holds the hand weakly and checks it before
    // destroying it. The hand goes after any press, even one for which OnClickQuestBtn opens no
    // panel.
    engine::WeakRef<engine::Object> made = hand;
    button->onClick.AddListener(*this, [this, made] {
        OnClickQuestBtn();
        if (engine::Object* gone = made.Get()) {
            gone->Destroy();
        }
    });
}

engine::Sequence QuestMenuController::DisplayFloatNotification()
{
    co_await engine::NextFrame{};
    for (int i = 0;; ++i) {
        // Controller, count, quest and note are looked up anew on each turn, because the wait
        // below gives the set and the scene time to change.
        QuestController* quests = QuestController::Instance(GetEngine());
        if (!quests || i >= quests->ActiveCount()) {
            break;
        }
        Quest* quest = quests->ActiveQuest(i);
        QuestFloatUpNotification* note = floatUpNotification.Get();
        // Skipped quests cost no wait. A tmpCount of 2 with a count of 5 plays a note; 5 and 5
        // does not.
        if (!quest || !note || quest->isClaimed || quest->tmpCount == quest->count) {
            continue;
        }
        note->Init(*quest);
        // The note's own waits add up to 1.5 seconds (0.5, 0.75 and 0.25), which leaves 0.75 of
        // the 2.25 for its leaving animation.
        co_await engine::WaitSeconds(kNoteTime);
        // The set may have changed during the note.
        if (QuestController* after = QuestController::Instance(GetEngine())) {
            if (Quest* shown = after->ActiveQuest(i)) {
                // Done only after the full wait, so a sequence stopped in mid-note leaves the
                // progress still to be shown.
                shown->tmpCount = shown->count;
            }
        }
    }
    if (QuestFloatUpNotification* note = floatUpNotification.Get()) {
        note->HideFloatNotification();
    }
}

void QuestMenuController::OnClickQuestBtn()
{
    engine::Engine& engine = GetEngine();
    if (!QuestController::IsQuestUnlocked(engine)) {
        const auto* localization = engine.Service<services::Localization>();
        if (auto* toast = engine.FindObjectOfType<ItemMessagePanel>(true)) {
            // Without texts the keys show, as every label does.
            toast->Show(localization ? localization->Format("daily_unlock_message",
                                                            {std::to_string(QuestController::kUnlockLevel),
                                                             localization->Get("res_name_1")}) +
                                           " " + localization->Get("daily_quest_tittle")
                                     : std::string("daily_unlock_message"));
        }
        return;
    }
    QuestController* quests = QuestController::Instance(engine);
    if (quests) {
        // The mark and the dots are cleared before the checks below, so an unlocked press clears
        // them even when no panel opens. The claim dot returns with the next DisplayQuestIcon if a
        // quest is still claimable.
        quests->newQuestActived = false;
    }
    SetShown(newQuestNoti, false);
    SetShown(questCompletedNoti, false);
    const float now = static_cast<float>(engine.Time().Time());
    // Measured from the last press that got past this test: after one at 10.0, a press at 10.3 is
    // dropped and one at 10.5 is taken. Dropped presses do not move the stamp.
    if (now - clickTimeStamp < kPressInterval) {
        return;
    }
    clickTimeStamp = now;
    const auto* menu = engine.FindObjectOfType<MainMenuController>();
    if (menu && menu->IsRewarding()) {
        return;
    }
    // A panel playing its leaving animation does not count as open, so a new one can be made
    // meanwhile.
    if (auto* open = engine.FindObjectOfType<QuestPanelController>(); open && !open->IsClosing()) {
        return;
    }
    if (!engine.Instantiate(questPanelTemplate, cameraCanvas.Get())) {
        LOG_WARNING << "The quest panel template '" << questPanelTemplate << "' could not be made";
    }
}

}  // namespace game
