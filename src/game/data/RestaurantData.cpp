/*
 * Reads, writes and checks the record of one restaurant, and answers questions about its machines,
 * ingredients and foods by id. The getters find the part, log and return a neutral value when it
 * is missing, and otherwise pass the player's level on to it. Those levels are not held here:
 * callers give them as numbers or as lookup functions. The shop's upgrade order is kept as text
 * and parsed afresh by ReadUpgradePairs, both for the checks in Problems and for the upgrade
 * recommendations.
 */
#include "game/data/RestaurantData.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace game {

namespace {

constexpr int kMaxFoodIngredients = 4;

// Puts the owner in front of each nested problem, so a bad level in machine 12 reads "machine 12:
// level must be 1 to 3".
void AddPrefixed(const char* kind, int id, const std::vector<std::string>& inner, std::vector<std::string>& problems)
{
    for (const std::string& problem : inner) {
        problems.push_back(std::string(kind) + " " + std::to_string(id) + ": " + problem);
    }
}

// Reports a list that is too short or holds a negative time. More than three entries pass, unlike
// the exact size asked of a machine's own arrays.
void CheckDeliveredTimes(const std::vector<int>& times, const char* field, std::vector<std::string>& problems)
{
    // Indexed by the current level 1 or 2 (level 3 delivers nothing more), so three entries are needed.
    if (times.size() < 3) {
        problems.push_back(std::string(field) + " needs 3 entries, has " + std::to_string(times.size()));
    }
    if (std::any_of(times.begin(), times.end(), [](int t) { return t < 0; })) {
        problems.push_back(std::string(field) + " must not be negative");
    }
}

// One step of the upgrade order: the machine or ingredient with this id should reach level target.
struct UpgradePair {
    int id = 0;
    int target = 0;
};

// The pairs of shopUpgradeProgress in order; a piece that is not "id_level" is skipped with a log line.
std::vector<UpgradePair> ReadUpgradePairs(const RestaurantData& restaurant, std::vector<std::string>* problems)
{
    std::vector<UpgradePair> pairs;
    // Leaves before Split, so an empty order means no steps and is not reported as a bad piece.
    if (restaurant.shopUpgradeProgress.empty()) {
        return pairs;
    }
    // "101_2-205_3" gives the pairs 101 to level 2 and 205 to level 3. As '-' separates the
    // pieces, an id or level with a minus sign cannot be written here.
    for (std::string_view piece : config::Split(restaurant.shopUpgradeProgress, '-')) {
        const std::optional<std::pair<int, int>> pair = config::ParsePair(piece);
        if (!pair) {
            // Problems passes a list and gets the bad piece as text; the recommendation code
            // passes null, and the piece goes to the log instead.
            if (problems) {
                problems->push_back("shopUpgradeProgress piece \"" + std::string(piece) + "\" is not id_level");
            } else {
                LOG_WARNING << "Restaurant " << restaurant.id << ": upgrade pair \"" << piece
                            << "\" is not id_level; skipped";
            }
            // Only the bad piece is dropped; the pairs after it keep their order.
            continue;
        }
        pairs.push_back({pair->first, pair->second});
    }
    return pairs;
}

}  // namespace

void FoodRecipe::ReadJson(const json::Json& object)
{
    json::Read(object, "foodId", foodId);
    json::Read(object, "ingredientIds", ingredientIds);
}

void FoodRecipe::WriteJson(json::Json& object) const
{
    json::Write(object, "foodId", foodId);
    json::Write(object, "ingredientIds", ingredientIds);
}

std::optional<RestaurantData> RestaurantData::FromJson(std::string_view text, std::string_view source)
{
    return config::ReadRecord<RestaurantData>(text, source);
}

std::optional<RestaurantData> RestaurantData::FromJsonForKey(std::string_view text, std::string_view key, int number)
{
    std::optional<RestaurantData> record = FromJson(text, key);
    // The id inside the text must agree with the number asked for: a text with id 4 is refused
    // when 3 is wanted. A text that could not be read stays an empty result and skips this test.
    if (record && record->id != number) {
        LOG_WARNING << "Configuration " << key << " names restaurant " << record->id << "; it is not used";
        return std::nullopt;
    }
    return record;
}

void RestaurantData::ReadJson(const json::Json& object)
{
    json::Read(object, "id", id);
    json::Read(object, "restaurantName", restaurantName);
    json::Read(object, "sceneName", sceneName);
    json::Read(object, "keyRequired", keyRequired);
    json::Read(object, "shopUpgradeProgress", shopUpgradeProgress);
    json::Read(object, "levelProgressLock", levelProgressLock);
    json::Read(object, "ingredientDeliveredTime", ingredientDeliveredTime);
    json::Read(object, "machineDeliveredTime", machineDeliveredTime);
    json::Read(object, "ingredients", ingredients);
    json::Read(object, "machines", machines);
    json::Read(object, "foods", foods);
}

void RestaurantData::WriteJson(json::Json& object) const
{
    json::Write(object, "id", id);
    json::Write(object, "restaurantName", restaurantName);
    json::Write(object, "sceneName", sceneName);
    json::Write(object, "keyRequired", keyRequired);
    json::Write(object, "shopUpgradeProgress", shopUpgradeProgress);
    json::Write(object, "levelProgressLock", levelProgressLock);
    json::Write(object, "ingredientDeliveredTime", ingredientDeliveredTime);
    json::Write(object, "machineDeliveredTime", machineDeliveredTime);
    json::Write(object, "ingredients", ingredients);
    json::Write(object, "machines", machines);
    json::Write(object, "foods", foods);
}

std::vector<std::string> RestaurantData::Problems() const
{
    std::vector<std::string> problems;
    if (id <= 0) {
        problems.push_back("id must be positive");
    }
    if (sceneName.empty()) {
        problems.push_back("sceneName is empty");
    }
    if (keyRequired < 0) {
        problems.push_back("keyRequired must not be negative");
    }
    if (levelProgressLock.empty()) {
        problems.push_back("levelProgressLock is empty");
    }
    // Each entry must be greater than the one before, and the first is compared with 0, so it must
    // be at least 1. Thus 5, 12, 20 passes, while 5, 5 is reported at entry 1. TotalLevels relies
    // on this order when it takes the last entry as the highest.
    for (std::size_t i = 0; i < levelProgressLock.size(); ++i) {
        const int previous = i == 0 ? 0 : levelProgressLock[i - 1];
        if (levelProgressLock[i] <= previous) {
            problems.push_back("levelProgressLock must ascend from 1; entry " + std::to_string(i) + " is " +
                               std::to_string(levelProgressLock[i]));
        }
    }
    CheckDeliveredTimes(ingredientDeliveredTime, "ingredientDeliveredTime", problems);
    CheckDeliveredTimes(machineDeliveredTime, "machineDeliveredTime", problems);

    // Filled before the ingredients and the upgrade order are checked, as both look ids up in it.
    // insert reports false for an id already present, which is how a double entry is found.
    std::set<int> machineIds;
    for (const MachineData& machine : machines) {
        AddPrefixed("machine", machine.id, machine.Problems(), problems);
        if (!machineIds.insert(machine.id).second) {
            problems.push_back("machine id " + std::to_string(machine.id) + " is listed twice");
        }
    }
    std::set<int> ingredientIds;
    for (const IngredientData& ingredient : ingredients) {
        AddPrefixed("ingredient", ingredient.id, ingredient.Problems(), problems);
        if (!ingredientIds.insert(ingredient.id).second) {
            problems.push_back("ingredient id " + std::to_string(ingredient.id) + " is listed twice");
        }
        // The upgrade order tells machines from ingredients by id.
        if (machineIds.count(ingredient.id) > 0) {
            problems.push_back("id " + std::to_string(ingredient.id) + " is both a machine and an ingredient");
        }
    }

    // Passing the list makes malformed pieces show up as problems too; the loop itself sees only
    // pairs that could be parsed.
    for (const UpgradePair& pair : ReadUpgradePairs(*this, &problems)) {
        if (machineIds.count(pair.id) == 0 && ingredientIds.count(pair.id) == 0) {
            problems.push_back("shopUpgradeProgress names unknown id " + std::to_string(pair.id));
        }
        // A target of 1 is allowed but has no effect on recommendations, since FirstUnreached
        // reads every level as at least 1.
        if (pair.target < 1 || pair.target > MachineData::kMaxLevel) {
            problems.push_back("shopUpgradeProgress target of " + std::to_string(pair.id) + " must be 1 to 3");
        }
    }

    std::set<int> foodIds;
    for (const FoodRecipe& food : foods) {
        const std::string name = "food " + std::to_string(food.foodId);
        if (!foodIds.insert(food.foodId).second) {
            problems.push_back(name + " is listed twice");
        }
        // Type() serves here as the number of ingredients, as the message shows.
        if (food.ingredientIds.empty() || food.Type() > kMaxFoodIngredients) {
            problems.push_back(name + " needs 1 to 4 ingredients, has " + std::to_string(food.Type()));
        }
        // The merge rule finds recipes by the sum of their ingredient ids.
        // Summed wide: ids from outside may be near the int limit.
        const long long sum = std::accumulate(food.ingredientIds.begin(), food.ingredientIds.end(), 0LL);
        // A food made of ingredients 100 and 20 must have the id 120.
        if (sum != food.foodId) {
            problems.push_back(name + " is not the sum of its ingredient ids (" + std::to_string(sum) + ")");
        }
        for (int ingredientId : food.ingredientIds) {
            // The bare ingredientIds is the local set of ids this restaurant lists, not the
            // recipe's own list of the same name.
            if (ingredientIds.count(ingredientId) == 0) {
                problems.push_back(name + " uses unknown ingredient " + std::to_string(ingredientId));
            }
        }
    }
    return problems;
}

int RestaurantData::TotalLevels() const
{
    // The last lock is the highest level number only while the list ascends, which Problems
    // checks. An empty list gives 0 levels.
    return levelProgressLock.empty() ? 0 : levelProgressLock.back();
}

// Returns the first match, or null without a log line. The pointer refers to an element of
// machines, so it must not be kept across a change to that vector.
const MachineData* RestaurantData::GetMachine(int machineId) const
{
    auto it =
        std::find_if(machines.begin(), machines.end(), [machineId](const MachineData& m) { return m.id == machineId; });
    return it == machines.end() ? nullptr : &*it;
}

const IngredientData* RestaurantData::GetIngredient(int ingredientId) const
{
    auto it = std::find_if(ingredients.begin(), ingredients.end(),
                           [ingredientId](const IngredientData& i) { return i.id == ingredientId; });
    return it == ingredients.end() ? nullptr : &*it;
}

// Works like GetMachine: null when no recipe has this id, and a pointer into foods otherwise.
const FoodRecipe* RestaurantData::GetFood(int foodId) const
{
    auto it = std::find_if(foods.begin(), foods.end(), [foodId](const FoodRecipe& f) { return f.foodId == foodId; });
    return it == foods.end() ? nullptr : &*it;
}

bool RestaurantData::IsMachineId(int machineId) const
{
    // Uses the silent lookup, because a miss is an ordinary answer here and should not fill the
    // log.
    return GetMachine(machineId) != nullptr;
}

namespace {

// The logging form of GetMachine for the getters below. It still returns null; each getter picks
// its own neutral value, and `what` only names the wanted value in the log line.
const MachineData* FindMachine(const RestaurantData& restaurant, int machineId, const char* what)
{
    const MachineData* machine = restaurant.GetMachine(machineId);
    if (!machine) {
        LOG_WARNING << "Restaurant " << restaurant.id << " has no machine " << machineId << " (" << what
                    << "); using a neutral value";
    }
    return machine;
}

const IngredientData* FindIngredient(const RestaurantData& restaurant, int ingredientId, const char* what)
{
    const IngredientData* ingredient = restaurant.GetIngredient(ingredientId);
    if (!ingredient) {
        LOG_WARNING << "Restaurant " << restaurant.id << " has no ingredient " << ingredientId << " (" << what
                    << "); using a neutral value";
    }
    return ingredient;
}

}  // namespace

std::string RestaurantData::GetMachineName(int machineId) const
{
    const MachineData* machine = FindMachine(*this, machineId, "name");
    return machine ? machine->machineName : std::string();
}

std::string RestaurantData::GetIngredientName(int ingredientId) const
{
    const IngredientData* ingredient = FindIngredient(*this, ingredientId, "name");
    return ingredient ? ingredient->ingredientName : std::string();
}

float RestaurantData::GetWorkTime(int machineId, int machineLevel) const
{
    // An unknown machine gives 0 here; a known one has its level clamped by MachineData.
    const MachineData* machine = FindMachine(*this, machineId, "work time");
    return machine ? machine->WorkTime(machineLevel) : 0.0f;
}

float RestaurantData::GetNextLevelWorkTime(int machineId, int machineLevel) const
{
    const MachineData* machine = FindMachine(*this, machineId, "next work time");
    return machine ? machine->NextLevelWorkTime(machineLevel) : 0.0f;
}

int RestaurantData::GetMachineCount(int machineId, int machineLevel) const
{
    const MachineData* machine = FindMachine(*this, machineId, "count");
    return machine ? machine->MachineCount(machineLevel) : 0;
}

int RestaurantData::GetNextLevelMachineCount(int machineId, int machineLevel) const
{
    const MachineData* machine = FindMachine(*this, machineId, "next count");
    return machine ? machine->NextLevelMachineCount(machineLevel) : 0;
}

int RestaurantData::GetMachineUpgradeCost(int machineId, int machineLevel) const
{
    const MachineData* machine = FindMachine(*this, machineId, "upgrade cost");
    // An unknown machine costs the price of a full upgrade, which no player can pay. A neutral 0
    // would offer it for free.
    return machine ? machine->UpgradePrice(machineLevel) : MachineData::kFullyUpgradedPrice;
}

int RestaurantData::GetMachineUpgradeExp(int machineId, int machineLevel) const
{
    const MachineData* machine = FindMachine(*this, machineId, "upgrade experience");
    return machine ? machine->RewardExp(machineLevel) : 0;
}

int RestaurantData::GetCurrentIngredientValue(int ingredientId, int ingredientLevel) const
{
    const IngredientData* ingredient = FindIngredient(*this, ingredientId, "value");
    // An unknown ingredient is worth nothing, so it adds no gold to a dish.
    return ingredient ? ingredient->Gold(ingredientLevel) : 0;
}

int RestaurantData::GetUpgradeIngredientValue(int ingredientId, int ingredientLevel) const
{
    const IngredientData* ingredient = FindIngredient(*this, ingredientId, "upgraded value");
    return ingredient ? ingredient->GetUpgradedGoldValue(ingredientLevel) : 0;
}

int RestaurantData::GetIngredientUpgradeCost(int ingredientId, int ingredientLevel) const
{
    const IngredientData* ingredient = FindIngredient(*this, ingredientId, "upgrade cost");
    // As with machines, an unknown ingredient gets the unpayable price instead of 0.
    return ingredient ? ingredient->UpgradePrice(ingredientLevel) : IngredientData::kFullyUpgradedPrice;
}

int RestaurantData::GetIngredientUpgradeExp(int ingredientId, int ingredientLevel) const
{
    const IngredientData* ingredient = FindIngredient(*this, ingredientId, "upgrade experience");
    return ingredient ? ingredient->RewardExp(ingredientLevel) : 0;
}

// The time depends on the level alone, as all machines share one list; machineId is only passed
// along to the lookup. With times 0, 60, 300, levels 0 and 1 give 60, level 2 gives 300 and level
// 3 gives 0.
int RestaurantData::GetMachineDeliveredTime(int machineId, int machineLevel) const
{
    // The last level has no further upgrade to deliver, and returning here keeps the index within
    // a three-entry list.
    if (machineLevel >= MachineData::kMaxLevel) {
        return 0;
    }
    return config::At(machineDeliveredTime, std::max(machineLevel, 1), 0, "machineDeliveredTime", machineId);
}

int RestaurantData::GetIngredientDeliveredTime(int ingredientId, int ingredientLevel) const
{
    if (ingredientLevel >= IngredientData::kMaxLevel) {
        return 0;
    }
    // Indexed by the unshifted level with a floor of 1, so entry 0 is not read and level 0 waits
    // as long as level 1.
    return config::At(ingredientDeliveredTime, std::max(ingredientLevel, 1), 0, "ingredientDeliveredTime",
                      ingredientId);
}

namespace {

// Chooses which steps of the upgrade order a search looks at; the others are passed over as if
// they were not listed.
enum class PairKind { Any, Machines, Ingredients };

// Walks the upgrade order from the front and returns the id of the first step the player has not
// reached. With "101_2-205_2-101_3", machine 101 at level 2 and ingredient 205 at level 1, the
// first step is done and the answer is 205; once 205 is at level 2, it is 101 again.
int FirstUnreached(const RestaurantData& restaurant, PairKind kind, const config::LevelLookup& machineLevel,
                   const config::LevelLookup& ingredientLevel)
{
    for (const UpgradePair& pair : ReadUpgradePairs(restaurant, nullptr)) {
        const bool isMachine = restaurant.IsMachineId(pair.id);
        // An id counts as an ingredient whenever it is not a machine id, which is why Problems
        // refuses an id used for both.
        if ((kind == PairKind::Machines && !isMachine) || (kind == PairKind::Ingredients && isMachine)) {
            continue;
        }
        const config::LevelLookup& lookup = isMachine ? machineLevel : ingredientLevel;
        // With no lookup given the level is unknown, so the step is skipped rather than
        // recommended.
        if (!lookup) {
            continue;
        }
        // Level 0 of an ingredient reads as level 1, as everywhere else.
        const int current = std::max(1, lookup(pair.id));
        // A level above the target also counts as reached, so upgrades bought out of order do not
        // hold up the search.
        if (current < pair.target) {
            return pair.id;
        }
    }
    // Returned when every step looked at is reached or skipped, and also for an empty order.
    return -1;
}

}  // namespace

int RestaurantData::GetRecommendUpgradeId(const config::LevelLookup& machineLevel,
                                          const config::LevelLookup& ingredientLevel) const
{
    // Machines and ingredients compete in one order, so whichever unreached step is listed first
    // wins, whatever its kind.
    return FirstUnreached(*this, PairKind::Any, machineLevel, ingredientLevel);
}

int RestaurantData::GetRecommendMachineUpgradeId(const config::LevelLookup& machineLevel) const
{
    // The ingredient lookup can be null because the kind test drops ingredient steps before a
    // lookup is chosen.
    return FirstUnreached(*this, PairKind::Machines, machineLevel, nullptr);
}

int RestaurantData::GetRecommendIngredientUpgradeId(const config::LevelLookup& ingredientLevel) const
{
    // Mirrors the machine search: machine steps are dropped first, so their null lookup is not
    // called.
    return FirstUnreached(*this, PairKind::Ingredients, nullptr, ingredientLevel);
}

}  // namespace game
