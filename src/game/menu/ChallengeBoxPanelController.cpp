/*
 * Shows a surprise box and pays its reward through the shared reward popup. Init fills the texts,
 * stores the amounts and shows the panel; a tap starts the box animation and, after kOpenSeconds,
 * IEOpen hides the panel and HandOverReward passes the reward on. The popup's callback then
 * finishes the job: the challenge pack for a challenge box, or the claim and reveal for a
 * restaurant. The counter m_opening ties each wait to the box it was started for.
 */
#include "game/menu/ChallengeBoxPanelController.h"

#include <algorithm>

#include "game/core/AudioController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/RewardEntry.h"
#include "game/menu/RewardPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

// The challenge offer follows a challenge box only once the player has reached level 1-3.
constexpr int kChallengePackChapter = 1;
constexpr int kChallengePackLevel = 3;

void PlayClip(engine::Engine& engine, const std::string& clip)
{
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(clip);
    }
}

// The fallback text is used when the localization service is absent or lacks the key, so a label
// is never left showing a raw key.
std::string Translated(engine::Engine& engine, std::string_view key, std::string_view fallback)
{
    const auto* localization = engine.Service<services::Localization>();
    if (localization && localization->HasKey(key)) {
        return localization->Get(key);
    }
    return std::string(fallback);
}

void SetText(const engine::WeakRef<engine::Text>& label, std::string text)
{
    if (engine::Text* target = label.Get()) {
        target->text = std::move(text);
    }
}

}  // namespace

void ChallengeBoxPanelController::Init(bool unlockResReward, int gold, int ruby, int unlimitEnergyTime,
                                       const std::vector<int>* ids, const std::vector<int>* amounts)
{
    engine::Engine& engine = GetEngine();
    // Makes an IEOpen still waiting from an earlier showing see a different number and end without
    // paying.
    ++m_opening;
    isClick = false;
    isUnlockResReward = unlockResReward;
    if (isUnlockResReward) {
        SetText(title, Translated(engine, "challenge_box_title_1", "New Restaurant"));
        SetText(description, Translated(engine, "challenge_box_description_1",
                                        "Congratulations, you've unlocked a new restaurant!"));
    } else {
        SetText(title, Translated(engine, "challenge_box_title_2", "Challenge Box"));
        SetText(description, Translated(engine, "challenge_box_description_2",
                                        "Congratulations ! You have passed the challenge !"));
    }
    goldAmount = gold;
    rubyAmount = ruby;
    unlimitedEnergyTime = unlimitEnergyTime;
    itemIds.clear();
    itemAmounts.clear();
    // Amounts are taken only together with ids. Null ids leave both lists empty even if amounts
    // were passed, and ids without amounts leave the amounts empty.
    if (ids) {
        itemIds = *ids;
        if (amounts) {
            itemAmounts = *amounts;
        }
    }
    if (engine::Object* panel = SurpriseBoxPanel.Get()) {
        panel->SetActive(true);
    }
    PlayClip(engine, startClip);
}

void ChallengeBoxPanelController::OnClickOpen()
{
    if (isClick) {
        return;
    }
    // Blocks further taps during the wait, which would otherwise start a second sequence and pay
    // the reward twice.
    isClick = true;
    if (engine::SkeletonAnimation* box = boxSkeletonGraphic.Get()) {
        box->SetAnimation(0, kBoxAnimation, false);
    }
    PlayClip(GetEngine(), rewardClip);
    // The number is passed by value, so the sequence keeps the opening it belongs to while
    // m_opening moves on.
    StartSequence(IEOpen(m_opening));
}

void ChallengeBoxPanelController::PlayBoxClip()
{
    PlayClip(GetEngine(), boxClip);
}

engine::Sequence ChallengeBoxPanelController::IEOpen(std::uint64_t opening)
{
    co_await engine::WaitSeconds(kOpenSeconds);
    // A box shown again meanwhile is a new opening, closed until its own tap.
    if (opening != m_opening) {
        co_return;
    }
    if (engine::Object* panel = SurpriseBoxPanel.Get()) {
        panel->SetActive(false);
    }
    isClick = false;
    HandOverReward();
}

void ChallengeBoxPanelController::HandOverReward()
{
    engine::Engine& engine = GetEngine();
    auto* popup = engine.FindObjectOfType<RewardPanelController>();
    // Without a popup nothing is paid, no callback runs and no rubies are tracked.
    if (!popup) {
        LOG_ERROR << "No reward popup to pay the surprise box";
        return;
    }
    if (!isUnlockResReward) {
        // The callback uses this panel when it runs, so the panel must still exist then.
        popup->Init(goldAmount, rubyAmount, unlimitedEnergyTime, itemIds, itemAmounts, true, kPlacement,
                    [this] { InitChallengePack(); });
        FirebaseServiceController::TrackingEarnRuby(engine, std::string(kChallengeRubySource), rubyAmount);
        return;
    }
    const DataController* store = DataController::Instance(engine);
    // The stored amounts are ignored for a restaurant; its reward comes from the current chapter,
    // or from chapter 0 without a store.
    const RewardEntry::NewRestaurant row = RewardEntry::ForNewRestaurant(store ? store->currentChapter : 0);
    // The reveal flag is copied into the callback, because row is a local that is gone by the time
    // the popup runs it.
    std::function<void()> callback = [this, reveals = row.revealsNext] {
        if (claimNewRestaurant) {
            claimNewRestaurant();
        }
        if (reveals && openNextRestaurant) {
            openNextRestaurant();
        }
    };
    popup->Init(0, row.rubies, row.unlimitedEnergyTime, {}, {}, true, kPlacement, std::move(callback));
    FirebaseServiceController::TrackingEarnRuby(engine, std::string(kNewRestaurantRubySource), row.rubies);
}

void ChallengeBoxPanelController::InitChallengePack()
{
    DataController* store = DataController::Instance(GetEngine());
    // Level state 0 at the required level means the player is not far enough, and the pack is not
    // offered.
    if (!store || store->GetLevelState(kChallengePackChapter, kChallengePackLevel) == 0) {
        return;
    }
    if (startChallengePack) {
        startChallengePack();
    }
}

}  // namespace game
