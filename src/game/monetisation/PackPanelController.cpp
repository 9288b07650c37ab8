/*
 * Fills and runs the popup that sells one timed pack. Show takes the pack, reads its lifetime and
 * the stamp of when its offer began, opens the panel and starts a countdown that Update refreshes
 * once per real second. A caller that wants a previous price shown sets oldPackId before Show. A
 * purchase marks the pack as bought and grants its contents, while the close button leads to
 * another offer.
 */
#include "game/monetisation/PackPanelController.h"

#include "game/monetisation/OfferTime.h"
#include "game/play/RewardProp.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SettingsStore.h"

namespace game {

PackPanelController* PackPanelController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<PackPanelController>(true);
}

void PackPanelController::Show(std::string pack)
{
    if (IsOpen()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    packId = std::move(pack);
    productId = packId;
    packLifeTime = OfferTime::PackLifeTime(engine, packId);
    packTimeStamp = OfferTime::ReadStamp(engine, "time_stamp_" + packId);
    if (engine::Text* old = OldPriceText.Get(); old && !oldPackId.empty()) {
        if (const std::optional<std::string> price = OfferTime::LocalizedPrice(engine, oldPackId)) {
            old->text = *price;
        }
    }
    Open(UIType::SalePackPanel);
    if (engine::Text* text = countDownText.Get()) {
        // Time left is stamp plus lifetime minus now: 1000 + 600 - 1200 leaves 400 seconds. With
        // none left the text is hidden, and RefreshCountdown then skips it.
        text->GetObject().SetActive(packTimeStamp + packLifeTime - OfferTime::Now(engine) > 0.0);
    }
    RefreshCountdown();
}

void PackPanelController::Update()
{
    if (IsOpen() && GetEngine().Time().RealTime() >= m_nextTick) {
        RefreshCountdown();
    }
}

void PackPanelController::RefreshCountdown()
{
    m_nextTick = GetEngine().Time().RealTime() + 1.0;
    engine::Text* text = countDownText.Get();
    if (!text || !text->GetObject().ActiveSelf()) {
        return;
    }
    text->text = OfferTime::SaleCountdown(GetEngine(), packTimeStamp + packLifeTime - OfferTime::Now(GetEngine()));
}

void PackPanelController::OnClosedByButton()
{
    if (BuyOrWatchAdsItemPanel* offer = BuyOrWatchAdsItemPanel::Find(GetEngine())) {
        offer->ShowPackEndGame(5);
    }
}

void PackPanelController::OnClickBuy()
{
    engine::Engine& engine = GetEngine();
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        // This flag under the product id is what PacksLogicController::IsSlotBought looks for, so
        // it also takes the slot's sale levels out of the rotation.
        settings->SetInt(packId, 1);
    }
    const engine::Vec3 from = RewardProp::WorldPointOf(GetObject());
    OfferTime::GrantPack(engine, OfferTime::ReadPackContents(engine, packId), from.x, from.y);
    ClosePanel();
}

}  // namespace game
