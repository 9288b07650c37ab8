/*
 * Shows the current quest set as a panel and pays its final gift. Start notes the set's time stamp
 * and the mask's full width, then draws. After that UpdatePanelDisplay follows onQuestsChanged and
 * the claims of the rows, while Update rewrites the countdown at intervals. The claim state kept
 * in QuestController tells a closed gift from a taken one. Claiming the gift and closing both set
 * m_closing and end in DelayClose, which destroys the panel object.
 */
#include "game/retention/QuestPanelController.h"

#include <algorithm>

#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/menu/RewardPanelController.h"
#include "game/retention/QuestController.h"
#include "game/retention/QuestElementController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

std::string Translate(engine::Engine& engine, std::string_view key, std::string_view fallback)
{
    const auto* localization = engine.Service<services::Localization>();
    // The key is looked for first, so a missing key gives the fallback, as a missing service does.
    return localization && localization->HasKey(key) ? localization->Get(key) : std::string(fallback);
}

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

}  // namespace

void QuestPanelController::Start()
{
    engine::Engine& engine = GetEngine();
    QuestController* quests = QuestController::Instance(engine);
    questTimeStamp = quests ? quests->QuestTimeStamp() : 0.0;
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    if (engine::RectTransform* mask = progressMask.Get()) {
        // Must come before UpdatePanelDisplay, which scales the mask from this value. The other
        // way round, the mask would be set to 0 wide and that 0 kept as its full width.
        maskOriginWidth = mask->sizeDelta.x;
    }
    if (engine::Text* title = questTittle.Get()) {
        // Also set before UpdatePanelDisplay, which replaces it with the next-mission title once
        // the gift is taken.
        title->text = Translate(engine, "daily_tittle_mission_end", "MISSION END IN");
    }
    UpdatePanelDisplay();
    RefreshCountDown();
    if (quests) {
        quests->onQuestsChanged().Add(*this, [this] { UpdatePanelDisplay(); });
    }
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIQuest(this);
    }
}

void QuestPanelController::OnDestroy()
{
    if (QuestController* quests = QuestController::Instance(GetEngine())) {
        // The handler captures this and must not outlive the panel.
        quests->onQuestsChanged().Remove(*this);
    }
}

std::string QuestPanelController::CountDownText(double remaining)
{
    // A clock moved back would show more than a set lasts; one moved on, less than nothing.
    const float seconds = static_cast<float>(std::clamp(remaining, 0.0, QuestController::kQuestPeriod));
    return std::to_string(DataController::GetHours(seconds)) + "h " + std::to_string(DataController::GetMinutes(seconds)) +
           "m " + std::to_string(DataController::GetSeconds(seconds)) + "s";
}

void QuestPanelController::RefreshCountDown()
{
    DataController* store = DataController::Instance(GetEngine());
    if (engine::Text* text = countDownText.Get(); text && store) {
        // The set's end less the store's clock: a set stamped 600 seconds ago has the period less
        // 600 left.
        text->text = CountDownText(questTimeStamp + QuestController::kQuestPeriod - store->Now());
    }
}

void QuestPanelController::Update()
{
    const float now = static_cast<float>(GetEngine().Time().Time());
    // Limits how often the text is rebuilt. The time left is worked out afresh each time, so
    // uneven frames add no drift.
    if (now - timeStamp < kCountDownInterval) {
        return;
    }
    timeStamp = now;
    RefreshCountDown();
}

void QuestPanelController::UpdatePanelDisplay()
{
    engine::Engine& engine = GetEngine();
    QuestController* quests = QuestController::Instance(engine);
    if (!quests) {
        return;
    }
    SetShown(claimBtn, false);
    SetShown(tick, false);
    SetShown(guideText, false);
    engine::SkeletonAnimation* box = giftBox.Get();
    // The cases are tried in order. Anything unfinished or unclaimed shows the guide and the idle
    // box; otherwise a claim state of 1 means the gift is taken and shows the tick and the open
    // box; otherwise the gift can be claimed.
    if (quests->HasUncompletedQuest() || quests->HasClaimableQuest()) {
        SetShown(guideText, true);
        if (box) {
            box->SetAnimation(0, kIdleAnimation, true);
        }
    } else if (quests->ClaimState() == 1) {
        if (engine::Text* title = questTittle.Get()) {
            title->text = Translate(engine, "daily_tittle_mission_next", "NEXT MISSION IN");
        }
        SetShown(tick, true);
        if (box) {
            box->SetAnimation(0, kOpenAnimation, true);
        }
    } else if (quests->ActiveCount() > 0) {
        // The count test keeps out an empty set, which could have nothing unfinished or claimable
        // either and would be offered a gift.
        SetShown(claimBtn, true);
    }
    const int claimed = quests->ClaimedCount();
    if (engine::Text* progress = questProgressText.Get()) {
        progress->text = Translate(engine, "achi_complete", "Completed") + " " + std::to_string(claimed) + "/" +
                         std::to_string(QuestController::kTierCount);
    }
    if (engine::RectTransform* mask = progressMask.Get()) {
        // With a full width of 300 and 3 tiers, one claimed quest gives 100 and three give 300.
        mask->sizeDelta.x = maskOriginWidth * static_cast<float>(claimed) / QuestController::kTierCount;
    }
}

void QuestPanelController::OnClickClaim()
{
    engine::Engine& engine = GetEngine();
    QuestController* quests = QuestController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    // Once per set: only while every quest is claimed and the gift is still closed.
    if (m_closing || !quests || !store || quests->ActiveCount() == 0 || quests->HasUncompletedQuest() ||
        quests->HasClaimableQuest() || quests->ClaimState() == 1) {
        return;
    }
    // Looked up before the claim state changes, so a missing popup does not use up the gift.
    auto* popup = engine.FindObjectOfType<RewardPanelController>(true);
    if (!popup) {
        LOG_WARNING << "No reward popup for the quests' final gift; it stays to be taken";
        return;
    }
    // Set before the popup is filled, so a further press is turned away by the check above.
    quests->SetClaimState(1);
    std::vector<int> ids;
    std::vector<int> amounts;
    // No booster at all unlocked yet: the gift goes without one rather than with a locked one.
    if (const int item = store->GetRandomItemId(); store->IsItemUnlocked(item)) {
        // The two lists run in step: each id has its amount at the same place.
        ids.push_back(item);
        amounts.push_back(1);
    }
    // This panel's entry leaves the stack before the popup's goes on it, so no entry outlives the panel.
    UIController* registry = UIController::Instance(engine);
    // Popped only when this panel is the current entry, so another view's entry is not taken off
    // by mistake.
    if (registry && registry->GetCurrentUi() == UIType::QuestPanel) {
        registry->PopUiOutStack();
    }
    popup->Init(0, 0, kGiftEnergyMinutes, ids, amounts, false, "", nullptr);
    m_closing = true;
    StartSequence(DelayClose());
}

void QuestPanelController::OnClickClose()
{
    if (m_closing) {
        return;
    }
    // Set before the pop because OnHide leads here as well: should the pop call it, that second
    // call returns at once.
    m_closing = true;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    StartSequence(DelayClose());
}

engine::Sequence QuestPanelController::DelayClose()
{
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    // The object stays for another 0.2 seconds so the animation can be seen. IsClosing is already
    // true by then.
    co_await engine::WaitSeconds(kCloseDelay);
    GetObject().Destroy();
}

}  // namespace game
