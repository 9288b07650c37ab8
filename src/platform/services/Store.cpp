/*
 * Routes purchase outcomes to listeners. FindListener chooses the receiver for both deliveries: a
 * button registered for the product, otherwise the fallback. A completion nobody takes is reported
 * back as false and can wait in m_queued until DeliverQueued tries again, while a failure nobody
 * takes is only logged. Registrations pair a raw listener pointer with a weak life token, and the
 * pointer is used only while that token is alive.
 */
#include "platform/services/Store.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace services {

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason)
{
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: break;
    }
    return "Unknown";
}

void Store::AddButton(const engine::Component& owner, StoreListener& listener)
{
    // Dropping an earlier entry first prevents duplicates and moves a re-enabled button to the
    // back, where FindListener looks first.
    RemoveButton(listener);
    m_buttons.push_back({owner.LifeToken(), &listener});
}

void Store::RemoveButton(const StoreListener& listener)
{
    std::erase_if(m_buttons, [&](const Registration& entry) { return entry.listener == &listener; });
}

void Store::SetFallbackListener(const engine::Component& owner, StoreListener& listener)
{
    m_fallback = {owner.LifeToken(), &listener};
}

void Store::ClearFallbackListener(const StoreListener& listener)
{
    // A listener that has already been replaced clears nothing, so its late call cannot remove its
    // successor.
    if (m_fallback.listener == &listener) {
        m_fallback = {};
    }
}

StoreListener* Store::FindListener(std::string_view productId)
{
    // Expired entries must go before the loop, which calls through the raw pointers. The search
    // then runs backwards, so of two buttons for one product the later one wins.
    std::erase_if(m_buttons, [](const Registration& entry) { return entry.alive.expired(); });
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        if (it->listener->ListenedProductId() == productId) {
            return it->listener;
        }
    }
    if (m_fallback.listener && !m_fallback.alive.expired()) {
        return m_fallback.listener;
    }
    return nullptr;
}

bool Store::DeliverCompletion(const StoreProduct& product)
{
    StoreListener* listener = FindListener(product.definitionId);
    if (!listener) {
        return false;
    }
    listener->OnStorePurchaseComplete(product);
    return true;
}

void Store::DeliverFailure(const StoreProduct& product, PurchaseFailureReason reason)
{
    if (StoreListener* listener = FindListener(product.definitionId)) {
        listener->OnStorePurchaseFailed(product, reason);
        return;
    }
    LOG_WARNING << "Purchase of \"" << product.definitionId << "\" failed (" << PurchaseFailureReasonName(reason)
                << ") with nobody listening";
}

void Store::QueueCompletion(StoreProduct product)
{
    LOG_INFO << "Purchase of \"" << product.definitionId << "\" waits for a listener";
    m_queued.push_back(std::move(product));
}

void Store::DeliverQueued()
{
    if (m_queued.empty()) {
        return;
    }
    // Taken out first: a listener may start another purchase while we go.
    std::vector<StoreProduct> queued = std::move(m_queued);
    m_queued.clear();
    for (StoreProduct& product : queued) {
        // DeliverCompletion only reads the product, so an undelivered one is still whole and goes
        // back behind anything queued during this loop.
        if (!DeliverCompletion(product)) {
            m_queued.push_back(std::move(product));
        }
    }
}

}  // namespace services
