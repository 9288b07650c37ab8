#include "game/monetisation/PackPanelController.h"

#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "platform/engine/Engine.h"

namespace game {

PackPanelController* PackPanelController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<PackPanelController>();
}

void PackPanelController::OpenPackPanel()
{
    Open(UIType::SalePackPanel);
}

void PackPanelController::OnClosedByButton()
{
    if (BuyOrWatchAdsItemPanel* offer = BuyOrWatchAdsItemPanel::Find(GetEngine())) {
        offer->ShowPackEndGame(5);
    }
}

}  // namespace game
