#include "support/FakeStore.h"

#include <algorithm>
#include <utility>

namespace tests {

FakeStore::FakeStore(std::vector<services::StoreCatalogueEntry> catalogue) : m_catalogue(std::move(catalogue)) {}

std::vector<services::StoreCatalogueEntry> FakeStore::DefaultCatalogue()
{
    return {
        {"com.pellbright.morvabell.ruby1", "Handful of rubies", "50 rubies", " $0.99 ", "0.99", "USD", true},
        {"com.pellbright.morvabell.ruby2", "Pile of rubies", "300 rubies", " $5.99 ", "5.99", "USD", true},
        {"com.pellbright.morvabell.removead", "No ads", "Removes the ads", " $2.99 ", "2.99", "USD", false},
    };
}

const services::StoreCatalogueEntry* FakeStore::Find(std::string_view productId) const
{
    const auto it = std::find_if(m_catalogue.begin(), m_catalogue.end(),
                                 [&](const services::StoreCatalogueEntry& entry) { return entry.id == productId; });
    return it == m_catalogue.end() ? nullptr : &*it;
}

std::optional<services::StoreProduct> FakeStore::GetProduct(std::string_view productId) const
{
    const services::StoreCatalogueEntry* entry = Find(productId);
    if (!entry) {
        return std::nullopt;
    }
    services::StoreProduct product;
    product.definitionId = entry->id;
    product.metadata = {entry->title, entry->description, entry->priceString,
                        services::StoreDecimal::Parse(entry->price).value_or(services::StoreDecimal()),
                        entry->currency};
    product.hasReceipt = std::find(m_receipts.begin(), m_receipts.end(), entry->id) != m_receipts.end();
    return product;
}

services::StoreProduct FakeStore::Complete(const services::StoreCatalogueEntry& entry)
{
    services::StoreProduct product = *GetProduct(entry.id);
    product.transactionId = "FAKE-" + std::to_string(++m_serial);
    m_pending.push_back(product.transactionId);
    return product;
}

void FakeStore::InitiatePurchase(std::string_view productId)
{
    ++m_started;
    services::StoreProduct asked;
    asked.definitionId = std::string(productId);
    if (!m_initialized) {
        DeliverFailure(asked, services::PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    const services::StoreCatalogueEntry* entry = Find(productId);
    if (!entry) {
        DeliverFailure(asked, services::PurchaseFailureReason::ProductUnavailable);
        return;
    }
    switch (m_answer) {
    case Answer::Approve: {
        const services::StoreProduct product = Complete(*entry);
        if (!DeliverCompletion(product)) {
            QueueCompletion(product);
        }
        if (m_twice && !DeliverCompletion(product)) {
            QueueCompletion(product);
        }
        return;
    }
    case Answer::Decline: DeliverFailure(*GetProduct(productId), services::PurchaseFailureReason::PaymentDeclined); return;
    case Answer::Fail: DeliverFailure(*GetProduct(productId), m_failure); return;
    case Answer::Late: m_late.emplace_back(productId); return;
    case Answer::Never: return;
    }
}

void FakeStore::AnswerLate()
{
    std::vector<std::string> late = std::move(m_late);
    m_late.clear();
    for (const std::string& productId : late) {
        if (const services::StoreCatalogueEntry* entry = Find(productId)) {
            services::StoreProduct product = Complete(*entry);
            if (!DeliverCompletion(product)) {
                QueueCompletion(std::move(product));
            }
        }
    }
}

std::string FakeStore::AddPendingTransaction(std::string_view productId)
{
    const services::StoreCatalogueEntry* entry = Find(productId);
    if (!entry) {
        return {};
    }
    services::StoreProduct product = Complete(*entry);
    const std::string id = product.transactionId;
    QueueCompletion(std::move(product));
    return id;
}

bool FakeStore::IsPending(std::string_view transactionId) const
{
    return std::find(m_pending.begin(), m_pending.end(), transactionId) != m_pending.end();
}

void FakeStore::ConfirmPendingPurchase(const services::StoreProduct& product)
{
    const auto it = std::find(m_pending.begin(), m_pending.end(), product.transactionId);
    if (it != m_pending.end()) {
        m_pending.erase(it);
        m_confirmed.push_back(product.transactionId);
    }
}

void FakeStore::RestoreTransactions(std::function<void(bool)> onRestored)
{
    if (onRestored) {
        onRestored(m_initialized);
    }
}

void FakeStore::SetReceipt(std::string_view productId, bool hasReceipt)
{
    std::erase(m_receipts, std::string(productId));
    if (hasReceipt) {
        m_receipts.emplace_back(productId);
    }
}

}  // namespace tests
