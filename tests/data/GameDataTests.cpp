/*
 * Pins down the player record: built from configuration tables, written as JSON, read back with
 * limits applied, merged with newer tables and changed through its setters. Small helpers build
 * just enough of each table, and most checks look at the record's public lists directly, where
 * order matters as well as content. The record stands alone here, with no engine or files; a log
 * capture is enough to observe the warnings some setters give.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/ItemsData.h"
#include "game/data/LevelData.h"
#include "game/data/RestaurantData.h"
#include "platform/engine/Log.h"

namespace {

using game::AchivementData;
using game::AchivementDatas;
using game::GameData;
using game::ItemState;
using game::LevelState;
using game::MachineState;

// Sets nothing but the ids and keeps their order, which the merge tests rely on.
game::ItemsData Items(const std::vector<int>& ids)
{
    game::ItemsData items;
    for (int id : ids) {
        game::ItemData item;
        item.id = id;
        items.items.push_back(item);
    }
    return items;
}

// Each pair is an id followed by the configured level, for machines and ingredients alike.
game::RestaurantData Restaurant(int id, const std::vector<std::pair<int, int>>& machines,
                                const std::vector<std::pair<int, int>>& ingredients)
{
    game::RestaurantData restaurant;
    restaurant.id = id;
    for (auto [machineId, level] : machines) {
        game::MachineData machine;
        machine.id = machineId;
        machine.level = level;
        restaurant.machines.push_back(machine);
    }
    for (auto [ingredientId, level] : ingredients) {
        game::IngredientData ingredient;
        ingredient.id = ingredientId;
        ingredient.level = level;
        restaurant.ingredients.push_back(ingredient);
    }
    return restaurant;
}

// Each pair is a chapter followed by the level's number in it, the two values that together
// identify a level state.
std::vector<game::LevelData> Levels(const std::vector<std::pair<int, int>>& ids)
{
    std::vector<game::LevelData> levels;
    for (auto [chapter, id] : ids) {
        game::LevelData level;
        level.chapter = chapter;
        level.id = id;
        levels.push_back(level);
    }
    return levels;
}

// Builds entries from the id alone, so the progress a test cares about has to be set afterwards.
AchivementDatas Achievements(const std::vector<std::string>& ids)
{
    AchivementDatas result;
    for (const std::string& id : ids) {
        result.ListAchivementData.emplace_back(id);
    }
    return result;
}

// Returns the ids in stored order, so a comparison catches reordering and repeats too.
std::vector<int> ItemIds(const GameData& record)
{
    std::vector<int> ids;
    for (const ItemState& state : record.itemStates) {
        ids.push_back(state.id);
    }
    return ids;
}

class GameDataTest : public ::testing::Test {
protected:
    // A member, so that each test starts with its own capture, in place before the test body runs.
    engine::LogCapture log;
};

TEST_F(GameDataTest, NewSaveStartsFromTheConfiguration)
{
    // Ingredient 101 is configured at level 0 on purpose, to show the lift to level 1 below.
    const std::vector<game::RestaurantData> restaurants = {Restaurant(1, {{5, 1}, {100, 2}}, {{101, 0}}),
                                                           Restaurant(2, {{7, 1}}, {{201, 1}, {202, 3}})};
    // The time given here becomes the energy and ice cream stamps, while the unlimited energy
    // stamp stays at 0.
    const GameData record(Items({100000, 110000}), restaurants, Levels({{1, 1}, {1, 2}, {2, 1}}), 1234.5,
                          Achievements({"Achivement_1", "Achivement_2"}));

    EXPECT_EQ(record.xp, 0);
    EXPECT_EQ(record.energy, 5);
    EXPECT_DOUBLE_EQ(record.energyTimeStamp, 1234.5);
    EXPECT_DOUBLE_EQ(record.IceCreamTimeStamp, 1234.5);
    EXPECT_EQ(record.IceCreamTimeDuration, 1);
    EXPECT_DOUBLE_EQ(record.unlimitedEnergyTimeStamp, 0.0);
    // Five slots of -1, the mark for a game not yet played.
    EXPECT_EQ(record.gameResultRecords, std::vector<int>(5, -1));
    EXPECT_TRUE(record.restaurantRewardRecords.empty());
    EXPECT_EQ(record.keyBoxChapter, 1);
    EXPECT_EQ(ItemIds(record), (std::vector<int>{100000, 110000}));
    ASSERT_EQ(record.machineStates.size(), 3u);
    EXPECT_EQ(record.machineStates[1].id, 100);
    EXPECT_EQ(record.machineStates[1].level, 2);
    // States follow the restaurants in order: 5 and 100 from the first, then 7 from the second.
    EXPECT_EQ(record.machineStates[2].id, 7);
    ASSERT_EQ(record.ingredientStates.size(), 3u);
    // A configured level of 0 counts as level 1.
    EXPECT_EQ(record.ingredientStates[0].level, 1);
    EXPECT_EQ(record.ingredientStates[2].level, 3);
    ASSERT_EQ(record.levelStates.size(), 3u);
    EXPECT_EQ(record.levelStates[2].chapterId, 2);
    // The configuration says which levels exist; progress on them begins at stage 0.
    EXPECT_EQ(record.levelStates[2].level, 0);
    ASSERT_EQ(record.achivementDatas.ListAchivementData.size(), 2u);
    EXPECT_EQ(record.achivementDatas.ListAchivementData[1].CurrentValue, 0);
    EXPECT_EQ(record.PlayerTier(), 0);
}

TEST_F(GameDataTest, JsonTextListsTheKeysInOrderWithoutWhitespaceOrTier)
{
    GameData record;
    record.gold = 7;
    record.gameResultRecords = {-1, 5};
    record.itemStates = {ItemState(100000, 2)};
    record.machineStates = {MachineState(5, 1, 0, false)};
    record.ingredientStates = {game::IngredientState(101, 2, 30, true)};
    record.levelStates = {LevelState(1, 3)};
    record.levelStates[0].level = 2;
    record.achivementDatas.ListAchivementData = {AchivementData("Achivement_1")};
    record.achivementDatas.ListAchivementData[0].CurrentValue = 4;
    record.achivementDatas.ListAchivementData[0].idDone = 1;
    record.userID = "guest-1";
    // A tier other than 0 is set so that its absence from the text proves it is not written.
    record.SetPlayerTier(1);

    // The literals join into one line and are compared exactly, so a renamed, added or moved key
    // fails here. Doubles keep their fraction, 0.0, while integers are written as 0.
    EXPECT_EQ(record.ToJsonText(),
              R"({"xp":0,"gold":7,"ruby":0,"energy":0,"energyTimeStamp":0.0,"unlimitedEnergyTimeStamp":0.0,)"
              R"("IceCreamTimeStamp":0.0,"videoRewardTimeStamp":0.0,"unlimitedEnergyTime":0,"IceCreamTimeDuration":0,)"
              R"("videoRewardDuration":0,"gameResultRecords":[-1,5],"restaurantRewardRecords":[],)"
              R"("itemStates":[{"id":100000,"quantity":2,"hasClaimFree":false}],)"
              R"("machineStates":[{"id":5,"level":1,"timeStamp":0,"isUpgrading":false}],)"
              R"("ingredientStates":[{"id":101,"level":2,"timeStamp":30,"isUpgrading":true}],)"
              R"("levelStates":[{"chapterId":1,"id":3,"level":2}],)"
              R"("achivementDatas":{"ListAchivementData":[{"id":"Achivement_1","CurrentValue":4,"idDone":1}]},)"
              R"("completedTutorials":[],"IceCreamLevel":0,"userID":"guest-1","SaveTime":0,"RemoveAds":0,)"
              R"("hasClaimLoginReward":0,"canShowRemoveAds":0,"keyBoxChapter":0,"subscribed":0})");
}

TEST_F(GameDataTest, ReadingBackGivesTheSameRecordWithTheTierAtZero)
{
    GameData record(Items({100000}), {Restaurant(1, {{5, 2}}, {{101, 1}})}, Levels({{1, 1}}), 99.25,
                    Achievements({"Achivement_1"}));
    // Far beyond 32 bits, so a narrowing on the way out or back would change it.
    record.SaveTime = 638000000000000000LL;
    // Deliberately unsorted, to show that the order survives.
    record.completedTutorials = {3, 1};
    record.SetPlayerTier(-1);

    const GameData read = GameData::FromJsonText(record.ToJsonText());

    // Comparing texts covers all written fields at once. The tier is not part of the text, so it
    // needs its own check and falls from -1 to 0.
    EXPECT_EQ(read.ToJsonText(), record.ToJsonText());
    EXPECT_EQ(read.PlayerTier(), 0);
}

TEST_F(GameDataTest, ReadingIgnoresUnknownKeysAndLeavesAbsentOnesEmpty)
{
    const GameData read = GameData::FromJsonText(R"({"gold":12,"somethingNew":[1,2],"userID":"a"})");

    EXPECT_EQ(read.gold, 12);
    EXPECT_EQ(read.userID, "a");
    EXPECT_EQ(read.ruby, 0);
    EXPECT_TRUE(read.itemStates.empty());
    // An absent list stays empty and is not filled with the five -1 marks of a new save.
    EXPECT_TRUE(read.gameResultRecords.empty());
}

TEST_F(GameDataTest, TextThatIsNoRecordIsRefused)
{
    // Broken text and valid JSON of the wrong kind are refused alike: an array or a bare string is
    // no record.
    for (const char* text : {"", "{\"gold\":", "[1,2]", "\"text\""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(GameData::FromJsonText(text), std::runtime_error);
    }
}

TEST_F(GameDataTest, ReadValuesAreClampedLikeTheSetters)
{
    // One text and the values expected after reading. The stamp and the stage have limits of their
    // own, apart from the machine level.
    struct Row {
        const char* name;
        const char* json;
        int machineLevel;
        int machineStamp;
        int stageCount;
        int energy;
    };
    // Machine levels are held to 1 through 3, stages to 0 through 3, energy to 0 through 5, and
    // stamps may not be negative. In the "above" row, for instance, level 7 becomes 3 and energy 9
    // becomes 5.
    const Row rows[] = {
        {"in range", R"({"energy":3,"machineStates":[{"id":5,"level":2,"timeStamp":40}],"levelStates":[{"chapterId":1,"id":1,"level":2}]})", 2, 40, 2, 3},
        {"above", R"({"energy":9,"machineStates":[{"id":5,"level":7,"timeStamp":40}],"levelStates":[{"chapterId":1,"id":1,"level":9}]})", 3, 40, 3, 5},
        {"below", R"({"energy":-2,"machineStates":[{"id":5,"level":0,"timeStamp":-5}],"levelStates":[{"chapterId":1,"id":1,"level":-1}]})", 1, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GameData read = GameData::FromJsonText(row.json);
        ASSERT_EQ(read.machineStates.size(), 1u);
        EXPECT_EQ(read.machineStates[0].level, row.machineLevel);
        EXPECT_EQ(read.machineStates[0].timeStamp, row.machineStamp);
        ASSERT_EQ(read.levelStates.size(), 1u);
        EXPECT_EQ(read.levelStates[0].level, row.stageCount);
        EXPECT_EQ(read.energy, row.energy);
    }
}

// A number too large for its field must end at the nearest limit; a plain conversion could wrap to
// an unrelated value or be undefined.
TEST_F(GameDataTest, NumbersOutOfRangeSaturateToTheirField)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Row {
        const char* name;
        const char* json;
        int gold;
        int energy;
        std::int64_t saveTime;
        int quantity;
    };
    // 3e9 is above the int maximum of 2147483647, and 18446744073709551615 is above even the
    // signed 64-bit one. Energy ends within its own narrower range, whereas quantity has no lower
    // bound of zero and can reach the int minimum. Fractions are cut toward zero: 12.9 gives 12
    // and -2.9 gives -2.
    const Row rows[] = {
        {"a float above int", R"({"gold":3e9,"energy":3e9,"SaveTime":1e30,"itemStates":[{"id":1,"quantity":3e9}]})",
         kMax, GameData::kMaxEnergy, std::numeric_limits<std::int64_t>::max(), kMax},
        {"a float below int", R"({"gold":-3e9,"energy":-3e9,"SaveTime":-1e30,"itemStates":[{"id":1,"quantity":-3e9}]})",
         kMin, 0, std::numeric_limits<std::int64_t>::min(), kMin},
        {"a huge unsigned integer",
         R"({"gold":18446744073709551615,"energy":18446744073709551615,"SaveTime":18446744073709551615,)"
         R"("itemStates":[{"id":1,"quantity":18446744073709551615}]})",
         kMax, GameData::kMaxEnergy, std::numeric_limits<std::int64_t>::max(), kMax},
        {"an integer above int",
         R"({"gold":5000000000,"energy":2,"SaveTime":7,"itemStates":[{"id":1,"quantity":-5000000000}]})", kMax, 2, 7,
         kMin},
        {"a fraction", R"({"gold":12.9,"energy":-1.5,"SaveTime":3.7,"itemStates":[{"id":1,"quantity":-2.9}]})", 12, 0,
         3, -2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GameData read = GameData::FromJsonText(row.json);
        EXPECT_EQ(read.gold, row.gold);
        EXPECT_EQ(read.energy, row.energy);
        EXPECT_EQ(read.SaveTime, row.saveTime);
        EXPECT_EQ(read.GetItemQuantity(1), row.quantity);
    }
}

TEST_F(GameDataTest, ItemMergeRebuildsOnlyAShorterList)
{
    const std::vector<int> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};

    GameData fewer;
    // Three saved items against nine configured ones: the list is rebuilt in configured order, the
    // saved quantities are carried over, and new items such as 2 start at 0.
    fewer.itemStates = {ItemState(3, 30), ItemState(1, 10), ItemState(7, 70)};
    fewer.UpdateGameData(Items(nine), {}, {}, {});
    EXPECT_EQ(ItemIds(fewer), nine);
    EXPECT_EQ(fewer.GetItemQuantity(1), 10);
    EXPECT_EQ(fewer.GetItemQuantity(3), 30);
    EXPECT_EQ(fewer.GetItemQuantity(7), 70);
    EXPECT_EQ(fewer.GetItemQuantity(2), 0);

    GameData more;
    for (int id : nine) {
        more.itemStates.emplace_back(id, id);
    }
    // Nine saved against eight configured: the list is left as it is, so item 9 stays although the
    // configuration no longer names it.
    more.UpdateGameData(Items({1, 2, 3, 4, 5, 6, 7, 8}), {}, {}, {});
    EXPECT_EQ(ItemIds(more), nine);
}

TEST_F(GameDataTest, MachineMergeAddsNewMachinesAndKeepsSavedLevels)
{
    GameData record;
    // Saved at level 3 and in the middle of an upgrade, where the configuration says level 1. The
    // saved state has to win, or an update would take progress away.
    record.machineStates = {MachineState(5, 3, 100, true)};
    record.UpdateGameData(Items({}), {Restaurant(1, {{5, 1}, {6, 2}}, {{101, 1}})}, {}, {});

    ASSERT_EQ(record.machineStates.size(), 2u);
    EXPECT_EQ(record.GetMachineState(5), 3);
    EXPECT_EQ(record.GetMachineTimeStamp(5), 100);
    EXPECT_TRUE(record.IsMachineUpgrading(5));
    // A machine that was not saved before starts at its configured level.
    EXPECT_EQ(record.GetMachineState(6), 2);
    ASSERT_EQ(record.ingredientStates.size(), 1u);
}

TEST_F(GameDataTest, LevelMergeDropsRepeatsAndChapterZero)
{
    GameData record;
    // The first two entries name the same level with different stages, and the third belongs to
    // chapter 0.
    record.levelStates = {LevelState(1, 4), LevelState(1, 4), LevelState(0, 7)};
    record.levelStates[0].level = 2;
    record.levelStates[1].level = 3;
    record.UpdateGameData(Items({}), {}, Levels({{1, 4}}), {});

    ASSERT_EQ(record.levelStates.size(), 1u);
    // The first entry of a repeated pair is kept, not the one with the higher stage.
    EXPECT_EQ(record.levelStates[0].level, 2);

    record.UpdateGameData(Items({}), {}, Levels({{1, 3}, {1, 4}, {1, 5}}), {});
    ASSERT_EQ(record.levelStates.size(), 3u);
    // Level 3 now stands before the saved level 4, so the merged list follows the configured order
    // and does not append at the end.
    EXPECT_EQ(record.levelStates[0].id, 3);
    EXPECT_EQ(record.GetLevelState(1, 4), 2);
}

TEST_F(GameDataTest, AchievementMergeFollowsTheConfiguredList)
{
    GameData record;
    // One entry is still configured and one is not; the latter must vanish in the merge.
    record.achivementDatas = Achievements({"Achivement_2", "Achivement_99"});
    record.achivementDatas.ListAchivementData[0].CurrentValue = 8;

    record.UpdateGameData(Items({}), {}, {}, Achievements({"Achivement_1", "Achivement_2"}));

    const auto& list = record.achivementDatas.ListAchivementData;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "Achivement_1");
    EXPECT_EQ(list[0].CurrentValue, 0);
    // The saved value moves along with its id, from the first position to the second.
    EXPECT_EQ(list[1].id, "Achivement_2");
    EXPECT_EQ(list[1].CurrentValue, 8);
}

TEST_F(GameDataTest, ExperienceCurveMatchesItsSteps)
{
    struct Row {
        int xp;
        int level;
        int levelUp;
        int remain;
    };
    // The cost of a level rises by 10 up to level 9: 350 reaches level 2, and 350 + 360 = 710
    // reaches level 3. From level 10 it jumps to 2051 and then rises by 115: 3510 + 2051 = 5561,
    // then 5561 + 2166 = 7727. The pairs 349 and 350, or 3509 and 3510, sit on both sides of a
    // threshold. Negative experience stays at level 1 with a negative remainder.
    const Row rows[] = {
        {0, 1, 350, 0},       {349, 1, 350, 349},   {350, 2, 360, 0},       {710, 3, 370, 0},
        {3080, 9, 430, 0},    {3509, 9, 430, 429},  {3510, 10, 2051, 0},    {3519, 10, 2051, 9},
        {5561, 11, 2166, 0},  {7727, 12, 2281, 0},  {-10, 1, 350, -10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xp);
        GameData record;
        record.xp = row.xp;
        EXPECT_EQ(record.Level(), row.level);
        EXPECT_EQ(record.GetLevelUpExperience(), row.levelUp);
        EXPECT_EQ(record.GetLevelRemainExperience(), row.remain);
    }
}

TEST_F(GameDataTest, AskingAboutAnUnknownLevelGrowsTheRecord)
{
    GameData record;
    // This getter changes the record: an unknown level is appended at stage 0. Asking again finds
    // that entry, so the list does not grow a second time.
    EXPECT_EQ(record.GetLevelState(3, 99), 0);
    EXPECT_EQ(record.levelStates.size(), 1u);
    EXPECT_EQ(record.GetLevelState(3, 99), 0);
    EXPECT_EQ(record.levelStates.size(), 1u);
}

TEST_F(GameDataTest, SettingAStageCapsItAndAppendsAMissingLevel)
{
    GameData record;
    // Level 2-5 does not exist yet, so it is logged and appended, and the stage 7 is cut to 3.
    record.SetLevelState(2, 5, 7);
    EXPECT_TRUE(log.Contains("Cant find this level state. Init a new one"));
    EXPECT_EQ(record.GetLevelState(2, 5), 3);
    // A lower stage overwrites a higher one; the setter does not keep the best result.
    record.SetLevelState(2, 5, 1);
    EXPECT_EQ(record.GetLevelState(2, 5), 1);
    EXPECT_EQ(record.levelStates.size(), 1u);
}

TEST_F(GameDataTest, MachineAndIngredientLookupsFallBackToNeutralValues)
{
    GameData record;
    // A missing machine or ingredient reads as level 1, not 0, with no stamp and no upgrade
    // running.
    EXPECT_EQ(record.GetMachineState(5), 1);
    EXPECT_EQ(record.GetMachineTimeStamp(5), 0);
    EXPECT_FALSE(record.IsMachineUpgrading(5));
    EXPECT_EQ(record.GetIngredientLevel(101), 1);
    EXPECT_EQ(record.GetIngredientTimeStamp(101), 0);
    EXPECT_FALSE(record.IsIngredientUpgrading(101));

    // Both limits apply to a newly added machine as well: level 4 becomes 3 and the stamp -20
    // becomes 0.
    record.SetMachineState(5, 4, -20, true);
    EXPECT_TRUE(log.Contains("Cant find this machine, init a new one"));
    EXPECT_EQ(record.GetMachineState(5), 3);
    EXPECT_EQ(record.GetMachineTimeStamp(5), 0);
    record.SetIngredientState(101, 2, 500, true);
    EXPECT_TRUE(log.Contains("Cant find this ingredient. init a new one"));
    EXPECT_EQ(record.GetIngredientLevel(101), 2);
    EXPECT_EQ(record.GetIngredientTimeStamp(101), 500);
    EXPECT_TRUE(record.IsIngredientUpgrading(101));
}

TEST_F(GameDataTest, ItemsAreAddedUsedAndClaimed)
{
    GameData record;
    // Without a state the free item counts as claimed, so the offer opens only once the item has
    // been added.
    EXPECT_TRUE(record.HasClaimFree(100000));  // no state yet
    record.AddItem(100000, 2);
    EXPECT_EQ(record.itemStates.size(), 1u);
    EXPECT_EQ(record.GetItemQuantity(100000), 2);
    EXPECT_FALSE(record.HasClaimFree(100000));
    // Using more than is held stops at 0 instead of going negative.
    record.UseItem(100000, 5);
    EXPECT_EQ(record.GetItemQuantity(100000), 0);
    // Using an item that has no state does not create one.
    record.UseItem(110000, 1);
    EXPECT_EQ(record.itemStates.size(), 1u);
    record.ClaimFree(100000);
    EXPECT_TRUE(record.HasClaimFree(100000));
}

TEST_F(GameDataTest, RestaurantRewardsGrowTheirArray)
{
    GameData record;
    // Restaurants count from 1, so number 4 lands at index 3 and the gap before it is filled with
    // zeros.
    record.SetRestaurantRewarded(4);
    EXPECT_EQ(record.restaurantRewardRecords, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_TRUE(record.HasRestaurantRewarded(4));
    EXPECT_FALSE(record.HasRestaurantRewarded(3));
    // Asking past the end, or for number 0, gives false and does not grow the list.
    EXPECT_FALSE(record.HasRestaurantRewarded(5));
    EXPECT_FALSE(record.HasRestaurantRewarded(0));

    record.SetRestaurantRewarded(0);
    // Numbers outside the accepted range are ignored. Growing the list for this one would put a
    // million entries into the save.
    record.SetRestaurantRewarded(1'000'000);
    EXPECT_EQ(record.restaurantRewardRecords.size(), 4u);
}

TEST_F(GameDataTest, ResultsShiftInTheirCodes)
{
    struct Row {
        bool win;
        bool continued;
        int code;
    };
    // A win is 5 and a loss is 0, and a continued game adds 1 to either.
    const Row rows[] = {{true, false, 5}, {true, true, 6}, {false, false, 0}, {false, true, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        GameData record;
        record.gameResultRecords = {-1, -1, -1, 5, 6};
        // The oldest entry leaves at the front and the new code joins at the end. Restaurant 2 is
        // used because results of restaurant 1 are not recorded.
        record.SaveGameResult(row.win, row.continued, 2);
        EXPECT_EQ(record.gameResultRecords, (std::vector<int>{-1, -1, 5, 6, row.code}));
    }
}

TEST_F(GameDataTest, ResultsOfTheFirstRestaurantAreNotRecorded)
{
    GameData record;
    // Four entries instead of five, so the check also shows that the list is not brought to its
    // usual length in this case.
    record.gameResultRecords = {5, 5, 5, 5};
    record.SaveGameResult(true, false, 1);
    EXPECT_EQ(record.gameResultRecords, (std::vector<int>{5, 5, 5, 5}));
}

TEST_F(GameDataTest, AResultListOfAnotherLengthBecomesFiveLong)
{
    GameData shorter;
    shorter.gameResultRecords = {5, 5, 5};
    shorter.SaveGameResult(false, false, 3);
    // A list that is too short is started afresh, not padded: the three old wins are gone.
    EXPECT_EQ(shorter.gameResultRecords, (std::vector<int>{-1, -1, -1, -1, 0}));

    GameData longer;
    longer.gameResultRecords = {0, 0, 1, 5, 6, 5, 5};
    longer.SaveGameResult(false, true, 3);
    // A list that is too long keeps its last five, 1, 5, 6, 5, 5, and then shifts as usual, losing
    // that 1 and gaining the new one.
    EXPECT_EQ(longer.gameResultRecords, (std::vector<int>{5, 6, 5, 5, 1}));
}

TEST_F(GameDataTest, FiveWinsInARowRaiseTheTier)
{
    GameData record;
    // After the new win the unplayed mark has dropped out and the list reads 5, 5, 5, 6, 5. The
    // continued win 6 counts as a win.
    record.gameResultRecords = {-1, 5, 5, 5, 6};
    record.SaveGameResult(true, false, 2);
    // The tier is read without calling GetPlayerTier first, so saving a result has to refresh it.
    EXPECT_EQ(record.PlayerTier(), 1);
}

TEST_F(GameDataTest, TierFromTheRecordsAlone)
{
    struct Row {
        std::vector<int> records;
        int tier;
    };
    // Five wins raise the tier; four with an unplayed slot do not. Three continued losses in {5,
    // 5, 1, 1, 1} lower it, while three plain losses in {5, 5, 0, 0, 0} do not and it takes the
    // fourth. A list of just two entries gives 0.
    const Row rows[] = {
        {{5, 6, 5, 5, 5}, 1}, {{-1, 5, 5, 5, 5}, 0}, {{5, 5, 1, 1, 1}, -1},
        {{5, 0, 0, 0, 0}, -1}, {{5, 5, 0, 0, 0}, 0}, {{1, 1}, 0},
    };
    for (const Row& row : rows) {
        // The list itself serves as the row's label, since these rows have no name.
        SCOPED_TRACE(::testing::PrintToString(row.records));
        GameData record;
        record.gameResultRecords = row.records;
        EXPECT_EQ(record.GetPlayerTier(), row.tier);
    }
}

}  // namespace
