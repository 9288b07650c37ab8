#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Trackable.h"
#include "platform/services/Store.h"
#include "platform/services/StoreCatalogue.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace services {

class Files;

// The store of this machine. No money changes hands: a purchase shows the store sheet (product, price, Buy,
// Cancel) over every scene, and Buy completes it. Each completed transaction gets an id and is written to the
// ledger "store_ledger.json" in the data folder as pending before anybody hears of it, so a purchase that
// nobody grants (the game was closed in between) comes back at the next start; the game's confirmation
// marks it confirmed. A non-consumable with an entry in the ledger carries a receipt. The store initialises
// on its first frame.
class LocalStore final : public Store {
public:
    static constexpr std::string_view kLedgerFileName = "store_ledger.json";
    static constexpr std::string_view kSheetName = "StoreSheet";
    static constexpr std::string_view kSheetTitleName = "StoreSheetTitle";
    static constexpr std::string_view kSheetPriceName = "StoreSheetPrice";
    static constexpr std::string_view kBuyButtonName = "StoreSheetBuy";
    static constexpr std::string_view kCancelButtonName = "StoreSheetCancel";
    // Above the game's canvases and the purchase overlay.
    static constexpr int kSortOrder = 1100;

    LocalStore(engine::Engine& engine, const Files& files, std::vector<StoreCatalogueEntry> catalogue);
    ~LocalStore() override;

    bool IsInitialized() const override { return m_initialized; }
    std::optional<StoreProduct> GetProduct(std::string_view productId) const override;
    void InitiatePurchase(std::string_view productId) override;
    bool IsPending(std::string_view transactionId) const override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;
    void RestoreTransactions(std::function<void(bool)> onRestored) override;
    void Update() override;

    bool IsSheetShowing() const;
    // The sheet's answers, as its buttons give them.
    void Approve();
    void Cancel();

private:
    struct LedgerEntry {
        std::string transactionId;
        std::string productId;
        bool confirmed = false;
    };

    void Initialise();
    bool WriteLedger() const;
    const StoreCatalogueEntry* Find(std::string_view productId) const;
    StoreProduct MakeProduct(const StoreCatalogueEntry& entry) const;
    void ShowSheet(const StoreCatalogueEntry& entry);
    void CloseSheet();

    engine::Engine& m_engine;
    const Files& m_files;
    std::vector<StoreCatalogueEntry> m_catalogue;
    std::vector<LedgerEntry> m_ledger;
    long long m_nextSerial = 1;
    bool m_initialized = false;
    engine::WeakRef<engine::Object> m_sheet;
    std::string m_sheetProduct;
};

}  // namespace services
