#pragma once

#include <string>
#include <vector>

#include "game/data/JsonFields.h"

namespace game {

// One ingredient (or topping) of a restaurant: its gold value in a dish and its upgrades, per
// ingredient level 1..3. The current level is the player's progress, so every lookup takes it; a
// configured level of 0 (and anything below 1) counts as 1, anything above 3 as 3.
struct IngredientData {
    static constexpr int kMaxLevel = 3;
    // Price of an upgrade past the last level: no player can pay it.
    static constexpr int kFullyUpgradedPrice = 1'000'000;

    int id = 0;
    std::string ingredientName;
    int level = 0;                   // the level a new save gives
    int unlock = 0;                  // level number from which the ingredient is available
    std::vector<int> golds;          // value in a dish at levels 1, 2, 3
    std::vector<int> upgradePrices;  // indexed by the current level
    std::vector<int> rewardExps;     // indexed by the current level

    void ReadJson(const json::Json& object);
    void WriteJson(json::Json& object) const;
    std::vector<std::string> Problems() const;

    bool IsUnlocked(int highestLevel) const;
    int IngredientLevel(int currentLevel) const;
    int Gold(int currentLevel) const;
    int GetUpgradedGoldValue(int currentLevel) const;
    int UpgradePrice(int currentLevel) const;
    // 0 once fully upgraded.
    int RewardExp(int currentLevel) const;
};

}  // namespace game
