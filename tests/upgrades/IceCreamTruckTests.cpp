/*
 * Checks the ice cream truck: batches that become ready over wall-clock time, claims limited by
 * the storage, upgrades and paid finishes. A test puts level, stock, wait and stamp into the
 * store, loads the menu and then acts through taps or direct calls on the controller. Pass() moves
 * the wall clock and runs the truck's loop, which brings the stored wait and the popup up to date.
 * A wait of 0 means that a batch is ready. A second fixture starts from the first scene and goes
 * through the login to the same popup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/StoreFixture.h"
#include "game/core/AudioController.h"
#include "game/core/ItemMessagePanel.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/menu/RubyPopups.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/IceCreamTemplates.h"
#include "game/scenes/LoginScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/upgrades/IceCreamController.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace {

using game::IceCreamController;
using game::IceCreamTemplates;

constexpr int kItem = IceCreamController::kItemId;

// The fixture's items with the ice cream, which unlocks once level 1-9 is passed.
constexpr std::string_view kItems = R"({"items":[
 {"id":100000,"itemName":"Anti_OverCook","unlock":"1_1","cost":10},
 {"id":102000,"itemName":"Ice Cream","unlock":"1_10","cost":20}]})";

// The menu over the fixture's store and wall clock; the truck is set before the menu loads.
class IceCreamTruckTest : public tests::StoreFixture {
protected:
    IceCreamTruckTest()
    {
        // The resources are written before the store and the localization service that depend on
        // them are started.
        WriteResource("item_config", kItems);
        WriteResource("localization/en", R"({"BtnClaim":"Claim","Max":"Max"})");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        engine.CreateObject("AudioController")->AddComponent<game::AudioController>();
        engine.Step();
        for (int level = 1; level <= 15; ++level) {
            store->SetLevelState(1, level, 1);
        }
        // Lists the claim guide as done, so that it does not step in and claim during a test.
        store->GetTutorialData().push_back(IceCreamController::kClaimGuideId);
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
    }

    // Level `level`, `stock` ice creams, `duration` seconds of wait as of a stamp `stampAgo` seconds back.
    void SetTruck(int level, int stock, int duration, double stampAgo = 0.0)
    {
        // Set directly on the game data, so a test can also store a level outside the range 0 to
        // 6.
        store->gameData.IceCreamLevel = level;
        // AddItem takes a difference, so the stock ends at the wanted number whatever an earlier
        // row left: going from 20 to 18 adds -2.
        store->AddItem(kItem, stock - store->GetItemQuantity(kItem));
        store->SetIceCreamTimeStamp(store->Now() - stampAgo);
        store->SetIceCreamDuration(duration);
    }

    // Loads the menu and runs the truck's start and its first pass.
    IceCreamController& LoadMenu()
    {
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        // The extra 0.05 s carries the engine past the start delay, so the first pass has run
        // before the truck is used.
        StepSeconds(static_cast<float>(IceCreamController::kStartDelay) + 0.05f);
        truck = IceCreamController::Find(engine);
        EXPECT_NE(truck, nullptr);
        return *truck;
    }

    // `seconds` of wall clock pass, then one pass of the truck's loop runs.
    void Pass(double seconds)
    {
        Clock().Advance(seconds);
        StepSeconds(static_cast<float>(IceCreamController::kPassSeconds));
    }

    static bool Shown(const engine::WeakRef<engine::Object>& object) { return object.Get()->ActiveSelf(); }
    static std::string Text(const engine::WeakRef<engine::Text>& label) { return label.Get()->text; }

    game::DataController* store = nullptr;
    IceCreamController* truck = nullptr;
};

// The first half hour leaves 1800 s of the 3600 s. The claim-now price in these tests is one ruby
// plus one for each whole 144 s left: 1800 s hold 12 of those, so it costs 13, and a finished wait
// still shows 1.
TEST_F(IceCreamTruckTest, BatchesComeOverRealTimeAndAClaimRestartsTheWait)
{
    SetTruck(0, 0, 3600);
    LoadMenu();
    ASSERT_TRUE(Tap(IceCreamTemplates::kTruckButton));
    EXPECT_TRUE(truck->IsPanelShown());
    Pass(1800.0);
    EXPECT_EQ(Text(truck->iceCreamCountdown), "00:30:00");
    EXPECT_TRUE(Shown(truck->BtnClaimOff));
    EXPECT_EQ(Text(truck->txtcostClaimNow), "13");
    Pass(1800.0);
    EXPECT_EQ(Text(truck->iceCreamCountdown), "Claim");
    EXPECT_EQ(Text(truck->txtcostClaimNow), "1");
    ASSERT_TRUE(Shown(truck->BtnClaimOn));
    EXPECT_EQ(Text(truck->txtClaim), "5");

    // At level 0 a claim adds 5 and starts a wait of 14400 s. 14399 s later the button is still
    // hidden; one more second makes the batch ready for the next round.
    for (int batch = 1; batch <= 2; ++batch) {
        SCOPED_TRACE(batch);
        ASSERT_TRUE(Tap(IceCreamTemplates::kClaimButton));
        EXPECT_EQ(store->GetItemQuantity(kItem), 5 * batch);
        EXPECT_EQ(store->IceCreamDuration(), 14400);
        EXPECT_EQ(Text(truck->txtIceCream2), std::to_string(5 * batch) + "/20");
        StepSeconds(0.6f);
        EXPECT_FALSE(Shown(truck->BtnClaimOn));
        Pass(14399.0);
        EXPECT_FALSE(Shown(truck->BtnClaimOn));
        Pass(1.0);
    }
    // The claims were written to the save file.
    store->LoadLocalData();
    EXPECT_EQ(store->GetItemQuantity(kItem), 10);
}

// A claim fills the storage and drops what does not fit: with 18 of 20 a batch of 5 adds 2, and
// the new wait starts all the same. In a full storage the batch stays ready and no wait starts. A
// stock of 25 is left alone, not cut down to 20.
TEST_F(IceCreamTruckTest, AClaimActsOnlyOnAReadyBatchWithRoomInTheStorage)
{
    struct Case {
        const char* name;
        int stock;
        int duration;
        bool claimShown;
        bool fullShown;
        int stockAfter;
        int durationAfter;
    };
    const Case cases[] = {
        {"waiting: nothing", 0, 600, false, false, 0, 600},
        {"ready, 18 of 20: adds 2", 18, 0, true, false, 20, 14400},
        {"ready and full: nothing", 20, 0, false, true, 20, 0},
        {"ready and above the storage: nothing", 25, 0, false, true, 25, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetTruck(0, row.stock, row.duration);
        LoadMenu();
        truck->OnBtnIceCreamCarClick();
        // Refreshes the popup without using up any of the wait, so the 600 s in the first row stay
        // exact.
        Pass(0.0);
        EXPECT_EQ(Shown(truck->BtnClaimOn), row.claimShown);
        EXPECT_EQ(Shown(truck->BtnFull), row.fullShown);
        // The claim guide calls the claim directly, whatever the popup shows.
        truck->OnBtnClaimClick();
        EXPECT_EQ(store->GetItemQuantity(kItem), row.stockAfter);
        EXPECT_EQ(store->IceCreamDuration(), row.durationAfter);
    }
}

// Upgrades cost 150 rubies from level 0, 200 from level 1 and 400 from level 5. A running wait is
// replaced by the new level's full one, so 600 s become 13500 s at level 1, while a wait of 0
// stays 0. Claim now sets the wait to 0: 14400 s cost 101 rubies, 143 s cost 1 and 144 s cost 2. A
// payment that falls short changes nothing and opens the popup with the missing amount.
TEST_F(IceCreamTruckTest, UpgradesAndClaimNowPayRubiesAndAnUpgradeKeepsAReadyBatchReady)
{
    struct Case {
        const char* name;
        int level;
        int duration;
        int rubies;
        bool upgrade;  // else claim now
        int rubiesAfter;
        int levelAfter;
        int durationAfter;
        int shortfall;  // shown by the not-enough-rubies popup, 0 when it stays closed
    };
    const Case cases[] = {
        {"waiting at 0: the new full wait", 0, 600, 150, true, 0, 1, 13500, 0},
        {"ready at 0: still ready", 0, 0, 150, true, 0, 1, 0, 0},
        {"from 5 to the top", 5, 600, 400, true, 0, 6, 9000, 0},
        {"at the top: nothing", 6, 600, 1000, true, 1000, 6, 600, 0},
        {"one ruby short", 1, 600, 199, true, 199, 1, 600, 1},
        {"claim now of 4 h", 0, 14400, 101, false, 0, 0, 0, 0},
        {"claim now of 143 s", 0, 143, 1, false, 0, 0, 0, 0},
        {"claim now of 144 s, one ruby short", 0, 144, 1, false, 1, 0, 144, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetTruck(row.level, 0, row.duration);
        store->SetRuby(row.rubies);
        LoadMenu();
        truck->OnBtnIceCreamCarClick();
        // Level 6 is the top and shows no upgrade panel. The direct call below must still leave
        // the 1000 rubies alone.
        EXPECT_EQ(Shown(truck->Panel1Upgrade), row.level < 6);
        if (row.upgrade) {
            truck->OnBtnUpgradeClick();
        } else {
            truck->OnBtnClaimNowClick();
        }
        EXPECT_EQ(store->Ruby(), row.rubiesAfter);
        EXPECT_EQ(store->IceCreamTimeLevel(), row.levelAfter);
        EXPECT_EQ(store->IceCreamDuration(), row.durationAfter);
        auto* need = engine.FindObjectOfType<game::NeedRubyPanel>(true);
        ASSERT_NE(need, nullptr);
        EXPECT_EQ(need->IsOpen(), row.shortfall > 0);
        if (row.shortfall > 0) {
            EXPECT_EQ(need->ruby, row.shortfall);
        }
        Pass(1.0);
        // Paying for the wait makes the batch ready but does not collect it; the claim button
        // shows after the next pass.
        EXPECT_EQ(Shown(truck->BtnClaimOn), row.durationAfter == 0);
    }
}

// Guards the half second left over by a pass. Counting just the whole second of each 1.5 s would
// take off 20 s and leave 3580 s instead of 3570 s.
TEST_F(IceCreamTruckTest, TheCountdownLosesNoFractionOfASecondPerPass)
{
    SetTruck(0, 0, 3600);
    LoadMenu();
    // Twenty passes of 1.5 s of wall clock each: 30 s.
    for (int pass = 0; pass < 20; ++pass) {
        Pass(1.5);
    }
    EXPECT_EQ(store->IceCreamDuration(), 3570);
    EXPECT_EQ(Text(truck->iceCreamCountdown), "00:59:30");
}

// Level 9 becomes 6 and level -3 becomes 0, in the store as well as in the popup. The level is an
// index into tables such as lvBoxs, so it has to be in range before the first lookup.
TEST_F(IceCreamTruckTest, ADamagedLevelIsKeptInRangeBeforeAnyTableIsRead)
{
    struct Case {
        const char* name;
        int stored;
        int level;
        std::string batch;
        std::string stock;
    };
    const Case cases[] = {
        {"above the top", 9, 6, "Max", "0/80"},
        {"below 0", -3, 0, "5", "0/20"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetTruck(row.stored, 0, 0);
        LoadMenu();
        truck->OnBtnIceCreamCarClick();
        EXPECT_EQ(store->IceCreamTimeLevel(), row.level);
        EXPECT_EQ(Text(truck->txtClaimAmount), row.batch);
        EXPECT_EQ(Text(truck->txtIceCream2), row.stock);
        EXPECT_TRUE(Shown(truck->lvBoxs[static_cast<std::size_t>(row.level)]));
    }
}

// The item unlocks at 1_10, so taking back the pass of level 1-9 locks the truck again, even
// though later levels still count as passed.
TEST_F(IceCreamTruckTest, ALockedTruckShowsItsUnlockMessageAndOpensNothing)
{
    store->SetLevelState(1, 9, 0);
    SetTruck(0, 0, 0);
    LoadMenu();
    EXPECT_TRUE(Shown(truck->lockLevel));
    ASSERT_TRUE(Tap(IceCreamTemplates::kTruckButton));
    EXPECT_FALSE(truck->IsPanelShown());
    auto* toast = engine.FindObjectOfType<game::ItemMessagePanel>(true);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsShown());
}

// From the first scene, as a player starts the game.
class IceCreamTruckStartupTest : public tests::StoreFixture {
protected:
    IceCreamTruckStartupTest()
    {
        WriteResource("item_config", kItems);
        game::RegisterScenes(engine);
    }
};

// The store here comes from the first scene, not from the fixture. At level 1 a batch is 8 ice
// creams and takes 13500 s, so the 18000 s since the stamp are more than enough.
TEST_F(IceCreamTruckStartupTest, APlayerClaimsTheBatchThatWasMadeWhileAway)
{
    engine.Scenes().LoadScene(std::string(game::kFirstScene));
    StepSeconds(2.0f);
    game::DataController* store = game::DataController::Instance(engine);
    ASSERT_NE(store, nullptr);
    // An earlier save: ten levels passed, a level-1 batch started five hours ago.
    store->LoadLocalData();
    for (int level = 1; level <= 10; ++level) {
        store->gameData.SetLevelState(1, level, 1);
    }
    store->gameData.IceCreamLevel = 1;
    // Stamp and wait are written as a pair, as the wait counts from the stamp.
    store->gameData.IceCreamTimeStamp = store->Now() - 5 * 3600.0;
    store->gameData.IceCreamTimeDuration = 13500;
    // Saved before the login, so that the file holds the same progress as memory when the game
    // goes on to the menu.
    ASSERT_TRUE(store->SaveData(false));
    Settings().SetInt(game::DataController::kLoginTypeKey, game::DataController::kLoginTypeGuest);

    ASSERT_TRUE(Tap(game::LoginScene::kPlayButton));
    StepSeconds(4.0f);
    ASSERT_EQ(engine.Scenes().ActiveScene()->Name(), game::DataController::kMainMenuScene);
    ASSERT_TRUE(Tap(IceCreamTemplates::kTruckButton));
    StepSeconds(1.0f);
    ASSERT_TRUE(Tap(IceCreamTemplates::kClaimButton));
    EXPECT_EQ(store->GetItemQuantity(kItem), 8);
    EXPECT_EQ(store->IceCreamDuration(), 13500);
    ASSERT_TRUE(Tap(IceCreamTemplates::kCloseButton));
    StepSeconds(1.0f);
    EXPECT_FALSE(IceCreamController::Find(engine)->IsPanelShown());
    // Read back from the file to show that the claim itself was saved.
    store->LoadLocalData();
    EXPECT_EQ(store->GetItemQuantity(kItem), 8);
}

}  // namespace
