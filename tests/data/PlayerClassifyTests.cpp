/*
 * Checks how a player is sorted into a spending class and a difficulty tier, and which ad settings
 * follow from the class. Stored purchase values and day counters have to be in the settings before
 * StartClassify runs, because the start itself counts the day and lets the value decay. The tier
 * tests take another path: results go in through SaveGameResult and end up in the store's game
 * record. The configuration text gives every class its own figures, so a quota or time check tells
 * which class was picked.
 */
#include "game/data/PlayerClassifyController.h"

#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/data/FirebaseServiceController.h"
#include "game/monetisation/AdsController.h"
#include "platform/engine/Object.h"

namespace game {
namespace {

// Six classes whose placement "x2Win" has a quota of 10 + class, and pacing whose TimeCheck is 100 + class.
std::string ClassifyText(int classes)
{
    // The comma goes in front of every entry but the first, so the arrays stay valid JSON for one
    // class or many. With six classes the last entry has quota 15 and TimeCheck 105.
    std::string settings;
    std::string conditions;
    for (int i = 0; i < classes; ++i) {
        settings += std::string(i ? "," : "") + R"({"adsSettings":[{"adsName":"x2Win","adsQuota":)" +
                    std::to_string(10 + i) + R"(,"adsCooldown":600}]})";
        conditions += std::string(i ? "," : "") + R"({"Chap":1,"Level":8,"TimeCheck":)" + std::to_string(100 + i) + "}";
    }
    // The thresholds do not depend on the class count, so ClassifyText(3) is short of per-class
    // entries only.
    return R"({"moneyThresholds":[5.99,19.99],"keyThresholds":[15,30],"adsSettingsCollection":[)" + settings +
           R"(],"adsFullConditions":[)" + conditions + "]}";
}

class PlayerClassifyTest : public tests::StoreFixture {
protected:
    // Written in the constructor so that the resource is in place before a test body creates a
    // controller.
    PlayerClassifyTest() { WriteResource("player_classify_data", ClassifyText(PlayerClassifyData::kClassCount)); }

    // One engine step is enough for the start work, so callers can read the counted day and the
    // decayed value as soon as this returns. The engine object owns the controller; drop the
    // reference once that object is destroyed.
    PlayerClassifyController& StartClassify()
    {
        auto* classify = engine.CreateObject("PlayerClassify")->AddComponent<PlayerClassifyController>();
        engine.Step();
        return *classify;
    }

    // Builds the date half of the stored "count_date" text. The day comes from a clock's Today(),
    // not from the raw UTC seconds, and the time is fixed at midnight, so two moments of one day
    // give equal text.
    std::string DayText(double utc) const
    {
        services::FakeWallClock clock(utc);
        return services::WallClock::Format(clock.Today(), "yyyy/MM/dd") + " 00:00:00";
    }

    static constexpr double kDay = 86400.0;
};

// Money is looked at first and gives classes 3 to 5; the key count decides only when the value is
// too small to count as spending. Thresholds are inclusive: exactly 5.99 gives class 4 and exactly
// 30 keys give class 2. The values 0.04 and 0.01 matter because decay writes them: the first still
// ranks as class 3, the second as class 0 even with 40 keys.
TEST_F(PlayerClassifyTest, SpendingClassFollowsMoneyThenKeys)
{
    struct Case {
        const char* name;
        float value;
        int keys;
        int expected;
    };
    const Case cases[] = {
        {"no money, few keys", 0.0f, 14, 0},
        {"no money, 20 keys", 0.0f, 20, 1},
        {"no money, 30 keys", 0.0f, 30, 2},
        {"the smallest spender", 0.04f, 0, 3},
        {"0.99 spent", 0.99f, 0, 3},
        {"5.99 spent", 5.99f, 0, 4},
        {"19.99 spent", 19.99f, 0, 5},
        {"25 spent", 25.0f, 0, 5},
        {"a decayed spender ignores keys", 0.01f, 40, 0},
    };
    const PlayerClassifyData defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerClassifyController::ClassifyLevel(c.value, c.keys, defaults), c.expected);
    }
}

// Each missing entry is replaced on its own. Money threshold 0 is present and 1 is not, so 20.0 is
// measured against the default for the second and reaches class 5; with no key thresholds at all,
// 16 keys still reach class 1.
TEST_F(PlayerClassifyTest, MissingThresholdsFallBackToTheDefaultsWithALogLine)
{
    PlayerClassifyData data;
    data.moneyThresholds = {5.99f};
    data.keyThresholds = {};
    EXPECT_EQ(PlayerClassifyController::ClassifyLevel(20.0f, 0, data), 5);
    EXPECT_EQ(PlayerClassifyController::ClassifyLevel(0.0f, 16, data), 1);
    EXPECT_TRUE(log.Contains("no money threshold 1"));
}

// The new day is counted first and the decay looks at the new count. A stored count of 7 from
// yesterday becomes 8, which turns 10.0 into 0.04, while 6 becomes 7 and leaves it alone. On day
// 16 both big and small spenders drop to 0.01.
TEST_F(PlayerClassifyTest, PurchaseValueDecaysOverCountedPlayDays)
{
    struct Case {
        const char* name;
        float value;
        int storedCount;
        bool storedToday;
        float expectedValue;
        int expectedCount;
    };
    const Case cases[] = {
        {"a big spender on the 8th day", 10.0f, 7, false, 0.04f, 8},
        {"a big spender on the 7th day", 10.0f, 6, false, 10.0f, 7},
        {"a big spender on the 16th day", 10.0f, 15, false, 0.01f, 16},
        {"a small spender keeps class 3 to the 15th day", 0.99f, 14, false, 0.99f, 15},
        {"a small spender on the 16th day", 0.99f, 15, false, 0.01f, 16},
        {"a day already counted today", 10.0f, 7, true, 10.0f, 7},
        {"no spending never decays", 0.0f, 30, false, 0.0f, 31},
    };
    const std::string today = DayText(kNowUtc);
    const std::string yesterday = DayText(kNowUtc - kDay);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().SetFloat(PlayerClassifyController::kUserIapValueKey, c.value);
        Settings().SetString(PlayerClassifyController::kIapActiveDateKey,
                             std::to_string(c.storedCount) + "_" + (c.storedToday ? today : yesterday));

        PlayerClassifyController& classify = StartClassify();
        EXPECT_FLOAT_EQ(Settings().GetFloat(PlayerClassifyController::kUserIapValueKey), c.expectedValue);
        EXPECT_EQ(Settings().GetString(PlayerClassifyController::kIapActiveDateKey),
                  std::to_string(c.expectedCount) + "_" + today);
        // Every row needs a fresh start, so the old controller is removed and the engine stepped
        // before the next row writes its settings.
        classify.GetObject().Destroy();
        engine.Step();
    }
}

// The stored date is three days old, yet the count goes from 3 to 4 and not to 6: only days on
// which the game runs are counted. A refresh on the same day adds nothing, and one after midnight
// adds one.
TEST_F(PlayerClassifyTest, StartingTwiceOnOneDayCountsTheDayOnce)
{
    Settings().SetString(PlayerClassifyController::kIapActiveDateKey, "3_" + DayText(kNowUtc - 3 * kDay));
    PlayerClassifyController& classify = StartClassify();
    classify.RefreshPlayerClassify();
    EXPECT_EQ(Settings().GetString(PlayerClassifyController::kIapActiveDateKey), "4_" + DayText(kNowUtc));

    Clock().Advance(kDay);
    classify.RefreshPlayerClassify();
    EXPECT_EQ(Settings().GetString(PlayerClassifyController::kIapActiveDateKey), "5_" + DayText(kNowUtc + kDay));
}

TEST_F(PlayerClassifyTest, UnreadableDayCounterIsLoggedAndReadAsToday)
{
    struct Case {
        const char* name;
        const char* stored;
    };
    const Case cases[] = {{"count is not a number", "x_2020/01/01 00:00:00"}, {"date is not a date", "5_someday"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second row could pass on the message logged by the first.
        log.Clear();
        Settings().SetString(PlayerClassifyController::kIapActiveDateKey, c.stored);
        PlayerClassifyController& classify = StartClassify();
        EXPECT_TRUE(log.Contains("Not Parse!!"));
        EXPECT_EQ(Settings().GetString(PlayerClassifyController::kIapActiveDateKey), c.stored);  // today: no count
        classify.GetObject().Destroy();
        engine.Step();
    }
}

// The records hold five slots with the newest result last and -1 for an empty slot. A win is
// stored as 5, a loss as 0, and a continue adds 1. Falling a tier empties the window except for
// the result that caused it, so the same losses cannot lower the tier twice; reaching the harder
// tier, or leaving the easier one by a win, keeps the window.
TEST_F(PlayerClassifyTest, TierFollowsTheLastFiveResults)
{
    struct Result {
        bool win;
        bool continued;
    };
    const Result W{true, false}, Wc{true, true}, L{false, false}, Lc{false, true};
    struct Case {
        const char* name;
        int chapter;
        std::vector<Result> results;
        int expectedTier;
        std::vector<int> expectedRecords;
    };
    const Case cases[] = {
        {"five wins make it harder", 2, {W, W, W, W, W}, 1, {5, 5, 5, 5, 5}},
        {"wins after a continue count as wins", 2, {Wc, W, Wc, W, Wc}, 1, {6, 5, 6, 5, 6}},
        {"three continue losses drop from harder", 2, {W, W, W, W, W, Lc, Lc, Lc}, 0, {-1, -1, -1, -1, 1}},
        {"three plain losses drop from harder", 2, {W, W, W, W, W, L, L, L}, 0, {-1, -1, -1, -1, 0}},
        {"three plain losses are not enough at normal", 2, {L, L, L}, 0, {-1, -1, 0, 0, 0}},
        {"four plain losses make it easier", 2, {L, L, L, L}, -1, {-1, -1, -1, -1, 0}},
        {"three continue losses make it easier", 2, {Lc, Lc, Lc}, -1, {-1, -1, -1, -1, 1}},
        {"a win ends easier", 2, {L, L, L, L, W}, 0, {-1, -1, -1, 0, 5}},
        {"the first restaurant records nothing", 1, {W, W, W, W, W}, 0, {}},
    };
    DataController& store = StartStore();
    PlayerClassifyController& classify = StartClassify();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tier and records both live in the game record, so replacing it resets a row although the
        // controller is shared.
        store.gameData = GameData();
        store.currentChapter = c.chapter;
        for (const Result& result : c.results) {
            classify.SaveGameResult(result.win, result.continued);
        }
        EXPECT_EQ(classify.GetPlayerTier(), c.expectedTier);
        EXPECT_EQ(store.gameData.gameResultRecords, c.expectedRecords);
    }
}

// Going back to restaurant 1 only hides the tier. The five wins stay in the record, as the counts
// show.
TEST_F(PlayerClassifyTest, TierIsZeroBeforeTheSecondRestaurant)
{
    DataController& store = StartStore();
    PlayerClassifyController& classify = StartClassify();
    store.currentChapter = 2;
    for (int i = 0; i < 5; ++i) {
        classify.SaveGameResult(true, false);
    }
    ASSERT_EQ(classify.GetPlayerTier(), 1);
    store.currentChapter = 1;
    EXPECT_EQ(classify.GetPlayerTier(), 0);
    EXPECT_EQ(classify.winCount(), 5);
    EXPECT_EQ(classify.loseCount(), 0);
}

// A value of 25 is class 5, so the broker must receive quota 10 + 5 and TimeCheck 100 + 5. The
// broker exists before LoadData runs, which is when the settings are handed over.
TEST_F(PlayerClassifyTest, LoadDataHandsTheClassSettingsToTheAdBroker)
{
    auto* ads = engine.CreateObject("Ads")->AddComponent<AdsController>();
    Settings().SetFloat(PlayerClassifyController::kUserIapValueKey, 25.0f);
    PlayerClassifyController& classify = StartClassify();

    classify.LoadData();
    ASSERT_EQ(ads->adsSettings().adsSettings.size(), 1u);
    EXPECT_EQ(ads->adsSettings().adsSettings[0].adsQuota, 15);
    EXPECT_EQ(ads->adsFullCondition().TimeCheck, 105);
    EXPECT_EQ(ads->Placements().at("x2Win").adsQuota, 15);
}

// TimeCheck 100 is the class 0 figure in both texts, so the collection size of 6 is what proves
// that the three-class remote text was dropped.
TEST_F(PlayerClassifyTest, IncompleteRemoteClassificationFallsBackToTheBuiltInOne)
{
    BackEnd().SetActiveValue("player_classify_data", ClassifyText(3));
    PlayerClassifyController& classify = StartClassify();
    classify.LoadData();

    EXPECT_TRUE(log.Contains("lacks thresholds or per-class ad settings"));
    EXPECT_EQ(classify.playerClassifyData().adsSettingsCollection.size(), 6u);
    EXPECT_EQ(classify.GetAdsFullCondition().TimeCheck, 100);
}

// Reads through the default resources root, so the text under test is the real configuration and
// not the one the fixture wrote.
TEST_F(PlayerClassifyTest, ShippedClassificationHasSixClasses)
{
    services::Files shipped(dataDir.Path(), services::Files::DefaultResourcesRoot());
    const std::optional<std::string> text = shipped.LoadResourceText("player_classify_data");
    ASSERT_TRUE(text.has_value());
    PlayerClassifyData data;
    data.ReadJson(json::Json::parse(*text));
    EXPECT_TRUE(data.IsComplete());
    EXPECT_EQ(data.adsSettingsCollection.size(), 6u);
    EXPECT_EQ(data.adsFullConditions.size(), 6u);
}

}  // namespace
}  // namespace game
