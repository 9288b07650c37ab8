/*
 * Runs the main menu inside the store fixture's engine and checks what a menu load does to the
 * player's progress: paying a won level, asking for popups in order, listing levels and starting
 * one. Wins travel through the shared catalogue: a test fills lastestPassedLevel and
 * collectedGold, loads the menu, steps time, then compares the store, the HUD texts and the
 * recorded analytics with values read beforehand. MainMenuTest builds services, controllers and
 * scenes for each test, and MenuStartTest derives from it to swap the popups for a recorder. Waits
 * are mostly built from the controllers' own delay constants, so the checks follow those constants
 * if they change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/IMessageHandle.h"
#include "game/core/ItemMessagePanel.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/LevelStartScene.h"
#include "game/menu/LevelUpPanelController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/LevelBtnController.h"
#include "game/menu/LevelSelectorController.h"
#include "game/menu/MenuPopups.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/EnergyPanelController.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace {

using game::MainMenuController;
using services::AnalyticsRecord;

// Keeps the two integers of each message in arrival order, so a test can tell how many selections
// were announced as well as which ones. An empty list proves that a tap had no effect.
class LevelSelectRecorder : public game::IMessageHandle {
public:
    void Handle(const game::Message& message) override { received.push_back({message.GetInt(0), message.GetInt(1)}); }
    std::vector<std::pair<int, int>> received;
};

// The progress store loaded over the fixture's restaurant (three levels, scene "Restaurant1"), the
// long-lived services the menu reaches, a stand-in "Loading" scene and the restaurant's scene.
class MainMenuTest : public tests::StoreFixture {
protected:
    // Ids from the item_config written in the constructor; they must match its entries, or the
    // quantities checked later would refer to no configured item.
    static constexpr int kBooster = 100000;
    static constexpr int kLessonBooster = 102000;
    // Seconds put on either side of a delay, so that a check falls clearly before or after the
    // moment it is about and does not depend on a single frame.
    static constexpr float kSlack = 0.05f;

    // The order counts: resource files are written before the objects that use them are created,
    // the controllers exist before the first Step, and the scenes are registered before a test
    // loads one.
    MainMenuTest()
    {
        WriteResource("localization/en",
                      R"({"menu_no_energy_message":"Out of energy","menu_level_button":"{0} {1}-{2}"})");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        // The fixture's boosters and the one the 1-10 lesson gives away.
        WriteResource("item_config", R"({"items":[
 {"id":100000,"itemName":"Anti_OverCook","unlock":"1_1","cost":10},
 {"id":110000,"itemName":"Double_Coin","unlock":"1_2","cost":20},
 {"id":102000,"itemName":"Pudding","unlock":"1_3","cost":30}]})");
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        catalogue = game::LevelDataController::Instance(engine);
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        bus = engine.CreateObject("MessageManager")->AddComponent<game::MessageManager>();
        engine.CreateObject("SceneController")->AddComponent<game::SceneController>();
        engine.Step();
        // The bus delivers into this very member, not a copy; the tests read its list directly.
        bus->AddSubcriber(game::PanlarkMessageType::OnOpenLevelSelect, levelSelects);

        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        engine.Scenes().Register("Restaurant1", [](engine::Scene& scene) { scene.CreateObject("Kitchen"); });
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
    }

    // The recorder is a member of this class while the engine belongs to the base fixture, so the
    // recorder is destroyed first. It has to leave the bus here, while both still exist.
    ~MainMenuTest() override { bus->RemoveSubcriber(game::PanlarkMessageType::OnOpenLevelSelect, levelSelects); }

    // One step after the load is enough for a pending win to be paid: tests read the store right
    // after this returns and find gold, rubies and experience already raised. Baselines must
    // therefore be read before the call.
    MainMenuController& LoadMenu()
    {
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        auto* menu = engine.FindObjectOfType<MainMenuController>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    // A new player's menu takes taps once its input blocker is gone.
    MainMenuController& LoadMenuForTaps()
    {
        MainMenuController& menu = LoadMenu();
        StepSeconds(static_cast<float>(MainMenuController::kNewPlayerBlockSeconds));
        return menu;
    }

    std::string ActiveScene() { return engine.Scenes().ActiveScene()->Name(); }

    // Finds the panel while it is hidden too; a test relies on that to read IsShown() as false.
    game::DetailPanelController* Panel() { return engine.FindObjectOfType<game::DetailPanelController>(true); }
    game::LevelSelectorController* Selector() { return engine.FindObjectOfType<game::LevelSelectorController>(true); }

    // By taps: the restaurant's button, then the level's button unless the tab selected it itself; returns
    // once the list has stopped scrolling, so Play is taken.
    bool SelectLevel(int chapter, int levelId)
    {
        if (!Tap("RestaurantButton_" + std::to_string(chapter))) {
            return false;
        }
        // Gives the levels tab time to open before its selector and its current button are read.
        StepSeconds(0.3f);
        game::LevelSelectorController* selector = Selector();
        const game::LevelBtnController* chosen = selector ? selector->currentLevelBtn.Get() : nullptr;
        // The tab selects the current level by itself. On a fresh save SelectLevel(1, 1) finds
        // index 1 already chosen and makes no second tap; the same holds for SelectLevel(1, 2)
        // once 1-1 is won.
        if (!chosen || chosen->chapter != chapter || chosen->index != levelId) {
            if (!Tap("LevelButton_" + std::to_string(chapter) + "_" + std::to_string(levelId))) {
                return false;
            }
        }
        // The frame limit keeps a list that never settles from hanging the test; in that case the
        // function returns false and the caller's ASSERT stops there.
        for (int frame = 0; frame < 600 && selector && selector->isScrollDirty; ++frame) {
            StepFrames(1);
        }
        return selector && !selector->isScrollDirty;
    }

    // Reports pile up over the whole test, so callers compare the count before and after a menu
    // load instead of expecting a fixed number.
    std::vector<AnalyticsRecord> EarnRuby() const
    {
        return const_cast<MainMenuTest*>(this)->BackEnd().Recorder().Find(AnalyticsRecord::Kind::Event, "earn_ruby");
    }

    // The experiences hold one entry per stage: the win that raises a level to stage 1 pays 10, to
    // stage 2 pays 20, to stage 3 pays 30. Expected totals in the tests below are built on these
    // numbers.
    game::LevelData PassedLevel(int chapter, int levelId) const
    {
        game::LevelData level;
        level.chapter = chapter;
        level.id = levelId;
        level.experiences = {10, 20, 30};
        return level;
    }

    // These three are borrowed pointers, set in the constructor and not deleted here.
    game::DataController* store = nullptr;
    game::LevelDataController* catalogue = nullptr;
    game::MessageManager* bus = nullptr;
    LevelSelectRecorder levelSelects;
};

// --- Credit of the level just won ---

TEST_F(MainMenuTest, AWonLevelIsRaisedPaidAndSavedOnceAtTheMenuLoad)
{
    // All rows share one store, so each expected amount is a difference from the totals read just
    // before that row's load.
    struct CreditCase {
        const char* name;
        int chapter;
        int storedStages;
        int gold;
        int raisedStages;
        int rubies;
        int experience;
    };
    // Second row traced: stage 1 is stored and 70 gold collected, so the load raises the level to
    // stage 2, pays 2 rubies, the second experience entry (20) and the 70 gold. In the fourth row
    // the stage is already 3, so it stays at 3 and pays 3 rubies and 30 experience again.
    const CreditCase cases[] = {
        {"a first win pays the first stage's experience and a ruby", 1, 0, 120, 1, 1, 10},
        {"a second win pays the second entry and two rubies", 1, 1, 70, 2, 2, 20},
        {"a third win pays three rubies", 1, 2, 80, 3, 3, 30},
        {"a level at three stars stays there and pays as the third", 1, 3, 50, 3, 3, 30},
        {"an event level raises and pays nothing here", 51, 0, 90, 0, 0, 0},
    };
    for (const CreditCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Sets the stage afresh, since the row before has just raised the same level.
        store->SetLevelState(row.chapter, 1, row.storedStages);
        catalogue->SetCurrentLevel(row.chapter, 1);
        catalogue->lastestPassedLevel = PassedLevel(row.chapter, 1);
        catalogue->collectedGold = row.gold;
        const int gold = store->Gold();
        const int rubies = store->Ruby();
        const int experience = store->Experience();
        const std::size_t reports = EarnRuby().size();
        // With the old save gone, a file found after the load must have been written by it.
        // Removing a file that does not exist is no error, so the first row may pass here without
        // one.
        std::filesystem::remove(dataDir.Path() / game::DataController::kSaveFileName);

        MainMenuController& menu = LoadMenu();
        // Chapter 51 lies above the limit. Its row still carries 90 gold, to show that the amount
        // is not paid out.
        const bool regular = row.chapter <= MainMenuController::kLastRegularChapter;
        EXPECT_EQ(store->GetLevelState(row.chapter, 1), regular ? row.raisedStages : 0);
        EXPECT_EQ(store->Gold(), gold + (regular ? row.gold : 0));
        EXPECT_EQ(store->Ruby(), rubies + row.rubies);
        EXPECT_EQ(store->Experience(), experience + row.experience);
        // A regular win is saved at once. (Every menu load writes the save since the energy display's
        // catch-up, so the file says nothing about an event level.)
        if (regular) {
            EXPECT_TRUE(DataFileExists(game::DataController::kSaveFileName));
        }
        // Holds for the event row as well: its 90 gold is dropped from the hand-over although the
        // store did not receive it.
        EXPECT_EQ(catalogue->collectedGold, 0);
        // The hand-over stays for the menu to read, marked as paid.
        EXPECT_TRUE(catalogue->lastestPassedLevel.has_value());
        EXPECT_TRUE(catalogue->lastestPassedCredited);
        // The store has been paid by now; the flag stays up while the fly-ins are still to be
        // shown.
        EXPECT_TRUE(menu.IsCrediting());
        const std::vector<AnalyticsRecord> earned = EarnRuby();
        // An ASSERT because earned.back() below needs at least one record. The event row expects
        // no new report, as it earns no rubies.
        ASSERT_EQ(earned.size(), reports + (row.rubies > 0 ? 1u : 0u));
        if (row.rubies > 0) {
            EXPECT_EQ(std::get<std::string>(earned.back().Find("source")->value), "ruby.state");
            EXPECT_EQ(std::get<std::int64_t>(earned.back().Find("amount")->value), row.rubies);
        }
        // Long enough for the fly-ins to end. Gold is read again afterwards to show that they only
        // display the credit and do not add it a second time.
        StepSeconds(3.0f);
        EXPECT_FALSE(menu.IsCrediting());
        EXPECT_EQ(store->Gold(), gold + (regular ? row.gold : 0));
        // Experience adds up over the rows (10, 20, 30 and 30), so a level-up popup can appear. It
        // is removed to keep it out of the next row.
        if (engine::Object* popup = engine.FindObject("LevelUpPanel")) {
            engine.Destroy(*popup);
        }
    }
}

TEST_F(MainMenuTest, AFrozenClockHoldsNeitherTheHudNorTheFlyIns)
{
    catalogue->SetCurrentLevel(1, 1);
    catalogue->lastestPassedLevel = PassedLevel(1, 1);
    catalogue->collectedGold = 40;
    const int gold = store->Gold();
    MainMenuController& menu = LoadMenu();
    // The clock is frozen only after the menu has loaded. The test never restores it, so finding
    // the scale at 1 below shows that the running menu lifted the freeze itself.
    engine.Time().SetTimeScale(0.0f);
    StepSeconds(3.0f);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_EQ(menu.goldText->text, std::to_string(gold + 40));
}

TEST_F(MainMenuTest, NothingIsCreditedAfterALostLevel)
{
    // The catalogue is left without a passed level, which leaves the menu nothing to pay. Stage,
    // gold, rubies and analytics must all stay as they were.
    const int gold = store->Gold();
    const int rubies = store->Ruby();
    MainMenuController& menu = LoadMenu();
    EXPECT_FALSE(menu.IsCrediting());
    StepSeconds(1.5f);
    EXPECT_EQ(store->Gold(), gold);
    EXPECT_EQ(store->Ruby(), rubies);
    EXPECT_EQ(store->GetLevelState(1, 1), 0);
    EXPECT_TRUE(EarnRuby().empty());
}

TEST_F(MainMenuTest, ARestaurantButtonWaitsUntilTheCreditIsPaid)
{
    catalogue->SetCurrentLevel(1, 1);
    catalogue->lastestPassedLevel = PassedLevel(1, 1);
    catalogue->collectedGold = 60;
    const int gold = store->Gold();
    LoadMenu();
    // The tap itself has to land; the checks below then show that the menu ignored it, with no
    // panel shown, no energy spent and no selection announced.
    ASSERT_TRUE(Tap("RestaurantButton_1"));
    StepSeconds(0.3f);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_EQ(store->Energy(), game::StoreEconomy::kMaxEnergy);
    EXPECT_TRUE(levelSelects.received.empty());
    StepSeconds(1.0f);
    EXPECT_EQ(store->Gold(), gold + 60);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

// --- The restaurant buttons, the levels tab and the heads-up bar ---

TEST_F(MainMenuTest, TheLevelsTabShowsTheSegmentWithLaterLevelsLocked)
{
    // The current level is the first one not yet won: with 1 and 2 passed it is 3, and with
    // nothing passed it is 1.
    struct ListCase {
        const char* name;
        std::vector<int> passed;
        int current;
    };
    const ListCase cases[] = {
        {"a fresh save plays the first level", {}, 1},
        {"one win makes the second current", {1}, 2},
        {"two wins make the third current", {1, 2}, 3},
    };
    for (const ListCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Clears the stages left by the previous row before setting this row's wins.
        for (int levelId = 1; levelId <= 3; ++levelId) {
            store->SetLevelState(1, levelId, 0);
        }
        for (int levelId : row.passed) {
            store->SetLevelState(1, levelId, 1);
        }
        // Counts the player as past the first lessons, so no input blocker appears and the tap can
        // follow the load at once.
        store->SetLevelState(MainMenuController::kNewPlayerChapter, MainMenuController::kNewPlayerLevel, 1);
        LoadMenu();
        ASSERT_TRUE(Tap("RestaurantButton_1"));
        StepSeconds(0.3f);
        for (int levelId = 1; levelId <= 3; ++levelId) {
            engine::Object* button = engine.FindObject("LevelButton_1_" + std::to_string(levelId));
            ASSERT_NE(button, nullptr) << levelId;
            const auto* level = button->GetComponent<game::LevelBtnController>();
            // Levels up to the current one can be played and later ones are locked. With only
            // level 1 passed, buttons 1 and 2 react and 3 does not.
            EXPECT_EQ(level->canInteract, levelId <= row.current) << levelId;
            EXPECT_EQ(level->IsCurrent(), levelId == row.current) << levelId;
        }
        // The fixture's restaurant has three levels, so a fourth button would mean the list ran
        // past its data.
        EXPECT_EQ(engine.FindObject("LevelButton_1_4"), nullptr);
        ASSERT_NE(Selector()->currentLevelBtn.Get(), nullptr);
        EXPECT_EQ(Selector()->currentLevelBtn->index, row.current);
    }
}

TEST_F(MainMenuTest, ARestaurantButtonNamesItsRestaurantAndALevelButtonShowsItsStars)
{
    // Two stored stages light two stars. Star names count from zero, so Star_0 and Star_1 are on
    // and Star_2 is off.
    store->SetLevelState(1, 1, 2);
    LoadMenuForTaps();
    engine::Object* restaurant = engine.FindObject("RestaurantButton_1");
    ASSERT_NE(restaurant, nullptr);
    EXPECT_EQ(restaurant->FindDeep("Label")->GetComponent<engine::Text>()->text, "Test Diner");
    EXPECT_FALSE(restaurant->FindDeep("Keys")->ActiveSelf());
    ASSERT_TRUE(Tap("RestaurantButton_1"));
    StepSeconds(0.3f);
    engine::Object* level = engine.FindObject("LevelButton_1_1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->FindDeep("Number")->GetComponent<engine::Text>()->text, "1");
    EXPECT_TRUE(level->FindDeep("Star_0")->ActiveSelf());
    EXPECT_TRUE(level->FindDeep("Star_1")->ActiveSelf());
    EXPECT_FALSE(level->FindDeep("Star_2")->ActiveSelf());
}

TEST_F(MainMenuTest, TheHeadsUpBarFollowsTheStoresChanges)
{
    MainMenuController& menu = LoadMenu();
    EXPECT_EQ(engine.FindObject("EnergyCount")->GetComponent<engine::Text>()->text, "5");
    StepSeconds(1.0f);
    // Only the store is changed here. The HUD has a quarter of a second to pick up both values by
    // itself.
    store->SetGold(777);
    store->SetRuby(12);
    StepSeconds(0.25f);
    EXPECT_EQ(menu.goldText->text, "777");
    EXPECT_EQ(menu.rubyText->text, "12");
}

// --- Start sequence ---

// Records what the start sequence asked for; opens what a row allows.
class RecordingPopups : public game::MenuPopups {
public:
    // The list is borrowed because the menu takes ownership of this object, while the test goes on
    // reading its own list.
    explicit RecordingPopups(std::vector<std::string>& asked) : m_asked(asked) {}
    bool TryOpenLoginReward() override { return Ask("login_reward"); }
    bool TryOpenNoAdsOffer() override { return Ask("no_ads"); }
    bool TryOpenBoosterUnlock(int boosterId) override { return Ask("booster_" + std::to_string(boosterId)); }
    bool TryOpenDetailPanel(int tab) override { return Ask("detail_" + std::to_string(tab)); }
    bool TryOpenEventIntroduction(int index) override { return Ask("event_" + std::to_string(index)); }
    // The one request answered with true, compared as a whole name such as "booster_110000". Every
    // other request is recorded and refused.
    std::string open;

private:
    // Records before answering, so refused requests appear in the list too and the full order of
    // the chain can be checked.
    bool Ask(const std::string& what)
    {
        m_asked.push_back(what);
        return what == open;
    }
    std::vector<std::string>& m_asked;
};

// Used where the order of popup requests matters, or where real popups would get in the way of the
// start sequence.
class MenuStartTest : public MainMenuTest {
protected:
    MenuStartTest()
    {
        // Registers the menu's name a second time, so that loads go through this builder. The
        // scene is built first because the controller must exist before it can take the popups.
        // The builder runs at each load and reads open at that moment, so a test has to set open
        // before LoadMenu(); all recorders append to the same list.
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), [this](engine::Scene& scene) {
            game::MainMenuScene::Build(scene);
            auto popups = std::make_unique<RecordingPopups>(asked);
            popups->open = open;
            scene.GetEngine().FindObjectOfType<MainMenuController>()->SetPopups(std::move(popups));
        });
    }

    // Leaves a win in the catalogue the way a finished level does. Calling it again makes the same
    // level payable once more, even though the earlier win was already marked as credited.
    void Win(int chapter, int levelId, int gold)
    {
        catalogue->SetCurrentLevel(chapter, levelId);
        catalogue->lastestPassedLevel = PassedLevel(chapter, levelId);
        catalogue->collectedGold = gold;
    }

    std::vector<std::string> asked;
    std::string open;
};

TEST_F(MenuStartTest, ASecondMenuLoadReadsTheWinButPaysAndRaisesNothing)
{
    Win(1, 1, 100);
    LoadMenu();
    StepSeconds(3.0f);
    // The baseline is taken after the first load has paid and its fly-ins have ended, so any later
    // difference would come from the second load.
    const int gold = store->Gold();
    const int rubies = store->Ruby();
    const int experience = store->Experience();
    const std::size_t reports = EarnRuby().size();

    LoadMenu();
    StepSeconds(3.0f);
    EXPECT_TRUE(catalogue->lastestPassedLevel.has_value());
    EXPECT_EQ(store->GetLevelState(1, 1), 1);
    EXPECT_EQ(store->Gold(), gold);
    EXPECT_EQ(store->Ruby(), rubies);
    EXPECT_EQ(store->Experience(), experience);
    EXPECT_EQ(EarnRuby().size(), reports);

    // The next level start hands over a fresh win, which is paid again.
    Win(1, 1, 10);
    LoadMenu();
    // The second win on 1-1 lifts it from stage 1 to stage 2 and pays only the new 10 gold.
    EXPECT_EQ(store->GetLevelState(1, 1), 2);
    EXPECT_EQ(store->Gold(), gold + 10);
}

TEST_F(MenuStartTest, TheChainWaitsThenOpensTheLevelUpPopupWhoseClaimPaysOnce)
{
    // The first win's 10 experience takes 340 to 350, which is enough for level 2.
    store->SetExperience(340);
    Win(1, 1, 30);
    MainMenuController& menu = LoadMenu();
    EXPECT_EQ(store->Level(), 2);
    // The HUD still shows the level before the credit while the fly-ins come.
    StepSeconds(static_cast<float>(MainMenuController::kCreditDelay) + kSlack);
    EXPECT_EQ(menu.levelText->text, "1");
    EXPECT_TRUE(menu.IsRewarding());
    // Together with the step above this stops one kSlack short of the sum of the three delays,
    // where the popup must not exist yet. The next step of two slacks ends one kSlack past that
    // sum, where it must.
    StepSeconds(static_cast<float>(MainMenuController::kCreditPayDelay + MainMenuController::kPopupDelay) -
                2.0f * kSlack);
    EXPECT_EQ(engine.FindObject("LevelUpPanel"), nullptr);
    StepSeconds(2.0f * kSlack);
    auto* popup = engine.FindObjectOfType<game::LevelUpPanelController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rewards, MainMenuController::kLevelUpRubies);
    EXPECT_EQ(popup->levelText->text, "2");
    EXPECT_EQ(menu.levelText->text, "2");
    EXPECT_FALSE(menu.IsRewarding());
    auto* registry = game::UIController::Instance(engine);
    EXPECT_EQ(registry->GetCurrentUi(), game::UIType::LevelUpPanel);

    // Read after the win's own ruby was paid, so the difference below is the claim alone.
    const int rubies = store->Ruby();
    // Back must not dismiss this popup: the claim button still has to be there for the next tap.
    PressBack();
    ASSERT_TRUE(Tap("LevelUpClaimButton"));
    EXPECT_EQ(store->Ruby(), rubies + MainMenuController::kLevelUpRubies);
    // The popup leaves the UI stack as soon as it is claimed; that its object is gone is checked
    // only after a further wait.
    EXPECT_EQ(registry->StackLenght(), 0);
    StepSeconds(1.5f);
    EXPECT_EQ(engine.FindObject("LevelUpPanel"), nullptr);
    // The tail of the chain ran once after the popup: the booster rows, then the level-list tab.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "detail_1"), 1);
}

TEST_F(MenuStartTest, TheFirstDueBoosterPopupOpensOnceAndAnUnreadableUnlockIsNeverDue)
{
    // "1_x" has no readable level number, so this booster must never come due. The other unlocks
    // at 1-2, the level that follows the win on 1-1.
    WriteResource("item_config", R"({"items":[
 {"id":100000,"itemName":"Anti_OverCook","unlock":"1_x","cost":10},
 {"id":110000,"itemName":"Double_Coin","unlock":"1_2","cost":20}]})");
    // The store loaded the constructor's item_config earlier and has to load again to see the new
    // one.
    store->LoadLocalData();
    open = "booster_110000";
    Win(1, 1, 0);
    LoadMenu();
    StepSeconds(3.0f);
    // The whole list is compared: booster 100000 is not asked for at all, and nothing follows the
    // request that opened, so the level-list tab is not reached.
    EXPECT_EQ(asked, (std::vector<std::string>{"no_ads", "booster_110000"}));
    // The mark that a popup was shown is kept in the settings under its own key, and only for the
    // booster that opened.
    EXPECT_EQ(Settings().GetInt("popup_double_coin", 0), 1);
    EXPECT_EQ(Settings().GetInt("popup_anti_overcooked", 0), 0);
}

TEST_F(MenuStartTest, WithoutAWinTheFirstStartOfARunAsksForTheEventIntroductions)
{
    // Puts the store in the state of a run in which no level has been started yet.
    store->currentChapter = -1;
    LoadMenu();
    StepSeconds(1.0f);
    // With no win to follow up, neither the no-ads offer nor a booster is asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{"event_0", "event_1"}));
}

// --- Level start ---

TEST_F(MainMenuTest, PlaySpendsEnergyAndBoostersOncePerPressSavesAndLoadsTheRestaurant)
{
    store->AddItem(kBooster, 2);
    catalogue->lastestPassedLevel = std::nullopt;
    // Gold left over without a win; it must be zero by the time the level starts.
    catalogue->collectedGold = 15;
    LoadMenuForTaps();
    ASSERT_TRUE(SelectLevel(1, 1));
    // The booster choice is written straight into the catalogue in place of taps on the panel. One
    // piece is used per start, so 2 become 1.
    catalogue->items = {kBooster};
    // Removed only now because the menu load writes the save as well; the file found later must
    // come from Play.
    std::filesystem::remove(dataDir.Path() / game::DataController::kSaveFileName);

    ASSERT_TRUE(Tap("PlayButton"));
    // The lock is set by the first press and holds until the delayed start, which is what makes
    // the second press harmless.
    EXPECT_TRUE(Selector()->isLockUI);
    // A second press while the start waits spends nothing more.
    ASSERT_TRUE(Tap("PlayButton"));
    StepSeconds(static_cast<float>(game::LevelSelectorController::kLoadDelay) + kSlack);
    // One energy less after two presses shows that the cost was taken once.
    EXPECT_EQ(store->Energy(), game::StoreEconomy::kMaxEnergy - 1);
    EXPECT_EQ(store->GetItemQuantity(kBooster), 1);
    ASSERT_TRUE(catalogue->currentLevel.has_value());
    EXPECT_EQ(catalogue->currentLevel->chapter, 1);
    EXPECT_EQ(catalogue->currentLevel->id, 1);
    EXPECT_EQ(catalogue->collectedGold, 0);
    EXPECT_EQ(levelSelects.received, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(DataFileExists(game::DataController::kSaveFileName));

    StepSeconds(3.0f);
    EXPECT_EQ(ActiveScene(), "Restaurant1");
}

TEST_F(MainMenuTest, ANewPlayersFirstTapsWaitUntilTheMenuHasSettled)
{
    MainMenuController& menu = LoadMenu();
    EXPECT_TRUE(menu.IsInputBlocked());
    ASSERT_TRUE(Tap("RestaurantButton_1"));
    StepSeconds(0.3f);
    EXPECT_TRUE(levelSelects.received.empty()) << "a tap in the first seconds of a new player's menu";

    // Waits the full blocking time again on top of the 0.3 seconds already passed, so the blocker
    // must be gone.
    StepSeconds(static_cast<float>(MainMenuController::kNewPlayerBlockSeconds));
    EXPECT_FALSE(menu.IsInputBlocked());
    ASSERT_TRUE(Tap("RestaurantButton_1"));
    StepSeconds(0.3f);
    // Exactly one: the early tap was dropped, not kept for later.
    EXPECT_EQ(levelSelects.received.size(), 1u);
}

TEST_F(MainMenuTest, APlayerPastTheFirstLessonsIsNotHeldBack)
{
    // Winning this one level is enough to lift the block, so the tap right after the load is
    // taken.
    store->SetLevelState(MainMenuController::kNewPlayerChapter, MainMenuController::kNewPlayerLevel, 1);
    MainMenuController& menu = LoadMenu();
    EXPECT_FALSE(menu.IsInputBlocked());
    ASSERT_TRUE(Tap("RestaurantButton_1"));
    StepSeconds(0.3f);
    EXPECT_EQ(levelSelects.received.size(), 1u);
}

TEST_F(MainMenuTest, WithoutEnergyPlayOpensTheBuyEnergyPopupAndNothingIsSpent)
{
    store->SetEnergy(0);
    store->AddItem(kBooster, 2);
    LoadMenuForTaps();
    ASSERT_TRUE(SelectLevel(1, 1));
    catalogue->items = {kBooster};

    ASSERT_TRUE(Tap("PlayButton"));
    // Waits past the moment at which a start would have spent the booster and left the menu.
    StepSeconds(static_cast<float>(game::LevelSelectorController::kLoadDelay) + kSlack);
    EXPECT_NE(engine.FindObjectOfType<game::EnergyPanelController>(), nullptr);
    EXPECT_EQ(store->Energy(), 0);
    EXPECT_EQ(store->GetItemQuantity(kBooster), 2);
    // The choice stays for a later Play.
    EXPECT_EQ(catalogue->items, std::vector<int>{kBooster});
    // The refusal has to release the lock, or the player could not press Play again after getting
    // energy.
    EXPECT_FALSE(Selector()->isLockUI);
    StepSeconds(2.0f);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(MainMenuTest, UnlimitedEnergyStartsALevelWithoutSpendingAny)
{
    store->SetEnergy(0);
    store->AddUnlimitedEnergy(30);
    LoadMenuForTaps();
    ASSERT_TRUE(SelectLevel(1, 1));
    ASSERT_TRUE(Tap("PlayButton"));
    StepSeconds(3.0f);
    // Energy stays at 0, neither going below it nor stopping the start.
    EXPECT_EQ(store->Energy(), 0);
    EXPECT_EQ(ActiveScene(), "Restaurant1");
}

TEST_F(MainMenuTest, ALevelWhoseSceneIsNotAGameSceneStaysInTheMenuAndSpendsNothing)
{
    // 1-2 never won plays its tutorial variant "Restaurant1_2", which this build does not have.
    store->SetLevelState(1, 1, 1);
    LoadMenuForTaps();
    ASSERT_TRUE(SelectLevel(1, 2));
    ASSERT_TRUE(Tap("PlayButton"));
    StepSeconds(static_cast<float>(game::LevelSelectorController::kLoadDelay) + kSlack);
    // The log names the scene that could not be found. The check comes before any cost is taken,
    // so energy is still full and the Play button is free again.
    EXPECT_TRUE(log.Contains("Restaurant1_2"));
    EXPECT_EQ(store->Energy(), game::StoreEconomy::kMaxEnergy);
    EXPECT_FALSE(Selector()->isLockUI);
    StepSeconds(2.0f);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(MainMenuTest, ABoosterLessonGrantsItsBoosterOnceBeforeLoadingItsVariant)
{
    // The variant has to be registered, or the start would be refused as in the test above.
    engine.Scenes().Register("Restaurant1_3", [](engine::Scene&) {});
    LoadMenuForTaps();
    ASSERT_TRUE(SelectLevel(1, 1));
    ASSERT_FALSE(store->HasClaimFree(kLessonBooster));
    // The fixture's list ends at level 3, so 1-10 has no button to tap. Selecting 1-1 brings up
    // the selector, then the lesson is loaded into the catalogue and Play is called directly.
    catalogue->LoadLevel(1, 10);
    Selector()->OnClickPlay();
    StepSeconds(static_cast<float>(game::LevelSelectorController::kLoadDelay) + kSlack);
    // The gift and its claimed mark are both in place once the load delay has passed. The mark is
    // what turns a later start of 1-10 into a plain one.
    EXPECT_EQ(store->GetItemQuantity(kLessonBooster), game::LevelStartScene::kFreeBoosterAmount);
    EXPECT_TRUE(store->HasClaimFree(kLessonBooster));
    StepSeconds(3.0f);
    EXPECT_EQ(ActiveScene(), "Restaurant1_3");

    // Claimed: the lesson's level now plays the restaurant's own scene.
    EXPECT_EQ(game::LevelStartScene::Choose(*store, 1, 10).sceneName, "Restaurant1");
}

TEST_F(MainMenuTest, TheSceneOfALevelIsTheRestaurantsOrItsTutorialVariant)
{
    // Asks Choose() directly with no menu loaded; its answer depends on the chapter, the level and
    // what the store holds.
    struct SceneCase {
        const char* name;
        int chapter;
        int levelId;
        int storedStages;
        const char* scene;
        bool freeBooster;
    };
    const SceneCase cases[] = {
        {"a plain level plays the restaurant's scene", 1, 1, 0, "Restaurant1", false},
        {"a tutorial level never won plays its variant", 1, 2, 0, "Restaurant1_2", false},
        {"a tutorial level once won plays the restaurant's scene", 1, 2, 1, "Restaurant1", false},
        {"a booster lesson with its gift unclaimed gives the booster", 1, 10, 0, "Restaurant1_3", true},
        {"a booster lesson whose gift has no state counts as claimed", 2, 25, 0, "", false},
        {"a restaurant that is not configured has no scene", 13, 1, 0, "", false},
    };
    for (const SceneCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Set for each row because 1-2 appears twice: stage 0 gives "Restaurant1_2" and stage 1
        // gives "Restaurant1".
        store->SetLevelState(row.chapter, row.levelId, row.storedStages);
        const game::LevelStartScene::Choice choice = game::LevelStartScene::Choose(*store, row.chapter, row.levelId);
        EXPECT_EQ(choice.sceneName, row.scene);
        // Only whether a booster is given is compared here; which one and how many is covered by
        // the lesson test above.
        EXPECT_EQ(choice.freeBooster.has_value(), row.freeBooster);
    }
}

}  // namespace
