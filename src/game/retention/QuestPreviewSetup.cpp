/*
 * Builds a ready-made quest state and opens the quest panel on it. Start loads the local record,
 * marks the levels of chapter 1 as played and asks for a set. IEProgress waits until the set is
 * ready, puts its quests in different states and then calls the quest button's handler once the
 * menu is idle.
 */
#include "game/retention/QuestPreviewSetup.h"

#include "game/data/DataController.h"
#include "game/menu/MainMenuController.h"
#include "game/retention/QuestController.h"
#include "game/retention/QuestMenuController.h"
#include "platform/engine/Engine.h"

namespace game {

void QuestPreviewSetup::Start()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    store->LoadLocalData();
    store->currentChapter = 1;
    for (int level = 1; level <= kPlayedLevels; ++level) {
        store->SetLevelState(1, level, 3);
    }
    if (QuestController* quests = QuestController::Instance(GetEngine())) {
        quests->InitiateQuest();
    }
    StartSequence(IEProgress());
}

engine::Sequence QuestPreviewSetup::IEProgress()
{
    engine::WaitUntil drawn{[this] {
        const QuestController* quests = QuestController::Instance(GetEngine());
        return quests && quests->IsReady();
    }};
    co_await drawn;
    QuestController* quests = QuestController::Instance(GetEngine());
    if (!quests) {
        co_return;
    }
    if (Quest* first = quests->ActiveQuest(0)) {
        // Filled to the threshold first, so the claim below is made on a completed quest.
        first->count = first->rewardThreshold;
        quests->ClaimQuest(0);
    }
    if (Quest* second = quests->ActiveQuest(1)) {
        second->count = second->rewardThreshold;
    }
    if (Quest* third = quests->ActiveQuest(2)) {
        // Whole-number half: a threshold of 5 gives 2.
        third->count = third->rewardThreshold / 2;
    }
    // The counts were written straight into the quests, so the event is raised by hand to make its
    // listeners redraw.
    quests->onQuestsChanged().Raise();
    // The quest panel opens once the menu's start has settled.
    engine::WaitUntil settled{[this] {
        const auto* menu = GetEngine().FindObjectOfType<MainMenuController>();
        return menu && !menu->IsRewarding() && !menu->IsCrediting();
    }};
    co_await settled;
    if (auto* menu = GetEngine().FindObjectOfType<QuestMenuController>()) {
        menu->OnClickQuestBtn();
    }
}

}  // namespace game
