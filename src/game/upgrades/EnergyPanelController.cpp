#include "game/upgrades/EnergyPanelController.h"

#include <string>
#include <utility>

#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/StoreEconomy.h"
#include "game/monetisation/AdsController.h"
#include "game/play/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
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
        if (root) {
            root->Destroy();
        }
        return nullptr;
    }
    popup->m_onBuyCallback = std::move(onBuyCallback);
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIEnergy(popup);
    }
    popup->UpdateDisplay();
    return popup;
}

void EnergyPanelController::Start()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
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
    engine::Engine& engine = GetEngine();
    const DataController* store = DataController::Instance(engine);
    if (engine::Text* text = energyText.Get(); text && store) {
        text->text = std::to_string(store->Energy()) + "/" + std::to_string(StoreEconomy::kMaxEnergy);
    }
    if (engine::Object* video = videoButton.Get()) {
        AdsController* ads = AdsController::Instance(engine);
        video->SetActive(ads && ads->IsRewardVideoAdsReady() && ads->CanShowAds(adsName));
    }
}

void EnergyPanelController::OnClickBuyWithRuby()
{
    if (m_closing || m_watching) {
        return;
    }
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store || store->Energy() >= StoreEconomy::kMaxEnergy) {
        return;
    }
    if (store->Ruby() < kRefillRubyPrice) {
        LOG_INFO << "Too few rubies for an energy refill; nothing is spent";
        return;
    }
    FirebaseServiceController::TrackingSpendRuby(engine, "buy.energy", kRefillRubyPrice);
    store->SetRuby(store->Ruby() - kRefillRubyPrice);
    store->SetEnergy(StoreEconomy::kMaxEnergy);
    Refilled();
}

void EnergyPanelController::OnClickWatchAds()
{
    if (m_closing || m_watching) {
        return;
    }
    AdsController* ads = AdsController::Instance(GetEngine());
    if (!ads || !ads->IsRewardVideoAdsReady() || !ads->CanShowAds(adsName)) {
        return;
    }
    m_watching = true;
    engine::WeakRef<EnergyPanelController> self(this);
    ads->ShowVideoReward(
        [self] {
            if (EnergyPanelController* popup = self.Get()) {
                popup->OnEarnReward();
            }
        },
        [self] {
            if (EnergyPanelController* popup = self.Get()) {
                popup->m_watching = false;
                popup->UpdateDisplay();
            }
        });
}

void EnergyPanelController::OnEarnReward()
{
    if (m_closing) {
        return;
    }
    engine::Engine& engine = GetEngine();
    if (AdsController* ads = AdsController::Instance(engine)) {
        ads->OnWatchAdsCompleted(adsName);
    }
    if (DataController* store = DataController::Instance(engine)) {
        store->IncreaseOneEnergy();
    }
    Refilled();
}

void EnergyPanelController::Refilled()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->SaveData(true);
    }
    UpdateDisplay();
    if (m_onBuyCallback) {
        m_onBuyCallback();
    }
}

void EnergyPanelController::OnClickClose()
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    GetObject().Destroy();
}

}  // namespace game
