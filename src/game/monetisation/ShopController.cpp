#include "game/monetisation/ShopController.h"

#include <utility>

#include "game/data/DataController.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace game {

ShopController* ShopController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<ShopController>();
}

void ShopController::Start()
{
    if (const DataController* store = DataController::Instance(GetEngine())) {
        m_recordedRuby = store->Ruby();
    }
}

void ShopController::OnClickRubyPanel()
{
    if (engine::Object* tab = rubyTab.Get()) {
        tab->SetActive(true);
    }
    Open(UIType::ShopPanel);
}

void ShopController::OnClosedByButton()
{
    if (std::function<void()> callback = std::exchange(onShopClose, nullptr)) {
        callback();
    }
    BuyOrWatchAdsItemPanel* offer = BuyOrWatchAdsItemPanel::Find(GetEngine());
    const DataController* store = DataController::Instance(GetEngine());
    // Left without buying: one last, free way to rubies.
    if (offer && store && store->Ruby() == m_recordedRuby) {
        offer->UpdateDisplay();
        offer->ShowPackEndGame(6);
    }
}

}  // namespace game
