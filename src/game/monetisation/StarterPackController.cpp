#include "game/monetisation/StarterPackController.h"

#include <string>

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

// A stamp is kept as text: a float setting would round UTC seconds to minutes.
bool ReadStamp(const services::SettingsStore& settings, std::string_view key, double& out)
{
    const std::string text = settings.GetString(key);
    if (text.empty()) {
        return false;
    }
    try {
        out = std::stod(text);
        return true;
    } catch (const std::exception&) {
        LOG_WARNING << "Setting \"" << key << "\" is no time stamp; it reads as unset";
        return false;
    }
}

}  // namespace

StarterPackController* StarterPackController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<StarterPackController>();
}

bool StarterPackController::CanDisplayPack() const
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    const auto* settings = engine.Service<services::SettingsStore>();
    if (!store || !settings) {
        return false;
    }
    if (store->GetLevelState(kUnlockChapter, kUnlockLevel) <= 0 || settings->GetInt(kBoughtKey, 0) == 1) {
        return false;
    }
    double firstShown = 0.0;
    if (!ReadStamp(*settings, kFirstShowKey, firstShown)) {
        return true;
    }
    return store->Now() - firstShown <= kOfferSeconds;
}

void StarterPackController::OpenPackPanel()
{
    engine::Engine& engine = GetEngine();
    FirebaseServiceController::LogEvent(engine, "starter_pack", {{"open", std::int64_t{1}}});
    auto* settings = engine.Service<services::SettingsStore>();
    double firstShown = 0.0;
    if (settings && !ReadStamp(*settings, kFirstShowKey, firstShown)) {
        if (const DataController* store = DataController::Instance(engine)) {
            settings->SetString(kFirstShowKey, std::to_string(store->Now()));
        }
    }
    Open(UIType::StarterPackPanel);
}

void StarterPackController::OnClosedByButton()
{
    if (BuyOrWatchAdsItemPanel* offer = BuyOrWatchAdsItemPanel::Find(GetEngine())) {
        offer->ShowPackEndGame(2);
        offer->UpdateDisplay();
    }
}

void StarterPackController::OnPurchased()
{
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        settings->SetInt(kBoughtKey, 1);
    }
}

}  // namespace game
