#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ConfigLookup.h"
#include "game/data/IngredientData.h"
#include "game/data/JsonFields.h"
#include "game/data/MachineData.h"

namespace game {

// One dish or part-dish the restaurant's kitchen can make: its id is the sum of its ingredient ids
// and the number of ingredients is its type (1..4). The kitchen's recipes follow this list.
struct FoodRecipe {
    int foodId = 0;
    std::vector<int> ingredientIds;

    void ReadJson(const json::Json& object);
    void WriteJson(json::Json& object) const;
    int Type() const { return static_cast<int>(ingredientIds.size()); }
};

// The configuration of one restaurant (remote key "res_config_" + number): its level segments, its
// machines and ingredients and the delivery times of their upgrades. Lookups that depend on the
// player's progress take the current levels; unknown ids log and answer neutral values.
struct RestaurantData {
    int id = 0;
    std::string restaurantName = "Breakfast Cafe";
    std::string sceneName = "Restaurant1";
    int keyRequired = 15;
    std::string shopUpgradeProgress;  // "id_level-id_level-..."
    std::vector<int> levelProgressLock;
    std::vector<int> ingredientDeliveredTime;  // seconds, indexed by the ingredient's current level
    std::vector<int> machineDeliveredTime;     // seconds, indexed by the machine's current level
    std::vector<IngredientData> ingredients;
    std::vector<MachineData> machines;
    std::vector<FoodRecipe> foods;

    // Reads a whole configuration text. nullopt, with a log line naming `source`, when the text is not
    // a JSON object or breaks one of the rules of Problems(), so a caller can fall back to the built-in copy.
    static std::optional<RestaurantData> FromJson(std::string_view text, std::string_view source = "restaurant");
    // FromJson for the text under the key of restaurant `number` ("res_config_" + number): a record
    // naming another restaurant is refused too, so no restaurant can stand in for another and leave
    // its own number unconfigured.
    static std::optional<RestaurantData> FromJsonForKey(std::string_view text, std::string_view key, int number);
    void ReadJson(const json::Json& object);
    void WriteJson(json::Json& object) const;
    // Broken rules of the record and its machines and ingredients, one text each; empty when sound.
    std::vector<std::string> Problems() const;

    // The last segment end: the restaurant's number of levels (0 when the list is empty).
    int TotalLevels() const;

    const MachineData* GetMachine(int machineId) const;
    const IngredientData* GetIngredient(int ingredientId) const;
    const FoodRecipe* GetFood(int foodId) const;
    bool IsMachineId(int id) const;

    std::string GetMachineName(int machineId) const;
    std::string GetIngredientName(int ingredientId) const;

    float GetWorkTime(int machineId, int machineLevel) const;
    float GetNextLevelWorkTime(int machineId, int machineLevel) const;
    int GetMachineCount(int machineId, int machineLevel) const;
    int GetNextLevelMachineCount(int machineId, int machineLevel) const;
    int GetMachineUpgradeCost(int machineId, int machineLevel) const;
    int GetMachineUpgradeExp(int machineId, int machineLevel) const;

    int GetCurrentIngredientValue(int ingredientId, int ingredientLevel) const;
    int GetUpgradeIngredientValue(int ingredientId, int ingredientLevel) const;
    int GetIngredientUpgradeCost(int ingredientId, int ingredientLevel) const;
    int GetIngredientUpgradeExp(int ingredientId, int ingredientLevel) const;

    // Seconds the next upgrade takes to deliver; 0 once fully upgraded.
    int GetMachineDeliveredTime(int machineId, int machineLevel) const;
    int GetIngredientDeliveredTime(int ingredientId, int ingredientLevel) const;

    // The first pair of shopUpgradeProgress whose machine or ingredient is below its target level, -1 when none.
    int GetRecommendUpgradeId(const config::LevelLookup& machineLevel,
                              const config::LevelLookup& ingredientLevel) const;
    int GetRecommendMachineUpgradeId(const config::LevelLookup& machineLevel) const;
    int GetRecommendIngredientUpgradeId(const config::LevelLookup& ingredientLevel) const;
};

}  // namespace game
