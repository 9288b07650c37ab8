/*
 * Checks the Christmas event in the menu: the dates it is open, its countdown, the popup that
 * opens once per run, and the packs sold in it. Each test sets the clock to a UTC time and loads
 * the menu, then looks at the button, the popup and the texts. The flag for the run's first popup
 * is static and outlives a menu, so tests set it back to true wherever they need a new run.
 */
#include <chrono>
#include <string>

#include "game/core/UIController.h"
#include "game/retention/DailyRewardController.h"
#include "game/monetisation/ChristmasEventController.h"
#include "monetisation/OfferFixture.h"
#include "platform/engine/ui/Button.h"

namespace game {
namespace {

using namespace std::chrono;

// UTC seconds since 1970 of a day and time.
double Utc(year_month_day day, int hour = 0, int minute = 0)
{
    // Whole days are counted first and the time of day is added in seconds, so 12:00 adds 43200.
    return static_cast<double>(duration_cast<seconds>(sys_days{day}.time_since_epoch()).count()) + hour * 3600.0 +
           minute * 60.0;
}

class SeasonalEventTest : public tests::OfferFixture {
protected:
    SeasonalEventTest()
    {
        ChristmasEventController::isFirstOpen = true;
        store->SetLevelState(1, 12, 1);
    }
    // The static flag would otherwise reach the next test in the same process already used up.
    ~SeasonalEventTest() override { ChristmasEventController::isFirstOpen = true; }

    void LoadMenuAt(double utc)
    {
        Clock().Set(utc);
        LoadMenu();
        // The tests look for the popup right after this call, so it gets a little over a second to
        // appear.
        StepSeconds(1.1f);
    }
};

// The start is a day of the year, not a date: day 331 is 26 November in a leap year (305 + 26) and
// 27 November otherwise (304 + 27). The end is midnight after 5 January, so from 26 November 0:00
// there are 5 days of November, 31 of December and 5 of January left, 41 in all.
TEST_F(SeasonalEventTest, TheSeasonRunsFromDay331ToTheFifthOfJanuary)
{
    struct Case {
        const char* name;
        year_month_day day;
        int hour;
        int minute;
        bool open;
        // Null where the event is closed, in which case the texts are not read.
        const char* countdown;
    };
    const Case cases[] = {
        {"26 November of a leap year (day 331)", 2028y / November / 26, 0, 0, true, "41d0h 0m"},
        {"25 November of a leap year (day 330)", 2028y / November / 25, 23, 59, false, nullptr},
        {"27 November of another year (day 331)", 2026y / November / 27, 12, 0, true, "39d12h 0m"},
        {"New Year's Eve", 2026y / December / 31, 12, 0, true, "5d12h 0m"},
        {"after the turn of the year", 2027y / January / 3, 21, 56, true, "2d2h 4m"},
        {"the last minute of 5 January", 2027y / January / 5, 23, 59, true, "0d0h 1m"},
        {"6 January", 2027y / January / 6, 0, 0, false, nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LoadMenuAt(Utc(row.day, row.hour, row.minute));
        EXPECT_EQ(Active("SeasonalEventBtn"), row.open);
        if (row.countdown) {
            EXPECT_EQ(TextOf("SeasonalEventBtnCountdown"), row.countdown);
            EXPECT_EQ(TextOf("SeasonalEventCountdown"), row.countdown);
        }
        // The popup opens by itself only at the run's first menu in the season.
        if (Active("SeasonalEventBox")) {
            Tap("SeasonalEventClose");
            StepSeconds(0.3f);
        }
        // Holds for the rows outside the season too: loading the menu there also uses up the flag.
        EXPECT_FALSE(ChristmasEventController::isFirstOpen);
        // Makes the next row count as a new run.
        ChristmasEventController::isFirstOpen = true;
    }
}

// Closing the first popup leads on to the login reward, but only from two stages on. With one
// stage no reward controller may exist after the same steps.
TEST_F(SeasonalEventTest, ClosingTheRunsFirstPopupOpensTheLoginRewardOnceLevelSixHasTwoStages)
{
    for (const int stages : {1, 2}) {
        SCOPED_TRACE(stages);
        ChristmasEventController::isFirstOpen = true;
        store->SetLevelState(1, 6, stages);
        LoadMenuAt(Utc(2026y / December / 28, 12));
        ASSERT_TRUE(Active("SeasonalEventBox"));
        Tap("SeasonalEventClose");
        StepSeconds(0.5f);
        EXPECT_EQ(engine.FindObjectOfType<DailyRewardController>() != nullptr, stages >= 2);
    }
}

TEST_F(SeasonalEventTest, ThePopupOpensOncePerRunAndNotWhenEverythingIsBought)
{
    const double christmas = Utc(2026y / December / 25, 10);
    // Christmas Day lies in the season and the flag is still true from the constructor, so the
    // popup opens by itself.
    LoadMenuAt(christmas);
    ASSERT_TRUE(Active("SeasonalEventBox"));
    EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::ChrismateEventPanel);
    PressBack();
    StepSeconds(0.3f);
    EXPECT_FALSE(Active("SeasonalEventBox"));
    EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::none);
    EXPECT_TRUE(Active("SeasonalEventBtn"));

    // The same moment again with the flag used up: the popup stays closed, but the button still
    // opens it.
    LoadMenuAt(christmas);
    EXPECT_FALSE(Active("SeasonalEventBox"));
    Tap("SeasonalEventBtn");
    EXPECT_TRUE(Active("SeasonalEventBox"));

    for (const char* sku : {"com.pellbright.morvabell.christmaspack1", "com.pellbright.morvabell.christmaspack2",
                            "com.pellbright.morvabell.christmaspack3"}) {
        // A 1 under the product id marks the pack as bought. With all three set, the button
        // disappears although the season is still on.
        Settings().SetInt(sku, 1);
    }
    ChristmasEventController::isFirstOpen = true;
    LoadMenuAt(christmas);
    EXPECT_FALSE(Active("SeasonalEventBtn"));
    EXPECT_FALSE(Active("SeasonalEventBox"));
    // Unlike a menu outside the season, one with nothing left to sell leaves the flag untouched.
    EXPECT_TRUE(ChristmasEventController::isFirstOpen);
}

TEST_F(SeasonalEventTest, ABoughtPackGreysOutAndPaysItsRubiesOnce)
{
    LoadMenuAt(Utc(2026y / December / 20));
    auto packs = engine.FindObjectsOfType<ChristmasPackController>(true);
    ASSERT_EQ(packs.size(), 3u);
    ChristmasPackController* pack = packs.front();
    const int before = store->Ruby();
    // Runs the completion step directly, with no store involved, so only the payout and the bought
    // state are tested.
    pack->OnCompleteBuyPack();
    EXPECT_EQ(store->Ruby(), before + pack->rubyAmount);
    EXPECT_TRUE(pack->HasPurchased());
    EXPECT_FALSE(pack->buyBtn.Get()->interactable);
    LoadMenuAt(Utc(2026y / December / 20));
    // The packs are searched again after the reload instead of using the old pointer. The disabled
    // button shows that the purchase outlasts the menu it was made in.
    EXPECT_FALSE(engine.FindObjectsOfType<ChristmasPackController>(true).front()->buyBtn.Get()->interactable);
}

}  // namespace
}  // namespace game
