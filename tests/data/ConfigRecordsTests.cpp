/*
 * Feeds JSON texts to the game's configuration records and checks the fields, lookups and log
 * lines that come out. ReadJson fills a record leniently and keeps defaults, while FromJson also
 * applies the record's own rules and returns an empty optional when one is broken. The text
 * builders at the top produce sound texts, so a test can spoil one detail and tie the refusal to
 * it. The last part runs a level catalogue inside an engine, with temporary resource folders and a
 * fake back end. There the fixture writes the level files and registers the services before it
 * adds the component and steps the engine.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "game/data/DeviceIdData.h"
#include "game/data/ExtraJobData.h"
#include "game/data/ItemType.h"
#include "game/data/ItemsData.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/data/VersionApp.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/services/BackEnd.h"
#include "platform/services/FakeBackEnd.h"
#include "platform/services/Files.h"
#include "platform/services/Localization.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using game::json::Json;

// The arrays hold one entry per machine level. Counts and work times for level n sit at index n -
// 1, but the price and experience for leaving level n sit at index n. Level 1 therefore costs 200
// to upgrade, and the leading zeros are placeholders that no level reads.
constexpr const char* kMachineJson =
    R"({"id":5,"machineName":"Grill","level":1,"unlock":2,"machineCounts":[1,2,3],"workTimes":[10,8,6],)"
    R"("upgradePrices":[0,200,300],"rewardExps":[0,20,30]})";
// This follows the same index scheme as the machine, but the level starts at 0. The id 101 also
// serves as the foodId in RestaurantText, whose recipe must equal the sum of its ingredient ids.
constexpr const char* kIngredientJson =
    R"({"id":101,"ingredientName":"Bun","level":0,"unlock":0,"golds":[3,4,5],"upgradePrices":[0,60,70],)"
    R"("rewardExps":[0,6,7]})";

// The extra text lands just before the closing brace, so it has to begin with a comma. The refusal
// cases use it to write a key a second time and rely on the parser keeping the last value; if the
// first one won, the sound value would be read and the case would prove nothing.
std::string RestaurantText(const std::string& extra = "")
{
    return std::string(R"({"id":3,"restaurantName":"Pizza Place","sceneName":"Restaurant3","keyRequired":40,)") +
           R"("shopUpgradeProgress":"5_2-101_3","levelProgressLock":[5,10],)" +
           R"("ingredientDeliveredTime":[0,120,300],"machineDeliveredTime":[0,180,600],)" + R"("machines":[)" +
           kMachineJson + R"(],"ingredients":[)" + kIngredientJson + R"(],)" +
           R"("foods":[{"foodId":101,"ingredientIds":[101]}])" + extra + "}";
}

// The waves and speeds arguments are raw JSON arrays pasted in unquoted, which lets a case pass a
// wrong length or a bad entry. The default objective, limit and waves differ from stage to stage,
// so a lookup that picks the wrong stage shows up in the result.
std::string LevelText(int chapter, int id, const std::string& waves = R"(["1_2","12_2","2_2_1"])",
                      const std::string& speeds = "[2,2.5,3]")
{
    return R"({"chapter":)" + std::to_string(chapter) + R"(,"id":)" + std::to_string(id) +
           R"(,"key":2,"objectiveType":[1,2,3],"objective":[10,20,30],"limitType":[1,2,1],"limit":[60,8,70],)"
           R"("conditionType":[0,1,3],"experiences":[50,60,70],"waves":)" +
           waves + R"(,"foodSpawnPercents":["101_50","",""],"customerSpeed":)" + speeds +
           R"(,"customerIntervals":[5,5,4],"customerWaitTime":[30,28,26]})";
}

Json ParseObject(const std::string& text)
{
    std::optional<Json> parsed = game::json::Parse(text, "test text");
    // This is an EXPECT because the fatal ASSERT macros need a function that returns void. The
    // test is still marked as failed, and the empty object below lets the caller carry on without
    // dereferencing an empty optional.
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(Json::object());
}

// --- Reading records -------------------------------------------------------------------------------------------

TEST(ConfigRecords, AbsentKeysKeepTheDocumentedDefaults)
{
    // With no keys to read, ReadJson must leave the members as they were constructed. This is what
    // allows a configuration text to omit fields.
    game::RestaurantData restaurant;
    restaurant.ReadJson(Json::object());
    EXPECT_EQ(restaurant.id, 0);
    EXPECT_EQ(restaurant.restaurantName, "Breakfast Cafe");
    EXPECT_EQ(restaurant.sceneName, "Restaurant1");
    EXPECT_EQ(restaurant.keyRequired, 15);
    EXPECT_TRUE(restaurant.levelProgressLock.empty());

    game::MachineData machine;
    machine.ReadJson(Json::object());
    EXPECT_EQ(machine.level, 1);
    EXPECT_EQ(machine.unlock, 1);
    EXPECT_EQ(machine.machineCounts, (std::vector<int>{1, 2, 3}));

    // Ingredients start at level 0 and unlock 0, unlike machines, which start at 1 for both. The
    // upgrade lookups bridge the difference by counting level 0 as level 1.
    game::IngredientData ingredient;
    ingredient.ReadJson(Json::object());
    EXPECT_EQ(ingredient.level, 0);
    EXPECT_EQ(ingredient.unlock, 0);

    game::LevelData level;
    level.ReadJson(Json::object());
    EXPECT_EQ(level.chapter, 1);
    EXPECT_EQ(level.id, 1);
    EXPECT_EQ(level.key, 1);
    EXPECT_EQ(level.objective, (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(level.conditionType, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(level.experiences, (std::vector<int>{50, 50, 50}));
    // ReadJson does not enforce the stage rules: a speed of zero is kept here, although FromJson
    // refuses a text that gives one.
    EXPECT_EQ(level.customerSpeed, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(level.customerIntervals, (std::vector<int>{5, 5, 4}));
    EXPECT_EQ(level.customerWaitTime, (std::vector<int>{30, 30, 30}));

    game::ItemData item;
    item.ReadJson(Json::object());
    EXPECT_EQ(item.cost, 0);

    game::VersionApp version;
    version.ReadJson(Json::object());
    EXPECT_EQ(version.androidVersion, "");
    EXPECT_EQ(version.iosVersion, "");
}

// A wrong type is handled where it occurs. A scalar or a whole array of the wrong type keeps the
// default, while a bad element inside an array becomes 0 so that its neighbours stay in place:
// [3,"x",1] reads as 3, 0, 1.
TEST(ConfigRecords, WrongTypesKeepTheDefaultAndUnknownKeysAreIgnored)
{
    engine::LogCapture log;
    game::MachineData machine;
    machine.ReadJson(ParseObject(
        R"({"id":"seven","level":2,"machineCounts":"many","workTimes":[3,"x",1],"colour":"red","extra":{"a":1}})"));
    EXPECT_EQ(machine.id, 0);
    EXPECT_EQ(machine.level, 2);
    EXPECT_EQ(machine.machineCounts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(machine.workTimes, (std::vector<float>{3.0f, 0.0f, 1.0f}));
    // Mismatched types are logged with the key in quotes. An unknown key passes silently, so a
    // newer text with more fields does not fill the log.
    EXPECT_TRUE(log.Contains("\"id\""));
    EXPECT_TRUE(log.Contains("\"machineCounts\""));
    EXPECT_FALSE(log.Contains("colour"));
}

TEST(ConfigRecords, RestaurantTextReadsEveryFieldByName)
{
    const std::optional<game::RestaurantData> restaurant = game::RestaurantData::FromJson(RestaurantText());
    ASSERT_TRUE(restaurant.has_value());
    EXPECT_EQ(restaurant->id, 3);
    EXPECT_EQ(restaurant->restaurantName, "Pizza Place");
    EXPECT_EQ(restaurant->keyRequired, 40);
    EXPECT_EQ(restaurant->levelProgressLock, (std::vector<int>{5, 10}));
    // levelProgressLock holds running segment ends, not segment lengths, so [5,10] means ten
    // levels in total and not fifteen.
    EXPECT_EQ(restaurant->TotalLevels(), 10);
    // The size is asserted before the element is used, because indexing an empty vector would be
    // undefined behaviour rather than a failed check.
    ASSERT_EQ(restaurant->machines.size(), 1u);
    EXPECT_EQ(restaurant->machines[0].machineName, "Grill");
    EXPECT_EQ(restaurant->machines[0].workTimes, (std::vector<float>{10.0f, 8.0f, 6.0f}));
    ASSERT_EQ(restaurant->ingredients.size(), 1u);
    EXPECT_EQ(restaurant->ingredients[0].golds, (std::vector<int>{3, 4, 5}));
    ASSERT_EQ(restaurant->foods.size(), 1u);
    EXPECT_EQ(restaurant->foods[0].Type(), 1);
}

TEST(ConfigRecords, UnreadableTextsAreRefusedWithALogLine)
{
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    // The restaurant cases repeat one key with a faulty value and leave the rest sound. The
    // overflow case is built to catch wrapping arithmetic: 2147483000 twice is 4294966000, and
    // taking off 2^32 leaves -1296, exactly the foodId given. A 32-bit sum that wrapped would
    // therefore accept the recipe.
    const Case cases[] = {
        {"not JSON", "{\"id\":3,", "Could not parse"},
        {"not an object", "[1,2,3]", "not a JSON object"},
        {"segment ends out of order", RestaurantText(R"(,"levelProgressLock":[10,5])"), "levelProgressLock"},
        {"a recipe that is not its sum", RestaurantText(R"(,"foods":[{"foodId":99,"ingredientIds":[101]}])"),
         "not the sum"},
        // Two ids near the int limit: their sum is no int, whatever it would wrap to.
        {"a recipe whose sum passes the int limit",
         RestaurantText(R"(,"foods":[{"foodId":-1296,"ingredientIds":[2147483000,2147483000]}])"), "not the sum"},
        {"two machine work times",
         RestaurantText(R"(,"machines":[{"id":5,"workTimes":[1,2],"upgradePrices":[1,2,3],)"
                        R"("rewardExps":[1,2,3]}])"),
         "workTimes needs 3"},
        {"an upgrade pair that is not id_level", RestaurantText(R"(,"shopUpgradeProgress":"5-2")"), "not id_level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is made anew for each case, so a line logged by an earlier text cannot
        // satisfy a later check. Checking the message as well as the refusal shows that the text
        // failed for the intended reason.
        engine::LogCapture log;
        EXPECT_FALSE(game::RestaurantData::FromJson(c.text, "res_config_3").has_value());
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST(ConfigRecords, LevelTextsBreakingAStageRuleAreRefused)
{
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    // Positions in the messages count from zero: the speeds [2,0,3] fail at entry 1. The first
    // case has a sound form in both entries and fails on their number alone.
    const Case cases[] = {
        {"two stages of waves", LevelText(1, 4, R"(["1_2","12_2"])"), "waves needs 3 or 6"},
        {"a dish type of five", LevelText(1, 4, R"(["1_5","12_2","2"])"), "waves entry 0"},
        {"four dishes for one customer", LevelText(1, 4, R"(["1_1234","12_2","2"])"), "waves entry 0"},
        {"a speed of zero", LevelText(1, 4, R"(["1_2","12_2","2_2_1"])", "[2,0,3]"), "customerSpeed entry 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_FALSE(game::LevelData::FromJson(c.text, "level_1_4").has_value());
        EXPECT_TRUE(log.Contains(c.logged));
    }
    // Six wave entries are as valid as three. Without this line a reader that accepted three and
    // nothing else would still pass the refusals above.
    EXPECT_TRUE(game::LevelData::FromJson(LevelText(1, 4, R"(["1","2","3","11","22","33"])")).has_value());
}

// Level texts take a quick reader for their usual shape and the general one otherwise: whatever the form, a
// text must read as the general reader alone reads it (the same record, or refused).
TEST(ConfigRecords, LevelTextsReadAsTheGeneralReaderReadsThem)
{
    // The reference goes straight to ReadRecord and so bypasses whatever shortcut FromJson takes
    // for a level text.
    const auto general = [](std::string_view text) { return game::config::ReadRecord<game::LevelData>(text, "t"); };
    // An ASSERT inside this lambda returns from the lambda alone, so the loops that call it go on
    // to the next text after a failure.
    const auto same = [&](std::string_view text) {
        const std::optional<game::LevelData> quick = game::LevelData::FromJson(text, "t");
        const std::optional<game::LevelData> reference = general(text);
        ASSERT_EQ(quick.has_value(), reference.has_value());
        // If both readers refuse the text, that counts as agreement and nothing more is compared.
        // If both accept it, the records are written back to JSON and compared as text, which
        // covers the fields WriteJson writes without needing an equality operator on LevelData.
        if (quick) {
            Json a = Json::object();
            Json b = Json::object();
            quick->WriteJson(a);
            reference->WriteJson(b);
            EXPECT_EQ(a.dump(), b.dump());
        }
    };
    const std::string sound = LevelText(1, 4);
    // Replaces the first occurrence of a piece of the sound text. A piece that is not found fails
    // the test, since the case would otherwise quietly repeat the sound text. The check on the
    // position also keeps replace from being called with npos, which would throw.
    const auto edit = [&](const std::string& from, const std::string& to) {
        std::string text = sound;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // The cases state no expected outcome, just that both readers agree. Several sit on a numeric
    // edge: 99999999999 fits 64 bits but not an int, 1e39 fits a double but not a float, and 1e999
    // fits neither. The exponent forms spell the usual 2, 2.5 and 3. The case with spaces drops
    // the chapter key, so that field comes from its default.
    const Case cases[] = {
        {"the usual shape", sound},
        {"spaces and line breaks", "\n\t { \"id\" : 4 ,\r\n" + sound.substr(sound.find("\"key\"")) + " \n"},
        {"an empty object", "{}"},
        {"fields in another order", R"({"id":4,"customerSpeed":[1,2,3],"chapter":1})"},
        {"an unknown field", edit(R"("key":2,)", R"("key":2,"note":{"a":[1]},)")},
        {"a repeated field", edit(R"("key":2,)", R"("key":2,"key":3,)")},
        {"a null field", edit(R"("key":2,)", R"("key":null,)")},
        {"a number where an integer belongs", edit(R"("key":2,)", R"("key":2.9,)")},
        {"an integer beyond int", edit(R"("id":4,)", R"("id":99999999999,)")},
        {"a negative integer", edit(R"("key":2,)", R"("key":-2,)")},
        {"a leading zero", edit(R"("key":2,)", R"("key":02,)")},
        {"a text where numbers belong", edit("[10,20,30]", R"(["10",20,30])")},
        {"an escaped text", edit(R"("101_50")", R"("101\u005f50")")},
        {"a text beyond ASCII", edit(R"("101_50")", "\"101_50\xc3\xa9\"")},
        {"broken UTF-8", edit(R"("101_50")", "\"101_50\xc3\"")},
        {"speeds with exponents", edit("[2,2.5,3]", "[2E0,25e-1,0.3e+1]")},
        {"a negative zero speed", edit("[2,2.5,3]", "[-0,2.5,3]")},
        {"a speed beyond float", edit("[2,2.5,3]", "[1e39,2.5,3]")},
        {"a speed beyond double", edit("[2,2.5,3]", "[1e999,2.5,3]")},
        {"a speed with a bare point", edit("[2,2.5,3]", "[2.,2.5,3]")},
        {"a trailing comma", edit("[2,2.5,3]", "[2,2.5,3,]")},
        {"an empty array", edit("[10,20,30]", "[]")},
        {"text after the object", sound + "x"},
        {"two objects", sound + sound},
        {"a cut text", sound.substr(0, sound.size() / 2)},
        {"a byte order mark", "\xef\xbb\xbf" + sound},
        {"an array", "[" + sound + "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        same(c.text);
    }

    // The data folder is a fresh temporary one, while the resources come from the default root, so
    // the comparison also runs over the real level texts.
    const tests::TempDir dataDir;
    const services::Files shipped(dataDir.Path(), services::Files::DefaultResourcesRoot());
    const auto texts = shipped.LoadResourceFolder(game::LevelDataController::kLevelsFolder);
    // An empty folder must fail here, because the loop below would otherwise run zero times and
    // pass.
    ASSERT_FALSE(texts.empty());
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        same(text);
        // The comparison above is also satisfied when both readers refuse a text, so acceptance of
        // the shipped levels needs a check of its own.
        EXPECT_TRUE(game::LevelData::FromJson(text, name).has_value());
    }
}

// --- Level lookups ---------------------------------------------------------------------------------------------

TEST(ConfigRecords, EveryStageLookupUsesTheStageCountCappedAtTwo)
{
    const std::optional<game::LevelData> level = game::LevelData::FromJson(LevelText(1, 4));
    ASSERT_TRUE(level.has_value());
    struct Case {
        int stageCount;
        int objectiveType;
        int limit;
        int condition;
        const char* wave;
        float speed;
    };
    // Stage counts 0, 1 and 2 select the entry of the same index, and counts outside that range
    // are clamped. With the limits [60,8,70], a count of 3 answers 70 like 2, and -1 answers 60
    // like 0.
    const Case cases[] = {
        {0, 1, 60, 0, "1_2", 2.0f},   {1, 2, 8, 1, "12_2", 2.5f},  {2, 3, 70, 3, "2_2_1", 3.0f},
        {3, 3, 70, 3, "2_2_1", 3.0f}, {-1, 1, 60, 0, "1_2", 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageCount);
        EXPECT_EQ(level->ObjectiveType(c.stageCount), c.objectiveType);
        EXPECT_EQ(level->Limit(c.stageCount), c.limit);
        EXPECT_EQ(level->ConditionType(c.stageCount), c.condition);
        EXPECT_EQ(level->GetCurrentWave(c.stageCount), c.wave);
        EXPECT_FLOAT_EQ(level->GetCustomerSpeed(c.stageCount), c.speed);
    }
}

TEST(ConfigRecords, PatienceFollowsTheDifficultyTier)
{
    game::LevelData level;
    struct Case {
        int tier;
        int wait;
    };
    // One tier is worth five units of patience, taken from the default of 30: tier 1 gives 25 and
    // tier -1 gives 35.
    for (const Case& c : {Case{1, 25}, Case{0, 30}, Case{-1, 35}}) {
        SCOPED_TRACE(c.tier);
        EXPECT_EQ(level.GetCustomerWaitTime(0, c.tier), c.wait);
    }
    // Tier 1 would take 5 from 3 and leave -2, so the result is raised to the lower bound of 1.
    level.customerWaitTime = {3, 3, 3};
    EXPECT_EQ(level.GetCustomerWaitTime(0, 1), 1) << "patience never reaches zero";
}

TEST(ConfigRecords, KeysAreGrantedFromTheKeyStageOn)
{
    game::LevelData level;
    level.key = 2;
    // With the key at stage 2, IsKeyGranted is a threshold that stays true at 3, whereas
    // IsJustGrantKey is true at exactly 2. Code that reacts to the moment of granting needs the
    // second, or it would react again at the next stage.
    EXPECT_FALSE(level.IsKeyGranted(1));
    EXPECT_TRUE(level.IsKeyGranted(2));
    EXPECT_TRUE(level.IsKeyGranted(3));
    EXPECT_TRUE(level.IsJustGrantKey(2));
    EXPECT_FALSE(level.IsJustGrantKey(3));
}

TEST(ConfigRecords, AShortStageArrayAnswersANeutralValueWithALogLine)
{
    engine::LogCapture log;
    game::LevelData level;
    // The array has no entry for stage 2. The lookup answers 10, the same figure as the default
    // objective, and does not reuse the 40 that is present. The log line naming the field is what
    // tells this apart from a real 10.
    level.objective = {40};
    level.waves.clear();
    EXPECT_EQ(level.Objective(2), 10);
    EXPECT_EQ(level.GetCurrentWave(1), "");
    EXPECT_EQ(level.GetWave(5), "");
    EXPECT_TRUE(log.Contains("\"objective\""));
    EXPECT_TRUE(log.Contains("\"waves\""));
}

// --- Machine, ingredient and restaurant lookups ----------------------------------------------------------------

TEST(ConfigRecords, MachineFiguresFollowItsCurrentLevel)
{
    game::MachineData machine;
    machine.ReadJson(ParseObject(kMachineJson));
    struct Case {
        int level;
        int count;
        int nextCount;
        float work;
        float nextWork;
        int price;
        int exp;
    };
    // The level is passed in by the caller, so one record serves all rows. Level 3 is the last:
    // the next count and work time repeat the current ones, the price becomes the fully upgraded
    // constant and the experience 0. Level 0 answers exactly as level 1 does.
    const Case cases[] = {
        {1, 1, 2, 10.0f, 8.0f, 200, 20},
        {2, 2, 3, 8.0f, 6.0f, 300, 30},
        {3, 3, 3, 6.0f, 6.0f, game::MachineData::kFullyUpgradedPrice, 0},
        {0, 1, 2, 10.0f, 8.0f, 200, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(machine.MachineCount(c.level), c.count);
        EXPECT_EQ(machine.NextLevelMachineCount(c.level), c.nextCount);
        EXPECT_FLOAT_EQ(machine.WorkTime(c.level), c.work);
        EXPECT_FLOAT_EQ(machine.NextLevelWorkTime(c.level), c.nextWork);
        EXPECT_EQ(machine.UpgradePrice(c.level), c.price);
        EXPECT_EQ(machine.RewardExp(c.level), c.exp);
    }
    EXPECT_FALSE(machine.IsUnlocked(1));
    EXPECT_TRUE(machine.IsUnlocked(2));
}

TEST(ConfigRecords, IngredientAtLevelZeroCountsAsLevelOne)
{
    game::IngredientData ingredient;
    ingredient.ReadJson(ParseObject(kIngredientJson));
    // Since 0 counts as 1, the current gold is 3, the gold after an upgrade is 4 and the price is
    // 60, found at index 1. At level 3 the upgraded value stays at 5 because there is no further
    // entry.
    EXPECT_EQ(ingredient.IngredientLevel(0), 1);
    EXPECT_EQ(ingredient.Gold(0), 3);
    EXPECT_EQ(ingredient.GetUpgradedGoldValue(0), 4);
    EXPECT_EQ(ingredient.UpgradePrice(0), 60);
    EXPECT_EQ(ingredient.Gold(3), 5);
    EXPECT_EQ(ingredient.GetUpgradedGoldValue(3), 5);
    EXPECT_EQ(ingredient.UpgradePrice(3), game::IngredientData::kFullyUpgradedPrice);
    EXPECT_EQ(ingredient.RewardExp(3), 0);
}

TEST(ConfigRecords, AMissingPriceNeverMakesAnUpgradeFree)
{
    engine::LogCapture log;
    game::MachineData machine;
    // The price for leaving level 1 belongs at index 1, which this array lacks. A neutral 0 would
    // hand out the upgrade for nothing, so the answer is the constant that otherwise means fully
    // upgraded.
    machine.upgradePrices = {100};
    EXPECT_EQ(machine.UpgradePrice(1), game::MachineData::kFullyUpgradedPrice);
    EXPECT_FLOAT_EQ(machine.WorkTime(1), 0.0f);
    EXPECT_TRUE(log.Contains("\"upgradePrices\""));
}

TEST(ConfigRecords, RestaurantLookupsByIdAnswerNeutralValuesForUnknownIds)
{
    const std::optional<game::RestaurantData> restaurant = game::RestaurantData::FromJson(RestaurantText());
    ASSERT_TRUE(restaurant.has_value());
    EXPECT_TRUE(restaurant->IsMachineId(5));
    EXPECT_FALSE(restaurant->IsMachineId(101));
    EXPECT_EQ(restaurant->GetMachineName(5), "Grill");
    EXPECT_EQ(restaurant->GetIngredientName(101), "Bun");
    EXPECT_FLOAT_EQ(restaurant->GetWorkTime(5, 2), 8.0f);
    EXPECT_EQ(restaurant->GetCurrentIngredientValue(101, 2), 4);
    // Delivery times are indexed by the level being left, as prices are: level 1 reads 180 from
    // [0,180,600]. Level 3 has nothing left to deliver and gives 0.
    EXPECT_EQ(restaurant->GetMachineDeliveredTime(5, 1), 180);
    EXPECT_EQ(restaurant->GetIngredientDeliveredTime(101, 2), 300);
    EXPECT_EQ(restaurant->GetMachineDeliveredTime(5, 3), 0);

    // Unknown ids give 0 for figures such as count, work time and gold, but the fully upgraded
    // constant for costs, so that an unknown id does not look like a free purchase. Capturing
    // starts here, after the sound lookups, so the logged lines belong to id 77.
    engine::LogCapture log;
    EXPECT_EQ(restaurant->GetMachine(77), nullptr);
    EXPECT_EQ(restaurant->GetMachineName(77), "");
    EXPECT_FLOAT_EQ(restaurant->GetWorkTime(77, 1), 0.0f);
    EXPECT_EQ(restaurant->GetMachineCount(77, 1), 0);
    EXPECT_EQ(restaurant->GetMachineUpgradeCost(77, 1), game::MachineData::kFullyUpgradedPrice);
    EXPECT_EQ(restaurant->GetIngredientUpgradeCost(77, 1), game::IngredientData::kFullyUpgradedPrice);
    EXPECT_EQ(restaurant->GetCurrentIngredientValue(77, 1), 0);
    EXPECT_TRUE(log.Contains("no machine 77"));
    EXPECT_TRUE(log.Contains("no ingredient 77"));
}

TEST(ConfigRecords, RecommendedUpgradeIsTheFirstPairNotYetReached)
{
    const std::optional<game::RestaurantData> restaurant = game::RestaurantData::FromJson(RestaurantText());
    ASSERT_TRUE(restaurant.has_value());
    struct Case {
        int machine5;
        int ingredient101;
        int any;
        int machineOnly;
        int ingredientOnly;
    };
    // The order comes from the text 5_2-101_3: first machine 5 to level 2, then ingredient 101 to
    // level 3. With levels 1/1 the first pair is open and gives 5. With 2/1 it is reached, so the
    // search moves on to 101 and the machine-only search finds nothing, -1. With 1/3 only the
    // machine pair is open.
    const Case cases[] = {
        {1, 1, 5, 5, 101}, {2, 1, 101, -1, 101}, {2, 3, -1, -1, -1}, {1, 3, 5, 5, -1}, {2, 0, 101, -1, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.machine5) + "/" + std::to_string(c.ingredient101));
        const game::config::LevelLookup machineLevel = [&](int id) { return id == 5 ? c.machine5 : 1; };
        const game::config::LevelLookup ingredientLevel = [&](int id) { return id == 101 ? c.ingredient101 : 1; };
        EXPECT_EQ(restaurant->GetRecommendUpgradeId(machineLevel, ingredientLevel), c.any);
        EXPECT_EQ(restaurant->GetRecommendMachineUpgradeId(machineLevel), c.machineOnly);
        EXPECT_EQ(restaurant->GetRecommendIngredientUpgradeId(ingredientLevel), c.ingredientOnly);
    }
}

// --- Items -----------------------------------------------------------------------------------------------------

game::ItemsData SampleItems()
{
    // The id 110000 appears twice on purpose, with a different name and cost, so later tests can
    // tell which entry a lookup picks. The unlock texts read as chapter_level: 3_1 names the first
    // level of its chapter, while 3_4 and 1_8 have a level before them.
    std::optional<game::ItemsData> items = game::ItemsData::FromJson(R"({"items":[
        {"id":100000,"itemName":"Anti","unlock":"3_4","cost":10},
        {"id":110000,"itemName":"Double","unlock":"3_1","cost":20},
        {"id":120000,"itemName":"Instant","unlock":"1_8","cost":30},
        {"id":110000,"itemName":"Double again","unlock":"3_1","cost":25}]})");
    EXPECT_TRUE(items.has_value());
    return items.value_or(game::ItemsData{});
}

TEST(ConfigRecords, ItemsUnlockOnTheirFirstLevelOrOnceTheLevelBeforeHasAStage)
{
    const game::ItemsData items = SampleItems();
    std::map<std::pair<int, int>, int> stages;
    // The lambda refers to the map rather than copying it, so adding a stage below changes the
    // answers without building a new lookup. A level that is not in the map counts as 0 stages.
    const game::config::StageCountLookup stageCount = [&](int chapter, int levelId) {
        auto it = stages.find({chapter, levelId});
        return it == stages.end() ? 0 : it->second;
    };
    // The unlock text 3_1 has no earlier level in its chapter, so the item is open with no
    // progress at all. The item with 3_4 waits for a stage on level 3-3, which the map gains two
    // lines further down. An id that is not in the list reads as locked.
    EXPECT_TRUE(items.IsItemUnlock(110000, stageCount));
    EXPECT_FALSE(items.IsItemUnlock(100000, stageCount));
    stages[{3, 3}] = 1;
    EXPECT_TRUE(items.IsItemUnlock(100000, stageCount));
    EXPECT_FALSE(items.IsItemUnlock(999, stageCount));

    const std::optional<game::ItemUnlockCondition> condition = items.GetItemDataById(100000)->GetUnlockCondition();
    ASSERT_TRUE(condition.has_value());
    EXPECT_EQ(condition->chapter, 3);
    EXPECT_EQ(condition->level, 4);
}

TEST(ConfigRecords, AFaultyUnlockTextReadsAsLocked)
{
    engine::LogCapture log;
    game::ItemData item;
    item.id = 5;
    item.unlock = "three";
    // The lookup reports three stages for whatever level it is asked about, so progress cannot be
    // the reason for the refusal; the unreadable text is.
    EXPECT_FALSE(item.IsUnlock([](int, int) { return 3; }));
    EXPECT_TRUE(log.Contains("not chapter_level"));
    // The same fault is stricter when a whole list is read: one bad unlock text refuses the
    // complete ItemsData, not just that entry.
    EXPECT_FALSE(game::ItemsData::FromJson(R"({"items":[{"id":5,"unlock":"three"}]})").has_value());
}

TEST(ConfigRecords, UnknownItemsAnswerTheSentinels)
{
    const game::ItemsData items = SampleItems();
    // For a repeated id the first entry wins, so the name is Double and not Double again.
    // GetAllItemIds also lists the id once, in the order of first appearance.
    EXPECT_EQ(items.GetItemName(110000), "Double");
    EXPECT_EQ(items.GetItemCost(120000), 30);
    EXPECT_EQ(items.GetItemDataById(4), nullptr);
    EXPECT_EQ(items.GetItemName(4), "");
    EXPECT_EQ(items.GetItemCost(4), game::ItemsData::kUnknownCost);
    EXPECT_EQ(items.GetAllItemIds(), (std::vector<int>{100000, 110000, 120000}));
}

TEST(ConfigRecords, RandomItemsAreDrawnOnlyFromUnlockedEntries)
{
    const game::ItemsData items = SampleItems();
    // A stage on level 1-7 opens the item with 1_8, and the item with 3_1 is open anyway. Level
    // 3-3 has no stage, so 100000 stays locked.
    const game::config::StageCountLookup stageCount = [](int chapter, int levelId) {
        return chapter == 1 && levelId == 7 ? 1 : 0;
    };
    engine::Random random(7);
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        drawn.insert(items.GetRandomItemId(stageCount, random));
    }
    // Comparing whole sets checks both directions: the locked id must be absent and both open ids
    // must have turned up, for which 200 draws are ample.
    EXPECT_EQ(drawn, (std::set<int>{110000, 120000}));
}

TEST(ConfigRecords, ARandomDrawWithNothingUnlockedFallsBackToTheFirstItem)
{
    engine::LogCapture log;
    game::ItemsData items;
    items.items.push_back(game::ItemData{100000, "Anti", "1_4", 10});
    engine::Random random(1);
    // With no stages the only item, at 1_4, is locked, yet its id is still returned and a line is
    // logged. The caller thus cannot take the result as proof that the item is unlocked. An empty
    // list has no first item and gives 0.
    EXPECT_EQ(items.GetRandomItemId([](int, int) { return 0; }, random), 100000);
    EXPECT_EQ(game::ItemsData{}.GetRandomItemId([](int, int) { return 0; }, random), 0);
    EXPECT_TRUE(log.Contains("No unlocked item"));
}

TEST(ConfigRecords, UnlockMessageNamesTheLevelAsWrittenAndTheRestaurant)
{
    tests::TempDir data;
    tests::TempDir resources;
    // The folder has to exist first, because an ofstream does not create directories.
    std::filesystem::create_directories(resources.Path() / "localization");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Localization gets to read it.
    std::ofstream(resources.Path() / "localization" / "en.json")
        << R"({"item_panel_message":"Unlocks at level {0} of {1}","res_name_3":"Pizza Place"})";
    services::Files files(data.Path(), resources.Path());
    services::Localization localization(files);

    const game::ItemsData items = SampleItems();
    // The item's unlock text is 3_4: the 4 fills {0}, and chapter 3 selects res_name_3, which
    // fills {1}.
    EXPECT_EQ(items.GetItemUnlockMessage(100000, localization), "Unlocks at level 4 of Pizza Place");
    EXPECT_FALSE(items.GetItemUnlockMessage(4, localization).has_value());
}

// --- Extra jobs, developer ids, versions -----------------------------------------------------------------------

TEST(ConfigRecords, ExtraJobsAreFoundByChapterAndLevel)
{
    const std::optional<game::ExtraJobData> jobs = game::ExtraJobData::FromJson(
        R"({"ExtraJobs":[{"chapter":1,"id":7,"reward":30},{"chapter":1,"id":14,"reward":60},{"chapter":2,"id":3}]})");
    ASSERT_TRUE(jobs.has_value());
    EXPECT_TRUE(jobs->IsExtraJob(1, 14));
    EXPECT_FALSE(jobs->IsExtraJob(2, 14));
    // Chapter 1 has two extra jobs, 7 and 14, and the lookup by chapter alone returns the first
    // one listed.
    EXPECT_EQ(jobs->GetExtraJobId(1), 7);
    EXPECT_EQ(jobs->GetExtraJobId(5), game::ExtraJobData::kNoExtraJobId);
    EXPECT_EQ(jobs->GetRewardExtraJob(1, 14), 60);
    // A job without a reward and a job that does not exist both give 0. GetExtraJob tells them
    // apart, since it returns null for the missing one.
    EXPECT_EQ(jobs->GetRewardExtraJob(2, 3), 0);
    EXPECT_EQ(jobs->GetRewardExtraJob(9, 9), 0);
    EXPECT_EQ(jobs->GetExtraJob(9, 9), nullptr);
}

TEST(ConfigRecords, DeveloperIdsMatchExactlyAndNeverOnAnEmptyId)
{
    const std::optional<game::DeviceIdData> ids = game::DeviceIdData::FromJson(R"({"deviceId":["Dev-1",""]})");
    ASSERT_TRUE(ids.has_value());
    // The match covers the whole text and its case: dev-1 differs in one capital, and Dev-12
    // merely begins with a listed id, so neither is accepted.
    EXPECT_TRUE(ids->CheckDeviceId("Dev-1"));
    EXPECT_FALSE(ids->CheckDeviceId("dev-1"));
    EXPECT_FALSE(ids->CheckDeviceId("Dev-12"));
    EXPECT_FALSE(ids->CheckDeviceId(""));
}

TEST(ConfigRecords, VersionTextReadsBothPlatforms)
{
    // The extra web key must not cause a refusal; it is ignored as in the other records.
    const std::optional<game::VersionApp> version =
        game::VersionApp::FromJson(R"({"androidVersion":"1.2.3","iosVersion":"1.2.4","web":"x"})");
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->androidVersion, "1.2.3");
    EXPECT_EQ(version->iosVersion, "1.2.4");
}

// --- The level catalogue ---------------------------------------------------------------------------------------

class LevelCatalogueTest : public EngineFixture {
protected:
    LevelCatalogueTest()
    {
        engine.Services().Add(std::make_unique<services::Files>(dataDir.Path(), resourceDir.Path()));
        auto backEnd = std::make_unique<services::FakeBackEnd>();
        // Ownership moves to the engine on the next line, so this borrowed pointer is taken first.
        // The tests use it to set remote values after the service is registered.
        m_backEnd = backEnd.get();
        // The fake is registered under the base type, so code that asks the engine for BackEnd
        // receives it.
        engine.Services().Add<services::BackEnd>(std::move(backEnd));
        WriteResource("LevelsData/level_1_1", LevelText(1, 1));
        WriteResource("LevelsData/level_1_2", LevelText(1, 2));
        WriteResource("Events/LevelsData/level_51_1", LevelText(51, 1));
        engine.Scenes().Register("Boot", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Boot");
        catalogue = engine.CreateObject("Catalogue")->AddComponent<game::LevelDataController>();
        // One step runs before a test body starts, so the tests meet a catalogue that has already
        // been through a frame.
        engine.Step();
    }

    // Takes a path without its extension, relative to the resource folder. An existing file is
    // replaced, which lets a test change a level text after the constructor has written it. The
    // temporary stream closes the file before the function returns.
    void WriteResource(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path path = resourceDir.Path() / (relative + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    tests::TempDir dataDir;
    tests::TempDir resourceDir;
    services::FakeBackEnd* m_backEnd = nullptr;
    game::LevelDataController* catalogue = nullptr;
};

TEST_F(LevelCatalogueTest, TheFirstCatalogueIsTheInstanceAndALaterOneStaysPassive)
{
    // The second component is created and stepped like the first, yet Instance must keep answering
    // with the earlier one. Otherwise a scene that brings its own catalogue would hide the chosen
    // level and boosters.
    EXPECT_EQ(game::LevelDataController::Instance(engine), catalogue);
    engine.CreateObject("Second")->AddComponent<game::LevelDataController>();
    engine.Step();
    EXPECT_EQ(game::LevelDataController::Instance(engine), catalogue);
    EXPECT_FALSE(catalogue->currentLevel.has_value());
    EXPECT_FALSE(catalogue->lastestPassedLevel.has_value());
    EXPECT_EQ(catalogue->collectedGold, 0);
}

TEST_F(LevelCatalogueTest, TheHandOverSurvivesASceneChange)
{
    engine.Scenes().Register("MainMenu", [](engine::Scene&) {});
    engine.Scenes().Register("Restaurant1_1", [](engine::Scene&) {});
    engine.Scenes().LoadScene("MainMenu");
    engine.Step();
    // The raw pointer is used right after this, so the check has to be fatal: had the component
    // been destroyed with its scene, the next call would go through a dangling pointer.
    ASSERT_EQ(game::LevelDataController::Instance(engine), catalogue) << "the catalogue left with its first scene";
    catalogue->LoadLevel(1, 2);
    catalogue->AddItem(110000);

    engine.Scenes().LoadScene("Restaurant1_1");
    engine.Step();
    ASSERT_EQ(game::LevelDataController::Instance(engine), catalogue);
    ASSERT_TRUE(catalogue->currentLevel.has_value());
    EXPECT_EQ(catalogue->currentLevel->id, 2);
    EXPECT_TRUE(catalogue->CheckItemActive(110000));

    // The second half checks the way back: the passed level and the gold are set in the restaurant
    // scene and must still be there in the menu.
    catalogue->lastestPassedLevel = catalogue->currentLevel;
    catalogue->collectedGold = 85;
    engine.Scenes().LoadScene("MainMenu");
    engine.Step();
    ASSERT_EQ(game::LevelDataController::Instance(engine), catalogue);
    EXPECT_EQ(catalogue->lastestPassedLevel->id, 2);
    EXPECT_EQ(catalogue->collectedGold, 85);
}

TEST_F(LevelCatalogueTest, CachedLevelsAreTheSameRecordWhileLoadedLevelsAreFresh)
{
    const game::LevelData& first = catalogue->GetLevelData(1, 2);
    // Another level is fetched in between, so the address check below also shows that adding to
    // the cache leaves an earlier reference usable.
    catalogue->GetLevelData(1, 1);
    const game::LevelData& again = catalogue->GetLevelData(1, 2);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.limit, (std::vector<int>{60, 8, 70}));

    catalogue->LoadLevel(1, 2);
    ASSERT_TRUE(catalogue->currentLevel.has_value());
    // The change is made on the current level to show that it is a copy. The next LoadLevel and
    // the cached record must both still give 10, or edits made during one play would leak into the
    // following one.
    catalogue->currentLevel->objective[0] = 999;
    catalogue->LoadLevel(1, 2);
    EXPECT_EQ(catalogue->currentLevel->objective[0], 10);
    EXPECT_EQ(catalogue->GetLevelData(1, 2).objective[0], 10);
}

TEST_F(LevelCatalogueTest, EventLevelsComeFromTheEventFolder)
{
    // Chapter 51 was written solely under Events/LevelsData, so finding its wave shows which
    // folder was searched.
    const game::LevelData level = catalogue->GetEventLevelData(51, 1);
    EXPECT_EQ(level.chapter, 51);
    EXPECT_EQ(level.GetCurrentWave(0), "1_2");
}

TEST_F(LevelCatalogueTest, ARemoteLevelIsUsedAndAnUnreadableOneFallsBackToTheBuiltInCopy)
{
    // The remote text uses the same key as the file name, level_1_1, and takes precedence over it.
    // It is set before the level is first requested, so no cached record can answer instead.
    m_backEnd->SetActiveValue("level_1_1", LevelText(1, 1, R"(["3","3","3"])"));
    EXPECT_EQ(catalogue->GetLevelData(1, 1).GetCurrentWave(0), "3");

    engine::LogCapture captured;
    // The entry 9_9 breaks the wave rules, so the remote text is refused as a whole and the level
    // comes from the resource folder, whose first wave is 1_2.
    m_backEnd->SetActiveValue("level_1_2", LevelText(1, 2, R"(["9_9","3","3"])"));
    catalogue->LoadLevel(1, 2);
    ASSERT_TRUE(catalogue->currentLevel.has_value());
    EXPECT_EQ(catalogue->currentLevel->GetCurrentWave(0), "1_2");
    EXPECT_TRUE(captured.Contains("trying the built-in copy"));
}

TEST_F(LevelCatalogueTest, LevelsReadForAStoreLoadAreReusedWhileARemoteTextStillWins)
{
    const auto* files = engine.Service<services::Files>();
    // Two records are expected because the event level lives in a separate folder and is not part
    // of this load.
    ASSERT_EQ(catalogue->ReadBuiltInLevels(*files).size(), 2u);
    // Texts changed on disk after the load are not read again: the load's records answer.
    WriteResource("LevelsData/level_1_2", LevelText(1, 2, R"(["7","7","7"])"));
    EXPECT_EQ(catalogue->GetLevelData(1, 2).GetCurrentWave(0), "1_2");
    // Level 1_1 was among the records just read, so this shows that an active remote text is
    // consulted ahead of them.
    m_backEnd->SetActiveValue("level_1_1", LevelText(1, 1, R"(["3","3","3"])"));
    EXPECT_EQ(catalogue->GetLevelData(1, 1).GetCurrentWave(0), "3");
}

TEST_F(LevelCatalogueTest, AMissingLevelReadsAsANeutralRecordOfThatLevel)
{
    engine::LogCapture captured;
    const game::LevelData& level = catalogue->GetLevelData(1, 9);
    EXPECT_EQ(level.chapter, 1);
    EXPECT_EQ(level.id, 9);
    EXPECT_EQ(&level, &catalogue->GetLevelData(1, 9));
    EXPECT_TRUE(captured.Contains("No readable level level_1_9"));
}

TEST_F(LevelCatalogueTest, ATextNamingAnotherLevelIsFiledUnderItsKey)
{
    // The file for level 1_3 holds a text that says id 4. The requested key wins: the record is
    // kept with id 3, and the mismatch is logged.
    WriteResource("LevelsData/level_1_3", LevelText(1, 4));
    engine::LogCapture captured;
    const game::LevelData& level = catalogue->GetLevelData(1, 3);
    EXPECT_EQ(level.id, 3);
    EXPECT_EQ(&level, &catalogue->GetLevelData(1, 3));
    EXPECT_TRUE(captured.Contains("names level 1_4"));
}

TEST_F(LevelCatalogueTest, AllBuiltInLevelsAreListedAndUnreadableOnesSkipped)
{
    WriteResource("LevelsData/level_1_3", "{broken");
    engine::LogCapture captured;
    const std::vector<game::LevelData> levels = catalogue->LoadAllLevels();
    // The fixture's two levels remain after the broken third is dropped. The size check is fatal
    // because the next lines index the vector.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].id, 1);
    EXPECT_EQ(levels[1].id, 2);
    EXPECT_TRUE(captured.Contains("LevelsData/level_1_3 is skipped"));
    ASSERT_EQ(catalogue->LoadAllEventsLevels().size(), 1u);
}

TEST_F(LevelCatalogueTest, ChosenBoostersKeepDuplicatesUntilConsumed)
{
    catalogue->AddItem(110000);
    catalogue->AddItem(110000);
    catalogue->AddItem(100000);
    EXPECT_EQ(catalogue->items.size(), 3u);
    // One call removes one occurrence, so of 110000, 110000, 100000 a single 110000 and the 100000
    // remain and the booster still counts as active. Removing an id that was not chosen changes
    // nothing, and ConsumeItems empties the list.
    catalogue->RemoveItem(110000);
    EXPECT_EQ(catalogue->items, (std::vector<int>{110000, 100000}));
    EXPECT_TRUE(catalogue->CheckItemActive(110000));
    catalogue->RemoveItem(130000);
    EXPECT_EQ(catalogue->items.size(), 2u);
    catalogue->ConsumeItems();
    EXPECT_FALSE(catalogue->CheckItemActive(110000));
    EXPECT_TRUE(catalogue->items.empty());
}

TEST_F(LevelCatalogueTest, SuggestedBoosterFollowsObjectiveConditionAndUnlocks)
{
    const game::ItemsData items = SampleItems();  // 110000 unlocked at once, 100000 once level 3-3 has a stage
    struct Case {
        const char* name;
        int objectiveType;
        int condition;
        int stageOfLevel3_3;
        bool doubleCoinLocked;
        int suggested;
    };
    // The objective is looked at first: type 1 suggests 110000 if it is unlocked. Failing that,
    // condition 1 suggests 100000, which needs a stage on level 3-3. The second row falls through
    // to this step, the third finds that item locked, and the fourth has neither reason, so both
    // of these give 0.
    const Case cases[] = {
        {"gold objective", 1, 1, 1, false, 110000},
        {"gold objective with Double_Coin locked and no-burn", 1, 1, 1, true, 100000},
        {"no-burn with Anti_OverCook locked", 2, 1, 0, false, 0},
        {"hearts without a condition", 2, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy, so locking an item does not carry over to the next row.
        game::ItemsData list = items;
        if (c.doubleCoinLocked) {
            // Both entries with id 110000 are moved to 3_9, so neither can make the item count as
            // open. That text needs a stage on level 3-8, for which the lookup below reports 0.
            list.items[1].unlock = "3_9";
            list.items[3].unlock = "3_9";
        }
        game::LevelData level;
        level.chapter = 3;
        level.id = 5;
        // The three stages get the same value, so the suggestion does not depend on which stage
        // the level has reached.
        level.objectiveType = {c.objectiveType, c.objectiveType, c.objectiveType};
        level.conditionType = {c.condition, c.condition, c.condition};
        catalogue->currentLevel = level;
        const game::config::StageCountLookup stageCount = [&](int chapter, int levelId) {
            return chapter == 3 && levelId == 3 ? c.stageOfLevel3_3 : 0;
        };
        EXPECT_EQ(catalogue->GetRecommendItemId(list, stageCount), c.suggested);
    }
    // Without a current level there is no objective or condition to go by, and the answer is 0,
    // although 110000 is unlocked in this list.
    catalogue->currentLevel.reset();
    EXPECT_EQ(catalogue->GetRecommendItemId(items, [](int, int) { return 0; }), 0);
}

}  // namespace
