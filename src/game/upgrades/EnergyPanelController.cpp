/*
 * Runs one energy popup from its creation to its removal. Spawn builds it, Init sets up its
 * buttons, and a store listener keeps the energy figure current. Paying rubies, earning a video
 * reward and plain closing all end in OnClickCloseEnergyPanel, which sets m_closing. From then on
 * the click and reward handlers return early, so a second tap during the closing animation can't
 * charge the player again.
 */
#include "game/upgrades/EnergyPanelController.h"

#include <string>
#include <utility>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/StoreEconomy.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/monetisation/ShopController.h"
#include "game/play/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {

EnergyPanelController* EnergyPanelController::Spawn(engine::Engine& engine, engine::Object& parent,
                                                    std::function<void()> onBuyCallback,
                                                    std::string_view templateName)
{
    if (GameController* flow = engine.FindObjectOfType<GameController>()) {
        flow->IsShowAds(true);
    }
    FirebaseServiceController::LogEvent(engine, "energy", {{"click", std::int64_t{1}}});
    engine::Object* root = engine.Instantiate(templateName, &parent);
    EnergyPanelController* popup = root ? root->GetComponentInChildren<EnergyPanelController>(true) : nullptr;
    if (!popup) {
        LOG_ERROR << "Template \"" << templateName << "\" makes no energy popup";
        // The instance already hangs under the parent, so it has to be removed here or it would
        // stay there without a controller.
        if (root) {
            root->Destroy();
        }
        return nullptr;
    }
    popup->onBuyCompleted = std::move(onBuyCallback);
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIEnergy(popup);
    }
    popup->Init();
    return popup;
}

// Decides once whether a video is on offer: the ads controller must exist, have a video ready and
// allow this placement. A video that becomes ready later doesn't bring the button back.
void EnergyPanelController::Init()
{
    engine::Engine& engine = GetEngine();
    AdsController* ads = AdsController::Instance(engine);
    const bool video = ads && ads->IsRewardVideoAdsReady() && ads->CanShowAds(adsName);
    if (video) {
        FirebaseServiceController::TrackingAdsShow(engine, adsName);
    }
    if (engine::Button* button = videoRewardBtn.Get()) {
        button->GetObject().SetActive(video);
        button->interactable = video;
    }
    if (engine::Button* button = refillBtn.Get()) {
        button->interactable = true;
        // Without the video button the refill button stands alone and moves to its own spot;
        // otherwise it keeps the template's position.
        if (!video) {
            if (auto* rect = button->GetObject().GetComponent<engine::RectTransform>()) {
                rect->SetAnchoredPosition({0.0f, kLoneRefillY});
            }
        }
    }
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(popUpClip);
    }
    if (engine::Animator* animator = buyEnergyAnim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    UpdateDisplay();
}

void EnergyPanelController::Start()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        // The popup itself is the key of this subscription, and OnDestroy passes the same key to
        // end it.
        store->onDataChange().Add(*this, [this] { UpdateDisplay(); });
    }
    UpdateDisplay();
}

void EnergyPanelController::OnDestroy()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->onDataChange().Remove(*this);
    }
}

void EnergyPanelController::UpdateDisplay()
{
    const DataController* store = DataController::Instance(GetEngine());
    if (engine::Text* text = energyText.Get(); text && store) {
        text->text = std::to_string(store->Energy()) + "/" + std::to_string(StoreEconomy::kMaxEnergy);
    }
}

void EnergyPanelController::OnClickBuyEnergy()
{
    if (m_closing) {
        return;
    }
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        return;
    }
    // Exactly 40 rubies are enough and leave 0. With 39 nothing is charged and this popup stays
    // open.
    if (store->Ruby() < kRefillRubyPrice) {
        if (onBuyCompleted) {
            if (ShopController* shop = ShopController::Find(engine)) {
                shop->OnClickRubyPanel();
            } else {
                LOG_WARNING << "Too few rubies for an energy refill and no shop in the scene";
            }
        } else if (engine::Object* parent = GetObject().Parent()) {
            // Registered like every ruby popup of a level, so its closing pops its own entry.
            GamePlayBuyRuby::Spawn(engine, endgameRubyPanelTemplate, *parent);
        }
        return;
    }
    FirebaseServiceController::LogEvent(engine, "energy", {{"fill", std::int64_t{StoreEconomy::kMaxEnergy}}});
    store->SetRuby(store->Ruby() - kRefillRubyPrice);
    FirebaseServiceController::TrackingSpendRuby(engine, std::string(kSpendSource), kRefillRubyPrice);
    store->SetEnergy(StoreEconomy::kMaxEnergy);
    // Saved after both changes, so the record holds the payment together with the refill. The
    // callback runs later still and finds the new energy in the store.
    store->SaveData(true);
    if (onBuyCompleted) {
        onBuyCompleted();
    }
    OnClickCloseEnergyPanel();
}

void EnergyPanelController::OnClickShowVideo()
{
    if (m_closing) {
        return;
    }
    AdsController* ads = AdsController::Instance(GetEngine());
    if (!ads) {
        return;
    }
    // Once per popup: the buttons stay off, also when the video ends without its reward.
    for (engine::Button* button : {videoRewardBtn.Get(), refillBtn.Get()}) {
        if (button) {
            button->interactable = false;
        }
    }
    // The video may outlast the popup, so both callbacks hold a weak reference and do nothing once
    // the popup is gone.
    engine::WeakRef<EnergyPanelController> self(this);
    ads->ShowVideoReward(
        [self] {
            if (EnergyPanelController* popup = self.Get()) {
                popup->OnEarnReward();
            }
        },
        [self] {
            if (EnergyPanelController* popup = self.Get()) {
                popup->OnCloseAds();
            }
        });
}

// Lets one reward through per popup, even if the ad reports it twice. A reward reported after
// closing has begun is dropped.
void EnergyPanelController::OnEarnReward()
{
    if (m_closing || m_rewarded) {
        return;
    }
    m_rewarded = true;
    StartSequence(EarnReward());
}

// Closing the popup during the delay doesn't cut the reward short: Close waits 0.2 s, longer than
// the 0.1 s here. The closing call at the end then returns at its guard.
engine::Sequence EnergyPanelController::EarnReward()
{
    co_await engine::WaitRealSeconds(kRewardDelay);
    engine::Engine& engine = GetEngine();
    if (AdsController* ads = AdsController::Instance(engine)) {
        ads->OnWatchAdsCompleted(adsName);
    }
    if (DataController* store = DataController::Instance(engine)) {
        store->IncreaseOneEnergy();
    }
    if (onBuyCompleted) {
        onBuyCompleted();
    }
    OnClickCloseEnergyPanel();
}

void EnergyPanelController::OnClickCloseEnergyPanel()
{
    if (m_closing) {
        return;
    }
    // Set before the stack is touched, so an OnHide call from here on returns at the guard and the
    // popup's entry is popped once.
    m_closing = true;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    if (engine::Animator* animator = buyEnergyAnim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    StartSequence(Close());
}

// Keeps the object alive while the disappear animation plays; destroying it at once would cut the
// animation off.
engine::Sequence EnergyPanelController::Close()
{
    co_await engine::WaitRealSeconds(kCloseDelay);
    GetObject().Destroy();
}

}  // namespace game
