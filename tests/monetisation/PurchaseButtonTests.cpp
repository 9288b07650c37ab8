/*
 * Plays purchases through a shop button and checks what the player gets and sees: rubies granted,
 * the status overlay, the stored spend and the analytics sent. A tap runs from the button to a
 * fake or local store, and the answer comes back to the listener that counts the grant and saves.
 * Several tests walk a table of cases on one engine, so the ruby balance, the spend total and the
 * overlay carry over from row to row. Each such loop must therefore clear the overlay, compare
 * with a value read at the row's start, or rely on the order of its rows.
 */
#include <string>
#include <vector>

#include "game/data/DataController.h"
#include "game/monetisation/IAPPackHelper.h"
#include "game/monetisation/IAPTransactionStatus.h"
#include "monetisation/PurchaseFixture.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/LocalStore.h"

namespace tests {
namespace {

using Answer = FakeStore::Answer;
using services::PurchaseFailureReason;

class PurchaseButtonTest : public PurchaseFixture {};

// A purchase that goes through must grant once, however its answer arrives. The row answered twice
// still expects 1 grant and 50 rubies, not 2 and 100, and the refused rows must leave the balance
// as it was.
TEST_F(PurchaseButtonTest, EachStoreAnswerEndsThePurchaseOnce)
{
    enum class Then { Nothing, AnswerLate };
    struct Case {
        const char* name;
        bool initialised;
        std::string_view product;
        Answer answer;
        bool twice;
        Then then;
        int grants;
        // Title expected once the row is over. Empty means that the overlay must be hidden,
        // because OverlayTitle returns an empty text in that case.
        const char* title;
        const char* reason;
    };
    const Case cases[] = {
        {"approved", true, kRuby1, Answer::Approve, false, Then::Nothing, 1, "", ""},
        {"answered twice", true, kRuby1, Answer::Approve, true, Then::Nothing, 1, "", ""},
        {"declined", true, kRuby1, Answer::Decline, false, Then::Nothing, 0, "Failed", "PaymentDeclined"},
        {"failed", true, kRuby1, Answer::Fail, false, Then::Nothing, 0, "Failed", "Unknown"},
        {"store not initialised", false, kRuby1, Answer::Approve, false, Then::Nothing, 0, "Failed",
         "PurchasingUnavailable"},
        {"unknown product", true, "com.pellbright.morvabell.none", Answer::Approve, false, Then::Nothing, 0, "Failed",
         "ProductUnavailable"},
        {"answered late", true, kRuby1, Answer::Late, false, Then::AnswerLate, 1, "", ""},
        {"never answered", true, kRuby1, Answer::Never, false, Then::Nothing, 0, "Processing", ""},
    };
    int step = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row on a fresh button, after any failure message of the last one has closed.
        StepSeconds(8.0f);
        // Whatever the wait leaves on screen is switched off by hand, so the title read below
        // cannot come from the previous row. Without an overlay instance there is nothing to
        // close.
        if (auto* status = game::IAPTransactionStatus::Instance(engine); status && status->IsShown()) {
            status->panel.Get()->SetActive(false);
        }
        grants = 0;
        Fake().SetInitialized(row.initialised);
        Fake().SetAnswer(row.answer);
        Fake().SetAnswersTwice(row.twice);
        const int rubies = Store().Ruby();
        // The number keeps the names apart, so that Tap and FindObject reach this row's button and
        // canvas.
        const std::string name = "Buy" + std::to_string(++step);
        AddRubyButton(name, row.product, 50);
        ASSERT_TRUE(Tap(name));
        if (row.then == Then::AnswerLate) {
            // The purchase is still open here: the overlay must say so, and nothing may be granted
            // for two seconds until the answer is released.
            EXPECT_EQ(OverlayTitle(), "Processing");
            EXPECT_EQ(grants, 0);
            StepSeconds(2.0f);
            Fake().AnswerLate();
        }
        // The fixture updates the store from a frame hook, so one more frame runs before the
        // result is read.
        StepFrames(1);
        EXPECT_EQ(grants, row.grants);
        EXPECT_EQ(Store().Ruby(), rubies + 50 * row.grants);
        EXPECT_EQ(OverlayTitle(), row.title);
        // Rows with an empty reason skip the detail. For the others it must hold the product id, a
        // line break and the reason, for example ruby1's id followed by PaymentDeclined.
        if (*row.reason) {
            EXPECT_NE(OverlayDetail().find(std::string(row.product) + "\n" + row.reason), std::string::npos)
                << OverlayDetail();
        }
        engine.FindObject(name + "Canvas")->Destroy();
    }
    // Every granted transaction was confirmed, once.
    EXPECT_EQ(Fake().Confirmed().size(), 3u);
}

// Follows one purchase through the order that protects the player: grant and save first, confirm
// in the ledger afterwards. If the entry were confirmed before the save, a stop between the two
// would lose the rubies with no pending entry left to show it.
TEST_F(PurchaseButtonTest, LocalStoreSheetBuysAndTheLedgerConfirmsAfterTheGrantIsSaved)
{
    UseLocalStore();
    game::PanlarkIAPButton& button = AddRubyButton("BuyRubies", kRuby1, 50);
    std::string ledgerAtGrant;
    bool savedAtGrant = false;
    // This listener comes on top of the fixture's own, which grants and saves. The ledger has to
    // be copied inside the handler, because by the time Tap returns the entry already reads
    // confirmed.
    button.onPurchaseComplete.AddListener(button, [&](const services::StoreProduct&) {
        ledgerAtGrant = ReadDataFile(services::LocalStore::kLedgerFileName);
        savedAtGrant = ReadDataFile(game::DataController::kSaveFileName).size() > 0;
    });
    const int rubies = Store().Ruby();

    ASSERT_TRUE(Tap("BuyRubies"));
    EXPECT_EQ(OverlayTitle(), "Processing");
    ASSERT_NE(engine.FindObject(services::LocalStore::kSheetName), nullptr);
    // The sheet shows the price with its surrounding spaces, while the button is expected to trim
    // them.
    EXPECT_EQ(engine.FindObject(services::LocalStore::kSheetPriceName)->GetComponent<engine::Text>()->text, " $0.99 ");
    ASSERT_TRUE(Tap(services::LocalStore::kBuyButtonName));

    EXPECT_EQ(grants, 1);
    EXPECT_EQ(Store().Ruby(), rubies + 50);
    EXPECT_TRUE(savedAtGrant);
    EXPECT_NE(ledgerAtGrant.find("\"pending\""), std::string::npos) << "pending while the grant runs";
    const std::string ledger = ReadDataFile(services::LocalStore::kLedgerFileName);
    EXPECT_NE(ledger.find("\"confirmed\""), std::string::npos);
    EXPECT_EQ(ledger.find("\"pending\""), std::string::npos);
    // The grant is checked without a further frame, but the overlay and the sheet get one to go
    // away.
    StepFrames(1);
    EXPECT_EQ(OverlayTitle(), "");
    EXPECT_EQ(engine.FindObject(services::LocalStore::kSheetName), nullptr);

    // Cancel on the sheet is a failure with the reason (well after the first taps: no double tap).
    StepSeconds(1.0f);
    ASSERT_TRUE(Tap("BuyRubies"));
    ASSERT_TRUE(Tap(services::LocalStore::kCancelButtonName));
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(OverlayTitle(), "Failed");
    EXPECT_NE(OverlayDetail().find("UserCancelled"), std::string::npos);
}

TEST_F(PurchaseButtonTest, ButtonShowsTheStoresTitleAndTrimmedPrice)
{
    game::PanlarkIAPButton& button = AddRubyButton("BuyRubies", kRuby2, 300);
    engine::Object& object = button.GetObject();
    auto* price = object.CreateChild("Price")->AddComponent<engine::Text>();
    auto* title = object.CreateChild("Title")->AddComponent<engine::Text>();
    button.priceRichText = price;
    button.titleRichText = title;
    // The labels are attached after AddRubyButton has already run a frame, so the texts have to be
    // refreshed by hand.
    button.UpdateText();
    EXPECT_EQ(price->text, "$5.99");
    EXPECT_EQ(title->text, "Pile of rubies");
}

// The rows are one shopping history and must stay in order: each total adds the row's price to the
// one before, as in 0.99 + 5.99 = 6.98 and 6.98 + 5.99 = 12.97. No answer is set, so the test
// relies on the fake store approving by default.
TEST_F(PurchaseButtonTest, CompletedPurchaseKeepsTheSpendAndReportsRevenue)
{
    struct Case {
        const char* name;
        std::string_view product;
        // Works out at 0.63 of the price: 0.99 * 0.63 = 0.6237 and 5.99 * 0.63 = 3.7737. Both
        // af_price and af_revenue are expected to carry this figure as text.
        const char* revenue;
        float total;
        const char* paidUser;  // "" when left unchanged
    };
    const Case cases[] = {
        {"first 0.99", kRuby1, "0.6237", 0.99f, "paid"},
        {"then 5.99, past the paid line", kRuby2, "3.7737", 6.98f, "super_paid"},
        {"then 5.99 again", kRuby2, "3.7737", 12.97f, "super_paid"},
        {"then 5.99 once more", kRuby2, "3.7737", 18.96f, "super_paid"},
        {"then 0.99: past the super paid line", kRuby1, "0.6237", 19.95f, "super_paid"},
    };
    AddRubyButton("BuySmall", kRuby1, 50);
    AddRubyButton("BuyLarge", kRuby2, 300);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Cleared for each row so that the paid_user search below finds this purchase's single
        // record. The attribution records are kept, which is why only the last of them is
        // examined.
        BackEnd().Recorder().Clear();
        ASSERT_TRUE(Tap(row.product == kRuby1 ? "BuySmall" : "BuyLarge"));
        const auto events = Attribution().Recorder().Records();
        ASSERT_FALSE(events.empty());
        const services::AnalyticsRecord& last = events.back();
        EXPECT_EQ(last.name, "af_purchase");
        std::vector<std::string> names;
        for (const services::AnalyticsParameter& parameter : last.parameters) {
            names.push_back(parameter.name);
        }
        // Compares whole lists, so the order of the parameters counts as well as their names.
        EXPECT_EQ(names, (std::vector<std::string>{"af_currency", "af_price", "af_revenue", "af_quantity",
                                                   "af_content_id", "af_content_type"}));
        EXPECT_EQ(std::get<std::string>(last.Find("af_price")->value), row.revenue);
        EXPECT_EQ(std::get<std::string>(last.Find("af_revenue")->value), row.revenue);
        EXPECT_EQ(std::get<std::string>(last.Find("af_content_id")->value), row.product);
        EXPECT_FLOAT_EQ(Settings().GetFloat(game::IAPPackHelper::IAP_VALUE), row.total);
        EXPECT_EQ(Settings().GetString(game::IAPPackHelper::kIapActiveDateKey), "0_2027/01/15 00:00:00");
        const auto property = BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::UserProperty, "paid_user");
        ASSERT_EQ(property.size(), 1u);
        EXPECT_EQ(std::get<std::string>(property[0].Find("value")->value), row.paidUser);
    }
}

// A total that equals 5.99 or 19.99 yields an empty class, while 0.99 is paid and 6.0 is already
// super_paid. The totals are floats, and 5.99f is not the same number as the double 5.99, so a
// change of type in the comparison can push the exact lines to one side.
TEST_F(PurchaseButtonTest, PaidUserClassLeavesTheExactLinesAlone)
{
    struct Case {
        float total;
        const char* expected;
    };
    const Case cases[] = {{0.0f, "free"},        {0.99f, "paid"},  {5.99f, ""},          {6.0f, "super_paid"},
                          {19.99f, ""},          {25.98f, "super_paid"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.total);
        EXPECT_EQ(game::PanlarkIAPButton::PaidUserClass(row.total), row.expected);
    }
}

TEST_F(PurchaseButtonTest, FailureMessageStaysUntilADoubleTapOrSevenSeconds)
{
    struct Case {
        const char* name;
        // Measured from press to press, in seconds.
        float gap;  // between two presses; 0: no presses
        float wait;
        bool shown;
    };
    const Case cases[] = {
        {"presses 0.2 s apart close it", 0.2f, 0.0f, false},
        {"presses 0.3 s apart do not", 0.3f, 0.0f, true},
        {"up to 7 s it stays", 0.0f, 6.0f, true},
        {"after 7 s it closes", 0.0f, 7.2f, false},
    };
    Fake().SetAnswer(Answer::Decline);
    AddRubyButton("BuyRubies", kRuby1, 50);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Some rows leave the message open, so the wait has to outlast its seven seconds before
        // the next purchase.
        StepSeconds(8.0f);
        ASSERT_TRUE(Tap("BuyRubies"));
        ASSERT_EQ(OverlayTitle(), "Failed");
        // A success arriving meanwhile does not hide the failure.
        game::IAPTransactionStatus::Instance(engine)->ShowStatus(true, nullptr, PurchaseFailureReason::Unknown);
        EXPECT_EQ(OverlayTitle(), "Failed");
        // Keeps the tap on the button from pairing with the first press below. It also counts
        // towards the message's age: 0.5 + 6.0 = 6.5 s is still inside the limit, 0.5 + 7.2 = 7.7
        // s is past it.
        StepSeconds(0.5f);
        if (row.gap > 0.0f) {
            TapAt({100.0f, 100.0f});
            // One frame of 1/60 s comes off the wait because the gap is counted between the
            // presses: for 0.2 s the step is about 0.183 s.
            StepSeconds(row.gap - 1.0f / 60.0f);
            TapAt({100.0f, 100.0f});
        }
        StepSeconds(row.wait);
        EXPECT_EQ(OverlayTitle() == "Failed", row.shown);
    }
}

}  // namespace
}  // namespace tests
