/*
 * Starts a continue offer for one item: Init stores the item's gift if it is still unclaimed,
 * spawns the offer panel and tells the level flow about it. The spawned panel is remembered
 * through a weak reference, which CurrentPanel reads and Init tests before opening another. If the
 * spawn fails, control goes back to the flow as a cancelled offer.
 */
#include "game/play/continue/EndGameItemPanel.h"

#include "game/data/DataController.h"
#include "game/play/GameController.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

EndGameItemPanel* EndGameItemPanel::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<EndGameItemPanel>();
}

void EndGameItemPanel::Init(int itemId)
{
    engine::Engine& engine = GetEngine();
    // A panel that is already closing does not block a new offer, so Init can run again before the
    // old panel is gone.
    if (BuyOrWatchAdsItemPanel* open = CurrentPanel(); open && !open->IsClosing()) {
        LOG_WARNING << "A continue offer is already open; item " << itemId << " is not offered again";
        return;
    }
    if (DataController* store = DataController::Instance(engine); store && !store->HasClaimFree(itemId)) {
        // The first offer of each continue item ever comes with units to use.
        store->AddItem(itemId, kGiftUnits);
        // Units and claim mark are both set before the single save, so they are stored together.
        store->ClaimFree(itemId);
        store->SaveData(true);
    }
    engine::Object* parent = GetObject().Parent() ? GetObject().Parent() : &GetObject();
    BuyOrWatchAdsItemPanel* panel = BuyOrWatchAdsItemPanel::Spawn(engine, offerPanelTemplate, itemId, *parent);
    if (!panel) {
        // Without a panel nobody would ever answer the flow's wait: refuse for the player.
        LOG_ERROR << "The continue offer for item " << itemId << " could not be opened; the level ends";
        if (GameController* flow = GameController::Find(engine)) {
            flow->OnPlayerCancelItemPanel();
        }
        return;
    }
    m_panel = panel;
    if (GameController* flow = engine.FindObjectOfType<GameController>()) {
        flow->IsShowAds(true);
    }
    panel->UpdateDisplay();
}

BuyOrWatchAdsItemPanel* EndGameItemPanel::CurrentPanel() const
{
    return m_panel.Get();
}

}  // namespace game
