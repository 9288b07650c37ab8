/*
 * Runs the pudding from the tap to the end of the freeze. A tap with stock goes straight to
 * UseSteps; with none it opens the buy popup, whose callback OnReturnFromBuyPanel may go on to
 * UseSteps. UseSteps spends a unit and switches the freeze on in CustomerFactory and
 * GameController, and DoPuddingEffect waits it out. Release switches it off again, either after
 * that wait or from OnDisable, with m_freezing telling whether a freeze is running.
 */
#include "game/play/boosters/PuddingItemController.h"

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/ItemData.h"
#include "game/data/LevelData.h"
#include "game/play/CustomerFactory.h"
#include "game/play/GameController.h"
#include "game/play/boosters/BoosterCommon.h"
#include "game/play/boosters/GamePlayBuyItemPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"

namespace game {

namespace {

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

// Before the level that unlocks the pudding is won, the button shows early only for a player
// who already claimed the free pudding.
bool IsButtonShown(engine::Engine& engine, DataController& store)
{
    if (!store.IsItemUnlocked(PuddingItemController::kItemId)) {
        return false;
    }
    const ItemData* item = store.GetItemDataById(PuddingItemController::kItemId);
    const std::optional<ItemUnlockCondition> unlock = item ? item->GetUnlockCondition() : std::nullopt;
    const LevelData* level = boosters::CurrentLevel(engine);
    // With no unlock condition or no current level there is nothing to compare, so an unlocked
    // item is simply shown.
    if (!unlock || !level) {
        return true;
    }
    const bool unlockLevelWon = store.GetLevelState(unlock->chapter, unlock->level) > 0;
    // With the unlock at chapter 1 level 5 not yet won, level 3 of chapter 1 shows the button only
    // after the free claim, while level 5 itself shows it.
    if (!unlockLevelWon && level->chapter <= unlock->chapter && level->id < unlock->level) {
        return store.HasClaimFree(PuddingItemController::kItemId);
    }
    return true;
}

}  // namespace

void PuddingItemController::Start()
{
    DataController* store = DataController::Instance(GetEngine());
    GetObject().SetActive(store && IsButtonShown(GetEngine(), *store));
    RefreshCount();
    canInteract = true;
}

void PuddingItemController::OnClickPudding()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    // While the buy popup is open the press has been answered already.
    if (!canInteract || m_buying || !store || !store->IsItemUnlocked(kItemId)) {
        return;
    }
    if (store->GetItemQuantity(kItemId) <= 0) {
        engine::Object* parent = overlayCanvas.Get();
        // Checked before the clock is stopped, so this return has nothing to undo.
        if (!parent) {
            LOG_WARNING << "No overlay canvas for the pudding buy popup on " << GetObject().Path();
            return;
        }
        engine.Time().SetTimeScale(0.0f);
        engine::WeakRef<PuddingItemController> self = this;
        auto* popup = GamePlayBuyItemPanelController::Spawn(kItemId, *parent, [self] {
            if (PuddingItemController* pudding = self.Get()) {
                pudding->OnReturnFromBuyPanel();
            }
        });
        // Without a popup no callback will restart the clock, so it is restarted here. m_buying
        // stays false and the next tap can try again.
        if (!popup) {
            engine.Time().SetTimeScale(1.0f);
            return;
        }
        m_buying = true;
        return;
    }
    UseSteps(true);
}

// The clock restarts first, whether or not anything was bought; the stock then decides if a
// pudding is used.
void PuddingItemController::OnReturnFromBuyPanel()
{
    m_buying = false;
    engine::Engine& engine = GetEngine();
    engine.Time().SetTimeScale(1.0f);
    DataController* store = DataController::Instance(engine);
    if (canInteract && store && store->GetItemQuantity(kItemId) >= 1) {
        // Unlike a direct tap, a use that follows the popup sends no use_pudding event.
        UseSteps(false);
    }
}

// Both callers check the stock first; this method checks only that a store exists.
void PuddingItemController::UseSteps(bool sendEvent)
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        return;
    }
    store->UseItem(kItemId, 1);
    store->SaveData(true);
    if (CustomerFactory* factory = CustomerFactory::Instance(engine)) {
        factory->OnPuddingActive();
    }
    if (GameController* flow = GameController::Find(engine)) {
        flow->isPuddingActive = true;
    }
    if (sendEvent) {
        FirebaseServiceController::LogEvent(engine, "use_pudding", {});
    }
    // If the last unit was just spent this turns the plus sign on, and the sequence then hides it
    // for the length of the freeze.
    RefreshCount();
    StartSequence(DoPuddingEffect());
}

engine::Sequence PuddingItemController::DoPuddingEffect()
{
    canInteract = false;
    engine::Text* count = itemQuantity.Get();
    boosters::SetBadgeShown(count ? &count->GetObject() : nullptr, false);
    SetShown(plusSign, false);
    m_freezing = true;
    // Real time keeps running while the game clock is stopped, so a pause does not lengthen the
    // freeze.
    co_await engine::WaitRealSeconds(itemDurationEffect);
    canInteract = true;
    count = itemQuantity.Get();
    boosters::SetBadgeShown(count ? &count->GetObject() : nullptr, true);
    RefreshCount();
    Release();
}

void PuddingItemController::OnDisable()
{
    // A disable without a running freeze releases nothing, and a freeze that ended normally has
    // already cleared the flag. canInteract is restored here because the sequence may not reach
    // its own line for it.
    if (m_freezing) {
        canInteract = true;
        Release();
    }
}

void PuddingItemController::Release()
{
    m_freezing = false;
    engine::Engine& engine = GetEngine();
    if (CustomerFactory* factory = CustomerFactory::Instance(engine)) {
        factory->OnPuddingDeactive();
    }
    if (GameController* flow = GameController::Find(engine)) {
        flow->isPuddingActive = false;
    }
}

void PuddingItemController::RefreshCount()
{
    DataController* store = DataController::Instance(GetEngine());
    const int owned = store ? store->GetItemQuantity(kItemId) : 0;
    if (engine::Text* count = itemQuantity.Get()) {
        count->text = boosters::CountText(owned);
    }
    // A missing store counts as zero owned, which shows the plus sign.
    SetShown(plusSign, owned <= 0);
}

}  // namespace game
