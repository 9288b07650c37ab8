/*
 * Draws one quest row and handles its buttons. UpdateElementDetail rebuilds the row from the quest
 * that QuestController holds at questIndex, so no quest is cached here. It runs at Start, on
 * onQuestsChanged, and after a claim or a ruby refresh. A claim is marked in QuestController
 * before DataController is credited, and a ruby refresh replaces the quest before it is paid. The
 * video refresh only hands the index and ad name on, and the row is redrawn by the change event.
 */
#include "game/retention/QuestElementController.h"

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RubyPopups.h"
#include "game/monetisation/AdsController.h"
#include "game/retention/QuestController.h"
#include "game/retention/QuestPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr const char* kEarnSource = "daily.quest";
constexpr const char* kRefreshSource = "quest.refresh";

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

void SetText(const engine::WeakRef<engine::Text>& label, std::string text)
{
    if (engine::Text* target = label.Get()) {
        target->text = std::move(text);
    }
}

}  // namespace

void QuestElementController::Start()
{
    if (QuestController* quests = QuestController::Instance(GetEngine())) {
        // A video refresh lands on the controller; the row follows it while it exists.
        quests->onQuestsChanged().Add(*this, [this] { UpdateElementDetail(); });
    }
    // The event covers later changes only, so the first drawing is done here. Without a controller
    // this call hides the row.
    UpdateElementDetail();
}

void QuestElementController::OnDestroy()
{
    if (QuestController* quests = QuestController::Instance(GetEngine())) {
        // The handler captures this, so it must be removed before the row is gone.
        quests->onQuestsChanged().Remove(*this);
    }
}

void QuestElementController::UpdateElementDetail()
{
    engine::Engine& engine = GetEngine();
    QuestController* quests = QuestController::Instance(engine);
    // Null without a controller or without a quest at this index. Either way the content is hidden
    // and the rest of the row is left as it was.
    Quest* quest = quests ? quests->ActiveQuest(questIndex) : nullptr;
    SetShown(content, quest != nullptr);
    if (!quest) {
        return;
    }
    SetText(tittle, quest->Name(engine));
    SetText(description, quest->Description(engine));
    SetText(rewardText, std::to_string(quest->coinReward));
    if (engine::RectTransform* bar = progressBar.Get()) {
        // The scene width stands for a full bar and is read once, before the first write. Read
        // again later, a shrunk bar would count as full: 200 at half progress gives 100, and the
        // next redraw would give 50.
        if (!m_measured) {
            originProgressWidth = bar->sizeDelta.x;
            m_measured = true;
        }
        bar->sizeDelta.x = originProgressWidth * quest->ProgressFraction();
    }
    // All four are hidden first and at most one is turned on below. An unfinished quest with no
    // replacement leaves all of them hidden.
    SetShown(claimBtn, false);
    SetShown(adsRefreshBtn, false);
    SetShown(rubyRefreshBtn, false);
    SetShown(tickIcon, false);
    SetText(progressText, quest->Progress(engine));
    if (quest->isClaimed) {
        SetShown(tickIcon, true);
    } else if (quest->IsCompleted()) {
        SetShown(claimBtn, true);
    } else if (quests->HasReplacement(questIndex)) {
        AdsController* ads = AdsController::Instance(engine);
        // Rubies are the way out when no video is ready or adsName may not show one, so the two
        // refresh buttons are not offered together.
        const bool video = ads && ads->IsRewardVideoAdsReady() && ads->CanShowAds(adsName);
        SetShown(video ? adsRefreshBtn : rubyRefreshBtn, true);
    }
}

void QuestElementController::OnClickClaim()
{
    engine::Engine& engine = GetEngine();
    QuestController* quests = QuestController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    Quest* quest = quests ? quests->ActiveQuest(questIndex) : nullptr;
    if (!quest || !store) {
        return;
    }
    // Read before the claim, so the payout does not depend on what ClaimQuest does to the quest.
    const int reward = quest->coinReward;
    // The claim is marked first, so a second press pays nothing.
    if (!quests->ClaimQuest(questIndex)) {
        return;
    }
    if (auto* menu = engine.FindObjectOfType<MainMenuController>()) {
        const engine::Object* from = claimBtn.Get();
        const engine::Vec3 at = from ? from->Position() : GetObject().Position();
        menu->IncreaseCoin(at.x, at.y, at.z, reward);
    }
    store->SetGold(store->Gold() + reward);
    FirebaseServiceController::TrackingEarnGold(engine, kEarnSource, reward);
    store->SaveData(true);
    UpdateElementDetail();
    // The panel's claimed count and gift box depend on this claim too.
    if (QuestPanelController* open = panel.Get()) {
        open->UpdatePanelDisplay();
    }
}

void QuestElementController::OnClickAdsRefresh()
{
    if (QuestController* quests = QuestController::Instance(GetEngine())) {
        quests->RenewQuestWithVideo(questIndex, adsName);
    }
}

void QuestElementController::OnClickRubyRefresh()
{
    engine::Engine& engine = GetEngine();
    QuestController* quests = QuestController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    if (!quests || !store) {
        return;
    }
    // With 4 rubies the shop opens and nothing is spent; with exactly 5 the refresh goes ahead.
    // The shop is placed beside the panel, under the same parent, or under the row's parent when
    // no panel is set.
    if (store->Ruby() < kRefreshRubies) {
        QuestPanelController* open = panel.Get();
        OpenRubyShop(engine, open ? open->GetObject().Parent() : GetObject().Parent());
        return;
    }
    // Paid only for a quest that was really replaced.
    if (!quests->RenewQuest(questIndex)) {
        // Nothing is paid, but the refresh offer is checked again, as it may no longer hold.
        UpdateElementDetail();
        return;
    }
    store->SetRuby(store->Ruby() - kRefreshRubies);
    store->SaveData(true);
    FirebaseServiceController::TrackingSpendRuby(engine, kRefreshSource, kRefreshRubies);
    UpdateElementDetail();
}

}  // namespace game
