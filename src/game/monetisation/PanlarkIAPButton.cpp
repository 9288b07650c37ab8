/*
 * Turns a tap into a store purchase or a restore, and turns the store's answer into events for the
 * owning screen. Start binds the click and this button's own listeners, while OnEnable and
 * OnDisable register it with the store, so it listens only while enabled. PurchaseProduct asks the
 * store, whose answer comes back through OnStorePurchaseComplete or OnStorePurchaseFailed; these
 * raise the events that lead to OnCompletePurchase and OnFailPurchase. Confirmation with the store
 * has to stay behind the completion event, because the goods are granted inside it.
 */
#include "game/monetisation/PanlarkIAPButton.h"

#include "game/data/FirebaseServiceController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/monetisation/IAPPackHelper.h"
#include "game/monetisation/IAPTransactionStatus.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Attribution.h"
#include "platform/services/BackEnd.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

namespace game {

namespace {

// Cuts spaces, tabs and line breaks from both ends: " 4.99 " has its first kept character at 1 and
// its last at 4, so 4 characters stay. Other blanks, such as a non-breaking space inside a price,
// are kept.
std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Empty or all-blank text ends here; substr would throw if it were given npos as its start.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

void SetLabel(const engine::WeakRef<engine::Text>& label, const std::string& text)
{
    if (engine::Text* target = label.Get()) {
        target->text = text;
    }
}

}  // namespace

// Looked up afresh on each call and null when no store service is registered, so callers check the
// result.
services::Store* PanlarkIAPButton::StoreService() const
{
    return GetEngine().Service<services::Store>();
}

void PanlarkIAPButton::Start()
{
    engine::Button* button = GetObject().GetComponent<engine::Button>();
    // A restore button sells no product, so it skips the purchase listeners and the product checks
    // below.
    if (buttonType == ButtonType::Restore) {
        if (button) {
            button->onClick.AddListener(*this, [this] { Restore(); });
        }
        return;
    }
    if (button) {
        button->onClick.AddListener(*this, [this] { PurchaseProduct(); });
        // After the scene's grant handler, which was bound when the template was built.
        onPurchaseComplete.AddListener(*this, [this](const services::StoreProduct& product) { OnCompletePurchase(product); });
        onPurchaseFailed.AddListener(*this, [this](const services::StoreProduct& product,
                                                   services::PurchaseFailureReason reason) {
            OnFailPurchase(product, reason);
        });
    }
    const services::Store* store = StoreService();
    // Both cases are only logged. The button stays clickable, and PurchaseProduct hands the id to
    // the store as it is.
    if (productId.empty()) {
        LOG_ERROR << "Purchase button " << DebugName() << " has no product id";
    } else if (store && !store->HasProduct(productId)) {
        LOG_WARNING << "The product catalog has no product with the ID \"" << productId << "\"";
    }
    // The id is set after the component is added, so the labels are filled once more here.
    if (store && store->IsInitialized()) {
        UpdateText();
    }
}

void PanlarkIAPButton::OnEnable()
{
    if (buttonType != ButtonType::Purchase) {
        return;
    }
    if (services::Store* store = StoreService()) {
        store->AddButton(*this, *this);
        if (store->IsInitialized()) {
            UpdateText();
        }
    }
}

void PanlarkIAPButton::OnDisable()
{
    if (services::Store* store = StoreService()) {
        store->RemoveButton(*this);
    }
}

void PanlarkIAPButton::UpdateText()
{
    const services::Store* store = StoreService();
    const std::optional<services::StoreProduct> product = store ? store->GetProduct(productId) : std::nullopt;
    // Without a store or a known product the labels keep the text they have instead of going
    // blank.
    if (!product) {
        return;
    }
    SetLabel(titleRichText, product->metadata.localizedTitle);
    SetLabel(descriptionRichText, product->metadata.localizedDescription);
    SetLabel(priceRichText, Trim(product->metadata.localizedPriceString));
}

void PanlarkIAPButton::PurchaseProduct()
{
    if (buttonType != ButtonType::Purchase) {
        return;
    }
    engine::Engine& engine = GetEngine();
    LOG_INFO << "Purchase of \"" << productId << "\" asked";
    FirebaseServiceController::LogEvent(engine, "shop", {{"click_buy", productId}});
    // Opened before the store is looked up, so the overlay is asked for even when the purchase
    // fails at once below.
    if (IAPTransactionStatus* status = IAPTransactionStatus::Obtain(engine)) {
        status->OpenTransactionOverlay();
    }
    services::Store* store = StoreService();
    if (!store) {
        LOG_ERROR << "No store service; the purchase of \"" << productId << "\" fails";
        // The failure event needs a product and there is no store to supply one, so a blank one
        // carries just the id, which OnFailPurchase logs.
        services::StoreProduct asked;
        asked.definitionId = productId;
        onPurchaseFailed.Invoke(asked, services::PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    store->InitiatePurchase(productId);
}

void PanlarkIAPButton::Restore()
{
    services::Store* store = StoreService();
    if (!store) {
        LOG_WARNING << "Restoring purchases is not supported without a store";
        return;
    }
    // The answer may arrive after the button is destroyed; the weak reference then drops it.
    engine::WeakRef<PanlarkIAPButton> self(this);
    store->RestoreTransactions([self](bool success) {
        if (PanlarkIAPButton* button = self.Get()) {
            button->OnTransactionsRestored(success);
        }
    });
}

void PanlarkIAPButton::OnTransactionsRestored(bool success)
{
    LOG_INFO << "Transactions restored: " << (success ? "True" : "False");
}

void PanlarkIAPButton::OnStorePurchaseComplete(const services::StoreProduct& product)
{
    services::Store* store = StoreService();
    // Without a store there is nothing to ask about the transaction, so the event still runs and
    // the confirmation below is skipped.
    if (store && !store->IsPending(product.transactionId)) {
        LOG_WARNING << "Transaction " << product.transactionId << " for \"" << product.definitionId
                    << "\" was granted already; ignored";
        return;
    }
    onPurchaseComplete.Invoke(product);
    // The grant handler has saved by now.
    if (store && consumePurchase) {
        // Confirming before the event would lose the goods if the game stopped between the two
        // steps. With consumePurchase off, this button leaves the transaction unconfirmed.
        store->ConfirmPendingPurchase(product);
    }
}

void PanlarkIAPButton::OnStorePurchaseFailed(const services::StoreProduct& product, services::PurchaseFailureReason reason)
{
    onPurchaseFailed.Invoke(product, reason);
}

std::string PanlarkIAPButton::PaidUserClass(float total)
{
    constexpr float kPaid = 5.99f;
    constexpr float kSuperPaid = 19.99f;
    if (total == 0.0f) {
        return "free";
    }
    if (total < kPaid) {
        return "paid";
    }
    // Both ranges give the same class: 9.99 falls in the first, 25 in the second, while 4.99 was
    // already answered as "paid" above.
    if ((total > kPaid && total < kSuperPaid) || total > kSuperPaid) {
        return "super_paid";
    }
    return {};
}

void PanlarkIAPButton::OnCompletePurchase(const services::StoreProduct& product)
{
    engine::Engine& engine = GetEngine();
    const services::StoreDecimal price = product.metadata.localizedPrice;
    // Multiplied as decimals, not floats, so 9.99 gives 6.2937 without binary rounding. The share
    // must remain a text that Parse accepts, since its result is dereferenced directly.
    const std::string revenue = (price * *services::StoreDecimal::Parse(kRevenueShare)).ToString();
    if (auto* attribution = engine.Service<services::Attribution>()) {
        attribution->TrackEvent("af_purchase", {{"af_currency", product.metadata.isoCurrencyCode},
                                                {"af_price", revenue},
                                                {"af_revenue", revenue},
                                                {"af_quantity", "1"},
                                                {"af_content_id", productId},
                                                {"af_content_type", "success_order"}});
    }
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        // The lifetime spend adds the full price, not the share reported above: 1.99 followed by
        // 4.99 gives 6.98, which PaidUserClass puts in "super_paid".
        const float total = settings->GetFloat(IAPPackHelper::IAP_VALUE) + price.ToFloat();
        settings->SetFloat(IAPPackHelper::IAP_VALUE, total);
        if (const auto* clock = engine.Service<services::WallClock>()) {
            // The date pattern and the time suffix come from PlayerClassifyController, so changing
            // them there changes what is stored here.
            settings->SetString(IAPPackHelper::kIapActiveDateKey,
                                "0_" +
                                    services::WallClock::Format(clock->Today(),
                                                                std::string(PlayerClassifyController::kDatePattern)) +
                                    std::string(PlayerClassifyController::kMidnight));
        }
        const std::string paidUser = PaidUserClass(total);
        // An empty class sends nothing, which leaves the property at its last value.
        if (auto* backEnd = engine.Service<services::BackEnd>(); backEnd && !paidUser.empty()) {
            backEnd->SetUserProperty("paid_user", paidUser);
        }
    }
    // Runs last, after the spend is recorded. The reason passed is a filler, as the first argument
    // already reports success.
    if (IAPTransactionStatus* status = IAPTransactionStatus::Instance(engine)) {
        status->ShowStatus(true, &product, services::PurchaseFailureReason::Unknown);
    }
}

// Reached both from the store's failures and from PurchaseProduct when there is no store; in the
// second case the product holds nothing but its id.
void PanlarkIAPButton::OnFailPurchase(const services::StoreProduct& product, services::PurchaseFailureReason reason)
{
    LOG_INFO << "Purchase of \"" << product.definitionId << "\" failed: " << services::PurchaseFailureReasonName(reason);
    if (IAPTransactionStatus* status = IAPTransactionStatus::Obtain(GetEngine())) {
        status->ShowStatus(false, &product, reason);
    }
}

}  // namespace game
