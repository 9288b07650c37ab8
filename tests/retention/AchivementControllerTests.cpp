/*
 * Checks how achievement progress is counted, looked up, configured and saved. The fixture writes
 * a small table, lets the controller load it, and copies the resulting default list into the
 * store, whose entries the controller then reads and changes. Tests either feed game events to the
 * hooks or set an entry's value and claimed tiers directly, then compare what the store holds. The
 * last tests need no running store: they cover the saved form, the id names and the table shipped
 * with the game.
 */
#include "game/retention/AchivementController.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/data/DataController.h"
#include "game/data/RestaurantData.h"
#include "platform/engine/Object.h"

namespace game {
namespace {

using ID = AchivementID;

// Three configured achievements with tiers 1/5/10 (rewards 2/4/6), and one whose tiers are missing.
constexpr std::string_view kTable = R"({"Achivement":[
 {"id":"Achivement_1","AchivementName":"a","AchivementDes":"d","Target":[1,5,10],"Reward":[2,4,6]},
 {"id":"Achivement_2","AchivementName":"b","AchivementDes":"d","Target":[1,5,10],"Reward":[2,4,6]},
 {"id":"Achivement_3","AchivementName":"c","AchivementDes":"d","Target":[1,5,10],"Reward":[2,4,6]},
 {"id":"Achivement_4","AchivementName":"e","AchivementDes":"d"}]})";

class AchivementControllerTest : public tests::StoreFixture {
protected:
    // The table has to be written before the controller loads it, and the default list can be
    // taken only after that load. Tests thus start with four entries, all without progress.
    AchivementControllerTest()
    {
        WriteResource("achivement", kTable);
        AddNeighbours();
        store = &StartStore();
        controller = AchivementController::Instance(engine);
        controller->LoadDefaultAchievement();
        store->gameData.achivementDatas = controller->GetDefaultAchievement();
    }

    // Appends without looking for an existing restaurant of the same id, so a test that loops over
    // cases has to clear the list first. The level count is the single number put in
    // levelProgressLock.
    void AddRestaurant(int id, int levels)
    {
        RestaurantData restaurant;
        restaurant.id = id;
        restaurant.levelProgressLock = {levels};
        store->restaurantDatas.push_back(restaurant);
    }

    // Every achievement's value, by id; zero for those without an entry.
    std::map<ID, int> Values()
    {
        std::map<ID, int> values;
        // Fills in a zero for each id first, so two results can be compared as whole maps whether
        // or not an entry has been created in between.
        for (int value = 0; value < kAchivementIDCount; ++value) {
            values[*AchivementIDFromValue(value)] = 0;
        }
        for (const AchivementData& entry : store->GetAchievementData().ListAchivementData) {
            // Entries whose id can't be parsed are left out. If an id were listed twice, the later
            // entry would win.
            if (auto id = ParseAchivementID(entry.id)) {
                values[*id] = entry.CurrentValue;
            }
        }
        return values;
    }

    // Neither pointer is owned here; both are set in the constructor.
    DataController* store = nullptr;
    AchivementController* controller = nullptr;
};

TEST_F(AchivementControllerTest, HooksAdvanceTheirAchievementsOnly)
{
    struct Case {
        const char* name;
        std::function<void(AchivementController&)> hook;
        std::map<ID, int> expected;
    };
    // Each case lists just the achievements that must move. A known dish counts twice, once for
    // its own group and once for Achivement_0, whereas dish 1234 counts for neither.
    const Case cases[] = {
        {"a bread dish", [](auto& c) { c.OnServeFood(1105); }, {{ID::Achivement_1, 1}, {ID::Achivement_0, 1}}},
        {"a drink", [](auto& c) { c.OnServeFood(1000); }, {{ID::Achivement_3, 1}, {ID::Achivement_0, 1}}},
        {"a third-restaurant dish",
         [](auto& c) { c.OnServeFood(3300); },
         {{ID::Achivement_10, 1}, {ID::Achivement_0, 1}}},
        {"a dish outside the table", [](auto& c) { c.OnServeFood(1234); }, {}},
        {"a combo of 3", [](auto& c) { c.OnDoCombo(3); }, {{ID::Achivement_17, 1}}},
        {"a combo of 5", [](auto& c) { c.OnDoCombo(5); }, {{ID::Achivement_19, 1}}},
        {"a combo of 2 or 6",
         [](auto& c) {
             // Combos count on exact lengths, so 2 and 6 lie just outside the counted range and
             // must leave no trace.
             c.OnDoCombo(2);
             c.OnDoCombo(6);
         },
         {}},
        {"a leaving customer", [](auto& c) { c.OnCustomerServed(); }, {{ID::Achivement_15, 1}}},
        {"spending gold", [](auto& c) { c.OnEarnCoin(-50); }, {{ID::Achivement_16, 1}}},
        {"a like", [](auto& c) { c.OnCollectLike(); }, {{ID::Achivement_22, 1}}},
        {"a win with two boosters, one listed twice",
         [](auto& c) {
             // Item 100200 appears twice but may add only 1 to Achivement_21.
             c.OnWinUseItems({100000, 100200, 100200});
         },
         {{ID::Achivement_12, 1}, {ID::Achivement_21, 1}}},
        {"a win with every counted item",
         [](auto& c) {
             // Seven items but five achievements: 130000 and 100300 move nothing.
             c.OnWinUseItems({100000, 110000, 120000, 100100, 100200, 130000, 100300});
         },
         {{ID::Achivement_12, 1},
          {ID::Achivement_13, 1},
          {ID::Achivement_14, 1},
          {ID::Achivement_20, 1},
          {ID::Achivement_21, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from zero. The default list has only Achivement_1 to Achivement_4, so
        // progress on other ids also relies on the controller creating their entries.
        store->gameData.achivementDatas = controller->GetDefaultAchievement();
        c.hook(*controller);
        // Goes through all ids, not just the expected ones, so a hook that also moves an unrelated
        // achievement is caught.
        for (int value = 0; value < kAchivementIDCount; ++value) {
            const ID id = *AchivementIDFromValue(value);
            SCOPED_TRACE(AchivementIDName(id));
            const auto expected = c.expected.find(id);
            EXPECT_EQ(Values()[id], expected == c.expected.end() ? 0 : expected->second);
        }
    }
}

TEST_F(AchivementControllerTest, LossEndsTheWinningStreak)
{
    for (int i = 0; i < 3; ++i) {
        controller->AddAchivementProgress(ID::Achivement_2, 1);
    }
    EXPECT_EQ(controller->GetCurrentAchivementValue(ID::Achivement_2), 3);
    // For Achivement_2 a progress of 0 means a loss and sets the value back from 3 to 0.
    controller->AddAchivementProgress(ID::Achivement_2, 0);
    EXPECT_EQ(controller->GetCurrentAchivementValue(ID::Achivement_2), 0);

    // The counterpart: for Achivement_15, adding 0 leaves the value at 4, so the reset is not a
    // general rule.
    controller->AddAchivementProgress(ID::Achivement_15, 4);
    controller->AddAchivementProgress(ID::Achivement_15, 0);
    EXPECT_EQ(controller->GetCurrentAchivementValue(ID::Achivement_15), 4);
}

TEST_F(AchivementControllerTest, FullRoundOfStagesAdvancesTheRestaurantsAchievement)
{
    struct Case {
        const char* name;
        int restaurant;
        std::vector<int> stages;  // of levels 1..n
        int currentValue;
        int idDone;
        ID achivement;
        int expected;
    };
    // A round counts once the lowest stage among the levels is above the current value. Stages {2,
    // 3} with value 1 give 2, while {2, 1} stay at 1 because one level still lags. With all three
    // tiers claimed the value no longer moves, even though {3, 3} would complete another round.
    const Case cases[] = {
        {"every level has a stage", 2, {1, 1}, 0, 0, ID::Achivement_24, 1},
        {"one level is short", 2, {1, 0}, 0, 0, ID::Achivement_24, 0},
        {"the second round", 2, {2, 3}, 1, 1, ID::Achivement_24, 2},
        {"a round not yet complete", 2, {2, 1}, 1, 0, ID::Achivement_24, 1},
        {"every tier claimed", 2, {3, 3}, 2, 3, ID::Achivement_24, 2},
        {"the first restaurant", 1, {1, 1}, 0, 0, ID::Achivement_23, 1},
        {"restaurant 4 counts on Achivement_26", 4, {1, 1}, 0, 0, ID::Achivement_26, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists outlive a case. An older restaurant with the same id or leftover stages would
        // otherwise decide the next result.
        store->restaurantDatas.clear();
        store->gameData.levelStates.clear();
        AddRestaurant(c.restaurant, static_cast<int>(c.stages.size()));
        for (std::size_t i = 0; i < c.stages.size(); ++i) {
            // Levels are numbered from 1, so the first stage in the list belongs to level 1.
            store->gameData.SetLevelState(c.restaurant, static_cast<int>(i) + 1, c.stages[i]);
        }
        // Achivement_23, 24 and 26 are not in the test's table; the controller creates their
        // entries on this call, so the result can be dereferenced.
        AchivementData& entry = *controller->GetAchivementData(c.achivement);
        entry.CurrentValue = c.currentValue;
        entry.idDone = c.idDone;

        controller->CheckAchivementWinAllChapter(c.restaurant);
        EXPECT_EQ(controller->GetCurrentAchivementValue(c.achivement), c.expected);
    }
}

TEST_F(AchivementControllerTest, RestaurantsBeyondTheFourthAndUnknownOnesCountNothing)
{
    AddRestaurant(5, 1);
    store->gameData.SetLevelState(5, 1, 3);
    // Restaurant 5 is configured and has a finished level, so if it counted for any achievement,
    // this comparison would show it.
    const std::map<ID, int> before = Values();
    controller->CheckAchivementWinAllChapter(5);
    controller->CheckAchivementWinAllChapter(3);  // not configured
    EXPECT_EQ(Values(), before);
    EXPECT_TRUE(log.Contains("Restaurant 3 is not configured"));
}

// Restaurant 4 counts on Achivement_26, while Achivement_0, which goes up with each known dish,
// has the numeric value 26. Mixing up name and number would let served dishes add to the
// restaurant's rounds.
TEST_F(AchivementControllerTest, ServedDishesNeverDisturbRestaurantFourRounds)
{
    AddRestaurant(4, 1);
    store->gameData.SetLevelState(4, 1, 1);
    controller->CheckAchivementWinAllChapter(4);
    for (int i = 0; i < 3; ++i) {
        controller->OnServeFood(1100);
    }
    // Nothing was won since the first check, so a second one must not count the same round again:
    // the stage is 1 and so is the value.
    controller->CheckAchivementWinAllChapter(4);

    EXPECT_EQ(controller->GetCurrentAchivementValue(ID::Achivement_26), 1);
    EXPECT_EQ(controller->GetCurrentAchivementValue(ID::Achivement_0), 3);
    EXPECT_EQ(controller->GetCurrentAchivementValue(ID::Achivement_1), 3);
}

TEST_F(AchivementControllerTest, DefaultListFollowsTheTableAndMissingEntriesAreCreated)
{
    const AchivementDatas defaults = controller->GetDefaultAchievement();
    ASSERT_EQ(defaults.ListAchivementData.size(), 4u);
    EXPECT_EQ(defaults.ListAchivementData[0].id, "Achivement_1");
    EXPECT_EQ(defaults.ListAchivementData[3].id, "Achivement_4");
    EXPECT_EQ(controller->GetAchivementCount(), 4);

    // With the stored list empty, asking for an entry has to add one. The count then goes from 4
    // to 1, which shows that it follows the stored list and not the table.
    store->gameData.achivementDatas = AchivementDatas();
    AchivementData* created = controller->GetAchivementData(ID::Achivement_9);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->id, "Achivement_9");
    EXPECT_EQ(created->CurrentValue, 0);
    EXPECT_EQ(controller->GetAchivementCount(), 1);
}

TEST_F(AchivementControllerTest, TierLookupsAndNotificationFollowTheClaimedTiers)
{
    // idDone is the number of claimed tiers and so also the index of the next one. With value 7
    // and one tier claimed, the next target is 5 and its reward 4, and 7 is enough to claim it.
    // With all three claimed, target and reward are 0 and nothing is left to claim.
    struct Case {
        const char* name;
        int currentValue;
        int idDone;
        int target;
        int reward;
        bool claimable;
    };
    const Case cases[] = {
        {"first tier not reached", 0, 0, 1, 2, false},        {"first tier reached", 1, 0, 1, 2, true},
        {"two tiers reached, one claimed", 7, 1, 5, 4, true}, {"last tier under way", 9, 2, 10, 6, false},
        {"every tier claimed", 12, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fresh list leaves Achivement_3 as the only entry with progress, so the notification
        // depends on this case alone.
        store->gameData.achivementDatas = controller->GetDefaultAchievement();
        AchivementData& entry = *controller->GetAchivementData(ID::Achivement_3);
        entry.CurrentValue = c.currentValue;
        entry.idDone = c.idDone;
        EXPECT_EQ(controller->GetAchivementTarget(ID::Achivement_3), c.target);
        EXPECT_EQ(controller->GetAchivementReward(ID::Achivement_3), c.reward);
        EXPECT_EQ(controller->CheckAchivementNotification(), c.claimable);
    }
}

TEST_F(AchivementControllerTest, AchievementWithoutTiersOrConfigurationNeverFails)
{
    // The table lists this id without tiers. Its target reads as 0, yet a value of 50 must not
    // count as a reward waiting to be claimed.
    controller->GetAchivementData(ID::Achivement_4)->CurrentValue = 50;
    EXPECT_EQ(controller->GetAchivementTarget(ID::Achivement_4), 0);
    EXPECT_EQ(controller->GetAchivementReward(ID::Achivement_9), 0);
    // Achivement_9 isn't in the table at all, so there is no default entry to return and its
    // reward is 0.
    EXPECT_EQ(controller->GetAchivementDataDefault(ID::Achivement_9), nullptr);
    EXPECT_FALSE(controller->CheckAchivementNotification());
    EXPECT_TRUE(log.Contains("has no target for tier 0"));
}

TEST_F(AchivementControllerTest, UnreadableRemoteTableFallsBackToTheBuiltInOne)
{
    // Valid JSON of the wrong shape: the list is a string. The load has to notice this and use the
    // four built-in entries instead.
    BackEnd().SetActiveValue("achivement_datas", R"({"Achivement": "none"})");
    controller->LoadDefaultAchievement();
    EXPECT_EQ(controller->achivementDataDefaults().Achivement.size(), 4u);
    EXPECT_TRUE(log.Contains("not an achievement table"));

    // A readable remote table replaces the built-in one completely, leaving one entry instead of
    // five. The entry has no rewards and is still accepted.
    BackEnd().SetActiveValue("achivement_datas", R"({"Achivement":[{"id":"Achivement_5","Target":[1,2,3]}]})");
    controller->LoadDefaultAchievement();
    ASSERT_EQ(controller->achivementDataDefaults().Achivement.size(), 1u);
    EXPECT_EQ(controller->achivementDataDefaults().Achivement[0].id, "Achivement_5");
}

TEST(AchivementDatasTest, SavedFormReadsBackWithClaimedTiersKeptInRange)
{
    // The claimed count is brought into the range 0..3 on reading: 9 becomes 3 and -2 becomes 0.
    // The second entry has no CurrentValue, which reads as 0.
    const json::Json saved = json::Json::parse(
        R"({"ListAchivementData":[{"id":"Achivement_7","CurrentValue":4,"idDone":9},{"id":"Achivement_8","idDone":-2}]})");
    AchivementDatas datas;
    datas.ReadJson(saved);
    ASSERT_EQ(datas.ListAchivementData.size(), 2u);
    EXPECT_EQ(datas.ListAchivementData[0].idDone, 3);
    EXPECT_EQ(datas.ListAchivementData[1].idDone, 0);

    json::Json written;
    datas.WriteJson(written);
    // Compares the text itself, so the order of the keys and the lack of spaces are part of what
    // is checked.
    EXPECT_EQ(written.dump(), R"({"ListAchivementData":[{"id":"Achivement_7","CurrentValue":4,"idDone":3},)"
                              R"({"id":"Achivement_8","CurrentValue":0,"idDone":0}]})");
}

TEST(AchivementIDTest, NamesRoundTripAndStrangersAreRefused)
{
    for (int value = 0; value < kAchivementIDCount; ++value) {
        const ID id = *AchivementIDFromValue(value);
        EXPECT_EQ(ParseAchivementID(AchivementIDName(id)), id);
    }
    EXPECT_EQ(AchivementIDName(ID::Achivement_1), "Achivement_1");
    EXPECT_EQ(AchivementIDName(ID::Achivement_0), "Achivement_0");
    // Pins the odd one out: the id named 0 comes last in value, so a name's number can't be used
    // as the enum value.
    EXPECT_EQ(static_cast<int>(ID::Achivement_0), 26);
    // A number past the end, a leading zero, no digits, a different case and a minus sign. Parsing
    // must match a name exactly and not merely read the digits after the prefix.
    for (const char* stranger : {"Achivement_27", "Achivement_07", "Achivement_", "achivement_1", "Achivement_-1"}) {
        SCOPED_TRACE(stranger);
        EXPECT_EQ(ParseAchivementID(stranger), std::nullopt);
    }
    EXPECT_EQ(AchivementIDFromValue(27), std::nullopt);
}

TEST(AchivementTableTest, ShippedTableListsEveryAchievementInOrderWithThreeTiers)
{
    // Reads from the game's default folders, so this test depends on the real resource file and
    // not on the table above.
    services::Files shipped(services::Files::DefaultDataDirectory(), services::Files::DefaultResourcesRoot());
    const std::optional<std::string> text = shipped.LoadResourceText("achivement");
    ASSERT_TRUE(text.has_value());
    AchivementDataDefaults table;
    table.ReadJson(json::Json::parse(*text));
    // Fatal, because the loop below indexes the table by each id value.
    ASSERT_EQ(table.Achivement.size(), static_cast<std::size_t>(kAchivementIDCount));
    for (int value = 0; value < kAchivementIDCount; ++value) {
        const AchivementDataDefault& entry = table.Achivement[static_cast<std::size_t>(value)];
        SCOPED_TRACE(entry.id);
        // Both sides are optionals. An id that can't be parsed gives an empty one, which differs
        // from the expected value and fails here.
        EXPECT_EQ(ParseAchivementID(entry.id), AchivementIDFromValue(value));
        EXPECT_EQ(entry.Target.size(), 3u);
        EXPECT_EQ(entry.Reward.size(), 3u);
    }
}

}  // namespace
}  // namespace game
