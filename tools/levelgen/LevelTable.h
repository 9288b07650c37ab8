#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelgen {

using Json = nlohmann::ordered_json;

// One row of a design table: the stage-0 values of a level; the generator derives stages 1 and 2.
struct LevelRow {
    int id = 0;
    int key = 1;
    int objectiveType = 1;  // 1 gold, 2 hearts, 3 dishes
    int goal = 0;
    int limitType = 1;  // 1 seconds, 2 customers
    int amount = 0;
    int condition = 0;  // 0 none, 1 no burn, 2 no throw, 3 no unserved
    int customers = 1;
    std::array<int, 4> types{100, 0, 0, 0};  // weights of dish types 1..4 per order digit
    int multi = 0;                            // percent chance of a second dish
    std::vector<std::pair<int, int>> dishes;  // food id, percent; in table order
    int patience = 30;
    double speed = 2.5;
    int interval = 5;
    int xp = 50;
    bool experienced = false;
    Json raw = Json::object();  // level-text fields that replace the generated ones as they stand
};

// The design table of one restaurant (tools/levels/restaurant_N.json).
struct LevelTable {
    int restaurant = 0;
    std::string theme;
    std::vector<LevelRow> levels;

    // Throws std::runtime_error naming `source` and the offending level and field.
    static LevelTable FromJson(const Json& table, const std::string& source);
    bool IsEvent() const { return restaurant >= 50; }
};

}  // namespace levelgen
