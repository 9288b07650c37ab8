#include "game/monetisation/ChallengePackController.h"

#include <algorithm>
#include <string>

#include "game/data/DataController.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SettingsStore.h"

namespace game {

void ChallengePackPanel::Show(int packType)
{
    if (IsOpen()) {
        return;
    }
    type = packType;
    if (engine::Text* title = titleText.Get()) {
        title->text = UiKit::Localize(GetEngine(), type == kChallengeType ? "challenge_pack" : "unlock_res_pack");
    }
    productId = type == kChallengeType ? "challenge_pack" : "unlock_res_pack";
    Open(UIType::none);
}

void ChallengePackPanel::OnClosedByButton()
{
    if (BuyOrWatchAdsItemPanel* offer = BuyOrWatchAdsItemPanel::Find(GetEngine())) {
        offer->ShowPackEndGame(type == kChallengeType ? 3 : 5);
    }
}

ChallengePackController* ChallengePackController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<ChallengePackController>();
}

double ChallengePackController::Elapsed(std::string_view key) const
{
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    const DataController* store = DataController::Instance(GetEngine());
    if (!settings || !store) {
        return kNoOffer;
    }
    const std::string text = settings->GetString(key);
    if (text.empty()) {
        return kNoOffer;
    }
    try {
        return std::max(0.0, store->Now() - std::stod(text));
    } catch (const std::exception&) {
        LOG_WARNING << "Setting \"" << key << "\" is no time stamp; no pack offer runs";
        return kNoOffer;
    }
}

double ChallengePackController::CalculateTimeChallengePack() const
{
    return Elapsed(kChallengeStartKey);
}

double ChallengePackController::CalculateTimeUnlockResPack() const
{
    return Elapsed(kUnlockResStartKey);
}

void ChallengePackController::OnClickChallengeBtn()
{
    if (ChallengePackPanel* shown = popup.Get()) {
        shown->Show(ChallengePackPanel::kChallengeType);
    }
}

void ChallengePackController::OnClickUnlockResBtn()
{
    if (ChallengePackPanel* shown = popup.Get()) {
        shown->Show(ChallengePackPanel::kUnlockResType);
    }
}

void ChallengePackController::StartChallengePack()
{
    auto* settings = GetEngine().Service<services::SettingsStore>();
    const DataController* store = DataController::Instance(GetEngine());
    if (settings && store) {
        settings->SetString(kChallengeStartKey, std::to_string(store->Now()));
    }
}

void ChallengePackController::StartUnlockResPack()
{
    auto* settings = GetEngine().Service<services::SettingsStore>();
    const DataController* store = DataController::Instance(GetEngine());
    if (settings && store) {
        settings->SetString(kUnlockResStartKey, std::to_string(store->Now()));
    }
}

}  // namespace game
