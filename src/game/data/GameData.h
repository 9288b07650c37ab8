#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/JsonFields.h"
#include "game/retention/AchivementDatas.h"

namespace game {

struct ItemsData;
struct RestaurantData;
struct LevelData;

// The saved state of one booster item.
struct ItemState {
    int id = 0;
    int quantity = 0;
    bool hasClaimFree = false;

    ItemState() = default;
    explicit ItemState(int itemId) : id(itemId) {}
    ItemState(int itemId, int itemQuantity) : id(itemId), quantity(itemQuantity) {}

    bool HasClaimFree() const { return hasClaimFree; }
    void SetHasClaimFree(bool value) { hasClaimFree = value; }

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

// The saved state of one upgradable thing (a machine or an ingredient): its
// level (1..3) and a running upgrade delivery.
struct UpgradeState {
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 3;

    int id = 0;
    int level = kMinLevel;
    int timeStamp = 0;  // whole seconds of the store's time base
    bool isUpgrading = false;

    UpgradeState() = default;
    // Levels are kept in 1..3 and stamps at 0 or later, also for a configured level of 0.
    UpgradeState(int stateId, int stateLevel, int stateTimeStamp, bool upgrading);

    int Level() const { return level; }
    void SetLevel(int value);
    int TimeStamp() const { return timeStamp; }
    void SetTimeStamp(int value);
    bool IsUpgrading() const { return isUpgrading; }
    void SetIsUpgrading(bool value) { isUpgrading = value; }

    // Clamps what it reads the way the setters do: the file may come from outside.
    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

// The saved state of one machine.
struct MachineState : UpgradeState {
    using UpgradeState::UpgradeState;
};

// The saved state of one ingredient; the same shape and clamps as a machine.
struct IngredientState : UpgradeState {
    using UpgradeState::UpgradeState;
};

// The saved state of one level: how many of its three stages were passed.
struct LevelState {
    static constexpr int kMaxStage = 3;

    int chapterId = 0;
    int id = 0;
    int level = 0;  // stage count 0..3

    LevelState() = default;
    LevelState(int chapter, int levelId) : chapterId(chapter), id(levelId) {}

    int Level() const { return level; }
    void SetLevel(int value);  // kept in 0..3

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

// The save record: the whole progress of one player. It does no input or output and
// sends no messages; the owning store saves it. Its JSON keys are the field names in
// declaration order; `playerTier` is never written.
class GameData {
public:
    static constexpr int BASE_LEVEL_TIER1 = 350;
    static constexpr int BASE_LEVEL_TIER2 = 2051;
    static constexpr int BASE_LEVEL_INCREASE_TIER1 = 10;
    static constexpr int BASE_LEVEL_INCREASE_TIER2 = 115;
    static constexpr int kResultCount = 5;
    static constexpr int kEmptyResult = -1;
    static constexpr int kMaxEnergy = 5;

    // Result codes kept in gameResultRecords.
    static constexpr int kResultLost = 0;
    static constexpr int kResultLostAfterContinue = 1;
    static constexpr int kResultWon = 5;
    static constexpr int kResultWonAfterContinue = 6;

    int xp = 0;
    int gold = 0;
    int ruby = 0;
    int energy = 0;
    double energyTimeStamp = 0.0;
    double unlimitedEnergyTimeStamp = 0.0;
    double IceCreamTimeStamp = 0.0;
    double videoRewardTimeStamp = 0.0;
    int unlimitedEnergyTime = 0;
    int IceCreamTimeDuration = 0;
    int videoRewardDuration = 0;
    std::vector<int> gameResultRecords;
    std::vector<int> restaurantRewardRecords;
    std::vector<ItemState> itemStates;
    std::vector<MachineState> machineStates;
    std::vector<IngredientState> ingredientStates;
    std::vector<LevelState> levelStates;
    AchivementDatas achivementDatas;
    std::vector<int> completedTutorials;
    int IceCreamLevel = 0;
    std::string userID;
    std::int64_t SaveTime = 0;
    int RemoveAds = 0;
    int hasClaimLoginReward = 0;
    int canShowRemoveAds = 0;
    int keyBoxChapter = 0;
    int subscribed = 0;

    // An empty record, as the reader starts from before it fills fields by key. Until it is
    // read it is a placeholder: no store writes it over a save file.
    GameData() = default;
    // A new save built from the configuration. `now` is the store's time base; the
    // achievement list is the achievement service's default list, all at zero.
    GameData(const ItemsData& itemsData, const std::vector<RestaurantData>& restaurantDatas,
             const std::vector<LevelData>& levelDatas, double now, AchivementDatas defaultAchievements);

    // Completes a record just read from a file with the current configuration.
    void UpdateGameData(const ItemsData& itemsData, const std::vector<RestaurantData>& restaurantDatas,
                        const std::vector<LevelData>& levelDatas, const AchivementDatas& defaultAchievements);

    // --- Experience ---
    int Level() const;
    int GetLevelUpExperience() const;
    int GetLevelRemainExperience() const;
    // Cost of step i of the experience curve (0-based).
    static int StepCost(int step);

    // --- Level states ---
    // Appends a state with stage count 0 when the level is unknown.
    int GetLevelState(int chapter, int levelId);
    void SetLevelState(int chapter, int levelId, int value);

    // --- Machine and ingredient states ---
    int GetMachineState(int machineId) const;
    int GetMachineTimeStamp(int machineId) const;
    bool IsMachineUpgrading(int machineId) const;
    void SetMachineState(int machineId, int level, int timeStamp, bool isUpgrading);
    int GetIngredientLevel(int ingredientId) const;
    int GetIngredientTimeStamp(int ingredientId) const;
    bool IsIngredientUpgrading(int ingredientId) const;
    void SetIngredientState(int ingredientId, int level, int timeStamp, bool isUpgrading);

    // --- Items ---
    void AddItem(int itemId, int amount);
    int GetItemQuantity(int itemId) const;
    void UseItem(int itemId, int amount);
    bool HasClaimFree(int itemId) const;  // true when the item has no state
    void ClaimFree(int itemId);

    // --- Results and tier ---
    // Records one level result and updates the tier. `currentChapter` is the progress
    // store's current restaurant: results of the first restaurant are not recorded.
    void SaveGameResult(bool isWin, bool isUseItem, int currentChapter);
    int PlayerTier() const { return m_playerTier; }
    // Set by the tier rule only; never saved.
    void SetPlayerTier(int tier) { m_playerTier = tier; }
    // A tier from the result records alone.
    int GetPlayerTier() const;

    // --- Restaurant rewards ---
    bool HasRestaurantRewarded(int chapterId) const;
    void SetRestaurantRewarded(int chapterId);

    // True once the record was built from the configuration or read from JSON; a store
    // that never loaded nor made its record holds a placeholder and must not save it.
    bool IsLoadedOrMade() const { return m_loadedOrMade; }

    // --- JSON form ---
    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
    // The record as one JSON text without whitespace.
    std::string ToJsonText() const;
    // Throws std::runtime_error when the text is not JSON or its root is not an object.
    static GameData FromJsonText(std::string_view text);

private:
    int m_playerTier = 0;
    bool m_loadedOrMade = false;
};

}  // namespace game
