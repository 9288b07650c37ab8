/*
 * Offers the player a break from interstitials, by watching a video or by buying ad removal.
 * SceneMenuPopups asks CanDisplayNoAdsPanel before it spawns the popup, while the menu button
 * spawns it without that check. Popup and button share two stamps in the settings store (last
 * video, last panel) and the saved flags RemoveAds and canShowRemoveAds. The close button and a
 * rewarded video both end in OnClickClose, which leaves the panel stack, plays the way out and
 * destroys the object a moment later.
 */
#include "game/monetisation/NoAdsPanelController.h"

#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuPopups.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/IAPPackHelper.h"
#include "game/monetisation/OfferTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"

namespace game {
namespace {

// Without an animator among the children this does nothing, so a template may come without
// animations.
void PlayOn(engine::Object& object, std::string_view state)
{
    if (auto* animator = object.GetComponentInChildren<engine::Animator>()) {
        animator->Play(state);
    }
}

}  // namespace

// A yes has a side effect: it sets canShowRemoveAds, so the next call answers no. Call it only
// when the popup is to be opened right after.
bool NoAdsPanelController::CanDisplayNoAdsPanel(engine::Engine& engine)
{
    DataController* store = DataController::Instance(engine);
    const AdsController* ads = AdsController::Instance(engine);
    if (!store || !ads) {
        return false;
    }
    GameData& data = store->GetGameData();
    if (data.RemoveAds == 1 || data.canShowRemoveAds == 1) {
        return false;
    }
    const double now = store->Now();
    // Both gaps must have passed: a day since the last video and six hours since a panel last
    // started. A stamp that was never written reads as 0, which gives a gap of years. At exactly
    // 86400 s the video check still refuses, while at exactly 21600 s the panel check lets the
    // offer through.
    if (now - OfferTime::ReadStamp(engine, kVideoStampKey) <= kVideoGap ||
        now - OfferTime::ReadStamp(engine, kPanelStampKey) < kPanelGap) {
        return false;
    }
    const int shown = ads->interstitialDisplayedCount();
    // The offer needs an even, non-zero count of interstitials: 0, 1 and 3 refuse, 2 and 4 pass.
    if (shown == 0 || shown % 2 == 1) {
        return false;
    }
    // Saved with the progress store's next save.
    data.canShowRemoveAds = 1;
    return true;
}

NoAdsPanelController* NoAdsPanelController::Spawn(engine::Engine& engine, engine::Object* parent)
{
    engine::Object* object = engine.Instantiate(kTemplateName, parent);
    auto* popup = object ? object->GetComponent<NoAdsPanelController>() : nullptr;
    if (!popup) {
        LOG_WARNING << "No no-ads popup to open from \"" << kTemplateName << "\"";
        return nullptr;
    }
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUINoAds(popup);
    }
    return popup;
}

void NoAdsPanelController::Start()
{
    engine::Engine& engine = GetEngine();
    AdsController* ads = AdsController::Instance(engine);
    const bool allowed = ads && ads->CanShowAds(adsName);
    // Stamped whichever way the popup was opened, so a visit through the menu button also holds
    // back the automatic offer for kPanelGap.
    OfferTime::WriteStamp(engine, kPanelStampKey, OfferTime::Now(engine));
    if (allowed) {
        FirebaseServiceController::TrackingAdsShow(engine, adsName);
    }
    if (engine::Button* button = videoAdsBtn.Get()) {
        button->interactable = allowed;
    }
    PlayOn(GetObject(), "Appear");
}

void NoAdsPanelController::OnClickVideoAds()
{
    AdsController* ads = AdsController::Instance(GetEngine());
    if (!ads || m_closing) {
        return;
    }
    // The reward arrives later, when the popup may be gone, so the callback holds a weak reference
    // and looks the popup up again.
    engine::WeakRef<NoAdsPanelController> self(this);
    ads->ShowVideoReward(
        [self] {
            NoAdsPanelController* popup = self.Get();
            if (!popup || popup->m_closing) {
                return;
            }
            engine::Engine& engine = popup->GetEngine();
            OfferTime::WriteStamp(engine, kVideoStampKey, OfferTime::Now(engine));
            if (AdsController* broker = AdsController::Instance(engine)) {
                broker->OnWatchAdsCompleted(popup->adsName);
            }
            popup->StartSequence(popup->IEVideoWatched());
            if (NoAdsBtnController* button = engine.FindObjectOfType<NoAdsBtnController>()) {
                button->OnHide();
            }
        },
        [] {});
}

engine::Sequence NoAdsPanelController::IEVideoWatched()
{
    // Waiting a frame lets the reward callback finish before the popup starts to close.
    co_await engine::NextFrame{};
    OnClickClose();
}

void NoAdsPanelController::OnClickClose()
{
    if (m_closing) {
        return;
    }
    // The entry is popped only while the no-ads panel is the current one; otherwise the pop would
    // remove another panel's entry.
    if (UIController* registry = UIController::Instance(GetEngine()); registry && registry->GetCurrentUi() == UIType::NoAds) {
        registry->PopUiOutStack();
    }
    Close();
}

void NoAdsPanelController::Close()
{
    // Never reset: from here on further close presses, video clicks and a late reward are ignored
    // until the object is destroyed.
    m_closing = true;
    PlayOn(GetObject(), "Disappear");
    StartSequence(IEClose());
}

engine::Sequence NoAdsPanelController::IEClose()
{
    // Gives the Disappear animation 0.2 s before the object goes.
    co_await engine::WaitSeconds(0.2);
    engine::Engine& engine = GetEngine();
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (catalogue && catalogue->lastestPassedLevel) {
        if (MainMenuController* menu = engine.FindObjectOfType<MainMenuController>()) {
            menu->DisplayMenuPanel();
        }
    }
    GetObject().Destroy();
}

void NoAdsPanelController::OnClickBuyNoInterstitialAds()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        // With this flag at 1, CanDisplayNoAdsPanel refuses and the menu button hides itself at
        // its next Start.
        store->SetRemoveAds(1);
        store->SaveData(true);
    }
}

// --- The menu button ---

void NoAdsBtnController::Start()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store || store->RemoveAds() != 0) {
        GetObject().SetActive(false);
        return;
    }
    const double now = store->Now();
    // The default is now, not 0: a player who never watched the video gets a gap of about 0 s, so
    // the button then depends on canShowRemoveAds alone.
    const double lastVideo = OfferTime::ReadStamp(engine, NoAdsPanelController::kVideoStampKey, now);
    // A receipt of ad removal from another device.
    if (IAPPackHelper::RestoreRemoveAds(engine)) {
        GetObject().SetActive(false);
        return;
    }
    GetObject().SetActive(store->GetGameData().canShowRemoveAds == 1 ||
                          now - lastVideo >= NoAdsPanelController::kVideoGap);
}

void NoAdsBtnController::OnClickShowNoAdsPanel()
{
    NoAdsPanelController::Spawn(GetEngine(), overlayCanvas.Get());
}

void NoAdsBtnController::OnHide()
{
    // Nothing about this is saved; the next Start decides afresh whether the button shows.
    GetObject().SetActive(false);
}

// --- The menu's start sequence ---

bool SceneMenuPopups::TryOpenNoAdsOffer()
{
    if (!NoAdsPanelController::CanDisplayNoAdsPanel(m_engine)) {
        return false;
    }
    const MainMenuController* menu = m_engine.FindObjectOfType<MainMenuController>();
    // True means a popup really opened, so a template that cannot be made counts as no offer.
    return NoAdsPanelController::Spawn(m_engine, menu ? menu->overlayCanvas.Get() : nullptr) != nullptr;
}

}  // namespace game
