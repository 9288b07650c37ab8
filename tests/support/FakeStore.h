#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Store.h"
#include "platform/services/StoreCatalogue.h"

namespace tests {

// A store a test steers: how it answers the next purchases (approve, decline, fail, late, never), whether it
// has initialised and whether it delivers each completion twice. Transactions stay pending until confirmed.
class FakeStore final : public services::Store {
public:
    enum class Answer { Approve, Decline, Fail, Late, Never };

    explicit FakeStore(std::vector<services::StoreCatalogueEntry> catalogue = DefaultCatalogue());

    // Two consumables at 0.99 and 5.99 and the ad removal.
    static std::vector<services::StoreCatalogueEntry> DefaultCatalogue();

    bool IsInitialized() const override { return m_initialized; }
    std::optional<services::StoreProduct> GetProduct(std::string_view productId) const override;
    void InitiatePurchase(std::string_view productId) override;
    bool IsPending(std::string_view transactionId) const override;
    void ConfirmPendingPurchase(const services::StoreProduct& product) override;
    void RestoreTransactions(std::function<void(bool)> onRestored) override;
    void Update() override { DeliverQueued(); }

    void SetInitialized(bool initialized) { m_initialized = initialized; }
    void SetAnswer(Answer answer, services::PurchaseFailureReason failure = services::PurchaseFailureReason::Unknown)
    {
        m_answer = answer;
        m_failure = failure;
    }
    void SetAnswersTwice(bool twice) { m_twice = twice; }
    void SetReceipt(std::string_view productId, bool hasReceipt);
    // Completes the purchases held back by Answer::Late, in order.
    void AnswerLate();
    // A transaction the store completed on its own (one left from an earlier run): pending, and delivered
    // to whoever listens at the next update.
    std::string AddPendingTransaction(std::string_view productId);

    int PurchasesStarted() const { return m_started; }
    const std::vector<std::string>& Confirmed() const { return m_confirmed; }

private:
    services::StoreProduct Complete(const services::StoreCatalogueEntry& entry);
    const services::StoreCatalogueEntry* Find(std::string_view productId) const;

    std::vector<services::StoreCatalogueEntry> m_catalogue;
    std::vector<std::string> m_receipts;
    std::vector<std::string> m_pending;
    std::vector<std::string> m_confirmed;
    std::vector<std::string> m_late;
    Answer m_answer = Answer::Approve;
    services::PurchaseFailureReason m_failure = services::PurchaseFailureReason::Unknown;
    bool m_initialized = true;
    bool m_twice = false;
    int m_started = 0;
    int m_serial = 0;
};

}  // namespace tests
