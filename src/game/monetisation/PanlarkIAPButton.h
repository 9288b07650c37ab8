#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/ui/UiEvent.h"
#include "platform/services/Store.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace game {

// A store purchase button, placed in a shop or offer template with its product id; the scene binds one grant
// handler of the owning screen to onPurchaseComplete. A tap opens the purchase overlay and asks the store.
// A completion runs the event's listeners in order (the scene's grant handler, which saves, then this
// button's own bookkeeping: lifetime spend, attribution, spend class, overlay) and is then confirmed with
// the store. A transaction the store no longer holds as pending was granted already and is ignored.
class PanlarkIAPButton : public engine::Component, public services::StoreListener {
public:
    enum class ButtonType { Purchase = 0, Restore = 1 };

    // The game's share of a price, for the attribution event.
    static constexpr std::string_view kRevenueShare = "0.63";

    std::string productId;
    ButtonType buttonType = ButtonType::Purchase;
    // Whether a completed transaction is confirmed with the store.
    bool consumePurchase = true;
    engine::UiEvent<const services::StoreProduct&> onPurchaseComplete;
    engine::UiEvent<const services::StoreProduct&, services::PurchaseFailureReason> onPurchaseFailed;
    // Plain labels of the store's own button; this one fills the rich-text labels below.
    engine::WeakRef<engine::Text> titleText;
    engine::WeakRef<engine::Text> descriptionText;
    engine::WeakRef<engine::Text> priceText;
    engine::WeakRef<engine::Text> titleRichText;
    engine::WeakRef<engine::Text> descriptionRichText;
    engine::WeakRef<engine::Text> priceRichText;

    void PurchaseProduct();
    void Restore();
    void OnCompletePurchase(const services::StoreProduct& product);
    void OnFailPurchase(const services::StoreProduct& product, services::PurchaseFailureReason reason);
    void OnTransactionsRestored(bool success);
    void UpdateText();

    // The "paid_user" class of a lifetime spend; empty where the property is left as it is (exactly 5.99 or 19.99).
    static std::string PaidUserClass(float total);

    // --- services::StoreListener ---
    std::string_view ListenedProductId() const override { return productId; }
    void OnStorePurchaseComplete(const services::StoreProduct& product) override;
    void OnStorePurchaseFailed(const services::StoreProduct& product, services::PurchaseFailureReason reason) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    services::Store* StoreService() const;
};

}  // namespace game
