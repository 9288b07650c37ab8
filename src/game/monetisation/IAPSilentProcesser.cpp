/*
 * Collects purchases that arrive through the store's fallback listener and fulfils them in one
 * pass at start-up. Enabling the component registers it and Start launches the waiting sequence;
 * deliveries only join a list until the sequence sets m_done. The pass then grants, saves and
 * confirms in that order, so a purchase is confirmed only after its contents are written.
 */
#include "game/monetisation/IAPSilentProcesser.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "game/monetisation/IAPPackHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

void IAPSilentProcesser::OnEnable()
{
    // Once the pass has begun, enabling the component again must not register it, since
    // OnCompletePurchase would drop whatever arrived.
    if (services::Store* store = GetEngine().Service<services::Store>(); store && !m_done) {
        store->SetFallbackListener(*this, *this);
    }
}

void IAPSilentProcesser::OnDisable()
{
    if (services::Store* store = GetEngine().Service<services::Store>()) {
        store->ClearFallbackListener(*this);
    }
}

void IAPSilentProcesser::Start()
{
    StartSequence(IEProcess());
}

void IAPSilentProcesser::OnCompletePurchase(const services::StoreProduct& product)
{
    if (m_done) {
        return;
    }
    // Matched by transaction and not by product, so two separate purchases of the same pack are
    // both kept.
    const bool known = std::any_of(m_collected.begin(), m_collected.end(), [&](const services::StoreProduct& held) {
        return held.transactionId == product.transactionId;
    });
    if (known) {
        LOG_WARNING << "Transaction " << product.transactionId << " was delivered twice; it is fulfilled once";
        return;
    }
    LOG_INFO << "Purchase of \"" << product.definitionId << "\" (" << product.transactionId
             << ") waits for start-up fulfilment";
    iapPacks.push_back(product.definitionId);
    m_collected.push_back(product);
}

void IAPSilentProcesser::OnFailPurchase(const services::StoreProduct& /*product*/,
                                        services::PurchaseFailureReason /*reason*/)
{
}

// The result decides confirmation: false keeps the product out of the granted list. A pack found
// in the catalogue counts as granted even if all its amounts are 0.
bool IAPSilentProcesser::ProcessPurchase(DataController& store, const std::string& id, const Packs& packs)
{
    if (id == IAPPackHelper::kRemoveAdId) {
        store.SetRemoveAds(1);
        return true;
    }
    const Pack* pack = packs.GetPackById(id);
    if (!pack) {
        LOG_WARNING << "The built-in pack catalogue has no \"" << id << "\"; its purchase stays pending";
        return false;
    }
    if (pack->rubyAmount > 0) {
        store.SetRuby(store.Ruby() + pack->rubyAmount);
    }
    if (pack->unlimitedEnergyTime > 0) {
        store.AddUnlimitedEnergy(pack->unlimitedEnergyTime);
    }
    if (pack->itemAmounts.size() != pack->itemIds.size()) {
        LOG_WARNING << "Pack \"" << id << "\" has " << pack->itemIds.size() << " item ids and "
                    << pack->itemAmounts.size() << " amounts; the pairs it has are granted";
    }
    // With 3 ids and 2 amounts, the first 2 pairs are granted and the third id is skipped.
    const std::size_t pairs = std::min(pack->itemIds.size(), pack->itemAmounts.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        store.AddItem(pack->itemIds[i], pack->itemAmounts[i]);
    }
    return true;
}

engine::Sequence IAPSilentProcesser::IEProcess()
{
    // Both waits must pass: permission given after 0.4 seconds still leads to a start at 1 second,
    // permission after 3 seconds to a start then.
    co_await engine::WaitSeconds(kStartDelay);
    // Named: the compiler mishandles temporary awaiters that hold a capture.
    engine::WaitUntil allowed{[this] { return m_canProcessIAP; }};
    co_await allowed;
    // From here OnCompletePurchase returns early, so m_collected can't change while the loop below
    // walks it.
    m_done = true;
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "No progress store; " << m_collected.size() << " pending purchases stay pending";
        Destroy();
        co_return;
    }
    const Packs packs = IAPPackHelper::LoadBuiltInPacks(engine);
    services::Store* purchases = engine.Service<services::Store>();
    std::vector<services::StoreProduct> granted;
    for (const services::StoreProduct& product : m_collected) {
        // A collected transaction may have been confirmed elsewhere during the wait; granting it
        // again would pay out twice.
        if (purchases && !purchases->IsPending(product.transactionId)) {
            LOG_WARNING << "Transaction " << product.transactionId << " was granted already; ignored";
            continue;
        }
        if (ProcessPurchase(*store, product.definitionId, packs)) {
            granted.push_back(product);
        }
    }
    // One save covers the whole batch. Confirming before it would lose a paid pack if the game
    // closed in between, as the store would no longer hold it as pending.
    const bool saved = store->SaveData(true);
    if (!saved) {
        LOG_ERROR << "The save could not be written; " << granted.size() << " fulfilled purchases stay pending";
    } else if (purchases) {
        for (const services::StoreProduct& product : granted) {
            purchases->ConfirmPendingPurchase(product);
        }
    }
    LOG_INFO << "Start-up fulfilment granted " << granted.size() << " of " << m_collected.size() << " purchases";
    if (purchases) {
        purchases->ClearFallbackListener(*this);
    }
    Destroy();
}

}  // namespace game
