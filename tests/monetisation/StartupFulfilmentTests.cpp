/*
 * Checks that a purchase whose grant was interrupted is paid out exactly once on a later start,
 * and that ad removal can be recovered from a receipt. A restart is played by installing a new
 * local store and a new processer, so the ledger file is what carries purchases across. The
 * processer collects completions as they arrive but grants them after SetCanProcessIAP(true);
 * granted purchases are then confirmed and do not come back. Some tests use the scripted fake
 * store instead of the local one.
 */
#include <memory>
#include <string>

#include "game/data/DataController.h"
#include "game/monetisation/IAPPackHelper.h"
#include "game/monetisation/IAPSilentProcesser.h"
#include "monetisation/PurchaseFixture.h"
#include "platform/engine/Object.h"
#include "platform/services/LocalStore.h"

namespace tests {
namespace {

// itemIds and itemAmounts pair up by position: two of 100000 and one of 110000. The energy time is
// in minutes, so 30 ends up as 1800 seconds in the progress store. The second ruby pack is left
// out on purpose for the unknown-product case.
constexpr std::string_view kPacks = R"({"packs":[
 {"id":"com.pellbright.morvabell.ruby1","price":0.99,"lifeTime":0,"rubyAmount":50,"unlimitedEnergyTime":30,
  "itemIds":[100000,110000],"itemAmounts":[2,1]},
 {"id":"com.pellbright.morvabell.removead","price":2.99,"lifeTime":0,"rubyAmount":0,"unlimitedEnergyTime":0,
  "itemIds":[],"itemAmounts":[]}]})";

class StartupFulfilmentTest : public PurchaseFixture {
protected:
    StartupFulfilmentTest() { WriteResource("iap_packs", kPacks); }

    // The next start: a fresh local store over the same data folder and the processor of the first scene.
    game::IAPSilentProcesser& Restart()
    {
        // Whatever the previous store held in memory is gone after this; pending and confirmed
        // purchases are known again just from the ledger.
        engine.Services().Add<services::Store>(
            std::make_unique<services::LocalStore>(engine, FilesService(), FakeStore::DefaultCatalogue()));
        auto* processer = engine.CreateObject("Processer")->AddComponent<game::IAPSilentProcesser>();
        // These frames let the new store hand its pending purchases to the processer, so callers
        // can read iapPacks at once.
        StepFrames(2);
        return *processer;
    }

    // A purchase the store completed while nobody listened, as when the game is closed before the grant.
    void BuyWithNobodyListening(std::string_view productId)
    {
        // The cast is valid only while a LocalStore is installed, so a test must call
        // UseLocalStore or Restart first.
        auto* store = static_cast<services::LocalStore*>(engine.Service<services::Store>());
        store->InitiatePurchase(productId);
        store->Approve();
    }

    std::string Ledger() const { return ReadDataFile(services::LocalStore::kLedgerFileName); }
};

// Three purchases are left pending, two of which the pack catalogue knows. The first start pays
// those two and confirms them; the second start receives just the unknown one and changes nothing.
TEST_F(StartupFulfilmentTest, PurchaseKilledBeforeItsGrantIsGrantedOnceAtTheNextStart)
{
    UseLocalStore();
    BuyWithNobodyListening(kRuby1);
    BuyWithNobodyListening(kRemoveAd);
    // Sold, but the catalogue of the processor does not know it: it stays pending.
    BuyWithNobodyListening(kRuby2);
    EXPECT_EQ(Store().Ruby(), 0);
    ASSERT_NE(Ledger().find("\"pending\""), std::string::npos);

    game::IAPSilentProcesser& processer = Restart();
    EXPECT_EQ(processer.iapPacks.size(), 3u);
    StepSeconds(1.5f);
    EXPECT_EQ(Store().Ruby(), 0) << "nothing before the preparation allows it";
    // From here the grant may run. The processer destroys its object when done, so the reference
    // must not be used after the frames below.
    processer.SetCanProcessIAP(true);
    StepFrames(2);
    EXPECT_EQ(Store().Ruby(), 50);
    EXPECT_EQ(Store().GetItemQuantity(100000), 2);
    EXPECT_EQ(Store().GetItemQuantity(110000), 1);
    EXPECT_EQ(Store().UnlimitedEnergyDuration(), 30 * 60) << "kept in seconds";
    EXPECT_EQ(Store().RemoveAds(), 1);
    EXPECT_EQ(engine.FindObjectOfType<game::IAPSilentProcesser>(true), nullptr);
    // Saved at once, then confirmed; the unknown one is left pending.
    EXPECT_NE(ReadDataFile(game::DataController::kSaveFileName).size(), 0u);
    const std::string ledger = Ledger();
    EXPECT_NE(ledger.find("\"confirmed\""), std::string::npos);
    // Searching on from the product's own id keeps a "pending" that stands earlier in the text
    // from satisfying the check.
    const auto ruby2 = ledger.find(std::string(kRuby2));
    ASSERT_NE(ruby2, std::string::npos);
    EXPECT_NE(ledger.find("\"pending\"", ruby2), std::string::npos);

    // Another start grants nothing more.
    game::IAPSilentProcesser& again = Restart();
    EXPECT_EQ(again.iapPacks, std::vector<std::string>{std::string(kRuby2)});
    again.SetCanProcessIAP(true);
    StepSeconds(1.5f);
    EXPECT_EQ(Store().Ruby(), 50);
    EXPECT_EQ(Store().GetItemQuantity(100000), 2);
}

// The same transaction reaches the processer twice before granting is allowed: once from the store
// and once by a direct call with the same transaction id. Paying both would give 100 rubies
// instead of 50.
TEST_F(StartupFulfilmentTest, CompletionDeliveredTwiceDuringStartUpIsGrantedOnce)
{
    auto* processer = engine.CreateObject("Processer")->AddComponent<game::IAPSilentProcesser>();
    StepFrames(1);
    const std::string transaction = Fake().AddPendingTransaction(kRuby1);
    StepFrames(1);
    services::StoreProduct again = *Fake().GetProduct(kRuby1);
    again.transactionId = transaction;
    processer->OnCompletePurchase(again);
    processer->SetCanProcessIAP(true);
    StepSeconds(1.5f);
    EXPECT_EQ(Store().Ruby(), 50);
    EXPECT_EQ(Fake().Confirmed(), std::vector<std::string>{transaction});
}

TEST_F(StartupFulfilmentTest, AdRemovalComesBackFromTheReceipt)
{
    struct Case {
        const char* name;
        bool initialised;
        bool receipt;
        int removeAds;
    };
    const Case cases[] = {
        {"receipt", true, true, 1},
        {"no receipt", true, false, 0},
        {"store not ready", false, true, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Cleared per row, as the first row sets the flag and would make the later ones look
        // restored.
        Store().SetRemoveAds(0);
        Fake().SetInitialized(row.initialised);
        Fake().SetReceipt(kRemoveAd, row.receipt);
        game::IAPPackHelper::RestoreRemoveAds(engine);
        EXPECT_EQ(Store().RemoveAds(), row.removeAds);
    }
}

// Goes through the store's own purchase prompt, which takes two taps: the game's button, then the
// prompt's buy button. The receipt appears only after that.
TEST_F(StartupFulfilmentTest, LocalStoreGivesAReceiptForBoughtAdRemovalAndRestoresFromItsLedger)
{
    UseLocalStore();
    auto* store = engine.Service<services::Store>();
    EXPECT_FALSE(store->GetProduct(kRemoveAd)->hasReceipt);
    game::PanlarkIAPButton& button = AddRubyButton("BuyNoAds", kRemoveAd, 0);
    button.onPurchaseComplete.AddListener(button, [this](const services::StoreProduct&) { Store().SetRemoveAds(1); });
    ASSERT_TRUE(Tap("BuyNoAds"));
    ASSERT_TRUE(Tap(services::LocalStore::kBuyButtonName));
    EXPECT_EQ(Store().RemoveAds(), 1);

    // The flag is lost from the data; the next start reads the receipt from the ledger.
    Store().SetRemoveAds(0);
    // The processer made here is never allowed to grant, so the flag has to come back through
    // RestoreRemoveAds and the receipt.
    Restart();
    EXPECT_TRUE(engine.Service<services::Store>()->GetProduct(kRemoveAd)->hasReceipt);
    EXPECT_TRUE(game::IAPPackHelper::RestoreRemoveAds(engine));
    EXPECT_EQ(Store().RemoveAds(), 1);
}

TEST_F(StartupFulfilmentTest, DamagedLedgerIsKeptAsideAndTheStoreGoesOn)
{
    // The damaged file must be in place before UseLocalStore, since the store reads its ledger
    // when it is set up. The bad copy is kept under ".bad" and selling goes on.
    WriteDataFile(services::LocalStore::kLedgerFileName, "{not json");
    UseLocalStore();
    EXPECT_TRUE(DataFileExists(std::string(services::LocalStore::kLedgerFileName) + ".bad"));
    EXPECT_TRUE(engine.Service<services::Store>()->IsInitialized());
    AddRubyButton("BuyRubies", kRuby1, 50);
    ASSERT_TRUE(Tap("BuyRubies"));
    ASSERT_TRUE(Tap(services::LocalStore::kBuyButtonName));
    EXPECT_EQ(Store().Ruby(), 50);
}

// Unknown ids give a null pack or a zero, not an error, so a caller cannot tell an unknown id from
// a stored zero by the number alone.
TEST_F(StartupFulfilmentTest, PackLookupsAnswerZeroForUnknownIds)
{
    const game::Packs packs = game::IAPPackHelper::LoadBuiltInPacks(engine);
    EXPECT_FLOAT_EQ(packs.GetPackPrice(kRuby1), 0.99f);
    EXPECT_FLOAT_EQ(game::IAPPackHelper::GetPackLifeTime(engine, "com.pellbright.morvabell.none"), 0.0f);
    EXPECT_EQ(packs.GetPackById("com.pellbright.morvabell.none"), nullptr);
}

}  // namespace
}  // namespace tests
