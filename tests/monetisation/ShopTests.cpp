/*
 * Drives the shop and the in-level ruby popup by tapping buttons by name, then reads the results
 * back from the progress store, the recorded analytics, the panel stack and the save file. The
 * fixture places the shop on a canvas of its own, and the tests open it on a chosen tab. Tab
 * content, panel and callback have different lifetimes, so several checks depend on whether they
 * come before or after the closing delay. Table rows share one fixture: state carries over from
 * row to row unless the loop resets it.
 */
#include <string>
#include <vector>

#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/monetisation/ShopController.h"
#include "game/scenes/ShopTemplates.h"
#include "game/scenes/level/OfferParts.h"
#include "monetisation/PurchaseFixture.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "support/UiBuilders.h"

namespace tests {
namespace {

using game::ShopController;

// The shop as a level places it (no menu in the scene), over a started progress store and panel stack.
class ShopTest : public PurchaseFixture {
protected:
    ShopTest()
    {
        UseShippedCatalogue();
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        canvas = MakeCanvas(engine, "PanelCanvas");
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        shop = game::ShopTemplates::Place(*canvas);
        game::RegisterOfferTemplates(engine);
        StepFrames(1);
    }

    // Dereferences the instance without a check, which holds because the constructor adds the
    // controller before any test body runs.
    game::UIController& Registry() { return *game::UIController::Instance(engine); }

    // The "spend_ruby" and "earn_ruby" reports as source:amount, in order.
    std::vector<std::string> RubyReports(const char* event)
    {
        // The reports must carry "source" as a string and "amount" as a 64-bit integer; std::get
        // throws on another type. A free batch still reports, as "buy_item:0".
        std::vector<std::string> reports;
        for (const auto& record : BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, event)) {
            reports.push_back(std::get<std::string>(record.Find("source")->value) + ":" +
                              std::to_string(std::get<std::int64_t>(record.Find("amount")->value)));
        }
        return reports;
    }

    engine::Object* canvas = nullptr;
    ShopController* shop = nullptr;
};

// Follows the ruby tab's content through two openings. It is built on the first visit to the tab,
// hidden and shown by tab switches, and destroyed after closing, so the second opening builds
// another object.
TEST_F(ShopTest, RubyTabContentIsMadeOnceAnOpeningAndRemovedOnClosing)
{
    // Takes the count straight after the tap and before time moves on, which proves that the
    // callback runs at the press and not at the end of the closing delay.
    bool closedOnce = false;
    int closes = 0;
    shop->OpenShopPanel(ShopController::kItemTab);
    // Set once and never cleared by the test. The count still being 1 after the second closing
    // shows that the shop itself drops the callback.
    shop->onShopClose = [&] { ++closes; };
    EXPECT_TRUE(shop->itemPanel.Get()->ActiveSelf());
    EXPECT_FALSE(shop->rubyPanel.IsAlive());
    EXPECT_EQ(Registry().GetCurrentUi(), game::UIType::ShopPanel);

    ASSERT_TRUE(Tap(game::ShopTemplates::kRubyTabButton));
    engine::Object* content = shop->rubyPanel.Get();
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(shop->itemPanel.Get()->ActiveSelf());
    ASSERT_TRUE(Tap(game::ShopTemplates::kItemTabButton));
    EXPECT_EQ(shop->rubyPanel.Get(), content) << "kept, only hidden";
    EXPECT_FALSE(content->ActiveSelf());
    ASSERT_TRUE(Tap(game::ShopTemplates::kRubyTabButton));
    EXPECT_EQ(shop->rubyPanel.Get(), content);
    EXPECT_EQ(Registry().StackLenght(), 1) << "switching tabs registers nothing more";

    ASSERT_TRUE(Tap("ShopClose"));
    closedOnce = closes == 1;
    StepSeconds(0.3f);
    EXPECT_TRUE(closedOnce);
    EXPECT_FALSE(shop->rubyPanel.IsAlive());
    EXPECT_FALSE(shop->shopPanel.Get()->ActiveSelf());
    EXPECT_EQ(Registry().StackLenght(), 0);
    shop->OpenShopPanel(ShopController::kRubyTab);
    EXPECT_TRUE(shop->rubyPanel.IsAlive());
    EXPECT_NE(shop->rubyPanel.Get(), content);
    // The back key's way out.
    shop->OnHide();
    StepSeconds(0.3f);
    EXPECT_EQ(closes, 1) << "the close callback runs once";
    EXPECT_FALSE(shop->IsOpen());
}

// Rows run in order against one store, and the units add up: booster 120000 goes from 0 to 3 with
// the free batch, to 6 with the paid one, and stays at 6 when 29 rubies fall short of 30.
// Reordering the rows changes the expected numbers.
TEST_F(ShopTest, BoosterPurchasesPayRubiesForThreeUnits)
{
    struct Case {
        const char* name;
        int itemId;
        int rubies;
        int rubiesAfter;
        int units;
        std::vector<std::string> spent;
        bool rubyTab;
    };
    // Booster 120000 (30 rubies) has a free first batch; 130000 has no price in this configuration.
    const Case cases[] = {
        {"free first batch", 120000, 5, 5, 3, {"buy_item:0"}, false},
        {"then the price", 120000, 40, 10, 6, {"buy.item:30", "buy_item:30"}, false},
        {"too few rubies: the ruby tab", 120000, 29, 29, 6, {}, true},
        {"plain booster", 100000, 10, 0, 3, {"buy.item:10", "buy_item:10"}, false},
        {"no price: not sold", 130000, 100, 100, 0, {}, false},
    };
    Store().SetLevelState(1, 2, 1);
    shop->OpenShopPanel(ShopController::kItemTab);
    StepFrames(1);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The row with too few rubies leaves the ruby tab showing, so the item tab is brought back
        // before the next tap.
        shop->OnClickItemPanel();
        // Clearing here limits the report lists and the "shop_boost" count below to the current
        // row.
        BackEnd().Recorder().Clear();
        Store().SetRuby(row.rubies);
        const std::string button = "BuyShopItem_" + std::to_string(row.itemId);
        ASSERT_TRUE(Tap(button));
        EXPECT_EQ(Store().Ruby(), row.rubiesAfter);
        EXPECT_EQ(Store().GetItemQuantity(row.itemId), row.units);
        EXPECT_EQ(RubyReports("spend_ruby"), row.spent);
        // Being alive is not enough: once built, the ruby content survives a switch back to the
        // items and is merely hidden, so later rows must also look at its active flag.
        EXPECT_EQ(shop->rubyPanel.IsAlive() && shop->rubyPanel.Get()->ActiveSelf(), row.rubyTab);
        // An empty list marks a row without a sale. A sale, free or paid, sends one "shop_boost"
        // and updates the count on the entry to the total owned, not to the three just added.
        if (!row.spent.empty()) {
            EXPECT_EQ(BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, "shop_boost").size(), 1u);
            EXPECT_EQ(engine.FindObject("ShopItem_" + std::to_string(row.itemId))->Find("Count")
                          ->GetComponent<engine::Text>()->text,
                      std::to_string(row.units));
        }
    }
}

TEST_F(ShopTest, EveryGrantHandlerCreditsWhatItSellsAndSaves)
{
    struct Case {
        const char* name;
        bool fullList;
        const char* button;
        int rubies;
        std::vector<std::pair<int, int>> items;
        int energySeconds;
        int removeAds;
        std::vector<std::string> earned;
    };
    // Energy is in seconds, so 3600 is one hour and 7200 two. Rows with fullList set sell entries
    // that are reached through the "more" button. Ad removal brings no rubies and so expects no
    // earn report.
    const Case cases[] = {
        {"ruby pack", false, "BuyShopRubyPack_ruby1", 50, {}, 0, 0, {"buy.iap:50"}},
        {"bundle", false, "BuyShopBundle_bundle1", 250, {{100000, 3}, {110000, 3}}, 3600, 0, {"buy.iap:250"}},
        {"bigger bundle", true, "BuyShopBundle_bundle2", 600, {{100000, 5}, {110000, 5}, {120000, 5}}, 7200, 0,
         {"buy.iap:600"}},
        {"ad removal", true, "BuyShopRemoveAds", 0, {}, 0, 1, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh player for each grant.
        Store().ResetData();
        BackEnd().Recorder().Clear();
        shop->OpenShopPanel(ShopController::kRubyTab);
        StepFrames(1);
        if (row.fullList) {
            ASSERT_TRUE(Tap(game::ShopTemplates::kMoreButton));
            StepFrames(1);
        }
        ASSERT_TRUE(Tap(row.button));
        StepFrames(1);
        EXPECT_EQ(Store().Ruby(), row.rubies);
        for (const auto& [id, count] : row.items) {
            EXPECT_EQ(Store().GetItemQuantity(id), count) << id;
        }
        EXPECT_EQ(Store().UnlimitedEnergyDuration(), row.energySeconds);
        EXPECT_EQ(Store().RemoveAds(), row.removeAds);
        EXPECT_EQ(RubyReports("earn_ruby"), row.earned);
        EXPECT_EQ(shop->txtRuby.Get()->text, std::to_string(row.rubies)) << "the counter follows at once";
        // Saved before the store was told.
        EXPECT_NE(ReadDataFile(game::DataController::kSaveFileName).find("\"ruby\""), std::string::npos);
        if (row.removeAds) {
            StepSeconds(0.2f);
            EXPECT_EQ(engine.FindObject("ShopRemoveAds"), nullptr) << "the entry hides";
        }
        // Closing and waiting out the delay removes the ruby content, so the next row opens on
        // newly built entries.
        shop->OnClickClose();
        StepSeconds(0.3f);
    }
    EXPECT_EQ(Fake().Confirmed().size(), 4u);
}

TEST_F(ShopTest, LevelRubyPopupBuysThePlayersClassPackAndClosesAfterTheButtonsBookkeeping)
{
    game::GamePlayBuyRuby* popup = game::GamePlayBuyRuby::Spawn(engine, game::GamePlayBuyRuby::kTemplateName, *canvas);
    ASSERT_NE(popup, nullptr);
    StepFrames(1);
    EXPECT_EQ(Registry().GetCurrentUi(), game::UIType::BuyRubyPanel);
    ASSERT_TRUE(Tap("BuyRubyPack1"));
    EXPECT_EQ(Store().Ruby(), 60);
    EXPECT_EQ(RubyReports("earn_ruby"), std::vector<std::string>{"buy_IAP:60"});
    EXPECT_FLOAT_EQ(Settings().GetFloat("user_iap_value"), 0.99f) << "the button's bookkeeping ran";
    EXPECT_EQ(Registry().StackLenght(), 0);
    StepFrames(1);
    EXPECT_EQ(engine.FindObjectOfType<game::GamePlayBuyRuby>(true), nullptr);
    EXPECT_EQ(Fake().Confirmed().size(), 1u);
}

}  // namespace
}  // namespace tests
