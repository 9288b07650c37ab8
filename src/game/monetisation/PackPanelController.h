#pragma once

#include <string>
#include <string_view>

#include "game/monetisation/OfferPopup.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace game {

// The timed sale pack popup: the pack the rotation offers, its countdown and prices.
class PackPanelController : public OfferPopup {
public:
    std::string packId = "com.pellbright.morvabell.saletest";
    std::string oldPackId = "com.pellbright.morvabell.packsale";
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Text> NewPriceText;
    engine::WeakRef<engine::Text> OldPriceText;
    double packLifeTime = 0.0;
    double packTimeStamp = 0.0;

    static PackPanelController* Find(engine::Engine& engine);

    // Opens the popup selling `pack`.
    void Show(std::string pack);
    // The purchase's grant: the pack (and its slot) count as bought, its contents are credited.
    void OnClickBuy();

protected:
    void Update() override;
    void OnClosedByButton() override;
    void OnPurchased() override { OnClickBuy(); }

private:
    void RefreshCountdown();
    double m_nextTick = 0.0;
};

}  // namespace game
