#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/MessageManager.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/MainMenuController.h"
#include "game/monetisation/ShopController.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/AdsSettings.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/scenes/GuideTemplates.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/TipTemplates.h"
#include "game/tutorials/ConditionTutorialPanelController.h"
#include "game/tutorials/BreadMachineUpgradeTutorial.h"
#include "game/tutorials/MysteryBoxTutorialPanel.h"
#include "game/upgrades/IceCreamController.h"
#include "game/menu/MenuPopups.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/ItemDeliveredPanelController.h"
#include "game/upgrades/UpgradeTabController.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/services/Localization.h"

// The menu's pointer guides through the first upgrades and the free finish, in the menu scene over a
// restaurant 1 with the plate (100) and the bread station (110), nine levels and one-minute deliveries.
namespace {

using game::BreadMachineUpgradeTutorial;
using game::DetailPanelController;
using game::GuideTemplates;
using game::PlateUpgradeTutorial;

constexpr int kPlate = 100;
constexpr int kBread = 110;
// The price of the next level: from level 1.
constexpr int kPlatePrice = 130;
constexpr int kBreadPrice = 200;

class GuideTest : public tests::StoreFixture {
protected:
    GuideTest()
    {
        WriteResource("RestaurantsData/res_config_1", R"({"id":1,"restaurantName":"Test Diner","sceneName":"Restaurant1",
"keyRequired":0,"shopUpgradeProgress":"110_2-100_2","levelProgressLock":[9],
"ingredientDeliveredTime":[60,60,60],"machineDeliveredTime":[60,60,60],
"machines":[
 {"id":100,"machineName":"Plates","level":1,"unlock":1,"machineCounts":[2,3,4],"workTimes":[1,1,1],"upgradePrices":[100,130,300],"rewardExps":[10,20,30]},
 {"id":110,"machineName":"Toaster","level":1,"unlock":1,"machineCounts":[1,2,3],"workTimes":[4,3,2],"upgradePrices":[100,200,300],"rewardExps":[10,20,30]}],
"ingredients":[
 {"id":101,"ingredientName":"Bun","level":1,"unlock":1,"golds":[3,4,5],"upgradePrices":[50,60,70],"rewardExps":[5,6,7]}]})");
        for (int id = 4; id <= 9; ++id) {
            WriteResource("LevelsData/level_1_" + std::to_string(id), tests::LevelText(1, id));
        }
        WriteResource("localization/en", R"({"energy_full":"Full"})");
        WriteResource("item_config", R"({"items":[{"id":102000,"itemName":"Ice Cream","unlock":"1_9","cost":20}]})");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        engine.CreateObject("MessageManager")->AddComponent<game::MessageManager>();
        engine.CreateObject("SceneController")->AddComponent<game::SceneController>();
        auto* ads = engine.CreateObject("AdsController")->AddComponent<game::AdsController>();
        game::AdsSettings settings;
        settings.adsSettings = {{"default", 50, 0}};
        ads->SetAdsSettings(settings);
        engine.Step();
        registry = game::UIController::Instance(engine);
        Device().SetInternetReachable(false);
        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
        store->SetRuby(20);
    }

    // Levels 1-1 to 1-`won` won once; the first-upgrade guides are due after 1-3.
    void Won(int won)
    {
        for (int id = 1; id <= won; ++id) {
            store->SetLevelState(1, id, 1);
        }
    }

    void OpenMachineTab()
    {
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        // Past the new player's blocked first seconds.
        StepSeconds(static_cast<float>(game::MainMenuController::kNewPlayerBlockSeconds) + 0.1f);
        // The menu's own start may have opened the panel already; this opens the machine tab afresh.
        store->currentChapter = 1;
        Panel().OpenDetailPanel(DetailPanelController::kMachineTab);
        StepSeconds(0.3f);
    }

    DetailPanelController& Panel() { return *engine.FindObjectOfType<DetailPanelController>(true); }
    game::MachineUpgradeController* Tab() { return Panel().ActiveMachineUpgrade(); }
    BreadMachineUpgradeTutorial* Guide() { return engine.FindObjectOfType<BreadMachineUpgradeTutorial>(true); }
    game::DeliveredTimeTutorialPanel* FreeFinish() { return engine.FindObjectOfType<game::DeliveredTimeTutorialPanel>(true); }
    bool GuideShown() { return engine.FindObject(GuideTemplates::kGuideButton) != nullptr; }
    std::string ShownStep()
    {
        const engine::Object* button = engine.FindObject(GuideTemplates::kGuideButton);
        const engine::Object* step = button ? button->Parent() : nullptr;
        return step && step->Parent() ? step->Parent()->Name() : std::string();
    }
    bool Listed(int id) const
    {
        const std::vector<int>& done = store->GetTutorialData();
        return std::find(done.begin(), done.end(), id) != done.end();
    }
    // The next step shows: it is tapped.
    void TapStep(const std::string& expected)
    {
        ASSERT_EQ(ShownStep(), expected);
        ASSERT_TRUE(Tap(GuideTemplates::kGuideButton));
    }

    game::DataController* store = nullptr;
    game::UIController* registry = nullptr;
};

TEST_F(GuideTest, TheBreadGuideBuysFinishesAndOpensItsUpgradeThenHandsOverToThePlateGuide)
{
    Won(3);
    store->SetGold(1000);
    OpenMachineTab();
    ASSERT_NE(Guide(), nullptr);
    EXPECT_FALSE(registry->CanBack()) << "the bread guide holds the back key while it runs";
    EXPECT_EQ(Tab()->selectedId, kBread);

    TapStep("ClickMachinePanel");
    TapStep("UpgradePanel");
    EXPECT_EQ(store->Gold(), 1000 - kBreadPrice) << "one purchase for the tap";
    EXPECT_EQ(store->Ruby(), 20 - 1) << "the delivery was finished for rubies";
    StepSeconds(1.1f);
    TapStep("ClaimPanel");
    StepSeconds(0.6f);
    TapStep("OpenPanel");
    StepSeconds(2.1f);
    EXPECT_EQ(store->GetMachineLevel(kBread), 2);
    // The lobby step is skipped: the plate guide takes over and shows after a second.
    auto* plate = engine.FindObjectOfType<PlateUpgradeTutorial>(true);
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(GuideShown());
    StepSeconds(1.1f);
    EXPECT_EQ(Tab()->selectedId, kPlate);
    EXPECT_FALSE(registry->CanBack());
    TapStep("ClickMachinePanel");
    TapStep("UpgradePanel");
    EXPECT_EQ(store->Gold(), 1000 - kBreadPrice - kPlatePrice);
    StepSeconds(0.6f);
    TapStep("ClaimPanel");
    StepFrames(2);
    EXPECT_EQ(engine.FindObjectOfType<PlateUpgradeTutorial>(true), nullptr) << "the plate guide ends on the open box";
    ASSERT_TRUE(Tap(game::DetailPanelTemplates::kDeliveredBoxButton));
    StepSeconds(2.0f);
    EXPECT_EQ(store->GetMachineLevel(kPlate), 2);
    EXPECT_TRUE(registry->CanBack());
}

TEST_F(GuideTest, TheTabOpensTheGuideThatIsDue)
{
    struct Row {
        const char* name;
        int won;
        int gold;
        int breadLevel;
        bool bread;
        bool plate;
    };
    const Row rows[] = {
        {"gold for both", 3, 1000, 1, true, false},
        {"gold for the plate only", 3, kPlatePrice + 1, 1, false, true},
        {"gold equal to the plate's price", 3, kPlatePrice, 1, false, false},
        {"level 1-4 already won", 4, 1000, 1, false, false},
        {"bread at level 2, plate unaffordable", 3, kPlatePrice, 2, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Won(row.won);
        store->SetGold(row.gold);
        store->currentChapter = 1;
        store->SetMachineStage(kBread, row.breadLevel, 0, false);
        OpenMachineTab();
        const auto* plate = engine.FindObjectOfType<PlateUpgradeTutorial>(true);
        const auto* guide = Guide();
        EXPECT_EQ(guide != nullptr && guide != plate, row.bread);
        EXPECT_EQ(plate != nullptr, row.plate);
        EXPECT_EQ(registry->CanBack(), !row.bread && !row.plate);
        if (guide) {
            engine.Destroy(guide->GetObject());
        }
        registry->SetCanBack(true);
        for (int id = 1; id <= 9; ++id) {
            store->SetLevelState(1, id, 0);
        }
    }
}

TEST_F(GuideTest, AGuideWhoseNextControlIsGoneEndsAndGivesTheBackKeyBack)
{
    Won(3);
    store->SetGold(1000);
    OpenMachineTab();
    ASSERT_NE(Guide(), nullptr);
    // The tab goes from under the guide (the levels tab replaces it) before the first tap.
    Panel().OnClickLevelSelect();
    StepFrames(2);
    ASSERT_TRUE(Tap(GuideTemplates::kGuideButton));
    StepFrames(2);
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_TRUE(registry->CanBack());
    EXPECT_EQ(store->Gold(), 1000) << "nothing was bought";
}

TEST_F(GuideTest, TwoTapsOnTheUpgradeStepInOneFrameBuyOnce)
{
    Won(3);
    store->SetGold(1000);
    OpenMachineTab();
    TapStep("ClickMachinePanel");
    engine::Object* button = engine.FindObject(GuideTemplates::kGuideButton);
    ASSERT_NE(button, nullptr);
    Guide()->OnClickUpgrade();
    Guide()->OnClickUpgrade();
    StepFrames(1);
    EXPECT_EQ(store->Gold(), 1000 - kBreadPrice);
}

// The free finish is offered at the first delivery from level 2: the guide finishes that delivery, not
// whatever is selected when it is tapped, and nothing once it is over.
TEST_F(GuideTest, TheFreeFinishActsOnTheMachineItWasOpenedForWhileItsDeliveryRuns)
{
    Won(4);
    store->SetGold(1000);
    store->SetMachineStage(kBread, 2, 0, false);
    OpenMachineTab();
    ASSERT_EQ(Guide(), nullptr);
    ASSERT_TRUE(Tap("MachineTile_" + std::to_string(kBread)));
    ASSERT_TRUE(Tap("UpgradeButton"));
    ASSERT_NE(FreeFinish(), nullptr);
    EXPECT_FALSE(registry->CanBack());
    StepSeconds(1.1f);
    ASSERT_TRUE(GuideShown());
    // Meanwhile the plate's delivery starts and the plate is selected.
    Tab()->OnSelectMachine(kPlate);
    Tab()->OnClickUpgrade();
    ASSERT_TRUE(store->IsMachineUpgrading(kPlate));
    const int plateStamp = store->GetMachineTimeStamp(kPlate);
    Tab()->OnSelectMachine(kPlate);
    FreeFinish()->OnClickFinishBtn();
    StepFrames(2);
    EXPECT_EQ(store->GetMachineTimeStamp(kBread), 0) << "the bread delivery is finished";
    EXPECT_EQ(store->GetMachineTimeStamp(kPlate), plateStamp) << "the plate's runs on";
    EXPECT_EQ(FreeFinish(), nullptr);
    EXPECT_TRUE(registry->CanBack());
}

}  // namespace

namespace {

// The pointers the menu opens by itself and the ones other screens open: each holds the back key while
// it shows, does what its control does on its tap, and gives the back key back at its last step; one whose
// control is not in the scene skips its action and still closes.
TEST_F(GuideTest, EveryPointerGivesTheBackKeyBackAtItsLastStepAndDoesWhatItsControlDoes)
{
    // The truck comes after level 1-9.
    Won(9);
    store->SetGold(0);
    OpenMachineTab();
    Panel().OnHide();
    StepSeconds(0.5f);
    registry->SetCanBack(true);
    game::SceneMenuPopups popups(engine);
    auto* truck = engine.FindObjectOfType<game::IceCreamController>(true);
    ASSERT_NE(truck, nullptr);
    struct Row {
        const char* name;
        std::function<bool()> open;
        // Taps on the pointers until the guide is done.
        int taps;
        std::function<bool()> done;
    };
    const std::vector<Row> rows = {
        {"first restaurant", [&] { return popups.TryOpenFirstRestaurantGuide(); }, 1,
         [&] { return Panel().IsShown(); }},
        {"ice cream truck, then its claim guide", [&] { return popups.TryOpenIceCreamTruckGuide(); }, 6,
         [&] { return Listed(game::IceCreamController::kClaimGuideId); }},
        {"key box, none in the scene", [&] { return game::MysteryBoxTutorialPanel::Spawn(engine, {}) != nullptr; }, 1,
         [] { return true; }},
        // The detail panel holds the back key as it opens this one.
        {"level 6, its level not in the list",
         [&] {
             registry->SetCanBack(false);
             return game::Level6_2TutorialPanel::Spawn(engine) != nullptr;
         },
         0,
         [] { return true; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.open());
        StepSeconds(1.1f);
        EXPECT_EQ(registry->CanBack(), row.taps == 0) << "held while a pointer shows";
        for (int tap = 0; tap < row.taps; ++tap) {
            ASSERT_TRUE(GuideShown()) << "tap " << tap;
            ASSERT_TRUE(Tap(GuideTemplates::kGuideButton));
            StepSeconds(0.8f);
        }
        StepSeconds(0.5f);
        EXPECT_FALSE(GuideShown());
        EXPECT_EQ(engine.FindObjectOfType<game::MenuGuide>(true), nullptr);
        EXPECT_TRUE(registry->CanBack());
        EXPECT_TRUE(row.done());
        if (Panel().IsShown()) {
            Panel().OnHide();
            StepSeconds(0.5f);
        }
        registry->SetCanBack(true);
    }
    EXPECT_FALSE(truck->Panel1->ActiveSelf()) << "the claim guide closes the truck's popup";
}

}  // namespace

namespace {

// Level 1-6 won once without its key: the panel's guide points at the level, then at Play, and its last
// tap gives the back key back.
TEST_F(GuideTest, TheLevelSixGuideEndsWithTheBackKeyOn)
{
    WriteResource("LevelsData/level_1_6", [] {
        std::string text = tests::LevelText(1, 6);
        text.replace(text.find(R"("key":1)"), 7, R"("key":2)");
        return text;
    }());
    store->LoadLocalData();
    Won(6);
    engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
    engine.Step();
    StepSeconds(static_cast<float>(game::MainMenuController::kNewPlayerBlockSeconds) + 0.1f);
    store->currentChapter = 1;
    Panel().OpenDetailPanel(DetailPanelController::kLevelsTab);
    StepSeconds(1.5f);
    ASSERT_TRUE(Listed(DetailPanelController::kLevel62Guide));
    EXPECT_FALSE(registry->CanBack());
    TapStep("LevelPointer");
    EXPECT_FALSE(registry->CanBack());
    TapStep("PlayPointer");
    StepFrames(2);
    EXPECT_EQ(engine.FindObjectOfType<game::Level6_2TutorialPanel>(true), nullptr);
    EXPECT_TRUE(registry->CanBack());
}

}  // namespace

namespace {

using game::ToolPanelTutorial;

// The levels tab of restaurant 1, opened afresh in the menu.
class LevelsTabGuideTest : public GuideTest {
protected:
    void OpenLevelsTab()
    {
        // No restaurant in hand: the menu's start opens no tab of its own.
        store->currentChapter = 0;
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        StepSeconds(static_cast<float>(game::MainMenuController::kNewPlayerBlockSeconds) + 0.1f);
        store->currentChapter = 1;
        Panel().OpenDetailPanel(DetailPanelController::kLevelsTab);
        StepSeconds(0.3f);
    }
    ToolPanelTutorial* ToolGuide() { return engine.FindObjectOfType<ToolPanelTutorial>(true); }
};

// The pointer opens while the bread station or the plate is due its first upgrade; taps before it shows do
// nothing, and its tap opens the machine tab, whose own guide takes over.
TEST_F(LevelsTabGuideTest, TheLevelsTabPointsAtTheMachineTabWhileAFirstUpgradeIsDue)
{
    struct Row {
        const char* name;
        int won;
        int gold;
        int breadLevel;
        bool due;
    };
    const Row rows[] = {
        {"gold for both", 3, 1000, 1, true},
        {"gold for the plate only", 3, kPlatePrice + 1, 1, true},
        {"gold equal to the plate's price", 3, kPlatePrice, 1, false},
        {"level 1-4 already won", 4, 1000, 1, false},
        {"bread at level 2, plate unaffordable", 3, kPlatePrice, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Won(row.won);
        store->SetGold(row.gold);
        store->SetMachineStage(kBread, row.breadLevel, 0, false);
        OpenLevelsTab();
        ToolPanelTutorial* guide = ToolGuide();
        if (row.due) {
            ASSERT_NE(guide, nullptr);
            // Within its first half second a tap (two, even) finds nothing to take.
            guide->OnClick();
            guide->OnClick();
            StepFrames(1);
            EXPECT_EQ(Tab(), nullptr);
            StepSeconds(0.4f);
            ASSERT_EQ(ShownStep(), "Pointer");
            ASSERT_TRUE(Tap(GuideTemplates::kGuideButton));
            StepFrames(2);
            EXPECT_EQ(ToolGuide(), nullptr);
            EXPECT_NE(Tab(), nullptr) << "the tap opens the machine tab";
            EXPECT_NE(Guide(), nullptr) << "where the upgrade guide that is due starts";
            EXPECT_FALSE(registry->CanBack()) << "held by that guide";
            if (BreadMachineUpgradeTutorial* next = Guide()) {
                engine.Destroy(next->GetObject());
            }
        } else {
            StepSeconds(0.5f);
            EXPECT_EQ(guide, nullptr);
            EXPECT_FALSE(GuideShown());
            EXPECT_TRUE(registry->CanBack());
        }
        registry->SetCanBack(true);
        for (int id = 1; id <= 9; ++id) {
            store->SetLevelState(1, id, 0);
        }
    }
}

// Leaving the levels tab takes its pointers with it, the machine-tab pointer and the play tip (which the
// event opened with the back key off), and gives the back key back.
TEST_F(LevelsTabGuideTest, ThePointersOfTheLevelsTabGoWithIt)
{
    game::TipTemplates::Register(engine);
    struct Row {
        const char* name;
        bool playTip;
        std::function<void()> leave;
    };
    const std::vector<Row> rows = {
        {"machine-tab pointer, the panel closes", false, [&] { Panel().OnHide(); }},
        {"machine-tab pointer, the ingredient tab", false, [&] { Panel().OnClickIngredientUpgrade(); }},
        {"play tip, the panel closes", true, [&] { Panel().OnHide(); }},
        {"play tip, the machine tab", true, [&] { Panel().OnClickMachineUpgrade(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The machine-tab pointer is due after level 1-3 with gold; the play tip comes on level 1-2.
        Won(row.playTip ? 1 : 3);
        store->SetGold(row.playTip ? 0 : 1000);
        OpenLevelsTab();
        StepSeconds(0.5f);
        if (row.playTip) {
            ASSERT_EQ(ToolGuide(), nullptr);
            registry->SetCanBack(false);
            ASSERT_NE(game::PlayBtnTutorialPanel::Spawn(engine, game::TipTemplates::kPlayTip), nullptr);
        } else {
            ASSERT_EQ(ShownStep(), "Pointer");
        }
        StepFrames(1);
        row.leave();
        StepFrames(2);
        EXPECT_EQ(ToolGuide(), nullptr);
        EXPECT_EQ(engine.FindObjectOfType<game::PlayBtnTutorialPanel>(true), nullptr);
        EXPECT_FALSE(GuideShown());
        EXPECT_TRUE(registry->CanBack());
        StepSeconds(0.5f);
        if (BreadMachineUpgradeTutorial* next = Guide()) {
            engine.Destroy(next->GetObject());
        }
        registry->SetCanBack(true);
        for (int id = 1; id <= 9; ++id) {
            store->SetLevelState(1, id, 0);
        }
    }
}

// The shop's booster tab with level 1-8 in hand, which unlocks the instant-cook booster and its free batch.
class FreeBoosterGuideTest : public GuideTest {
protected:
    static constexpr int kInstantCook = 120000;

    FreeBoosterGuideTest()
    {
        WriteResource("item_config", R"({"items":[{"id":120000,"itemName":"Instant Cook","unlock":"1_8","cost":20}]})");
        store->LoadLocalData();
        // The save made before the booster was configured gets its record, free batch unclaimed.
        store->AddItem(kInstantCook, 0);
        store->SetRuby(20);
        Won(7);
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        StepSeconds(static_cast<float>(game::MainMenuController::kNewPlayerBlockSeconds) + 0.1f);
    }

    void OpenShop(int levelInHand)
    {
        game::LevelDataController::Instance(engine)->LoadLevel(1, levelInHand);
        game::ShopController::Find(engine)->OpenShopPanel(game::ShopController::kItemTab);
        StepSeconds(0.4f);
    }
    void CloseShop()
    {
        game::ShopController::Find(engine)->OnClickClose();
        StepSeconds(0.4f);
    }
    game::FreeItemTutorialPanel* FreeGuide() { return engine.FindObjectOfType<game::FreeItemTutorialPanel>(true); }
};

// Its tap buys the free batch once, also for two taps in one frame, marks it claimed and leaves the back key
// as it was; the pointer does not come back, nor show on another level.
TEST_F(FreeBoosterGuideTest, ThePointersTapTakesTheFreeBatchOnceAndLeavesTheBackKeyAlone)
{
    OpenShop(6);
    EXPECT_EQ(FreeGuide(), nullptr) << "only on the level that unlocks the booster";
    CloseShop();

    registry->SetCanBack(false);
    OpenShop(8);
    game::FreeItemTutorialPanel* guide = FreeGuide();
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(ShownStep(), "Pointer");
    EXPECT_EQ(guide->Current()->target, "BuyShopItem_120000");
    guide->OnClick();
    guide->OnClick();
    StepFrames(2);
    EXPECT_EQ(FreeGuide(), nullptr);
    EXPECT_EQ(store->Ruby(), 20) << "the first batch is free";
    EXPECT_TRUE(store->HasClaimFree(kInstantCook));
    EXPECT_FALSE(registry->CanBack()) << "untouched";
    StepSeconds(1.5f);
    EXPECT_EQ(store->GetItemQuantity(kInstantCook), 3) << "one purchase";
    CloseShop();

    registry->SetCanBack(true);
    OpenShop(8);
    EXPECT_EQ(FreeGuide(), nullptr) << "once claimed it is not offered again";
}

// Closed under the pointer, the shop takes it along; the back key stays as it was.
TEST_F(FreeBoosterGuideTest, AShopClosedUnderThePointerEndsIt)
{
    registry->SetCanBack(false);
    OpenShop(8);
    ASSERT_NE(FreeGuide(), nullptr);
    CloseShop();
    EXPECT_EQ(FreeGuide(), nullptr);
    EXPECT_FALSE(GuideShown());
    EXPECT_FALSE(registry->CanBack());
    EXPECT_FALSE(store->HasClaimFree(kInstantCook));
}

}  // namespace
