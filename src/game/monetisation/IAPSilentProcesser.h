#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/services/Store.h"

namespace game {

class DataController;
struct Packs;

// Fulfils purchases the store completes while no purchase button listens: those left pending by an earlier
// run (the game closed between the store and the grant) and those answered during start-up. It is the
// store's fallback listener and collects them until the progress store's preparation sets canProcessIAP;
// then, after its first second, it grants each from the built-in pack catalogue (ad removal sets
// RemoveAds), saves, confirms what it granted and removes itself. Anything else stays pending.
class IAPSilentProcesser : public engine::Component, public services::StoreListener {
public:
    static constexpr double kStartDelay = 1.0;

    // The product ids collected so far, in order.
    std::vector<std::string> iapPacks;

    bool canProcessIAP() const { return m_canProcessIAP; }
    void SetCanProcessIAP(bool value) { m_canProcessIAP = value; }

    void OnCompletePurchase(const services::StoreProduct& product);
    void OnFailPurchase(const services::StoreProduct& product, services::PurchaseFailureReason reason);

    // --- services::StoreListener ---
    std::string_view ListenedProductId() const override { return {}; }
    void OnStorePurchaseComplete(const services::StoreProduct& product) override { OnCompletePurchase(product); }
    void OnStorePurchaseFailed(const services::StoreProduct& product, services::PurchaseFailureReason reason) override
    {
        OnFailPurchase(product, reason);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Sequence IEProcess();
    // Grants one product from the built-in catalogue; false when it knows nothing to grant.
    bool ProcessPurchase(DataController& store, const std::string& id, const Packs& packs);

    bool m_canProcessIAP = false;
    bool m_done = false;
    std::vector<services::StoreProduct> m_collected;
};

}  // namespace game
