/*
 * Answers questions about restaurants, levels, machines, ingredients and dishes by combining the
 * configured restaurant list with the player's live record. Restaurant and level queries look
 * their restaurant up by id. Machine and ingredient queries that need configured data go through
 * CurrentRestaurant and give a neutral answer when it finds none, while plain state reads and
 * writes go straight to the record. Key totals and level positions are worked out again from the
 * level states on each call, so they follow the record but cost a scan. The reported-key set keeps
 * repeated lookups of missing data from flooding the log.
 */
#include "game/data/StoreQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/data/GameData.h"
#include "game/data/IngredientData.h"
#include "game/data/LevelDataController.h"
#include "game/data/MachineData.h"
#include "game/data/RestaurantData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

// Narrows totals that were added up in long long: a sum above 2147483647 becomes 2147483647
// instead of wrapping to a negative number.
int SaturateToInt(long long value)
{
    constexpr long long lo = std::numeric_limits<int>::min();
    constexpr long long hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lo, hi));
}

// Truncates toward zero like a plain cast, but keeps out-of-range values inside int.
int TruncateToInt(float value)
{
    // NaN and the infinities must leave before the clamp and the cast: NaN has no place in an
    // ordering, and converting it to int is undefined. An infinity therefore gives 0, not the
    // nearest int limit.
    if (!std::isfinite(value)) {
        return 0;
    }
    // The clamp works in double because a double holds both int limits exactly; as a float the
    // upper limit would round up to 2147483648, which no longer fits an int. 7.9 gives 7 and -7.9
    // gives -7.
    const double truncated = std::trunc(static_cast<double>(value));
    return static_cast<int>(std::clamp(truncated, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

// --- Restaurants and keys ---

const RestaurantData* StoreQueries::GetRestaurantById(int id) const
{
    // The first match wins if an id occurs twice. The result points into the configured list, so
    // callers must not keep it beyond a change of that list.
    for (const RestaurantData& restaurant : Restaurants()) {
        if (restaurant.id == id) {
            return &restaurant;
        }
    }
    return nullptr;
}

// Finds the configured restaurant for the current chapter, or null, which each caller must turn
// into its own neutral answer. `what` names the asking query and is part of the report key, so
// each query logs once per missing chapter.
const RestaurantData* StoreQueries::CurrentRestaurant(std::string_view what) const
{
    const int chapter = CurrentChapter();
    const RestaurantData* restaurant = GetRestaurantById(chapter);
    if (!restaurant && FirstReport("current " + std::to_string(chapter) + " " + std::string(what))) {
        LOG_WARNING << "No configured restaurant " << chapter << " is current; " << what << " answers a neutral value";
    }
    return restaurant;
}

// True only the first time a key is seen, because insert reports whether the key was new. Keys
// share one set, so each kind of report needs its own prefix.
bool StoreQueries::FirstReport(std::string key) const
{
    return m_reported.insert(std::move(key)).second;
}

bool StoreQueries::IsRestaurantUnlocked(int id)
{
    const RestaurantData* restaurant = GetRestaurantById(id);
    // An unknown id counts as locked and skips the key scan. The requirement is compared with the
    // keys of all restaurants together, not with those of this one.
    return restaurant && GetTotalKeyGranted() >= restaurant->keyRequired;
}

int StoreQueries::GetLastestChapter()
{
    // The key total does not change during the walk, so it is counted once.
    const int keys = GetTotalKeyGranted();
    // Restaurant 1 is the floor and its own key requirement is not checked. The walk stops at the
    // first missing or unaffordable restaurant, so a cheaper one behind it is not reached. With 20
    // keys and requirements of 10 for restaurant 2 and 30 for restaurant 3, the answer is 2.
    int chapter = 1;
    while (chapter < kLastChapter) {
        const RestaurantData* next = GetRestaurantById(chapter + 1);
        if (!next || keys < next->keyRequired) {
            break;
        }
        ++chapter;
    }
    return chapter;
}

// Visits every level of every configured restaurant, so a caller that compares several
// requirements should fetch the total once, as GetLastestChapter does.
int StoreQueries::GetTotalKeyGranted()
{
    long long total = 0;
    for (const RestaurantData& restaurant : Restaurants()) {
        total += KeysGranted(restaurant);
    }
    return SaturateToInt(total);
}

int StoreQueries::GetRestaurantKeyGranted(int chapterId)
{
    const RestaurantData* restaurant = GetRestaurantById(chapterId);
    if (!restaurant) {
        // Scanning an unknown restaurant would only fill the record with states of levels that do not exist.
        if (FirstReport("keys " + std::to_string(chapterId))) {
            LOG_WARNING << "Restaurant " << chapterId << " is not configured; it grants no keys";
        }
        return 0;
    }
    return KeysGranted(*restaurant);
}

// A level gives at most one key, once its state reaches the level's requirement; a higher state
// adds nothing. With a requirement of 3 on each level, states 3, 2 and 4 grant two keys. A level
// without a requirement grants none.
int StoreQueries::KeysGranted(const RestaurantData& restaurant)
{
    const int levels = restaurant.TotalLevels();
    int granted = 0;
    for (int level = 1; level <= levels; ++level) {
        const std::optional<int> key = LevelKeyRequirement(restaurant.id, level);
        if (key && GetLevelState(restaurant.id, level) >= *key) {
            ++granted;
        }
    }
    return granted;
}

// An empty result means the requirement is unknown, which differs from a requirement of 0 that any
// state from 0 up would meet. KeysGranted then counts no key, and GetFocusKeyLevel treats the
// level as still lacking its key.
std::optional<int> StoreQueries::LevelKeyRequirement(int chapter, int levelId)
{
    LevelDataController* catalogue = LevelDataController::Instance(StoreEngine());
    if (!catalogue) {
        if (FirstReport("no catalogue")) {
            LOG_WARNING << "No level catalogue; levels count as without their key";
        }
        return std::nullopt;
    }
    return catalogue->GetLevelData(chapter, levelId).key;
}

// This query can change the record: a flag found only in the settings store is copied over on the
// first read. The copy is not saved here, so it reaches the save file with a later save; until
// then the settings entry still gives the same answer.
bool StoreQueries::HasRestaurantRewarded(int chapterId)
{
    if (chapterId < 1) {
        LOG_WARNING << "Restaurant " << chapterId << " cannot have a reward; answering not rewarded";
        return false;
    }
    GameData& record = Record();
    // Settings are consulted only while the record lacks the flag, so the record wins and the
    // lookup ends once the flag is carried over.
    if (!record.HasRestaurantRewarded(chapterId)) {
        // Older installations kept the flag in the settings store; carry it into the record.
        if (const auto* settings = StoreEngine().Service<services::SettingsStore>()) {
            const std::string key = std::string(kLegacyRewardKeyPrefix) + std::to_string(chapterId);
            if (settings->GetInt(key, 0) == 1) {
                record.SetRestaurantRewarded(chapterId);
            }
        }
    }
    // Read again because the block above may just have set the flag.
    return record.HasRestaurantRewarded(chapterId);
}

void StoreQueries::SetRestaurantRewarded(int chapterId)
{
    if (chapterId < 1) {
        LOG_WARNING << "Restaurant " << chapterId << " cannot be rewarded; nothing is recorded";
        return;
    }
    Record().SetRestaurantRewarded(chapterId);
    // Saves at once and asks for the cloud push, so callers need no save of their own for the
    // reward.
    SaveRecord(true);
}

std::optional<std::string> StoreQueries::GetGamePlayScene(int chapter) const
{
    const RestaurantData* restaurant = GetRestaurantById(chapter);
    if (!restaurant) {
        if (FirstReport("scene " + std::to_string(chapter))) {
            LOG_WARNING << "Restaurant " << chapter << " is not configured; it has no gameplay scene";
        }
        return std::nullopt;
    }
    // A configured restaurant gives its scene name even if that is empty; only an unknown
    // restaurant gives nullopt.
    return restaurant->sceneName;
}

// --- Levels ---

std::vector<int> StoreQueries::GetLevelProgressUnlock(int chapter) const
{
    const RestaurantData* restaurant = GetRestaurantById(chapter);
    if (!restaurant) {
        if (FirstReport("segments " + std::to_string(chapter))) {
            LOG_WARNING << "Restaurant " << chapter << " is not configured; it has no level segments";
        }
        return {};
    }
    return restaurant->levelProgressLock;
}

int StoreQueries::GetTotalLevelsPerRestaurant(int chapter) const
{
    const RestaurantData* restaurant = GetRestaurantById(chapter);
    if (!restaurant) {
        // An unknown restaurant does not necessarily have zero levels here, so methods that scan
        // levels also check GetRestaurantById before trusting the count.
        return LevelCountOfUnknownRestaurant();
    }
    return std::max(0, restaurant->TotalLevels());
}

int StoreQueries::GetLevelState(int chapter, int levelId)
{
    return Record().GetLevelState(chapter, levelId);
}

void StoreQueries::SetLevelState(int chapter, int levelId, int value)
{
    // The record is written before the follow-up call, so whatever reacts there already sees the
    // new state.
    Record().SetLevelState(chapter, levelId, value);
    AfterLevelStateChanged();
}

int StoreQueries::GetHighestLevel(int chapter)
{
    if (!GetRestaurantById(chapter)) {
        return 1;  // nothing to scan; see GetRestaurantKeyGranted
    }
    // Searches from the top, so gaps below do not matter: states 1, 0, 1, 0 give level 3. An
    // untouched restaurant gives 1, the same answer as one where only level 1 has been passed.
    for (int level = GetTotalLevelsPerRestaurant(chapter); level >= 1; --level) {
        if (GetLevelState(chapter, level) > 0) {
            return level;
        }
    }
    return 1;
}

// Finds the first level that is not ahead of the last level's state. With states 2, 2, 1, 1 the
// last state is 1, so levels 1 and 2 are skipped and the answer is 3. With 1, 1, 1, 1 the answer
// is 1 and a new pass begins.
int StoreQueries::GetNextLevel(int chapter)
{
    const int levels = GetTotalLevelsPerRestaurant(chapter);
    if (!GetRestaurantById(chapter) || levels < 1) {
        return 1;
    }
    // Once every level has the last level's stage count, the next pass starts again at level 1.
    const int last = GetLevelState(chapter, levels);
    for (int level = 1; level <= levels; ++level) {
        // The comparison includes equality, so the last level matches itself and the search ends
        // there at the latest.
        if (GetLevelState(chapter, level) <= last) {
            return level;
        }
    }
    return levels + 1;
}

// Finds the first level whose key is still missing, even if later levels already have theirs.
// Requirements of 3 with states 3, 2, 3 give level 2. Once every key is earned, the choice passes
// to GetNextLevel.
int StoreQueries::GetFocusKeyLevel(int chapter)
{
    const int levels = GetTotalLevelsPerRestaurant(chapter);
    if (!GetRestaurantById(chapter) || levels < 1) {
        return 1;
    }
    for (int level = 1; level <= levels; ++level) {
        const std::optional<int> key = LevelKeyRequirement(chapter, level);
        if (!key || GetLevelState(chapter, level) < *key) {
            return level;
        }
    }
    return GetNextLevel(chapter);
}

// Gives the level that unlock checks compare against. With four levels, states 1, 1, 0, 0 give
// next 3 and highest 2, so the answer is 2. States 1, 1, 1, 1 give next 1 and highest 4, so the
// answer is 5, one past the end.
int StoreQueries::ReachedLevel(int chapter)
{
    const int next = GetNextLevel(chapter);
    const int highest = GetHighestLevel(chapter);
    // The last level passed as often as every other: every level counts as reached.
    if (highest >= next && highest > 1) {
        return GetTotalLevelsPerRestaurant(chapter) + 1;
    }
    return highest;
}

// --- Machines of the current restaurant ---

int StoreQueries::GetMachineCount(int machineId)
{
    const RestaurantData* restaurant = CurrentRestaurant("the machine count");
    // The record supplies the machine's level and the configuration supplies the count for that
    // level; the other machine figures below are looked up in the same way.
    return restaurant ? restaurant->GetMachineCount(machineId, GetMachineLevel(machineId)) : 0;
}

int StoreQueries::GetNextLevelMachineCount(int machineId)
{
    const RestaurantData* restaurant = CurrentRestaurant("the next machine count");
    return restaurant ? restaurant->GetNextLevelMachineCount(machineId, GetMachineLevel(machineId)) : 0;
}

bool StoreQueries::IsMachineUnlocked(int machineId, int currentLevel)
{
    const RestaurantData* restaurant = CurrentRestaurant("the machine unlock");
    if (!restaurant) {
        return false;
    }
    const MachineData* machine = restaurant->GetMachine(machineId);
    if (!machine) {
        // The restaurant id is part of the key, so the same machine id missing from two
        // restaurants is reported for each. The space keeps pairs such as 1 and 12 apart from 11
        // and 2.
        if (FirstReport("machine " + std::to_string(restaurant->id) + " " + std::to_string(machineId))) {
            LOG_WARNING << "Restaurant " << restaurant->id << " has no machine " << machineId
                        << "; it counts as locked";
        }
        return false;
    }
    // currentLevel can only raise the level used for the check: reached level 3 with currentLevel
    // 5 checks 5, while currentLevel 2 still checks 3.
    return machine->IsUnlocked(std::max(ReachedLevel(restaurant->id), currentLevel));
}

float StoreQueries::GetMachineWorkTime(int machineId, bool ignoreNoobMode)
{
    const RestaurantData* restaurant = CurrentRestaurant("the work time");
    if (!restaurant) {
        return 0.0f;
    }
    const float configured = restaurant->GetWorkTime(machineId, GetMachineLevel(machineId));
    // Leaves before the tier is looked at, so the flag switches off the hard factor as well as the
    // easy one.
    if (ignoreNoobMode) {
        return configured;
    }
    switch (DifficultyTier()) {
    case kTierEasy:
        return configured * kEasyWorkTimeFactor;
    case kTierHard:
        return configured * kHardWorkTimeFactor;
    default:
        return configured;
    }
}

// No difficulty factor is applied here, so compare the result with GetMachineWorkTime only when
// that is called with ignoreNoobMode set.
float StoreQueries::GetMachineNextLevelWorkTime(int machineId)
{
    const RestaurantData* restaurant = CurrentRestaurant("the next work time");
    return restaurant ? restaurant->GetNextLevelWorkTime(machineId, GetMachineLevel(machineId)) : 0.0f;
}

int StoreQueries::GetMachineLevel(int machineId) const
{
    return Record().GetMachineState(machineId);
}

std::string StoreQueries::GetMachineName(int machineId) const
{
    const RestaurantData* restaurant = CurrentRestaurant("the machine name");
    return restaurant ? restaurant->GetMachineName(machineId) : std::string{};
}

int StoreQueries::GetMachineUpgradeCost(int machineId)
{
    const RestaurantData* restaurant = CurrentRestaurant("the machine upgrade price");
    // Without a restaurant the upgrade cannot be bought: answer the price no player can pay.
    return restaurant ? restaurant->GetMachineUpgradeCost(machineId, GetMachineLevel(machineId))
                      : MachineData::kFullyUpgradedPrice;
}

int StoreQueries::GetMachineUpgradeExp(int machineId)
{
    const RestaurantData* restaurant = CurrentRestaurant("the machine upgrade experience");
    return restaurant ? restaurant->GetMachineUpgradeExp(machineId, GetMachineLevel(machineId)) : 0;
}

int StoreQueries::GetMachineDeliveredTime(int machineId)
{
    const RestaurantData* restaurant = CurrentRestaurant("the machine delivery time");
    return restaurant ? restaurant->GetMachineDeliveredTime(machineId, GetMachineLevel(machineId)) : 0;
}

int StoreQueries::GetMachineTimeStamp(int machineId) const
{
    return Record().GetMachineTimeStamp(machineId);
}

bool StoreQueries::IsMachineUpgrading(int machineId) const
{
    return Record().IsMachineUpgrading(machineId);
}

// Writes level, time stamp and upgrading flag together. It neither saves nor raises an event, so
// that remains with the caller.
void StoreQueries::SetMachineStage(int machineId, int level, int timeStamp, bool isUpgrading)
{
    Record().SetMachineState(machineId, level, timeStamp, isUpgrading);
}

std::vector<int> StoreQueries::GetAllUpgradeableMachines()
{
    std::vector<int> result;
    const RestaurantData* restaurant = CurrentRestaurant("the upgradeable machines");
    if (!restaurant) {
        return result;
    }
    const int gold = Record().gold;
    for (const MachineData& machine : restaurant->machines) {
        // A price equal to the gold still counts: with 500 gold, a price of 500 is listed and 501
        // is not. Each machine is judged against the full amount, so the listed upgrades may not
        // all be affordable together.
        if (GetMachineUpgradeCost(machine.id) <= gold) {
            result.push_back(machine.id);
        }
    }
    return result;
}

// --- Ingredients of the current restaurant ---

bool StoreQueries::IsIngredientUnlocked(int ingredientId, int currentLevel)
{
    const RestaurantData* restaurant = CurrentRestaurant("the ingredient unlock");
    if (!restaurant) {
        return false;
    }
    const IngredientData* ingredient = restaurant->GetIngredient(ingredientId);
    if (!ingredient) {
        if (FirstReport("ingredient " + std::to_string(restaurant->id) + " " + std::to_string(ingredientId))) {
            LOG_WARNING << "Restaurant " << restaurant->id << " has no ingredient " << ingredientId
                        << "; it counts as locked";
        }
        return false;
    }
    // Same rule as for machines: the higher of the recorded progress and the caller's level
    // decides.
    return ingredient->IsUnlocked(std::max(ReachedLevel(restaurant->id), currentLevel));
}

int StoreQueries::GetIngredientLevel(int ingredientId) const
{
    return Record().GetIngredientLevel(ingredientId);
}

std::string StoreQueries::GetIngredientName(int ingredientId) const
{
    const RestaurantData* restaurant = CurrentRestaurant("the ingredient name");
    return restaurant ? restaurant->GetIngredientName(ingredientId) : std::string{};
}

int StoreQueries::GetIngredientValue(int ingredientId)
{
    const RestaurantData* restaurant = CurrentRestaurant("the ingredient value");
    return restaurant ? restaurant->GetCurrentIngredientValue(ingredientId, GetIngredientLevel(ingredientId)) : 0;
}

int StoreQueries::GetIngredientUpgradeValue(int ingredientId)
{
    const RestaurantData* restaurant = CurrentRestaurant("the upgraded ingredient value");
    return restaurant ? restaurant->GetUpgradeIngredientValue(ingredientId, GetIngredientLevel(ingredientId)) : 0;
}

int StoreQueries::GetIngredientUpgradeCost(int ingredientId)
{
    const RestaurantData* restaurant = CurrentRestaurant("the ingredient upgrade price");
    // The fallback price keeps an upgrade from looking free when no restaurant is configured,
    // which an answer of 0 would do.
    return restaurant ? restaurant->GetIngredientUpgradeCost(ingredientId, GetIngredientLevel(ingredientId))
                      : IngredientData::kFullyUpgradedPrice;
}

int StoreQueries::GetIngredientRewardExp(int ingredientId)
{
    const RestaurantData* restaurant = CurrentRestaurant("the ingredient upgrade experience");
    return restaurant ? restaurant->GetIngredientUpgradeExp(ingredientId, GetIngredientLevel(ingredientId)) : 0;
}

int StoreQueries::GetIngredientDeliveredTime(int ingredientId)
{
    const RestaurantData* restaurant = CurrentRestaurant("the ingredient delivery time");
    return restaurant ? restaurant->GetIngredientDeliveredTime(ingredientId, GetIngredientLevel(ingredientId)) : 0;
}

int StoreQueries::GetIngredientTimeStamp(int ingredientId) const
{
    return Record().GetIngredientTimeStamp(ingredientId);
}

bool StoreQueries::IsIngredientUpgrading(int ingredientId) const
{
    return Record().IsIngredientUpgrading(ingredientId);
}

// Like SetMachineStage, this changes only the record and leaves saving to the caller.
void StoreQueries::SetIngredientStage(int ingredientId, int level, int timeStamp, bool isUpgrading)
{
    Record().SetIngredientState(ingredientId, level, timeStamp, isUpgrading);
}

std::vector<int> StoreQueries::GetAllUpgradeableIngredients()
{
    std::vector<int> result;
    const RestaurantData* restaurant = CurrentRestaurant("the upgradeable ingredients");
    if (!restaurant) {
        return result;
    }
    const int gold = Record().gold;
    for (const IngredientData& ingredient : restaurant->ingredients) {
        // Prices come from the ingredient's recorded level, and the result keeps the configured
        // order.
        if (GetIngredientUpgradeCost(ingredient.id) <= gold) {
            result.push_back(ingredient.id);
        }
    }
    return result;
}

// --- Dishes and recommendations ---

int StoreQueries::GetFoodValue(const std::vector<int>& ingredientIds)
{
    long long sum = 0;
    // An ingredient listed twice is paid twice, and an empty list gives 0.
    for (int ingredientId : ingredientIds) {
        sum += GetIngredientValue(ingredientId);
    }
    const int plain = SaturateToInt(sum);
    if (DifficultyTier() == kTierEasy) {
        // The factor is applied to the whole sum and truncated once, so fractions are not lost per
        // ingredient. Were the factor 1.5, two ingredients worth 3 would give 9, whereas
        // truncating each would give 4 + 4 = 8.
        return TruncateToInt(static_cast<float>(plain) * kEasyFoodValueFactor);
    }
    return plain;
}

int StoreQueries::GetRecommendUpgradeId()
{
    const RestaurantData* restaurant = CurrentRestaurant("the recommended upgrade");
    if (!restaurant) {
        return -1;
    }
    // The restaurant holds configuration only, so the player's levels are handed in through
    // callbacks that read the record. The -1 above is not an id and must be checked before it is
    // used as one.
    return restaurant->GetRecommendUpgradeId([this](int id) { return GetMachineLevel(id); },
                                             [this](int id) { return GetIngredientLevel(id); });
}

int StoreQueries::GetRecommendMachineUpgradeId()
{
    const RestaurantData* restaurant = CurrentRestaurant("the recommended machine upgrade");
    if (!restaurant) {
        return -1;
    }
    return restaurant->GetRecommendMachineUpgradeId([this](int id) { return GetMachineLevel(id); });
}

int StoreQueries::GetRecommendIngredientUpgradeId()
{
    const RestaurantData* restaurant = CurrentRestaurant("the recommended ingredient upgrade");
    if (!restaurant) {
        return -1;
    }
    return restaurant->GetRecommendIngredientUpgradeId([this](int id) { return GetIngredientLevel(id); });
}

}  // namespace game
