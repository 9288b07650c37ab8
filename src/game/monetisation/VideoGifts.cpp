/*
 * Pays rubies or gold for watched reward videos. The shop tile and the menu button share one ruby
 * cooldown, kept in DataController as the seconds left and the time they were last updated. A
 * claim on either one shows the video; its reward callback restarts the cooldown, rolls the
 * rubies, resets the other control if the scene has it and starts the grant sequence. The
 * free-coin popup stands apart: it has no cooldown, is created when its video can be shown, and
 * closes through either a claim or a plain close.
 */
#include "game/monetisation/VideoGifts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RewardPanelController.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/OfferTime.h"
#include "game/monetisation/ShopController.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Device.h"

namespace game {
namespace {

// With the end excluded, a video gives 2, 3 or 4 rubies.
constexpr int kRubiesMin = 2;
constexpr int kRubiesEnd = 5;  // exclusive
constexpr double kCloseDelay = 0.2;

bool Online(engine::Engine& engine)
{
    const auto* device = engine.Service<services::Device>();
    return device && device->IsInternetReachable();
}

bool VideoReady(engine::Engine& engine)
{
    const AdsController* ads = AdsController::Instance(engine);
    return ads && ads->IsRewardVideoAdsReady();
}

bool LevelOneTwoWon(engine::Engine& engine)
{
    DataController* store = DataController::Instance(engine);
    return store && store->GetLevelState(1, 2) > 0;
}

std::string WatchText(engine::Engine& engine)
{
    const std::string text = UiKit::Localize(engine, "shop_watch_video");
    // The || binds before the ?:, so an empty text and an untranslated key both give "Watch".
    return text.empty() || text == "shop_watch_video" ? "Watch" : text;
}

void SetActive(const engine::WeakRef<engine::Object>& object, bool active)
{
    if (engine::Object* shown = object.Get()) {
        shown->SetActive(active);
    }
}

void SetInteractable(const engine::WeakRef<engine::Button>& button, bool interactable)
{
    if (engine::Button* shown = button.Get()) {
        shown->interactable = interactable;
    }
}

int Cooldown(engine::Engine& engine, std::string_view adsName)
{
    const AdsController* ads = AdsController::Instance(engine);
    // Without an ads controller the default of a fresh AdsSetting is used.
    return ads ? ads->GetAdsSettingByName(adsName).adsCooldown : AdsSetting{}.adsCooldown;
}

void PlayOn(engine::Object& object, std::string_view state)
{
    if (auto* animator = object.GetComponentInChildren<engine::Animator>()) {
        animator->Play(state);
    }
}

}  // namespace

// --- The shared cooldown ---

int RubyVideoCooldown::Recompute(engine::Engine& engine)
{
    DataController* store = DataController::Instance(engine);
    if (!store) {
        return 0;
    }
    const double now = store->Now();
    // Only whole seconds count, and a clock that was set back counts as 0 instead of lengthening
    // the wait. With 60 left, a stamp of 100 and now at 107.8, elapsed is 7 and 53 remain.
    const auto elapsed = static_cast<int>(std::max(0.0, std::trunc(now - store->VideoRewardTimeStamp())));
    store->SetVideoRewardDuration(store->VideoRewardDuration() - elapsed);
    // Moving the stamp keeps the same seconds from being subtracted twice. It also drops the
    // fraction, so calls less than a second apart would take nothing off; the menu button calls
    // this once per second.
    store->SetVideoRewardTimeStamp(now);
    return store->VideoRewardDuration();
}

// Stamp and duration belong together: a new duration with an old stamp would lose the time since
// that stamp at the next Recompute.
void RubyVideoCooldown::Restart(engine::Engine& engine, int seconds)
{
    if (DataController* store = DataController::Instance(engine)) {
        store->SetVideoRewardTimeStamp(store->Now());
        store->SetVideoRewardDuration(seconds);
        store->SaveData(true);
    }
}

std::string RubyVideoCooldown::Text(int seconds)
{
    return OfferTime::Clock(seconds);
}

// --- The shop tile ---

void ShopVideoController::Start()
{
    engine::Engine& engine = GetEngine();
    m_cooldown = Cooldown(engine, adsName);
    // Takes off the time that passed while no countdown was running; from here on the tile counts
    // its own copy down.
    duration = RubyVideoCooldown::Recompute(engine);
    AdsController* ads = AdsController::Instance(engine);
    const bool ok = VideoReady(engine) && ads && ads->CanShowAds(adsName) && Online(engine);
    SetInteractable(watchBtn, ok);
    // With the cooldown over and no video to show, the tile stays disabled and no countdown
    // starts. With time left the countdown runs even if no video is ready yet.
    if (duration < 1) {
        if (!ok) {
            return;
        }
        FirebaseServiceController::TrackingAdsShow(engine, adsName);
        if (engine::Text* text = statusText.Get()) {
            text->text = WatchText(engine);
        }
    }
    StopSequence(m_countdown);
    m_countdown = StartSequence(IECountdown());
}

// Counts down before showing, so a duration of 3 shows 2, 1 and 0, and the button is enabled on
// the fourth pass, three seconds after the first. The loop goes on afterwards until it is stopped.
engine::Sequence ShopVideoController::IECountdown()
{
    while (true) {
        engine::Engine& engine = GetEngine();
        if (duration <= 0) {
            SetActive(notification, true);
            SetInteractable(watchBtn, true);
            if (engine::Text* text = statusText.Get()) {
                text->text = WatchText(engine);
            }
        } else {
            SetActive(notification, false);
            SetInteractable(watchBtn, false);
            duration = std::max(0, duration - 1);
            if (DataController* store = DataController::Instance(engine)) {
                // Written back together with a fresh stamp, so a menu button that recomputes a
                // moment later finds less than a second elapsed and does not count the same second
                // again.
                store->SetVideoRewardDuration(duration);
                store->SetVideoRewardTimeStamp(store->Now());
            }
            if (engine::Text* text = statusText.Get()) {
                text->text = RubyVideoCooldown::Text(duration);
            }
        }
        co_await engine::WaitRealSeconds(1.0);
    }
}

void ShopVideoController::ResetTime()
{
    RubyVideoCooldown::Restart(GetEngine(), m_cooldown);
    duration = m_cooldown;
    // The old countdown must end first; two running at once would take two seconds off per second.
    StopSequence(m_countdown);
    m_countdown = StartSequence(IECountdown());
}

void ShopVideoController::OnClickClaim()
{
    AdsController* ads = AdsController::Instance(GetEngine());
    if (duration > 0 || !ads) {
        return;
    }
    // The tile may be gone when the video ends, so the callback holds a weak reference and does
    // nothing if it is empty.
    engine::WeakRef<ShopVideoController> self(this);
    ads->ShowVideoReward(
        [self] {
            ShopVideoController* tile = self.Get();
            if (!tile) {
                return;
            }
            engine::Engine& engine = tile->GetEngine();
            tile->ResetTime();
            const int rubies = engine.Rand().Range(kRubiesMin, kRubiesEnd);
            if (AdsController* broker = AdsController::Instance(engine)) {
                broker->OnWatchAdsCompleted(tile->adsName);
            }
            // The menu button keeps its own duration, which its OnClickClaim tests, so it has to
            // be reset along with the tile.
            if (FreeRubyVideoRewards* button = engine.FindObjectOfType<FreeRubyVideoRewards>()) {
                button->ResetTime();
            }
            tile->StartSequence(tile->IEGrant(rubies));
        },
        [] {});
}

// In the menu the rubies are handed to the reward popup and the balance is not touched here; in a
// level they are credited directly.
engine::Sequence ShopVideoController::IEGrant(int rubies)
{
    co_await engine::NextFrame{};
    engine::Engine& engine = GetEngine();
    if (engine.FindObjectOfType<MainMenuController>()) {
        if (auto* popup = engine.FindObjectOfType<RewardPanelController>(true)) {
            popup->Init(0, rubies, 0, {}, {}, true, "x2Ruby", nullptr);
        }
    } else if (DataController* store = DataController::Instance(engine)) {
        store->SetRuby(store->Ruby() + rubies);
        store->SaveData(false);
        FirebaseServiceController::TrackingEarnRuby(engine, "menuRewardRuby", rubies);
    }
    // Comes after the credit: in a level, closing the shop with the continue offer on screen and
    // no ruby gained would move the offer chain on to its free-ruby step.
    if (ShopController* shop = ShopController::Find(engine)) {
        shop->OnHide();
    }
}

// --- The menu button ---

void FreeRubyVideoRewards::Start()
{
    engine::Engine& engine = GetEngine();
    // Checked once, when the button starts: a video that becomes ready later does not bring the
    // button back. A hidden button starts no countdown.
    const bool visible = VideoReady(engine) && LevelOneTwoWon(engine) && Online(engine);
    GetObject().SetActive(visible);
    PlayOn(GetObject(), "ruby_reward_idle");
    if (!visible) {
        return;
    }
    FirebaseServiceController::TrackingAdsShow(engine, adsName);
    m_cooldown = Cooldown(engine, adsName);
    StopSequence(m_countdown);
    m_countdown = StartSequence(IECountdown());
}

// Unlike the tile, which counts its own copy, this reads the stored duration on each pass and lets
// Recompute subtract the real time passed. Recompute runs only while time is left, so a finished
// cooldown and its stamp are left alone.
engine::Sequence FreeRubyVideoRewards::IECountdown()
{
    while (true) {
        engine::Engine& engine = GetEngine();
        DataController* store = DataController::Instance(engine);
        duration = store ? store->VideoRewardDuration() : 0;
        if (duration <= 0) {
            SetActive(rewardTime, false);
            SetActive(RubyClaimPanel, true);
            PlayOn(GetObject(), "ruby_reward_loop");
        } else {
            SetActive(rewardTime, true);
            SetActive(RubyClaimPanel, false);
            duration = RubyVideoCooldown::Recompute(engine);
            if (engine::Text* text = rewardTimeText.Get()) {
                text->text = RubyVideoCooldown::Text(duration);
            }
        }
        co_await engine::WaitRealSeconds(1.0);
    }
}

void FreeRubyVideoRewards::ResetTime()
{
    // The store is restarted before the countdown, whose first pass reads the duration back from
    // it.
    RubyVideoCooldown::Restart(GetEngine(), m_cooldown);
    duration = m_cooldown;
    StopSequence(m_countdown);
    m_countdown = StartSequence(IECountdown());
}

void FreeRubyVideoRewards::OnClickClaim()
{
    AdsController* ads = AdsController::Instance(GetEngine());
    if (duration > 0 || !ads) {
        return;
    }
    // Weak for the same reason as in the shop tile: the video can outlast the button.
    engine::WeakRef<FreeRubyVideoRewards> self(this);
    ads->ShowVideoReward(
        [self] {
            FreeRubyVideoRewards* button = self.Get();
            if (!button) {
                return;
            }
            engine::Engine& engine = button->GetEngine();
            FirebaseServiceController::LogEvent(engine, "free_ruby", {{"received", std::int64_t{1}}});
            button->ResetTime();
            const int rubies = engine.Rand().Range(kRubiesMin, kRubiesEnd);
            if (AdsController* broker = AdsController::Instance(engine)) {
                broker->OnWatchAdsCompleted(button->adsName);
            }
            if (ShopVideoController* tile = engine.FindObjectOfType<ShopVideoController>()) {
                tile->ResetTime();
            }
            button->StartSequence(button->IEGrant(rubies));
        },
        [] {});
}

engine::Sequence FreeRubyVideoRewards::IEGrant(int rubies)
{
    co_await engine::WaitSeconds(kCloseDelay);
    engine::Engine& engine = GetEngine();
    AdsController* ads = AdsController::Instance(engine);
    // Asked after the delay, so the popup offers doubling only if that video can be shown at this
    // moment.
    const bool canDouble = ads && ads->CanShowAds("x2Ruby");
    if (auto* popup = engine.FindObjectOfType<RewardPanelController>(true)) {
        popup->Init(0, rubies, 0, {}, {}, canDouble, "x2Ruby", nullptr);
    }
}

// --- The free-coin popup ---

FreeCoinPanelController* FreeCoinPanelController::Spawn(engine::Engine& engine, engine::Object* parent,
                                                        int rewardAmount)
{
    AdsController* ads = AdsController::Instance(engine);
    engine::Object* object = nullptr;
    // The placement is tested first, so no object is created when its video cannot be shown. The
    // assignment inside the condition runs only after that test, and a failed creation also
    // returns null.
    if (!ads || !ads->CanShowAds(kPlacement) || !(object = engine.Instantiate(kTemplateName, parent))) {
        return nullptr;
    }
    auto* popup = object->GetComponent<FreeCoinPanelController>();
    if (!popup) {
        LOG_WARNING << "The template \"" << kTemplateName << "\" holds no free-coin popup";
        // The object has already been created under the parent, so it has to be removed before
        // giving up.
        object->Destroy();
        return nullptr;
    }
    popup->Init(rewardAmount);
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIFreecoin(popup);
    }
    return popup;
}

void FreeCoinPanelController::Start()
{
    PlayOn(GetObject(), "Appear");
}

// Spawn calls this before the popup is registered with the UI controller. The amount stored here
// is what IEClaim later pays.
void FreeCoinPanelController::Init(int rewardAmount)
{
    engine::Engine& engine = GetEngine();
    FirebaseServiceController::TrackingAdsShow(engine, adsName);
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(popUpClip);
    }
    rewardGoldAmount = rewardAmount;
    if (engine::Text* text = rewardText.Get()) {
        text->text = "+" + std::to_string(rewardAmount);
    }
}

void FreeCoinPanelController::OnClickClaim()
{
    AdsController* ads = AdsController::Instance(GetEngine());
    // Disabled before the video is requested, so a second tap cannot ask for another one.
    SetInteractable(videoRewardBtn, false);
    if (!ads || m_closing) {
        return;
    }
    engine::WeakRef<FreeCoinPanelController> self(this);
    ads->ShowVideoReward(
        [self] {
            // The popup can be closed while the video is pending. m_closing is taken by whichever
            // comes first, the reward or the close, so just one of the two sequences runs and the
            // popup is popped and destroyed once.
            if (FreeCoinPanelController* popup = self.Get(); popup && !popup->m_closing) {
                popup->m_closing = true;
                popup->StartSequence(popup->IEClaim());
            }
        },
        [] {});
}

void FreeCoinPanelController::OnClickClose()
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    StartSequence(IEClose());
}

// Pops only while the free-coin popup is the current entry; otherwise another panel's entry would
// be removed in its place.
void FreeCoinPanelController::PopEntry()
{
    if (UIController* registry = UIController::Instance(GetEngine());
        registry && registry->GetCurrentUi() == UIType::FreeCoinPanel) {
        registry->PopUiOutStack();
    }
}

engine::Sequence FreeCoinPanelController::IEClaim()
{
    engine::Engine& engine = GetEngine();
    if (AdsController* ads = AdsController::Instance(engine)) {
        ads->OnWatchAdsCompleted(adsName);
    }
    // Done before the reward popup is set up, while this popup can still be the current entry.
    PopEntry();
    PlayOn(GetObject(), "Disappear");
    // Gives the "Disappear" animation 0.2 seconds before the reward popup takes over.
    co_await engine::WaitSeconds(kCloseDelay);
    if (auto* popup = engine.FindObjectOfType<RewardPanelController>(true)) {
        // The gold goes in the first argument, where the ruby grants pass 0 and put their amount
        // second.
        popup->Init(rewardGoldAmount, 0, 0, {}, {}, false, adsName, nullptr);
    } else {
        LOG_ERROR << "No reward popup to pay the free gold";
    }
    FirebaseServiceController::TrackingEarnGold(engine, "menuRewardCoin", rewardGoldAmount);
    // Last, because this sequence runs on the popup and reads its amount and placement up to here.
    GetObject().Destroy();
}

// The same way out as IEClaim, without the completion report and the payout.
engine::Sequence FreeCoinPanelController::IEClose()
{
    PopEntry();
    PlayOn(GetObject(), "Disappear");
    co_await engine::WaitSeconds(kCloseDelay);
    GetObject().Destroy();
}

}  // namespace game
