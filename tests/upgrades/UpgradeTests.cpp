#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/IMessageHandle.h"
#include "game/core/ItemMessagePanel.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/menu/MainMenuController.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/AdsSettings.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/RewardPopupTemplates.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/ItemDeliveredPanelController.h"
#include "game/upgrades/UpgradeTabController.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "support/AdProviders.h"

// The machine and ingredient tabs' timed deliveries in the menu, over the fixture's restaurant 1 with
// deliveries of four hours, so every edge of the finish price can be reached.
namespace {

using game::DetailPanelController;
using game::MachineUpgradeController;

constexpr int kGrill = 5;
constexpr int kBun = 101;
constexpr int kDelivery = 4 * 3600;

class UpgradeRecorder final : public game::IMessageHandle {
public:
    void Handle(const game::Message& message) override { payloads.push_back({message.GetInt(0), message.GetInt(1)}); }
    std::vector<std::vector<int>> payloads;
};

class UpgradeTest : public tests::StoreFixture {
protected:
    UpgradeTest()
    {
        WriteResource("RestaurantsData/res_config_1", R"({"id":1,"restaurantName":"Test Diner","sceneName":"Restaurant1",
"keyRequired":0,"shopUpgradeProgress":"5_2-101_2","levelProgressLock":[3],
"ingredientDeliveredTime":[14400,14400,14400],"machineDeliveredTime":[14400,14400,14400],
"machines":[
 {"id":5,"machineName":"Grill","level":1,"unlock":1,"machineCounts":[1,2,3],"workTimes":[10,8,6],"upgradePrices":[100,200,300],"rewardExps":[10,20,30]},
 {"id":100,"machineName":"Plates","level":1,"unlock":1,"machineCounts":[2,3,4],"workTimes":[1,1,1],"upgradePrices":[100,200,300],"rewardExps":[10,20,30]}],
"ingredients":[
 {"id":101,"ingredientName":"Bun","level":0,"unlock":0,"golds":[3,4,5],"upgradePrices":[50,60,70],"rewardExps":[5,6,7]},
 {"id":102,"ingredientName":"Patty","level":1,"unlock":30,"golds":[4,5,6],"upgradePrices":[50,60,70],"rewardExps":[5,6,7]}]})");
        store = &StartMenuStore();
        bus = engine.CreateObject("MessageManager")->AddComponent<game::MessageManager>();
        engine.CreateObject("SceneController")->AddComponent<game::SceneController>();
        auto* ads = engine.CreateObject("AdsController")->AddComponent<game::AdsController>();
        game::AdsSettings settings;
        settings.adsSettings = {{"default", 50, 0}};
        ads->SetAdsSettings(settings);
        engine.Step();
        registry = game::UIController::Instance(engine);
        Device().SetInternetReachable(false);
        // Past the first lessons and the free-finish guide.
        store->SetLevelState(1, 3, 1);
        store->SetLevelState(1, 15, 1);
        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
    }

    // The menu with restaurant 1's machine (or ingredient) tab open on `id`.
    game::UpgradeTabController& OpenTab(int id, bool ingredient = false)
    {
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        StepSeconds(static_cast<float>(game::MainMenuController::kCreditPayDelay) + 0.1f);
        bus->AddSubcriber(ingredient ? game::PanlarkMessageType::OnUpgradeIngredient
                                     : game::PanlarkMessageType::OnUpgradeMachine,
                          recorder);
        store->currentChapter = 1;
        Panel().OpenDetailPanel(ingredient ? DetailPanelController::kIngredientTab : DetailPanelController::kMachineTab);
        StepSeconds(0.3f);
        game::UpgradeTabController* tab = ingredient
                                              ? static_cast<game::UpgradeTabController*>(Panel().ActiveIngredientUpgrade())
                                              : Panel().ActiveMachineUpgrade();
        EXPECT_NE(tab, nullptr);
        EXPECT_TRUE(Tap((ingredient ? "IngredientTile_" : "MachineTile_") + std::to_string(id)));
        return *tab;
    }

    DetailPanelController& Panel() { return *engine.FindObjectOfType<DetailPanelController>(true); }
    game::ItemDeliveredPanelController& Box() { return *engine.FindObjectOfType<game::ItemDeliveredPanelController>(true); }

    bool Shown(std::string_view name)
    {
        const engine::Object* object = engine.FindObject(name);
        return object && object->ActiveInHierarchy();
    }

    // `seconds` of wall clock pass, then one pass of the tab's once-a-second loop.
    void Pass(double seconds)
    {
        Clock().Advance(seconds);
        StepSeconds(static_cast<float>(game::UpgradeTabController::kDeliveryTick) + 0.05f);
    }

    int Stamp(int id) const { return store->GetMachineTimeStamp(id); }

    game::DataController* store = nullptr;
    game::MessageManager* bus = nullptr;
    game::UIController* registry = nullptr;
    UpgradeRecorder recorder;
};

// Buy with gold equal to the price, a second press on the stale button, the wait on the wall clock, the
// claim through the box with two quick taps and the back key off while the box waits.
TEST_F(UpgradeTest, ABoughtUpgradeIsDeliveredAfterItsTimeAndTheBoxRaisesTheLevelOnce)
{
    store->SetGold(200);
    OpenTab(kGrill);
    ASSERT_TRUE(Shown("UpgradeButton"));
    ASSERT_TRUE(Tap("UpgradeButton"));
    EXPECT_EQ(store->Gold(), 0);
    EXPECT_TRUE(store->IsMachineUpgrading(kGrill));
    EXPECT_EQ(Stamp(kGrill), static_cast<int>(store->Now()));
    store->SetGold(500);
    Panel().ActiveMachineUpgrade()->OnClickUpgrade();
    EXPECT_EQ(store->Gold(), 500) << "a second press charges nothing";
    EXPECT_TRUE(Shown("FinishButton"));

    Pass(kDelivery - 2);
    EXPECT_FALSE(Shown("ClaimButton"));
    EXPECT_EQ(store->GetMachineLevel(kGrill), 1);
    Pass(2);
    ASSERT_TRUE(Shown("ClaimButton"));
    const int experience = store->Experience();
    ASSERT_TRUE(Tap("ClaimButton"));
    StepSeconds(0.5f);
    PressBack();
    StepFrames(1);
    EXPECT_TRUE(Panel().IsShown()) << "the back key waits for the box";
    ASSERT_TRUE(Tap(game::DetailPanelTemplates::kDeliveredBoxButton));
    Box().OnClickOpen();
    StepSeconds(2.0f);
    EXPECT_EQ(store->GetMachineLevel(kGrill), 2);
    EXPECT_FALSE(store->IsMachineUpgrading(kGrill));
    EXPECT_EQ(store->Experience(), experience + 20);
    EXPECT_EQ(recorder.payloads, (std::vector<std::vector<int>>{{2, 200}}));
    EXPECT_TRUE(registry->CanBack());
    EXPECT_FALSE(Box().IsOpen());
    StepSeconds(0.5f);
    EXPECT_EQ(engine.FindObject("DetailPicture") != nullptr, true);
}

// The finish price is read from the stored stamp at the tap: a third of the whole minutes left, plus one.
TEST_F(UpgradeTest, FinishNowCostsByTheMinutesLeftAndPaysWithExactlyThatManyRubies)
{
    struct FinishCase {
        const char* name;
        int remaining;
        int cost;
    };
    const FinishCase cases[] = {{"59 s", 59, 1},       {"179 s", 179, 1},      {"180 s", 180, 2},
                                {"59 min 59 s", 3599, 20}, {"1 h", 3600, 21}, {"1 h 02 min", 3720, 21},
                                {"4 h", kDelivery, 81}};
    game::UpgradeTabController& tab = OpenTab(kGrill);
    for (const FinishCase& row : cases) {
        SCOPED_TRACE(row.name);
        store->SetMachineStage(kGrill, 1, static_cast<int>(store->Now()) - (kDelivery - row.remaining), true);
        store->SetRuby(row.cost - 1);
        tab.OnClickFinishBtn();
        EXPECT_EQ(store->Ruby(), row.cost - 1);
        EXPECT_EQ(Stamp(kGrill), static_cast<int>(store->Now()) - (kDelivery - row.remaining));
        store->SetRuby(row.cost);
        tab.OnClickFinishBtn();
        EXPECT_EQ(store->Ruby(), 0);
        EXPECT_EQ(Stamp(kGrill), 0);
        EXPECT_TRUE(store->IsMachineUpgrading(kGrill));
    }
}

// The video halves the time left once per delivery (7 s left: 4 s remain); the claim gives it back for the
// next delivery.
TEST_F(UpgradeTest, TheVideoHalvesADeliveryOnceAndIsOfferedAgainAfterTheClaim)
{
    Device().SetInternetReachable(true);
    store->SetMachineStage(kGrill, 1, static_cast<int>(store->Now()) - (kDelivery - 7), true);
    game::UpgradeTabController& tab = OpenTab(kGrill);
    ASSERT_TRUE(Shown("SpeedUpButton"));
    const int stamp = Stamp(kGrill);
    ASSERT_TRUE(Tap("SpeedUpButton"));
    EXPECT_EQ(Stamp(kGrill), stamp - 3);
    EXPECT_FALSE(Shown("SpeedUpButton"));
    EXPECT_TRUE(Settings().HasKey("speed_up_machine5"));
    tab.OnClickSpeedUpBtn();
    EXPECT_EQ(Stamp(kGrill), stamp - 3) << "once per delivery";

    Pass(5);
    ASSERT_TRUE(Tap("ClaimButton"));
    StepSeconds(0.5f);
    Box().OnClickOpen();
    StepSeconds(2.0f);
    EXPECT_EQ(store->GetMachineLevel(kGrill), 2);
    EXPECT_FALSE(Settings().HasKey("speed_up_machine5"));
    store->SetGold(1000);
    ASSERT_TRUE(Tap("UpgradeButton"));
    StepFrames(1);
    EXPECT_TRUE(Shown("SpeedUpButton"));
}

// Finish, free finish and claim called directly act only on a delivery in the right phase.
TEST_F(UpgradeTest, DirectCallsOutOfPhaseChangeNothing)
{
    struct PhaseCase {
        const char* name;
        bool upgrading;
        int ago;  // seconds since the stamp
    };
    const PhaseCase cases[] = {{"no delivery", false, 0}, {"delivered", true, kDelivery + 5}};
    game::UpgradeTabController& tab = OpenTab(kGrill);
    for (const PhaseCase& row : cases) {
        SCOPED_TRACE(row.name);
        const int stamp = static_cast<int>(store->Now()) - row.ago;
        store->SetMachineStage(kGrill, 1, stamp, row.upgrading);
        store->SetRuby(100);
        tab.OnClickFinishBtn();
        tab.OnClickFreeFinishBtn();
        EXPECT_EQ(store->Ruby(), 100);
        EXPECT_EQ(Stamp(kGrill), stamp);
        EXPECT_EQ(store->IsMachineUpgrading(kGrill), row.upgrading);
    }
    store->SetMachineStage(kGrill, 1, static_cast<int>(store->Now()) - 10, true);
    tab.OnClickClaim();
    tab.UpgradeItem();
    EXPECT_FALSE(Box().IsOpen());
    EXPECT_EQ(store->GetMachineLevel(kGrill), 1) << "a running delivery is not claimed";
}

// A tab closed while its box flies drops the claim; the delivery still waits to be claimed.
TEST_F(UpgradeTest, ATabClosedWhileTheBoxIsOpenLeavesTheDeliveryToClaim)
{
    store->SetMachineStage(kGrill, 1, 0, true);
    OpenTab(kGrill);
    ASSERT_TRUE(Tap("ClaimButton"));
    StepSeconds(0.5f);
    Box().OnClickOpen();
    Panel().OnClickIngredientUpgrade();
    StepSeconds(2.0f);
    EXPECT_EQ(Panel().ActiveMachineUpgrade(), nullptr);
    EXPECT_EQ(store->GetMachineLevel(kGrill), 1);
    EXPECT_TRUE(store->IsMachineUpgrading(kGrill));
    EXPECT_TRUE(registry->CanBack());
}

// Gold one short of the price asks one ruby; paid after the tab has gone, the rubies still buy the delivery.
TEST_F(UpgradeTest, TheRubyCoverPaidAfterTheTabHasGoneStillStartsTheDelivery)
{
    store->SetGold(199);
    store->SetRuby(5);
    OpenTab(kGrill);
    ASSERT_TRUE(Tap("UpgradeButton"));
    StepSeconds(0.3f);
    EXPECT_FALSE(store->IsMachineUpgrading(kGrill));
    Panel().OnClickIngredientUpgrade();
    StepFrames(1);
    ASSERT_EQ(Panel().ActiveMachineUpgrade(), nullptr);
    ASSERT_TRUE(Tap(game::RewardPopupTemplates::kUpgradeButton));
    EXPECT_EQ(store->Ruby(), 4);
    EXPECT_EQ(store->Gold(), 0);
    EXPECT_TRUE(store->IsMachineUpgrading(kGrill));
    EXPECT_EQ(Stamp(kGrill), static_cast<int>(store->Now()));
}

// A locked tile says how it unlocks and keeps the selection where it was.
TEST_F(UpgradeTest, ALockedIngredientTileTellsHowItUnlocks)
{
    game::UpgradeTabController& tab = OpenTab(kBun, true);
    ASSERT_TRUE(Tap("IngredientTile_102"));
    StepSeconds(0.3f);
    EXPECT_EQ(tab.selectedId, kBun);
    const auto* toast = engine.FindObjectOfType<game::ItemMessagePanel>(true);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsShown());
    EXPECT_EQ(toast->itemMessage->text, "Continue playing to unlock this ingredient");
}

// An unlocked item's box opens the first time its tab comes up, once; a machine with the same id shares it.
TEST_F(UpgradeTest, AnUnlockedItemsBoxOpensOnceWhenItsTabFirstComesUp)
{
    OpenTab(kGrill);
    engine::Object* tile = engine.FindObject("MachineTile_5");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->FindDeep("MysteryBox")->ActiveSelf());
    EXPECT_EQ(Settings().GetInt("box_open5", 0), 0);
    StepSeconds(0.8f);
    EXPECT_EQ(Settings().GetInt("box_open5", 0), 1);
    EXPECT_FALSE(tile->FindDeep("MysteryBox")->ActiveSelf());
    EXPECT_TRUE(tile->FindDeep("Picture")->ActiveSelf());
    Panel().OnClickMachineUpgrade();
    StepFrames(2);
    EXPECT_FALSE(engine.FindObject("MachineTile_5")->FindDeep("MysteryBox")->ActiveSelf()) << "opened once";
}

// Ingredients run the same way: their gold per dish rises with the claimed level.
TEST_F(UpgradeTest, AnIngredientDeliveryRaisesItsGoldPerDish)
{
    store->SetIngredientStage(kBun, 1, 0, true);
    OpenTab(kBun, true);
    ASSERT_TRUE(Tap("ClaimButton"));
    StepSeconds(0.5f);
    Box().OnClickOpen();
    StepSeconds(2.0f);
    EXPECT_EQ(store->GetIngredientLevel(kBun), 2);
    EXPECT_EQ(store->GetIngredientValue(kBun), 4);
    EXPECT_EQ(recorder.payloads, (std::vector<std::vector<int>>{{2, 60}}));
}

// A maxed item offers nothing, whatever the record says about it.
TEST_F(UpgradeTest, AMaxedItemShowsNoOffer)
{
    store->SetMachineStage(kGrill, 3, 0, true);
    OpenTab(kGrill);
    EXPECT_FALSE(Shown("UpgradeButton"));
    EXPECT_FALSE(Shown("ClaimButton"));
    EXPECT_FALSE(Shown("FinishButton"));
    EXPECT_EQ(engine.FindObject("MachineTile_5")->FindDeep("Price")->GetComponent<engine::Text>()->text, "MAX");
}

}  // namespace
