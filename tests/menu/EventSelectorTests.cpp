/*
 * Checks the two event restaurants in the menu: when their buttons show, when a week's progress is
 * renewed, and how introductions, level lists and reward boxes behave. The fixture writes
 * restaurant and level data up front, but stores and menu start only when a test asks, so save
 * files and time stamps can be put in place first. Event time is set by storing stamps that lie a
 * chosen span in the past instead of by letting time run. Most progress is written straight to the
 * event store, and the list is then opened to show it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/UIController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/SaveFileStream.h"
#include "game/menu/EventLevelSelectorController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RewardPanelController.h"
#include "game/monetisation/ChristmasEventController.h"
#include "game/scenes/EventSelectorTemplates.h"
#include "game/scenes/MainMenuScene.h"
#include "menu/MenuFixture.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "platform/services/OverlayAdProvider.h"

// The weekly event restaurants in the menu: restaurant 51 of ten levels in the segments 5 and 10, and
// restaurant 52 of fifteen in 5, 10 and 15.
namespace {

using game::EventButtonsController;
using game::EventDataController;
using game::EventLevelSelectorController;
using game::EventWindow;

constexpr double kHour = 3600.0;
constexpr double kDay = 86400.0;

using tests::LevelText;

// Builds the configuration of one event restaurant with a single three-level machine and no
// ingredients. The locks text goes into the JSON as it is, so it must already be an array such as
// "[5,10]"; its last number is the restaurant's final level.
std::string EventText(int chapter, const std::string& locks, int machine)
{
    return R"({"id":)" + std::to_string(chapter) + R"(,"restaurantName":"Event )" + std::to_string(chapter) +
           R"(","sceneName":"Restaurant)" + std::to_string(chapter) + R"(","keyRequired":0,"shopUpgradeProgress":"",)" +
           R"("levelProgressLock":)" + locks + R"(,"ingredientDeliveredTime":[60,120,180],)" +
           R"("machineDeliveredTime":[60,120,180],"machines":[{"id":)" + std::to_string(machine) +
           R"(,"machineName":"Oven","level":1,"unlock":1,"machineCounts":[1,2,3],"workTimes":[10,8,6],)" +
           R"("upgradePrices":[100,200,300],"rewardExps":[10,20,30]}],"ingredients":[]})";
}

// The event store is started by the test and not by the constructor, because the weekly reset runs
// on what the store finds when it loads.
class EventSelectorTest : public tests::MenuFixture {
protected:
    EventSelectorTest()
    {
        WriteResource("localization/en", R"({"event_button":"Event"})");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        WriteResource("Events/RestaurantsData/res_config_51", EventText(51, "[5,10]", 5105));
        WriteResource("Events/RestaurantsData/res_config_52", EventText(52, "[5,10,15]", 5205));
        for (int id = 1; id <= 15; ++id) {
            for (int chapter : {51, 52}) {
                // Restaurant 51 also gets files for levels 11 to 15, past its last segment, so a
                // list that stops at 10 does so because of its segments and not for lack of data.
                WriteResource("Events/LevelsData/level_" + std::to_string(chapter) + "_" + std::to_string(id),
                              LevelText(chapter, id));
            }
        }
        // Registered under the provider interface, so code that asks for an ad provider gets the
        // overlay one.
        engine.Services().Add<services::AdProvider>(std::make_unique<services::OverlayAdProvider>(engine));
        AddNeighbours();
        // The flag is static and outlives the fixture, so its value is kept here and put back by
        // the destructor; otherwise the change would leak into other tests in the same process.
        ChristmasEventController_isFirstOpen = game::ChristmasEventController::isFirstOpen;
        // No seasonal popup is pending unless a test says so.
        game::ChristmasEventController::isFirstOpen = false;
    }

    ~EventSelectorTest() override { game::ChristmasEventController::isFirstOpen = ChristmasEventController_isFirstOpen; }

    // The stores and the menu's neighbours, the event record read.
    void StartStores()
    {
        store = &StartStore();
        store->LoadLocalData();
        events = &StartEventStore();
        events->LoadData();
        registry = StartMenuNeighbours(*store).registry;
    }

    // Steps past the menu's delay for paying out credits, so that whatever the menu opens on
    // arrival is in place when this returns.
    void LoadMenu()
    {
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        StepSeconds(static_cast<float>(game::MainMenuController::kCreditPayDelay) + 0.3f);
    }

    // Gives the time stamp of a moment that many seconds ago, as the float the settings store.
    // Ago(0) is now.
    float Ago(double seconds) const { return static_cast<float>(TimeBaseNow() - seconds); }

    // Marks both ends of the range as won, so 1 to 5 wins five levels.
    void WinEventLevels(int chapter, int from, int to)
    {
        for (int id = from; id <= to; ++id) {
            events->SetLevelState(chapter, id, 1);
        }
    }

    // Needs a loaded menu, since the controller found is dereferenced at once.
    EventLevelSelectorController& List(int chapter) { return *EventLevelSelectorController::Find(engine, chapter); }

    bool ChristmasEventController_isFirstOpen = true;
    game::DataController* store = nullptr;
    EventDataController* events = nullptr;
    game::UIController* registry = nullptr;
};

// --- Windows ---

TEST_F(EventSelectorTest, EventButtonsShowInTheirWindowWithTheTimeLeftCountingDownToZero)
{
    struct WindowCase {
        const char* name;
        double firstRunAgo;
        std::optional<double> stampAgo;  // of event 51; none: not stored
        bool finished;                   // level 51-10 won
        bool firstShown;
        std::string firstLabel;
        bool secondShown;
    };
    // The window lasts 72 hours. A stamp 1.5 hours old leaves 70h 30m, while one 80 hours old
    // would give minus 8 hours and must show 0h 0m. The first-run age decides separately which
    // events may open: neither after 2 days, the first after 3.5, both after 8.
    const WindowCase cases[] = {
        {"a player of two days sees no event", 2 * kDay, std::nullopt, false, false, "72h 0m", false},
        {"after three days the first event opens with its whole window", 3.5 * kDay, std::nullopt, false, true,
         "72h 0m", false},
        {"an hour and a half into a cycle", 3.5 * kDay, 1.5 * kHour, false, true, "70h 30m", false},
        {"past the window the button hides and the time stays at zero", 5 * kDay, 80 * kHour, false, false, "0h 0m",
         false},
        {"a finished event hides", 3.5 * kDay, 1.5 * kHour, true, false, "70h 30m", false},
        {"after a week the second event opens too", 8 * kDay, std::nullopt, false, true, "72h 0m", true},
    };
    StartStores();
    for (const WindowCase& row : cases) {
        SCOPED_TRACE(row.name);
        Settings().SetFloat(EventButtonsController::kFirstRunKey, Ago(row.firstRunAgo));
        // Both stamps stored, so the menu opens no introduction.
        Settings().SetFloat(EventDataController::EVENT_TIME_STAMP, row.stampAgo ? Ago(*row.stampAgo) : Ago(0.0));
        Settings().SetFloat(EventDataController::EVENT_TIME_STAMP_2, Ago(0.0));
        // Written in each row, also as 0, because the store lives through the loop: the row after
        // the finished event must see level 10 as not won again.
        events->SetLevelState(51, 10, row.finished ? 1 : 0);
        LoadMenu();
        const engine::Object* first = engine.FindObject("EventButton_51");
        const engine::Object* second = engine.FindObject("EventButton_52");
        // The controller and its label are read even when no button shows, since the time left is
        // expected in those rows too.
        const auto* buttons = engine.FindObjectOfType<EventButtonsController>(true);
        ASSERT_NE(buttons, nullptr);
        // A hidden button is not found by name, so a null result stands for hidden.
        EXPECT_EQ(first != nullptr, row.firstShown);
        EXPECT_EQ(second != nullptr, row.secondShown);
        EXPECT_EQ(buttons->eventCountDowns[0]->text, row.firstLabel);
    }
}

TEST_F(EventSelectorTest, AWeeklyResetRenewsOnlyTheEventWhoseWeekIsOver)
{
    struct ResetCase {
        const char* name;
        double firstAgoDays;
        double secondAgoDays;
        bool firstReset;
        bool secondReset;
    };
    // Ages of 8 and 9 days are past the seven-day week and 2 days is within it. Each event goes by
    // its own stamp, so one may be renewed while the other keeps its progress.
    const ResetCase cases[] = {
        {"the first event's week is over", 8.0, 2.0, true, false},
        {"the second event's week is over", 2.0, 9.0, false, true},
        {"both weeks are over", 8.0, 9.0, true, true},
    };
    for (const ResetCase& row : cases) {
        SCOPED_TRACE(row.name);
        if (EventDataController* running = EventDataController::Instance(engine)) {
            // The store of the previous row has to be gone before a new one starts. The step lets
            // the destruction finish.
            running->GetObject().Destroy();
            engine.Step();
        }
        game::GameData old;
        old.levelStates = {game::LevelState(51, 1), game::LevelState(52, 1)};
        // This field holds the result of the level, not its number: 1 is a win and 0 is what a
        // reset leaves.
        old.levelStates[0].level = 1;
        old.levelStates[1].level = 1;
        old.machineStates = {game::MachineState(5105, 3, 0, false), game::MachineState(5205, 3, 0, false)};
        // The save must be on disk before the store starts, because the reset is applied to the
        // record that LoadData reads.
        WriteDataFile("event_data.dat", game::SaveFileStream::Encode(old.ToJsonText()));
        Settings().SetInt("event_res_reward_progress_51", 0);
        Settings().SetInt("event_res_reward_progress_52", 0);
        Settings().SetFloat(EventDataController::EVENT_TIME_STAMP, Ago(row.firstAgoDays * kDay));
        Settings().SetFloat(EventDataController::EVENT_TIME_STAMP_2, Ago(row.secondAgoDays * kDay));

        EventDataController& started = StartEventStore();
        started.LoadData();

        EXPECT_EQ(started.GetLevelState(51, 1), row.firstReset ? 0 : 1);
        EXPECT_EQ(started.GetLevelState(52, 1), row.secondReset ? 0 : 1);
        // A renewed event puts its machine back to level 1; an event still in its week keeps the
        // saved level 3.
        EXPECT_EQ(started.gameData.GetMachineState(5105), row.firstReset ? 1 : 3);
        EXPECT_EQ(started.gameData.GetMachineState(5205), row.secondReset ? 1 : 3);
        // Reset progress is -1, meaning no box has been paid, while 0 stands for the first box.
        // The fallback of 99 matches neither, so a missing key fails the check.
        EXPECT_EQ(Settings().GetInt("event_res_reward_progress_51", 99), row.firstReset ? -1 : 0);
        EXPECT_EQ(Settings().GetInt("event_res_reward_progress_52", 99), row.secondReset ? -1 : 0);
    }
}

// --- Introductions ---

TEST_F(EventSelectorTest, AFirstStartAWeekInOpensBothIntroductionsOnceAndPlayOpensTheEventsList)
{
    StartStores();
    // Eight days since the first run make both events available, and with no stamps stored yet
    // this counts as their first opening.
    Settings().SetFloat(EventButtonsController::kFirstRunKey, Ago(8 * kDay));
    store->currentChapter = -1;
    LoadMenu();
    std::vector<game::EventRewardIntroController*> intros =
        engine.FindObjectsOfType<game::EventRewardIntroController>();
    ASSERT_EQ(intros.size(), 2u);
    for (const game::EventRewardIntroController* intro : intros) {
        // The cards announce the first box: 60 minutes of energy and three of one item. That box
        // pays no rubies, so there is no card for them.
        EXPECT_EQ(intro->CardTexts(), (std::vector<std::string>{"60 mins", "3"}));
    }
    EXPECT_TRUE(Settings().HasKey(EventDataController::EVENT_TIME_STAMP));
    EXPECT_TRUE(Settings().HasKey(EventDataController::EVENT_TIME_STAMP_2));
    EXPECT_EQ(registry->GetCurrentUi(), game::UIType::EventRewardPanel);

    // The second, on top, belongs to restaurant 52.
    ASSERT_TRUE(Tap(game::EventSelectorTemplates::kIntroPlay));
    StepSeconds(0.3f);
    EXPECT_TRUE(List(52).IsShown());
    EXPECT_FALSE(List(51).IsShown());
    EXPECT_EQ(events->currentChapter, 52);

    store->currentChapter = -1;
    LoadMenu();
    // The first visit stored both stamps, so the second load has nothing left to introduce.
    EXPECT_TRUE(engine.FindObjectsOfType<game::EventRewardIntroController>().empty());
}

// --- The event box ---

TEST_F(EventSelectorTest, AFullEventBoxPaysItsFixedRewardOnceAndRevealsTheNextSegment)
{
    struct BoxCase {
        const char* name;
        int chapter;
        int won;
        int rubies;
        int minutes;
        std::vector<int> itemIds;
        std::vector<int> itemAmounts;
        // The highest level in the list once the box is opened. Opening at 5 reveals the segment
        // up to 10; opening at 15 reveals nothing more.
        int lastShown;
    };
    const std::vector<int> seven = {100000, 110000, 120000, 100100, 100200, 100300, 101000};
    const BoxCase cases[] = {
        {"the first box of five", 51, 5, 0, 60, {100300}, {3}, 10},
        {"the last box of fifteen ends the list", 52, 15, 50, 120, seven, std::vector<int>(7, 2), 15},
    };
    StartStores();
    LoadMenu();
    for (const BoxCase& row : cases) {
        SCOPED_TRACE(row.name);
        WinEventLevels(row.chapter, 1, row.won);
        EventLevelSelectorController& list = List(row.chapter);
        list.Init(row.chapter);
        StepSeconds(0.3f);
        ASSERT_NE(list.Box(), nullptr);
        EXPECT_EQ(list.Box()->CountText(), std::to_string(row.won) + "/" + std::to_string(row.won));
        // Clicked twice on purpose: the second click during the opening delay must not lead to a
        // second reward.
        list.Box()->OnClickBox();
        list.Box()->OnClickBox();
        StepSeconds(static_cast<float>(game::EventLevelBoxController::kOpenDelay) + 0.2f);
        auto* popup = engine.FindObjectOfType<game::RewardPanelController>(true);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->rubyAmount, row.rubies);
        EXPECT_EQ(popup->unlimitedEnergyTime, row.minutes);
        EXPECT_EQ(popup->itemIds, row.itemIds);
        EXPECT_EQ(popup->itemAmounts, row.itemAmounts);
        // Boxes are numbered from 0 in steps of five levels: 5 wins give (5 - 1) / 5 = 0, and 15
        // wins give 14 / 5 = 2. The number is stored only by the claim.
        EXPECT_FALSE(events->HasRestaurantRewarded(row.chapter, (row.won - 1) / 5))
            << "a quit before the claim keeps the box";
        // The next segment appears as soon as the box opens, before the claim, and the list must
        // end exactly there.
        EXPECT_NE(list.GetLevelBtn(row.lastShown), nullptr);
        EXPECT_EQ(list.GetLevelBtn(row.lastShown + 1), nullptr);
        // Read just before the claim, so the difference is what the claim itself pays.
        const int rubies = store->Ruby();
        popup->OnClickClaim();
        EXPECT_EQ(store->Ruby(), rubies + row.rubies);
        EXPECT_TRUE(events->HasRestaurantRewarded(row.chapter, (row.won - 1) / 5));

        // Opened again, the opened box is not there to pay twice.
        list.HidePanel();
        StepSeconds(0.3f);
        list.Init(row.chapter);
        StepSeconds(0.3f);
        EXPECT_NE(list.GetLevelBtn(row.lastShown), nullptr);
        // In the last segment no box is left to show. Otherwise the new box counts towards the
        // next lock, so five wins now read "5/10".
        if (row.lastShown == row.won) {
            EXPECT_EQ(list.Box(), nullptr);
        } else {
            ASSERT_NE(list.Box(), nullptr);
            EXPECT_EQ(list.Box()->CountText(), std::to_string(row.won) + "/" + std::to_string(row.lastShown));
        }
        // The list is closed so that the next restaurant's list opens without this one on top.
        list.HidePanel();
        StepSeconds(0.3f);
    }
}

TEST_F(EventSelectorTest, ABoxMissingKeysPreviewsItsRewardAndAWonLevelHasNoPlay)
{
    StartStores();
    LoadMenu();
    // Together these three lines win levels 1 to 5 and 7 and leave a gap at 6. The box therefore
    // counts six wins out of ten, and the gap provides an unplayed level below a won one.
    WinEventLevels(51, 1, 6);
    events->SetLevelState(51, 7, 1);
    events->SetLevelState(51, 6, 0);
    EventLevelSelectorController& list = List(51);
    list.Init(51);
    StepSeconds(0.5f);
    ASSERT_NE(list.Box(), nullptr);
    EXPECT_EQ(list.Box()->CountText(), "6/10");
    list.Box()->OnClickBox();
    auto* preview = engine.FindObjectOfType<game::EventRewardIntroController>();
    ASSERT_NE(preview, nullptr);
    // A box that is not full only previews its reward. This one ends the list, so it promises 50
    // rubies, 120 minutes and seven kinds of item, like the last box of restaurant 52.
    EXPECT_EQ(preview->CardTexts(), (std::vector<std::string>{"50", "120 mins", "7"}));
    preview->OnClickClose();
    StepSeconds(0.3f);

    // Level 3 is won and offers no play button; level 6 is the gap and does. Selecting them in
    // this order also shows that the button comes back.
    list.GetLevelBtn(3)->OnSelectLevel();
    EXPECT_FALSE(list.playBtn->ActiveSelf());
    list.GetLevelBtn(6)->OnSelectLevel();
    EXPECT_TRUE(list.playBtn->ActiveSelf());
}

TEST_F(EventSelectorTest, AListClosedAndOpenedAgainAtOnceKeepsItsLevels)
{
    StartStores();
    LoadMenu();
    EventLevelSelectorController& list = List(51);
    list.Init(51);
    StepSeconds(0.3f);
    list.HidePanel();
    // Reopened without a step in between, while the closing is still under way. The cleanup of
    // that close must not remove the levels just built.
    list.Init(51);
    // Long enough for anything left over from the close to run before the list is checked.
    StepSeconds(0.5f);
    EXPECT_TRUE(list.IsShown());
    EXPECT_NE(list.GetLevelBtn(1), nullptr);
    // The close must not take the reopened list off the registry either, or the back key would act
    // on the wrong panel.
    EXPECT_EQ(registry->GetCurrentUi(), game::UIType::EventDetailPanel);
}

}  // namespace
