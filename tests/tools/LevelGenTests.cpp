/*
 * Checks the level generator from single formulas up to the committed files. Most tests start from
 * one valid row, change a few fields and compare the generated goals, waves or JSON text with
 * worked values; the table test does the same with a JSON row and expects a refusal. The last test
 * loads the real design tables and compares them with the level texts and roster in the source
 * tree, so it depends on those files as well as on the code.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/Files.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/RosterDocument.h"

namespace {

// The baseline level the tests vary. It leaves limitType at its default, which generates as 1, and
// the type weights add up to 100.
levelgen::LevelRow Row()
{
    levelgen::LevelRow row;
    row.id = 4;
    row.goal = 40;
    row.amount = 90;
    row.customers = 8;
    row.types = {50, 50, 0, 0};
    row.multi = 30;
    row.dishes = {{2106, 60}, {2000, 40}};
    row.patience = 30;
    row.speed = 2.5;
    row.interval = 5;
    row.xp = 50;
    return row;
}

// Splits a wave at its underscores into one string per customer, each character being one dish:
// "12_3" gives "12" and "3". An empty wave still gives one empty customer, because the list starts
// with one entry.
std::vector<std::string> Customers(const std::string& wave)
{
    std::vector<std::string> customers(1);
    for (char c : wave) {
        if (c == '_') {
            customers.emplace_back();
        } else {
            customers.back() += c;
        }
    }
    return customers;
}

TEST(LevelGen, StagesRaiseGoalsByFifteenAndThirtyPercentAndAtLeastOne)
{
    struct Case {
        int goal;
        int stage1;
        int stage2;
    };
    // 40 gives exactly 46 and 52, while 57.5 for a goal of 50 becomes 58. Small goals show the
    // minimum step: 2 would give 2.3 and 2.6, but 3 and 4 are expected, so each stage stays at
    // least one above the stage before.
    const Case cases[] = {{40, 46, 52}, {100, 115, 130}, {5, 6, 7}, {2, 3, 4}, {1, 2, 3}, {50, 58, 65}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        EXPECT_EQ(levelgen::StageGoal(c.goal, 0), c.goal);
        EXPECT_EQ(levelgen::StageGoal(c.goal, 1), c.stage1);
        EXPECT_EQ(levelgen::StageGoal(c.goal, 2), c.stage2);
    }
}

TEST(LevelGen, StagesAddCustomersShortenPatienceAndRaiseSpeedAndExperience)
{
    levelgen::LevelRow seconds = Row();
    levelgen::LevelRow limited = Row();
    limited.limitType = 2;
    limited.amount = 10;  // more than the customers of the row: the wave must hold the limit
    limited.speed = 2.65;
    limited.xp = 55;

    // With limit type 1 the limit stays at 90 for all three stages, while patience drops by 1,
    // speed rises by 0.1 and experience grows by a tenth of the base per stage. The waves hold 8,
    // 9 and 10 customers.
    const levelgen::Json a = levelgen::GenerateLevel(2, seconds);
    EXPECT_EQ(a["limit"], levelgen::Json::parse("[90, 90, 90]"));
    EXPECT_EQ(a["customerWaitTime"], levelgen::Json::parse("[30, 29, 28]"));
    EXPECT_EQ(a["customerIntervals"], levelgen::Json::parse("[5, 5, 5]"));
    EXPECT_EQ(a["experiences"], levelgen::Json::parse("[50, 55, 60]"));
    EXPECT_EQ(a["customerSpeed"], levelgen::Json::parse("[2.5, 2.6, 2.7]"));
    EXPECT_EQ(a["foodSpawnPercents"][2], "2106_60-2000_40");
    ASSERT_EQ(a["waves"].size(), 3u);
    for (int stage = 0; stage < 3; ++stage) {
        EXPECT_EQ(Customers(a["waves"][stage]).size(), static_cast<size_t>(8 + stage)) << stage;
    }

    // With limit type 2 the limit itself grows by one per stage, and the waves follow it with 10,
    // 11 and 12 customers instead of starting from the row's 8. Experience of 55 gives 60.5 at the
    // second stage, which is expected as 61.
    const levelgen::Json b = levelgen::GenerateLevel(2, limited);
    EXPECT_EQ(b["limit"], levelgen::Json::parse("[10, 11, 12]"));
    EXPECT_EQ(b["experiences"], levelgen::Json::parse("[55, 61, 66]"));
    EXPECT_EQ(b["customerSpeed"], levelgen::Json::parse("[2.65, 2.75, 2.85]"));
    for (int stage = 0; stage < 3; ++stage) {
        EXPECT_EQ(Customers(b["waves"][stage]).size(), static_cast<size_t>(10 + stage)) << stage;
    }

    // An experienced row appends three more waves after the plain ones, each one customer longer
    // than the plain wave of its stage: 11, 12 and 13.
    limited.experienced = true;
    const levelgen::Json c = levelgen::GenerateLevel(2, limited);
    ASSERT_EQ(c["waves"].size(), 6u);
    for (int stage = 0; stage < 3; ++stage) {
        EXPECT_EQ(c["waves"][stage], b["waves"][stage]) << "the plain waves do not move";
        EXPECT_EQ(Customers(c["waves"][stage + 3]).size(), static_cast<size_t>(11 + stage)) << stage;
    }
}

TEST(LevelGen, WavesDrawOnlyWeightedTypesAndAtMostThreeDishes)
{
    struct Case {
        const char* name;
        std::array<int, 4> types;
        int multi;
        std::set<char> allowed;
        size_t minDishes;
    };
    // The weight at index 0 belongs to type '1', so {30, 0, 0, 70} may draw only '1' and '4'. A
    // multi of 0 allows single dishes only by weight of chance, and 100 forces at least two dishes
    // per customer.
    const Case cases[] = {
        {"single type", {0, 0, 100, 0}, 0, {'3'}, 1},
        {"two types, never a second dish", {30, 0, 0, 70}, 0, {'1', '4'}, 1},
        {"always a second dish", {25, 25, 25, 25}, 100, {'1', '2', '3', '4'}, 2},
        {"some second dishes", {1, 1, 0, 0}, 40, {'1', '2'}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        levelgen::LevelRow row = Row();
        // Many customers over six stages, because the final comparison also fails when a weighted
        // type never turns up.
        row.customers = 40;
        row.types = c.types;
        row.multi = c.multi;
        std::set<char> seen;
        for (int stage = 0; stage < 6; ++stage) {
            const std::string wave = levelgen::DrawWave(3, row, stage);
            EXPECT_EQ(wave, levelgen::DrawWave(3, row, stage)) << "the same seed draws the same wave";
            for (const std::string& customer : Customers(wave)) {
                EXPECT_GE(customer.size(), c.minDishes) << wave;
                EXPECT_LE(customer.size(), 3u) << wave;
                seen.insert(customer.begin(), customer.end());
            }
        }
        EXPECT_EQ(seen, c.allowed);
    }
    levelgen::LevelRow row = Row();
    row.multi = 50;
    EXPECT_NE(levelgen::DrawWave(3, row, 0), levelgen::DrawWave(3, row, 1)) << "each stage has its own seed";
    // Row and stage are the same on both sides, so only the chapter number can make the waves
    // differ.
    EXPECT_NE(levelgen::DrawWave(3, row, 0), levelgen::DrawWave(4, row, 0)) << "each chapter has its own seed";
}

TEST(LevelGen, RawFieldsReplaceGeneratedOnesInPlaceAndTheTextKeepsTheShippedStyle)
{
    levelgen::LevelRow row = Row();
    // The odd fraction must come back digit for digit, and 3.0 must keep its decimal point while
    // whole numbers such as 5 stay without one.
    row.raw = levelgen::Json::parse(R"({"customerSpeed": [3.0, 2.8499999999999996, 3.1], "waves": ["1_2", "2_1", "12"]})");
    const std::string text = levelgen::FormatLevelText(levelgen::GenerateLevel(7, row));
    // The whole text is compared, so key order, spacing and the final newline count too. The raw
    // fields appear at their usual places, not at the end.
    EXPECT_EQ(text,
              "{\n"
              "  \"chapter\": 7,\n"
              "  \"id\": 4,\n"
              "  \"key\": 1,\n"
              "  \"objectiveType\": [1, 1, 1],\n"
              "  \"objective\": [40, 46, 52],\n"
              "  \"limitType\": [1, 1, 1],\n"
              "  \"limit\": [90, 90, 90],\n"
              "  \"conditionType\": [0, 0, 0],\n"
              "  \"experiences\": [50, 55, 60],\n"
              "  \"waves\": [\"1_2\", \"2_1\", \"12\"],\n"
              "  \"foodSpawnPercents\": [\"2106_60-2000_40\", \"2106_60-2000_40\", \"2106_60-2000_40\"],\n"
              "  \"customerSpeed\": [3.0, 2.8499999999999996, 3.1],\n"
              "  \"customerIntervals\": [5, 5, 5],\n"
              "  \"customerWaitTime\": [30, 29, 28]\n"
              "}\n");
    EXPECT_EQ(levelgen::LevelTextPath(7, 4), "LevelsData/level_7_4.json");
    EXPECT_EQ(levelgen::LevelTextPath(52, 15), "Events/LevelsData/level_52_15.json");
}

TEST(LevelGen, ABrokenTableIsRefusedNamingTheLevelAndField)
{
    // A valid row in which each case below replaces a single field.
    const std::string good =
        R"({"id": 1, "key": 1, "objective": "gold", "goal": 60, "limit": "seconds", "amount": 75, "condition": 0,
            "customers": 7, "types": [70, 30, 0, 0], "multi": 10, "dishes": {"2106": 60}, "patience": 35,
            "speed": 2.5, "interval": 6, "xp": 50})";
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    // Values are JSON text, so strings carry their own quotes: "\"money\"" parses to a string and
    // "2" to a number. The id case fails because the table's only row would start at 2.
    const Case cases[] = {
        {"objective", "\"money\"", "\"objective\""},  {"limit", "2", "\"limit\""},
        {"types", "[0, 0, 0, 0]", "positive weight"}, {"types", "[50, 50]", "four weights"},
        {"dishes", "{\"21x\": 10}", "not a food id"},  {"multi", "101", "\"multi\""},
        {"goal", "0", "positive"},                     {"id", "2", "ids must run"},
        {"condition", "4", "\"condition\""},          {"speed", "\"fast\"", "\"speed\""},
    };
    auto table = [](const levelgen::Json& row) {
        return levelgen::Json{{"restaurant", 2}, {"levels", levelgen::Json::array({row})}};
    };
    // The unchanged row must load first; otherwise a refusal below would say nothing about the
    // replaced field.
    EXPECT_NO_THROW(levelgen::LevelTable::FromJson(table(levelgen::Json::parse(good)), "t"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        levelgen::Json row = levelgen::Json::parse(good);
        row[c.field] = levelgen::Json::parse(c.value);
        try {
            levelgen::LevelTable::FromJson(table(row), "restaurant_2.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("restaurant_2.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

// The committed level texts and the roster document are what the design tables give, so they never drift.
TEST(LevelGen, CommittedLevelTextsAndTheRosterMatchTheTables)
{
    const std::filesystem::path data = services::Files::DefaultResourcesRoot();
    // The design tables and docs are looked up beside the default resources folder, so moving that
    // folder moves this lookup too.
    const std::filesystem::path root = data.parent_path();
    std::vector<levelgen::LevelTable> tables;
    ASSERT_NO_THROW(tables = levelgen::LoadTables(root / "tools" / "levels"));
    // Without this, an empty table list could leave little to compare.
    ASSERT_FALSE(tables.empty());
    const levelgen::CheckReport report = levelgen::CheckTexts(tables, data);
    // Gathers both kinds of mismatch, so one failure lists every path in the report.
    std::string listed;
    for (const std::string& path : report.differing) {
        listed += "\n  differs from its table: " + path;
    }
    for (const std::string& path : report.untabled) {
        listed += "\n  no table row gives: " + path;
    }
    EXPECT_TRUE(report.Clean()) << "run levelgen --tables tools/levels --data data:" << listed;
    EXPECT_EQ(levelgen::ReadFileText(root / "docs" / "roster.md"), levelgen::RosterDocument(tables, data))
        << "run levelgen --roster docs/roster.md";
}

}  // namespace
