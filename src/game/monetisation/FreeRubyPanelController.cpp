/*
 * Offers a few rubies for watching a rewarded video. Init checks the conditions, stores the amount
 * and opens the popup; a tap on the button starts the video, and the reward callback credits the
 * stored amount, saves and hides the panel. The amount must be set by Init before a video can pay
 * out, and the popup must still be open when the reward arrives.
 */
#include "game/monetisation/FreeRubyPanelController.h"

#include <string>

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/monetisation/AdsController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Device.h"

namespace game {

FreeRubyPanelController* FreeRubyPanelController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<FreeRubyPanelController>();
}

void FreeRubyPanelController::Init(int rewardAmount)
{
    engine::Engine& engine = GetEngine();
    AdsController* ads = AdsController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    const auto* device = engine.Service<services::Device>();
    // Any failed condition leaves the popup as it was, including an amount kept from an earlier
    // call, because m_rewardAmount is assigned only below this check.
    if (!ads || !store || !ads->IsRewardVideoAdsReady() || store->GetLevelState(kUnlockChapter, kUnlockLevel) <= 0 ||
        !device || !device->IsInternetReachable()) {
        LOG_INFO << "The free-ruby popup is not shown: no video, no network or level 1-2 not won";
        return;
    }
    m_rewardAmount = rewardAmount;
    if (engine::Text* text = rewardText.Get()) {
        // An amount of 5 reads "+5".
        text->text = "+" + std::to_string(rewardAmount);
    }
    FirebaseServiceController::TrackingAdsShow(engine, adsName);
    Open(UIType::none);
}

void FreeRubyPanelController::OnClickWatchAds()
{
    if (!IsOpen() || m_watching) {
        return;
    }
    if (engine::Button* button = videoRewardBtn.Get()) {
        if (!button->interactable) {
            return;
        }
        // Switched off before the readiness check, so a second tap stops at the interactable test
        // above even when no video starts.
        button->interactable = false;
    }
    AdsController* ads = AdsController::Instance(GetEngine());
    if (!ads || !ads->IsRewardVideoAdsReady()) {
        return;
    }
    m_watching = true;
    // The callbacks can run after the popup is gone, so they hold a weak reference and do nothing
    // once it no longer resolves.
    engine::WeakRef<FreeRubyPanelController> self(this);
    ads->ShowVideoReward(
        [self] {
            if (FreeRubyPanelController* popup = self.Get()) {
                popup->OnEarnReward();
            }
        },
        [self] {
            if (FreeRubyPanelController* popup = self.Get()) {
                popup->m_watching = false;
            }
        });
}

void FreeRubyPanelController::OnEarnReward()
{
    // A reward that arrives after the popup was closed grants nothing.
    if (!IsOpen()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    if (AdsController* ads = AdsController::Instance(engine)) {
        ads->OnWatchAdsCompleted(adsName);
    }
    if (DataController* store = DataController::Instance(engine)) {
        FirebaseServiceController::TrackingEarnRuby(engine, "free.ruby", m_rewardAmount);
        // The balance changes before SaveData, so that the save contains the reward: 40 rubies and
        // a reward of 5 are saved as 45.
        store->SetRuby(store->Ruby() + m_rewardAmount);
        store->SaveData(true);
    }
    // Paid: the popup goes without handing on to any further offer.
    panel.Get()->SetActive(false);
}

}  // namespace game
