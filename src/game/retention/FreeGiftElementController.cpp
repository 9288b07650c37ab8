/*
 * Drives one free-gift row, from watching videos to claiming. Init takes the saved counters and
 * brings them into range; a finished video then adds to tmpProgress, and a full bar raises
 * tmpQuota at once, before the gift is claimed. Claiming passes the amounts to the reward popup
 * and empties the bar, or marks the row as used up after the last gift. Both steps end by
 * redrawing the row and saving its counters through the owning panel, so the counters must be
 * changed first.
 */
#include "game/retention/FreeGiftElementController.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/RewardPanelController.h"
#include "game/monetisation/AdsController.h"
#include "game/retention/FreeGiftPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

struct ItemEntry {
    int itemId;
    int icon;
    const char* key;
};

// One entry per known gift id: its index into iconSprites and its localization key. A null key
// selects the fixed text in UpdateItemDescription, and an id not listed here falls back to icon 0.
constexpr std::array<ItemEntry, 12> kItems{{
    {100400, 0, "free_gift_coin"},
    {100500, 1, "free_gift_gem"},
    {100700, 2, "free_gift_rand_boost"},
    {102000, 3, nullptr},
    {101000, 4, "pudding_item"},
    {100000, 5, "anti_overcook_item"},
    {110000, 6, "double_coin_item"},
    {120000, 7, "instant_cook_item"},
    {130000, 8, "auto_serve_item"},
    {100100, 9, "add_customers_item"},
    {100200, 10, "add_seconds_item"},
    {100300, 11, "second_change_item"},
}};

const ItemEntry* Find(int itemId)
{
    for (const ItemEntry& entry : kItems) {
        if (entry.itemId == itemId) {
            return &entry;
        }
    }
    return nullptr;
}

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

int FreeGiftElementController::IconOf(int itemId)
{
    const ItemEntry* entry = Find(itemId);
    return entry ? entry->icon : 0;
}

void FreeGiftElementController::Init(int rowIndex, int rewardId, const std::string& /*description*/,
                                     int videosWatched, int videosNeeded, int quantity, int claimsEarned,
                                     int claimsAllowed)
{
    engine::Engine& engine = GetEngine();
    index = rowIndex;
    itemID = rewardId;
    itemQuantity = 0;
    goldQuantity = 0;
    rubyQuantity = 0;
    if (rewardId == kGoldId) {
        goldQuantity = quantity;
    } else if (rewardId == kRubyId) {
        rubyQuantity = quantity;
    } else if (Find(rewardId)) {
        // Covers everything in the table other than gold and rubies, which the branches above have
        // taken.
        itemQuantity = quantity;
    } else {
        LOG_WARNING << "Free gift " << rewardId << " is unknown; its row shows gold and pays nothing";
        // Sends the claim down the gold and ruby branch, where both amounts are still 0, instead
        // of passing an unknown id to the popup.
        itemID = kGoldId;
    }
    if (engine::Image* icon = iconSprite.Get()) {
        icon->sprite = iconSprites[static_cast<std::size_t>(IconOf(rewardId))];
    }
    SetText(txtQuantity, "x" + std::to_string(quantity));
    m_initialised = true;
    UpdateItemDescription();
    // A row asking for no video would divide the bar by zero; it takes one video like the lightest row.
    progress = std::max(1, videosNeeded);
    if (videosNeeded < 1) {
        LOG_WARNING << "Free gift " << rewardId << " asks for " << videosNeeded << " videos; 1 is used";
    }
    tmpProgress = std::clamp(videosWatched, 0, progress);
    quota = std::max(0, claimsAllowed);
    // One above quota is a valid saved state: it is what the last claim leaves behind.
    tmpQuota = std::clamp(claimsEarned, 0, quota + 1);
    if (engine::RectTransform* mask = progressMask.Get()) {
        // Read before UpdateDisplay scales the mask, so this is the full width; kProgressWidth is
        // used when the mask has none.
        originProgressWidth = mask->sizeDelta.x > 0.0f ? mask->sizeDelta.x : kProgressWidth;
    }
    SetShown(progressBar, progress != 1);
    UpdateDisplay();
    FirebaseServiceController::TrackingAdsShow(engine, adsName);
}

void FreeGiftElementController::OnEnable()
{
    // Before Init there is no gift id to describe. Afterwards the text is looked up again on each
    // enable.
    if (m_initialised) {
        UpdateItemDescription();
    }
}

void FreeGiftElementController::UpdateItemDescription()
{
    const ItemEntry* entry = Find(itemID);
    if (entry && !entry->key) {
        SetText(txtDescription, "Icecream");
        return;
    }
    const std::string key = entry ? entry->key : "free_gift_coin";
    const auto* localization = GetEngine().Service<services::Localization>();
    SetText(txtDescription, localization ? localization->Get(key) : key);
}

void FreeGiftElementController::UpdateDisplay()
{
    if (engine::RectTransform* mask = progressMask.Get()) {
        // With a full width of 200, 1 of 4 videos gives 50. Init keeps progress at 1 or more, so
        // the division is always defined.
        mask->sizeDelta.x = static_cast<float>(tmpProgress) * originProgressWidth / static_cast<float>(progress);
    }
    // Handled before the normal texts, because a tmpQuota of quota + 1 would make the remaining
    // count below read -1.
    if (IsUsedUp()) {
        SetShown(watchAdsBtn, false);
        SetShown(claimBtn, false);
        SetText(txtQuota, "0/" + std::to_string(quota));
        SetText(txtProgress, std::to_string(progress) + "/" + std::to_string(progress));
        return;
    }
    SetText(txtProgress, std::to_string(tmpProgress) + "/" + std::to_string(progress));
    SetText(txtQuota, std::to_string(quota - tmpQuota) + "/" + std::to_string(quota));
    // The two conditions are opposites, so exactly one of the buttons is shown.
    SetShown(watchAdsBtn, tmpProgress < progress);
    SetShown(claimBtn, tmpProgress >= progress);
}

void FreeGiftElementController::OnClickShowVideo()
{
    AdsController* ads = AdsController::Instance(GetEngine());
    // A full bar must be claimed before another video can be started.
    if (!ads || !ads->IsRewardVideoAdsReady() || !ads->CanShowAds(adsName) || tmpProgress >= progress ||
        IsUsedUp()) {
        return;
    }
    // Bound to the row: a video that ends after the panel closed reaches nothing.
    ads->ShowVideoReward(*this, [this] { OnEarnReward(); }, [this] { OnCloseAds(); });
}

void FreeGiftElementController::OnEarnReward()
{
    StartSequence(IEEarned());
}

engine::Sequence FreeGiftElementController::IEEarned()
{
    co_await engine::WaitSeconds(kEarnedDelay);
    if (AdsController* ads = AdsController::Instance(GetEngine())) {
        ads->OnWatchAdsCompleted(adsName);
    }
    // The quota is spent when the bar fills, not on the claim. With quota 3 and 2 videos per gift,
    // the second video sets tmpQuota to 1 and the row reads 2/3 while its gift is still waiting.
    if (tmpQuota < quota) {
        tmpProgress = std::min(tmpProgress + 1, progress);
        if (tmpProgress == progress) {
            ++tmpQuota;
        }
    }
    UpdateDisplay();
    SaveFreeGiftData();
}

void FreeGiftElementController::OnClickClaim()
{
    if (!CanClaim()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    auto* popup = engine.FindObjectOfType<RewardPanelController>();
    // Leaving before any counter changes keeps the gift claimable.
    if (!popup) {
        LOG_ERROR << "No reward popup in the scene; free gift " << itemID << " is not claimed";
        return;
    }
    // Hidden before the payout; UpdateDisplay below decides which button comes back.
    SetShown(claimBtn, false);
    if (itemID == kRandomBoosterId) {
        DataController* store = DataController::Instance(engine);
        // The booster is drawn at claim time, and the row's whole quantity goes to that one id.
        // Without a store the id is 0, which counts as no draw.
        const int booster = store ? store->GetRandomItemId() : 0;
        if (booster > 0) {
            popup->Init(0, 0, 0, {booster}, {itemQuantity}, false, "", nullptr);
        } else {
            LOG_WARNING << "No booster to draw for the random free gift; the claim pays nothing";
        }
    } else if (itemID != kGoldId && itemID != kRubyId) {
        popup->Init(0, 0, 0, {itemID}, {itemQuantity}, false, "", nullptr);
    } else {
        popup->Init(goldQuantity, rubyQuantity, 0, {}, {}, false, "", nullptr);
        // Earnings are tracked only for a positive amount, so a row with an unknown gift reports
        // nothing.
        if (goldQuantity > 0) {
            FirebaseServiceController::TrackingEarnGold(engine, "free.gift.coin", goldQuantity);
        }
        if (rubyQuantity > 0) {
            FirebaseServiceController::TrackingEarnRuby(engine, "free.gift.ruby", rubyQuantity);
        }
    }
    // With quota 3, claims made at tmpQuota 1 and 2 empty the bar for the next round. The claim at
    // 3 raises it to 4 and leaves the bar full.
    if (tmpQuota == quota) {
        ++tmpQuota;  // the day's last claim
    } else {
        tmpProgress = 0;
    }
    UpdateDisplay();
    SaveFreeGiftData();
}

void FreeGiftElementController::SaveFreeGiftData()
{
    FreeGiftPanelController* owner = panel.Get();
    // If the panel is gone or has no entry for this row, the counters stay in the row and nothing
    // is written.
    if (!owner || index < 0 || index >= static_cast<int>(owner->freeGifts.size())) {
        return;
    }
    FreeGift& gift = owner->freeGifts[static_cast<std::size_t>(index)];
    gift.tmpProgress = tmpProgress;
    gift.tmpQuota = tmpQuota;
    // Saving goes through the panel that holds the whole gift list; this row has updated just its
    // own entry.
    owner->SaveToJson();
}

}  // namespace game
