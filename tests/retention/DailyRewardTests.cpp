/*
 * Opens the reward calendar from the menu, claims the tile that is due and measures the gold it
 * pays. Each built-in entry pays a different amount, so the payout alone tells which place in the
 * cycle was reached. The fixture puts the list, the level state and the menu in place; a test then
 * moves the clock between claims and steps frames or seconds so that the calendar and the reward
 * popup can react. The last test leaves the calendar aside and checks which list the loader
 * accepts.
 */
#include "game/retention/DailyRewardController.h"

#include <sstream>
#include <string>

#include "game/retention/DailyBtnController.h"
#include "game/retention/RetentionMenuButtons.h"
#include "game/scenes/RetentionTemplates.h"
#include "retention/RetentionMenuFixture.h"

namespace game {
namespace {

using tests::RetentionMenuFixture;

constexpr double kDay = 86400.0;

// `count` gold entries paying first, first + 1, ...: each day's reward names its place in the list.
std::string GoldList(int count, int first)
{
    std::ostringstream text;
    text << R"({"DailyReward":[)";
    for (int i = 0; i < count; ++i) {
        // The comma goes before every entry but the first, which keeps the array valid JSON:
        // GoldList(2, 100) lists the quantities 100 and 101.
        text << (i ? "," : "") << R"({"ItemID":100400,"Quantity":)" << first + i << "}";
    }
    text << "]}";
    return text.str();
}

class DailyRewardTest : public RetentionMenuFixture {
protected:
    // Well away from the 5000 at which the remote lists start, so the first quantity tells which
    // list was loaded.
    static constexpr int kBuiltInFirst = 100;

    DailyRewardTest()
    {
        WriteResource("daily_reward_data", GoldList(DailyRewardController::kCycleEntries, kBuiltInFirst));
        store->LoadLocalData();
        // Set after the load, so loaded data cannot replace it, and before LoadMenu, so the menu
        // starts with it in place.
        store->SetLevelState(RetentionMenuButtons::kDailyChapter, RetentionMenuButtons::kDailyLevel, 1);
        LoadMenu();
    }

    DailyRewardController* OpenCalendar()
    {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; callers check the result for null.
        EXPECT_TRUE(Tap(RetentionTemplates::kDailyRewardButton));
        StepFrames(1);
        return engine.FindObjectOfType<DailyRewardController>();
    }

    // The tile of the day that is due, or 0.
    static int CurrentTile(const DailyRewardController& calendar)
    {
        for (std::size_t i = 0; i < calendar.Tiles().size(); ++i) {
            if (const DailyBtnController* tile = calendar.Tiles()[i].Get(); tile && tile->IsCurrent()) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }

    static DailyBtnController* Tile(const DailyRewardController& calendar, int day)
    {
        // Days count from 1 and tiles from 0. Day 0, CurrentTile's answer when nothing is due,
        // wraps to a huge index and makes at() throw.
        return calendar.Tiles().at(static_cast<std::size_t>(day - 1)).Get();
    }

    // Claims the tile of the day and the reward popup it opens; the gold that was paid.
    int ClaimToday()
    {
        DailyRewardController* calendar = OpenCalendar();
        if (!calendar) {
            ADD_FAILURE() << "no calendar opened";
            return -1;
        }
        const int day = CurrentTile(*calendar);
        EXPECT_TRUE(Tile(*calendar, day)->canClamed);
        // Read before the tap, so the difference covers whatever the tile and the popup pay
        // together.
        const int goldBefore = store->Gold();
        Tap("DailyTile_" + std::to_string(day));
        // The calendar took its own entry off the panel stack, not the reward popup's.
        EXPECT_EQ(Registry().Stack(), std::vector<UIType>{UIType::RewardPanel});
        RewardPopup()->OnClickClaim();
        StepSeconds(1.0f);
        return store->Gold() - goldBefore;
    }

    int Setting(std::string_view key) { return Settings().GetInt(key, 0); }
};

TEST_F(DailyRewardTest, FourWeeksPayEveryEntryOnceThenTheCycleStartsAgain)
{
    // Runs one day past the cycle. With 28 entries and 7 days a week, day 28 pays 100 + 28 % 28 =
    // 100 again, while the weekly count stands at 29 / 7 = 4 and is not set back to 0.
    for (int day = 0; day <= DailyRewardController::kCycleEntries; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        EXPECT_EQ(ClaimToday(), kBuiltInFirst + day % DailyRewardController::kCycleEntries);
        EXPECT_EQ(Setting(DailyRewardController::kReceivedProgressKey), (day + 1) % DailyRewardController::kDaysPerWeek);
        EXPECT_EQ(Setting(DailyRewardController::kWeeklyProgressKey), (day + 1) / DailyRewardController::kDaysPerWeek);
        EXPECT_TRUE(Registry().Stack().empty());
        Clock().Advance(kDay);
    }
}

TEST_F(DailyRewardTest, ASecondClaimWaitsForTheNextLocalDayAndSkippedDaysContinueTheWeek)
{
    EXPECT_TRUE(RetentionMenuButtons::Find(engine)->dailyDot.Get()->ActiveSelf());
    EXPECT_EQ(ClaimToday(), kBuiltInFirst);
    EXPECT_FALSE(RetentionMenuButtons::Find(engine)->dailyDot.Get()->ActiveSelf());

    // The same day: tile 1 stays highlighted and ticked, nothing can be claimed.
    Clock().Advance(3600.0);
    DailyRewardController* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(CurrentTile(*calendar), 1);
    EXPECT_TRUE(Tile(*calendar, 1)->IsTicked());
    for (int day = 1; day <= DailyRewardController::kDaysPerWeek; ++day) {
        EXPECT_FALSE(Tile(*calendar, day)->canClamed) << day;
    }
    Tap(RetentionTemplates::kDailyRewardClose);
    StepSeconds(0.5f);

    // Three days later the week goes on with day 2.
    Clock().Advance(3.0 * kDay);
    EXPECT_EQ(ClaimToday(), kBuiltInFirst + 1);
    EXPECT_EQ(Setting(DailyRewardController::kReceivedProgressKey), 2);
}

TEST_F(DailyRewardTest, PressingTwiceBeforeTheCalendarClosesClaimsOneDay)
{
    DailyRewardController* calendar = OpenCalendar();
    ASSERT_NE(calendar, nullptr);
    DailyBtnController* today = Tile(*calendar, 1);
    today->OnClick();
    today->OnClick();
    // No frame is stepped between the three presses, so the calendar is still there; the claim of
    // day 1 must not make day 2 claimable at once.
    Tile(*calendar, 2)->OnClick();
    EXPECT_EQ(Setting(DailyRewardController::kReceivedProgressKey), 1);
    EXPECT_EQ(RewardPopup()->Opening(), 1u);
    EXPECT_EQ(RewardPopup()->goldAmount, kBuiltInFirst);
}

TEST_F(DailyRewardTest, ARemoteListWithoutAWholeCycleGivesWayToTheBuiltInOne)
{
    struct Case {
        const char* name;
        std::string remote;
        int expectedFirst;
    };
    std::string damaged = GoldList(DailyRewardController::kCycleEntries, 5000);
    // The 15 characters are exactly "Quantity":5003, the fourth entry. One text where a number
    // belongs is enough to turn down the whole remote list.
    damaged.replace(damaged.find("\"Quantity\":5003"), 15, "\"Quantity\":\"x\"");
    const Case cases[] = {
        {"a whole remote cycle", GoldList(DailyRewardController::kCycleEntries, 5000), 5000},
        {"a week short", GoldList(DailyRewardController::kCycleEntries - 7, 5000), kBuiltInFirst},
        {"one entry unreadable", damaged, kBuiltInFirst},
        {"not a list", "{]", kBuiltInFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackEnd().SetActiveValue("daily_reward_data", c.remote);
        const DailyRewardObjects list = DailyRewardController::LoadRewardList(engine);
        // Fatal, because front() on an empty list would be undefined.
        ASSERT_EQ(list.DailyReward.size(), static_cast<std::size_t>(DailyRewardController::kCycleEntries));
        EXPECT_EQ(list.DailyReward.front().Quantity, c.expectedFirst);
    }
}

}  // namespace
}  // namespace game
