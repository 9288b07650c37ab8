#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class GameData;
struct RestaurantData;

// The questions that combine the configuration records with the player's
// progress: which restaurants are open, how many keys the player holds, which
// level comes next, whether a machine or ingredient is available, its level,
// work time, value and upgrade figures, and the gold a dish is worth.
//
// Both progress stores derive from this: the regular one over the regular
// restaurants and the main record, the event store over the event restaurants
// and its own record. Where the event store answers differently it overrides a
// hook below. "The current restaurant" is GetRestaurantById(CurrentChapter()).
//
// Lookups never fail: an unknown restaurant, machine or ingredient logs one line
// (once per restaurant, id and question) and answers a neutral value (level 1, count 0, time 0, name "", false); the
// level scans of a restaurant that is not configured answer as for a fresh
// record (level 1, no keys) without adding states to the record; and
// the sentinels of the configuration (10,000,000 / 1,000,000 for a price that
// cannot be paid, -1 for no recommended upgrade) pass through. Main thread only.
class StoreQueries {
public:
    // Restaurants on the regular map; GetLastestChapter never answers more.
    static constexpr int kLastChapter = 12;
    // Level count of a restaurant that is not configured (regular store).
    static constexpr int kDefaultLevelCount = 10;
    static constexpr int kTierEasy = -1;
    static constexpr int kTierHard = 1;
    static constexpr float kEasyWorkTimeFactor = 0.7f;
    static constexpr float kHardWorkTimeFactor = 1.15f;
    static constexpr float kEasyFoodValueFactor = 1.5f;
    // Settings-store prefix of the restaurant reward flag of older installations.
    static constexpr std::string_view kLegacyRewardKeyPrefix = "res_reward";

    virtual ~StoreQueries() = default;

    // --- Restaurants and keys ---
    // Null when no restaurant has that id.
    const RestaurantData* GetRestaurantById(int id) const;
    bool IsRestaurantUnlocked(int id);
    // 1 plus the restaurants 2, 3, ... unlocked without a gap, at most 12.
    int GetLastestChapter();
    int GetTotalKeyGranted();
    int GetRestaurantKeyGranted(int chapterId);
    // Carries the flag of older installations (settings "res_reward<n>" = 1) into
    // the record first, without saving.
    bool HasRestaurantRewarded(int chapterId);
    // Sets the record's flag and saves with push.
    void SetRestaurantRewarded(int chapterId);
    // The restaurant's sceneName; none when no restaurant has that id.
    std::optional<std::string> GetGamePlayScene(int chapter) const;

    // --- Levels ---
    // The restaurant's levelProgressLock; empty (and a log line) when unknown.
    std::vector<int> GetLevelProgressUnlock(int chapter) const;
    // The last entry of levelProgressLock; LevelCountOfUnknownRestaurant() when
    // the restaurant is unknown or has no segments.
    int GetTotalLevelsPerRestaurant(int chapter) const;
    // The stage count; a level the record does not know yet is appended with 0.
    int GetLevelState(int chapter, int levelId);
    // Capped at 3; then AfterLevelStateChanged().
    void SetLevelState(int chapter, int levelId, int value);
    // The highest level 1..n passed at least once; 1 when none.
    int GetHighestLevel(int chapter);
    // The first level whose stage count is at most the last level's; n + 1 when none.
    int GetNextLevel(int chapter);
    // The first level that has not granted its key; else GetNextLevel.
    int GetFocusKeyLevel(int chapter);

    // --- Machines of the current restaurant ---
    int GetMachineCount(int machineId);
    int GetNextLevelMachineCount(int machineId);
    bool IsMachineUnlocked(int machineId, int currentLevel);
    // The configured time, times 0.7 at tier -1 and 1.15 at tier 1 unless
    // ignoreNoobMode (single precision).
    float GetMachineWorkTime(int machineId, bool ignoreNoobMode);
    float GetMachineNextLevelWorkTime(int machineId);
    int GetMachineLevel(int machineId) const;  // 1 when the machine has no state
    std::string GetMachineName(int machineId) const;
    int GetMachineUpgradeCost(int machineId);
    int GetMachineUpgradeExp(int machineId);
    int GetMachineDeliveredTime(int machineId);  // seconds
    int GetMachineTimeStamp(int machineId) const;
    bool IsMachineUpgrading(int machineId) const;
    void SetMachineStage(int machineId, int level, int timeStamp, bool isUpgrading);  // no save
    // Machines of the current restaurant, in configuration order, whose next upgrade costs at most the gold held.
    std::vector<int> GetAllUpgradeableMachines();

    // --- Ingredients of the current restaurant ---
    bool IsIngredientUnlocked(int ingredientId, int currentLevel);
    int GetIngredientLevel(int ingredientId) const;  // 1 when the ingredient has no state
    std::string GetIngredientName(int ingredientId) const;
    int GetIngredientValue(int ingredientId);  // gold value at the current level
    int GetIngredientUpgradeValue(int ingredientId);
    int GetIngredientUpgradeCost(int ingredientId);
    int GetIngredientRewardExp(int ingredientId);
    int GetIngredientDeliveredTime(int ingredientId);  // seconds
    int GetIngredientTimeStamp(int ingredientId) const;
    bool IsIngredientUpgrading(int ingredientId) const;
    void SetIngredientStage(int ingredientId, int level, int timeStamp, bool isUpgrading);  // no save
    std::vector<int> GetAllUpgradeableIngredients();

    // --- Dishes and recommendations ---
    // The sum of the ingredients' values, in order; at tier -1 times 1.5,
    // truncated toward zero (single precision). Takes the food's ingredient ids.
    int GetFoodValue(const std::vector<int>& ingredientIds);
    int GetRecommendUpgradeId();            // -1 when nothing is left
    int GetRecommendMachineUpgradeId();     // -1 when nothing is left
    int GetRecommendIngredientUpgradeId();  // -1 when nothing is left

protected:
    // The live save record of this store.
    virtual GameData& Record() = 0;
    virtual const GameData& Record() const = 0;
    // The restaurants this store answers for.
    virtual const std::vector<RestaurantData>& Restaurants() const = 0;
    // The restaurant being shown or played; -1 before one is chosen.
    virtual int CurrentChapter() const = 0;
    // -1, 0 or 1, asked at the moment of use. The event store answers 0: it
    // applies no tier to work times and dish values.
    virtual int DifficultyTier() const = 0;
    // The engine the store lives in: settings store, level catalogue.
    virtual engine::Engine& StoreEngine() const = 0;
    // Writes the save file; `postData` also pushes the record to the cloud.
    virtual void SaveRecord(bool postData) = 0;

    // --- Hooks where the event store differs ---
    // The stage count at which a level grants its key; none (the key counts as not
    // granted) when the level has no record. The default reads the level
    // catalogue's regular records; the event store reads the event records.
    virtual std::optional<int> LevelKeyRequirement(int chapter, int levelId);
    // The level count answered for a restaurant that is not configured.
    virtual int LevelCountOfUnknownRestaurant() const { return kDefaultLevelCount; }
    // Runs after SetLevelState; the regular store saves later, the event store at once.
    virtual void AfterLevelStateChanged() {}

    // The current restaurant, or null with a log line naming `what` was asked.
    const RestaurantData* CurrentRestaurant(std::string_view what) const;

    // True the first time `key` is reported: many lookups run every frame, and an answer that
    // stays wrong is logged once per key, not once a frame.
    bool FirstReport(std::string key) const;

private:
    int KeysGranted(const RestaurantData& restaurant);
    // The level that counts as reached when judging unlocks.
    int ReachedLevel(int chapter);

    mutable std::set<std::string, std::less<>> m_reported;
};

}  // namespace game
