/*
 * Checks the questions the game asks its data store about levels, keys, restaurants, machines,
 * ingredients, upgrades and rewards. The fixture puts four small restaurants into the store and
 * builds a player record from them; a test then changes stages, gold, tier or the current
 * restaurant and compares the answers with figures worked out from the JSON. Machine and
 * ingredient queries take only an id and look it up in the restaurant named by currentChapter, so
 * that field has to be set before they are called. Several tests also check what a query must not
 * do, such as save the record or add states to it.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/EconomyStoreFixture.h"
#include "game/data/IngredientData.h"
#include "game/data/ItemsData.h"
#include "game/data/LevelData.h"
#include "game/data/MachineData.h"
#include "game/data/RestaurantData.h"

namespace {

using game::GameData;
using game::RestaurantData;

// Restaurant 1: ten levels in two segments; machine 5 from the start, machine 7 from level 4, machine 9
// from level 11 (past the last level); ingredient 101 from the start, 102 from level 12.
constexpr const char* kRestaurant1 = R"({"id":1,"restaurantName":"Cafe","sceneName":"Restaurant1","keyRequired":0,
    "shopUpgradeProgress":"5_2-101_3","levelProgressLock":[5,10],
    "ingredientDeliveredTime":[0,90,180],"machineDeliveredTime":[0,60,120],
    "machines":[
        {"id":5,"machineName":"Stove","level":1,"unlock":1,"machineCounts":[1,2,3],"workTimes":[10,8,6],
         "upgradePrices":[0,100,200],"rewardExps":[0,10,20]},
        {"id":7,"machineName":"Toaster","level":1,"unlock":4,"machineCounts":[1,1,2],"workTimes":[4,3,2],
         "upgradePrices":[0,0,50],"rewardExps":[0,5,6]},
        {"id":9,"machineName":"Oven","level":1,"unlock":11,"machineCounts":[1,2,2],"workTimes":[12,11,10],
         "upgradePrices":[0,300,400],"rewardExps":[0,1,2]}],
    "ingredients":[
        {"id":101,"ingredientName":"Bread","level":0,"unlock":0,"golds":[3,5,8],"upgradePrices":[0,30,60],
         "rewardExps":[0,3,6]},
        {"id":102,"ingredientName":"Jam","level":1,"unlock":12,"golds":[4,6,9],"upgradePrices":[0,0,80],
         "rewardExps":[0,4,8]}]})";

// Restaurant 2 opens at 3 keys: three levels, one machine and two ingredients worth 3 and 4.
constexpr const char* kRestaurant2 = R"({"id":2,"sceneName":"Restaurant2","keyRequired":3,"levelProgressLock":[3],
    "ingredientDeliveredTime":[0,60,60],"machineDeliveredTime":[0,60,60],
    "machines":[{"id":20,"machineName":"Grill","level":1,"unlock":1,"workTimes":[10,9,8],
                 "upgradePrices":[0,10,20],"rewardExps":[0,1,2]}],
    "ingredients":[
        {"id":201,"ingredientName":"Patty","level":1,"unlock":1,"golds":[3,5,7],"upgradePrices":[0,10,20],
         "rewardExps":[0,1,2]},
        {"id":202,"ingredientName":"Bun","level":1,"unlock":1,"golds":[4,6,8],"upgradePrices":[0,10,20],
         "rewardExps":[0,1,2]}]})";

// Restaurant 3 opens at 12 keys, restaurant 4 at 100.
constexpr const char* kRestaurant3 = R"({"id":3,"sceneName":"Restaurant3","keyRequired":12,"levelProgressLock":[2],
    "ingredientDeliveredTime":[0,1,1],"machineDeliveredTime":[0,1,1]})";
constexpr const char* kRestaurant4 = R"({"id":4,"sceneName":"Restaurant4","keyRequired":100,"levelProgressLock":[2],
    "ingredientDeliveredTime":[0,1,1],"machineDeliveredTime":[0,1,1]})";

// The key argument is the stage count a level must reach before it grants its key: with 1 the
// first pass is enough, with 2 the level has to be passed again.
std::string LevelText(int chapter, int id, int key)
{
    return R"({"chapter":)" + std::to_string(chapter) + R"(,"id":)" + std::to_string(id) +
           R"(,"key":)" + std::to_string(key) +
           R"(,"waves":["1","1","1"],"foodSpawnPercents":["101_100","101_100","101_100"],"customerSpeed":[1,1,1]})";
}

// A text that fails to parse marks the test as failed but still returns an empty restaurant,
// because the fatal ASSERT macros of GoogleTest cannot be used in a function that returns a value.
RestaurantData ReadRestaurant(const char* text)
{
    std::optional<RestaurantData> restaurant = RestaurantData::FromJson(text);
    EXPECT_TRUE(restaurant.has_value()) << text;
    return restaurant.value_or(RestaurantData{});
}

// The order in the constructor matters: the restaurants give the number of levels, the levels are
// written and parsed from the same text, and the record is built last from both. Restaurant 1 is
// current unless a test changes it.
class QueriesTest : public EconomyStoreFixture {
protected:
    QueriesTest()
    {
        Store().restaurantDatas = {ReadRestaurant(kRestaurant1), ReadRestaurant(kRestaurant2),
                                   ReadRestaurant(kRestaurant3), ReadRestaurant(kRestaurant4)};
        std::vector<game::LevelData> levels;
        for (const RestaurantData& restaurant : Store().restaurantDatas) {
            for (int level = 1; level <= restaurant.TotalLevels(); ++level) {
                // Level 1-2 grants its key only at its second stage.
                const int key = restaurant.id == 1 && level == 2 ? 2 : 1;
                const std::string text = LevelText(restaurant.id, level, key);
                WriteResource("LevelsData/" + game::LevelData::TextKey(restaurant.id, level), text);
                levels.push_back(game::LevelData::FromJson(text).value_or(game::LevelData{}));
            }
        }
        Store().gameData = GameData(game::ItemsData{}, Store().restaurantDatas, levels, kNow, game::AchivementDatas{});
        Store().currentChapter = 1;
    }

    GameData& Record() { return Store().gameData; }

    // The first entry is level 1. Levels beyond the end of the list keep their stage, so a test
    // that reuses the record lists every level it relies on.
    void SetStages(int chapter, const std::vector<int>& stages)
    {
        for (std::size_t i = 0; i < stages.size(); ++i) {
            Record().SetLevelState(chapter, static_cast<int>(i) + 1, stages[i]);
        }
    }
};

// The next level is the first one that is behind in the current pass, and it wraps to 1 when a
// pass is complete. With stages 2, 2, 1, 1 and so on, levels 1 and 2 are ahead, so the answer is
// 3. The highest level is the last one with any stage, and 1 when nothing has been played.
TEST_F(QueriesTest, NextAndHighestLevelFollowTheStageCounts)
{
    struct Case {
        const char* name;
        std::vector<int> stages;
        int highest;
        int next;
    };
    const Case cases[] = {
        {"nothing played", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 1},
        {"first pass up to level 3", {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 3, 4},
        {"every level passed once", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 10, 1},
        {"second pass up to level 2", {2, 2, 1, 1, 1, 1, 1, 1, 1, 1}, 10, 3},
        {"all three stages everywhere", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 10, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetStages(1, row.stages);
        EXPECT_EQ(Store().GetHighestLevel(1), row.highest);
        EXPECT_EQ(Store().GetNextLevel(1), row.next);
    }
}

// An item opens when either the level reached or the level being played is at least its unlock
// value. Once all ten levels are passed the level reached counts as 11, which opens the oven at 11
// but not the jam at 12. Replaying level 1 later closes nothing.
TEST_F(QueriesTest, MachinesAndIngredientsUnlockByTheLevelReached)
{
    struct Case {
        const char* name;
        std::vector<int> stages;
        int currentLevel;
        bool toaster;  // unlock 4
        bool oven;     // unlock 11
        bool jam;      // unlock 12
    };
    const Case cases[] = {
        {"level 3 reached", {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 1, false, false, false},
        {"playing level 4", {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 4, true, false, false},
        {"every level passed once counts as past the last", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, true, true, false},
        {"a second pass keeps everything open", {2, 2, 1, 1, 1, 1, 1, 1, 1, 1}, 1, true, true, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetStages(1, row.stages);
        EXPECT_TRUE(Store().IsMachineUnlocked(5, row.currentLevel));
        EXPECT_EQ(Store().IsMachineUnlocked(7, row.currentLevel), row.toaster);
        EXPECT_EQ(Store().IsMachineUnlocked(9, row.currentLevel), row.oven);
        EXPECT_TRUE(Store().IsIngredientUnlocked(101, row.currentLevel));
        EXPECT_EQ(Store().IsIngredientUnlocked(102, row.currentLevel), row.jam);
    }
    EXPECT_FALSE(Store().IsMachineUnlocked(99, 20)) << "an unknown machine counts as locked";
}

// Level 1-2 needs two stages, so a full first pass gives 9 keys out of 10 and the focus falls on
// level 2, the one whose key is still open.
TEST_F(QueriesTest, KeysCountLevelsWhoseStageCountReachesTheirKey)
{
    SetStages(1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(Store().GetRestaurantKeyGranted(1), 9) << "level 1-2 wants two stages for its key";
    EXPECT_EQ(Store().GetFocusKeyLevel(1), 2);

    Record().SetLevelState(1, 2, 2);
    EXPECT_EQ(Store().GetRestaurantKeyGranted(1), 10);
    EXPECT_EQ(Store().GetFocusKeyLevel(1), Store().GetNextLevel(1)) << "with every key granted, focus the next level";
    EXPECT_EQ(Store().GetFocusKeyLevel(1), 1);

    // Restaurant 2 adds the key of its first level to the 10 of restaurant 1.
    SetStages(2, {1, 0, 0});
    EXPECT_EQ(Store().GetTotalKeyGranted(), 11);
}

// Keys are summed over restaurants and compared inclusively with keyRequired. In the third row
// restaurant 1 gives 10, since level 1-2 has its two stages, and restaurant 2 gives 2; the total
// of 12 just opens restaurant 3 and is far from the 100 of restaurant 4.
TEST_F(QueriesTest, RestaurantsOpenInOrderWithoutAGap)
{
    struct Case {
        const char* name;
        std::vector<int> stages1;
        std::vector<int> stages2;
        int lastest;
        bool second;
        bool third;
    };
    const Case cases[] = {
        {"no keys", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}, 1, false, false},
        {"three keys open restaurant 2", {1, 0, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0}, 2, true, false},
        {"twelve keys open restaurant 3, never 4", {1, 2, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 0}, 3, true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetStages(1, row.stages1);
        SetStages(2, row.stages2);
        EXPECT_EQ(Store().GetLastestChapter(), row.lastest);
        EXPECT_EQ(Store().IsRestaurantUnlocked(2), row.second);
        EXPECT_EQ(Store().IsRestaurantUnlocked(3), row.third);
        EXPECT_FALSE(Store().IsRestaurantUnlocked(4));
    }
    EXPECT_FALSE(Store().IsRestaurantUnlocked(99));
}

// All fourteen restaurants need 0 keys, so nothing but the upper limit can hold the answer at 12.
TEST_F(QueriesTest, LastestChapterNeverPassesTheTwelfthRestaurant)
{
    std::vector<RestaurantData> open;
    for (int id = 1; id <= 14; ++id) {
        // The joined text is a temporary that lives until the end of this statement, so the
        // pointer from c_str() stays valid while ReadRestaurant parses it.
        open.push_back(ReadRestaurant(("{\"id\":" + std::to_string(id) +
                                       R"(,"keyRequired":0,"levelProgressLock":[1],"ingredientDeliveredTime":[0,1,1],)"
                                       R"("machineDeliveredTime":[0,1,1]})")
                                          .c_str()));
        WriteResource("LevelsData/" + game::LevelData::TextKey(id, 1), LevelText(id, 1, 1));
    }
    Store().restaurantDatas = open;
    EXPECT_EQ(Store().GetLastestChapter(), 12);
}

// Callers get usable fallbacks for an unknown id: ten levels, level 1, no keys, an empty list or
// no scene. The size comparison guards against a lookup that creates a state for each level it
// asks about.
TEST_F(QueriesTest, UnknownRestaurantAnswersNeutralValuesWithoutGrowingTheRecord)
{
    const std::size_t states = Record().levelStates.size();

    EXPECT_EQ(Store().GetTotalLevelsPerRestaurant(99), 10);
    EXPECT_EQ(Store().GetGamePlayScene(99), std::nullopt);
    EXPECT_TRUE(Store().GetLevelProgressUnlock(99).empty());
    EXPECT_EQ(Store().GetRestaurantKeyGranted(99), 0);
    EXPECT_EQ(Store().GetHighestLevel(99), 1);
    EXPECT_EQ(Store().GetNextLevel(99), 1);
    EXPECT_EQ(Store().GetFocusKeyLevel(99), 1);

    EXPECT_EQ(Record().levelStates.size(), states);
    EXPECT_EQ(Store().GetGamePlayScene(2), std::optional<std::string>("Restaurant2"));
    EXPECT_EQ(Store().GetLevelProgressUnlock(1), (std::vector<int>{5, 10}));
    EXPECT_EQ(Store().GetTotalLevelsPerRestaurant(1), 10);
}

// The configured time at level 1 is 10 seconds in both restaurants used here. Tier -1 shortens it
// to 7 and tier 1 stretches it to 11.5. Restaurant 1 ignores the tier, and so does a caller that
// passes true for the configured time.
TEST_F(QueriesTest, WorkTimeDependsOnTheTierUnlessTheConfiguredTimeIsAsked)
{
    struct Case {
        const char* name;
        int chapter;
        int tier;
        bool ignoreNoobMode;
        float seconds;
    };
    const Case cases[] = {
        {"struggling player", 2, -1, false, 7.0f},
        {"plain player", 2, 0, false, 10.0f},
        {"strong player", 2, 1, false, 11.5f},
        {"upgrade screen shows the configured time", 2, -1, true, 10.0f},
        {"no tier in the first restaurant", 1, -1, false, 10.0f},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Store().currentChapter = row.chapter;
        Record().SetPlayerTier(row.tier);
        // Machine ids are looked up in the current restaurant, so the id has to change together
        // with the chapter.
        const int machine = row.chapter == 1 ? 5 : 20;
        EXPECT_FLOAT_EQ(Store().GetMachineWorkTime(machine, row.ignoreNoobMode), row.seconds);
    }
}

// The bonus is applied to the sum and the fraction is then cut off: 3 + 4 = 7, times 1.5 is 10.5,
// paid as 10. Working per ingredient would give 4 + 6 for the same dish, so only the order of
// steps explained here matches larger sums as well.
TEST_F(QueriesTest, DishValueIsItsIngredientsSumAndHalfAgainForStrugglingPlayers)
{
    struct Case {
        const char* name;
        int tier;
        std::vector<int> ingredients;
        int value;
    };
    const Case cases[] = {
        {"two ingredients", 0, {201, 202}, 7},
        {"struggling player, 10.5 truncated", -1, {201, 202}, 10},
        {"strong player gets no bonus", 1, {201, 202}, 7},
        {"one ingredient twice", 0, {202, 202}, 8},
        {"no ingredients", -1, {}, 0},
        {"an unknown ingredient adds nothing", 0, {201, 999}, 3},
    };
    Store().currentChapter = 2;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Record().SetPlayerTier(row.tier);
        EXPECT_EQ(Store().GetFoodValue(row.ingredients), row.value);
    }

    Record().SetPlayerTier(0);
    // Level 2 raises ingredient 201 from 3 to 5, so the dish is worth 5 + 4 = 9.
    Store().SetIngredientStage(201, 2, 0, false);
    EXPECT_EQ(Store().GetFoodValue({201, 202}), 9) << "an upgraded ingredient is worth more";
}

// Levels start at 1 and the configured lists at index 0. Current figures therefore use index level
// - 1, while the figures for the next upgrade use index level: at level 1 the stove has count 1,
// and the upgrade costs 100, gives 10 experience and takes 60. At level 3 there is no next entry,
// so count, work time and value repeat the current ones, experience and delivery are 0, and the
// price is the fully upgraded constant.
TEST_F(QueriesTest, UpgradeFiguresFollowTheCurrentLevelAndEndInUnpayablePrices)
{
    struct Case {
        int level;
        int machineCost;
        int machineExp;
        int machineDelivery;
        int count;
        int nextCount;
        float nextWorkTime;
        int ingredientCost;
        int ingredientValue;
        int ingredientUpgradeValue;
    };
    const Case cases[] = {
        {1, 100, 10, 60, 1, 2, 8.0f, 30, 3, 5},
        {2, 200, 20, 120, 2, 3, 6.0f, 60, 5, 8},
        {3, game::MachineData::kFullyUpgradedPrice, 0, 0, 3, 3, 6.0f, game::IngredientData::kFullyUpgradedPrice, 8, 8},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.level);
        Store().SetMachineStage(5, row.level, 0, false);
        Store().SetIngredientStage(101, row.level, 0, false);
        EXPECT_EQ(Store().GetMachineLevel(5), row.level);
        EXPECT_EQ(Store().GetMachineUpgradeCost(5), row.machineCost);
        EXPECT_EQ(Store().GetMachineUpgradeExp(5), row.machineExp);
        EXPECT_EQ(Store().GetMachineDeliveredTime(5), row.machineDelivery);
        EXPECT_EQ(Store().GetMachineCount(5), row.count);
        EXPECT_EQ(Store().GetNextLevelMachineCount(5), row.nextCount);
        EXPECT_FLOAT_EQ(Store().GetMachineNextLevelWorkTime(5), row.nextWorkTime);
        EXPECT_EQ(Store().GetIngredientUpgradeCost(101), row.ingredientCost);
        EXPECT_EQ(Store().GetIngredientValue(101), row.ingredientValue);
        EXPECT_EQ(Store().GetIngredientUpgradeValue(101), row.ingredientUpgradeValue);
    }
    EXPECT_EQ(Store().GetMachineName(5), "Stove");
    EXPECT_EQ(Store().GetIngredientName(101), "Bread");
}

// Ingredient 101 is configured with level 0. Read as level 1 it has value 3, upgrade price 30 and
// delivery time 90; used as it stands, level 0 would point the price and the delivery time at the
// leading zeros of their lists.
TEST_F(QueriesTest, IngredientConfiguredAtLevelZeroCountsAsLevelOne)
{
    EXPECT_EQ(Store().GetIngredientValue(101), 3);
    EXPECT_EQ(Store().GetIngredientUpgradeCost(101), 30);
    EXPECT_EQ(Store().GetIngredientDeliveredTime(101), 90);
}

// The setters take id, level, time stamp and the upgrading flag. Machine 7 and ingredient 102 are
// still locked at this point, which shows that the stage is kept regardless of the unlock level.
TEST_F(QueriesTest, UpgradeStagesAreKeptAndReadBack)
{
    Store().SetMachineStage(7, 2, 5000, true);
    Store().SetIngredientStage(102, 3, 7000, true);
    EXPECT_EQ(Store().GetMachineLevel(7), 2);
    EXPECT_EQ(Store().GetMachineTimeStamp(7), 5000);
    EXPECT_TRUE(Store().IsMachineUpgrading(7));
    EXPECT_EQ(Store().GetIngredientLevel(102), 3);
    EXPECT_EQ(Store().GetIngredientTimeStamp(102), 7000);
    EXPECT_TRUE(Store().IsIngredientUpgrading(102));

    EXPECT_EQ(Store().GetMachineLevel(404), 1) << "a machine without a state reads as level 1";
    EXPECT_EQ(Store().GetMachineTimeStamp(404), 0);
    EXPECT_FALSE(Store().IsIngredientUpgrading(404));
    EXPECT_FALSE(SavedRecord().has_value()) << "stage setters leave saving to the upgrade screens";
}

// An item is listed when its next price is at most the gold held. Machine 7 and ingredient 102
// cost 0 at level 1 and appear even without gold, 101 needs 30, machine 5 needs exactly 100 and
// machine 9 needs 300. Unlock levels play no part: 102 opens at level 12 and is listed all the
// same.
TEST_F(QueriesTest, UpgradeableListsKeepConfigurationOrderAndCompareWithTheGoldHeld)
{
    struct Case {
        int gold;
        std::vector<int> machines;
        std::vector<int> ingredients;
    };
    const Case cases[] = {
        {0, {7}, {102}},
        {99, {7}, {101, 102}},
        {100, {5, 7}, {101, 102}},
        {1000, {5, 7, 9}, {101, 102}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.gold);
        Record().gold = row.gold;
        EXPECT_EQ(Store().GetAllUpgradeableMachines(), row.machines);
        EXPECT_EQ(Store().GetAllUpgradeableIngredients(), row.ingredients);
    }
}

// The shop order "5_2-101_3" is a chain of id and target level. With machine 5 at level 2 the
// first step is met, so 101 is next until it reaches level 3. The machine query answers -1
// meanwhile, because the next step is an ingredient; -1 also means that the chain is finished.
TEST_F(QueriesTest, RecommendedUpgradeFollowsTheShopOrder)
{
    Store().SetMachineStage(5, 2, 0, false);
    EXPECT_EQ(Store().GetRecommendUpgradeId(), 101);
    EXPECT_EQ(Store().GetRecommendMachineUpgradeId(), -1);
    EXPECT_EQ(Store().GetRecommendIngredientUpgradeId(), 101);

    Store().SetIngredientStage(101, 3, 0, false);
    EXPECT_EQ(Store().GetRecommendUpgradeId(), -1);
}

// The older flag is a separate setting per restaurant. Asking about restaurant 2 copies it into
// slot chapter - 1 of the record and fills the slot before it with 0. The query changes the record
// in memory only, so the flag reaches storage with a later save.
TEST_F(QueriesTest, LegacyRewardFlagIsCarriedIntoTheRecordWithoutSaving)
{
    Settings().SetInt("res_reward2", 1);
    Record().restaurantRewardRecords.clear();

    EXPECT_TRUE(Store().HasRestaurantRewarded(2));
    EXPECT_EQ(Record().restaurantRewardRecords, (std::vector<int>{0, 1}));
    EXPECT_FALSE(Store().HasRestaurantRewarded(3));
    EXPECT_FALSE(SavedRecord().has_value());
}

// Unlike the query, the setter saves at once. Slots for restaurants 1 and 2 are filled with 0 so
// that restaurant 3 lands at index 2.
TEST_F(QueriesTest, SettingARestaurantRewardSavesTheRecord)
{
    Store().SetRestaurantRewarded(3);

    EXPECT_TRUE(Store().HasRestaurantRewarded(3));
    const std::optional<GameData> saved = SavedRecord();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->restaurantRewardRecords, (std::vector<int>{0, 0, 1}));
}

// Slots are numbered chapter - 1, so chapter 0 has none. The call must leave both the list and the
// saved record untouched.
TEST_F(QueriesTest, RestaurantRewardRefusesChaptersBelowOne)
{
    Store().SetRestaurantRewarded(0);
    EXPECT_FALSE(Store().HasRestaurantRewarded(0));
    EXPECT_TRUE(Record().restaurantRewardRecords.empty());
    EXPECT_FALSE(SavedRecord().has_value());
}

// A stage of 7 is stored as 3, the highest stage. Asking for level 11 of a ten-level restaurant
// answers 0 and adds one state to the record, so this query is not read-only.
TEST_F(QueriesTest, LevelStatesAreCappedAndUnknownLevelsJoinTheRecord)
{
    Store().SetLevelState(1, 4, 7);
    EXPECT_EQ(Store().GetLevelState(1, 4), 3);

    const std::size_t states = Record().levelStates.size();
    EXPECT_EQ(Store().GetLevelState(1, 11), 0);
    EXPECT_EQ(Record().levelStates.size(), states + 1);
    EXPECT_FALSE(SavedRecord().has_value()) << "the regular store saves level states with the next save";
}

// The upgrade costs fall back to the fully upgraded price and not to 0, because a price of 0 would
// make an upgrade look free.
TEST_F(QueriesTest, WithoutACurrentRestaurantKitchenQueriesAnswerNeutralValues)
{
    Store().currentChapter = -1;
    // With this much gold an ordinary price cannot keep a machine off the list, so the empty list
    // below has to come from the missing restaurant.
    Record().gold = 1'000'000'000;

    EXPECT_FLOAT_EQ(Store().GetMachineWorkTime(5, false), 0.0f);
    EXPECT_EQ(Store().GetMachineCount(5), 0);
    EXPECT_EQ(Store().GetMachineUpgradeCost(5), game::MachineData::kFullyUpgradedPrice);
    EXPECT_EQ(Store().GetIngredientUpgradeCost(101), game::IngredientData::kFullyUpgradedPrice);
    EXPECT_EQ(Store().GetIngredientValue(101), 0);
    EXPECT_EQ(Store().GetFoodValue({101, 102}), 0);
    EXPECT_EQ(Store().GetMachineName(5), "");
    EXPECT_FALSE(Store().IsMachineUnlocked(5, 1));
    EXPECT_TRUE(Store().GetAllUpgradeableMachines().empty());
    EXPECT_EQ(Store().GetRecommendUpgradeId(), -1);
    EXPECT_TRUE(log.Contains("No configured restaurant -1 is current"));
}

// The warning is held back per message, not per restaurant: in the first loop two different
// questions about restaurant 7 log one line each over 100 frames. In the second loop the
// restaurant is found and the id is not, which gives one line for each unknown id.
TEST_F(QueriesTest, AQuestionAskedEveryFrameLogsItsWarningOnce)
{
    auto count = [this](const std::string& text) {
        // The lines are kept in a local so that begin and end belong to the same container.
        const auto lines = log.Lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
    };
    Store().currentChapter = 7;  // a restaurant the configuration lost
    for (int frame = 0; frame < 100; ++frame) {
        Store().IsIngredientUnlocked(101, 1);
        Store().GetMachineCount(5);
    }
    EXPECT_EQ(count("No configured restaurant 7 is current; the ingredient unlock"), 1);
    EXPECT_EQ(count("No configured restaurant 7 is current; the machine count"), 1);

    Store().currentChapter = 1;
    for (int frame = 0; frame < 100; ++frame) {
        Store().IsIngredientUnlocked(999, 1);
        Store().IsMachineUnlocked(998, 1);
    }
    EXPECT_EQ(count("has no ingredient 999"), 1);
    EXPECT_EQ(count("has no machine 998"), 1);
}

}  // namespace
