#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Trackable.h"
#include "platform/services/StoreDecimal.h"

namespace engine {
class Component;
}

namespace services {

struct StoreProductMetadata {
    std::string localizedTitle;
    std::string localizedDescription;
    // As the store shows it, white space around it included.
    std::string localizedPriceString;
    StoreDecimal localizedPrice;
    std::string isoCurrencyCode;
};

// A product as the store answers for it. A completion carries the transaction it completes.
struct StoreProduct {
    std::string definitionId;
    bool hasReceipt = false;
    StoreProductMetadata metadata;
    std::string transactionId;
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// "PurchasingUnavailable", "UserCancelled" and so on: the reason's name as the overlay shows it.
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

// Hears the outcome of purchases: a purchase button for its own product, or the fallback listener for every
// product no button claims.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual std::string_view ListenedProductId() const = 0;
    virtual void OnStorePurchaseComplete(const StoreProduct& product) = 0;
    virtual void OnStorePurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

// The in-app purchase service. Every purchase is answered, with a completion or a failure, on the main
// thread. A completed transaction stays pending until the game confirms it, which the game does once the
// grant is saved; a pending one is delivered again at the next start. Listeners are held by their component
// and dropped once it is gone.
class Store {
public:
    virtual ~Store() = default;

    virtual bool IsInitialized() const = 0;
    // Nullopt when the catalogue has no such product.
    virtual std::optional<StoreProduct> GetProduct(std::string_view productId) const = 0;
    bool HasProduct(std::string_view productId) const { return GetProduct(productId).has_value(); }
    // Before initialisation it fails at once with PurchasingUnavailable, an unknown id with ProductUnavailable.
    virtual void InitiatePurchase(std::string_view productId) = 0;
    // Whether `transactionId` is completed and not yet confirmed.
    virtual bool IsPending(std::string_view transactionId) const = 0;
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
    // Asks the store for earlier transactions; `onRestored` hears whether that worked. What comes back
    // arrives through the normal completions.
    virtual void RestoreTransactions(std::function<void(bool)> onRestored) = 0;
    // Once per frame on the main thread: initialises and hands over completions waiting for a listener.
    virtual void Update() {}

    // A purchase button registers while it is enabled.
    void AddButton(const engine::Component& owner, StoreListener& listener);
    void RemoveButton(const StoreListener& listener);
    void SetFallbackListener(const engine::Component& owner, StoreListener& listener);
    void ClearFallbackListener(const StoreListener& listener);

protected:
    // Hands a completion to the button of its product (the latest enabled one), else to the fallback listener;
    // false when nobody listens, so the caller keeps it for later.
    bool DeliverCompletion(const StoreProduct& product);
    void DeliverFailure(const StoreProduct& product, PurchaseFailureReason reason);
    // Completions kept until somebody listens; each is handed over at most once per run.
    void QueueCompletion(StoreProduct product);
    void DeliverQueued();

private:
    struct Registration {
        std::weak_ptr<const void> alive;
        StoreListener* listener = nullptr;
    };
    StoreListener* FindListener(std::string_view productId);

    std::vector<Registration> m_buttons;
    Registration m_fallback;
    std::vector<StoreProduct> m_queued;
};

}  // namespace services
