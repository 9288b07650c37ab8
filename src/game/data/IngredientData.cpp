/*
 * Looks up an ingredient's gold, upgrade price and experience reward for a level the caller passes
 * in, using three per-level lists filled from JSON. The level is brought into 1..3 before it
 * becomes an index, so a progress value of 0 works, and config::At also gets a fallback. Gold is
 * indexed by level minus 1, while upgrade price and reward are indexed by the level itself.
 * Problems collects the faults of a record as text and changes nothing.
 */
#include "game/data/IngredientData.h"

#include <algorithm>

#include "game/data/ConfigLookup.h"

namespace game {

namespace {

// A configured level of 0 means "not upgraded yet": it reads as level 1.
int ClampLevel(int level)
{
    return std::clamp(level, 1, IngredientData::kMaxLevel);
}

template <typename T>
void CheckPerLevel(const std::vector<T>& values, const char* field, std::vector<std::string>& problems)
{
    // The two checks are independent: a list of {5, -1} is reported both for its count and for its
    // negative value.
    if (values.size() != static_cast<std::size_t>(IngredientData::kMaxLevel)) {
        problems.push_back(std::string(field) + " needs " + std::to_string(IngredientData::kMaxLevel) +
                           " entries, has " + std::to_string(values.size()));
    }
    if (std::any_of(values.begin(), values.end(), [](T value) { return value < 0; })) {
        problems.push_back(std::string(field) + " must not be negative");
    }
}

}  // namespace

void IngredientData::ReadJson(const json::Json& object)
{
    json::Read(object, "id", id);
    json::Read(object, "ingredientName", ingredientName);
    json::Read(object, "level", level);
    json::Read(object, "unlock", unlock);
    json::Read(object, "golds", golds);
    json::Read(object, "upgradePrices", upgradePrices);
    json::Read(object, "rewardExps", rewardExps);
}

void IngredientData::WriteJson(json::Json& object) const
{
    json::Write(object, "id", id);
    json::Write(object, "ingredientName", ingredientName);
    json::Write(object, "level", level);
    json::Write(object, "unlock", unlock);
    json::Write(object, "golds", golds);
    json::Write(object, "upgradePrices", upgradePrices);
    json::Write(object, "rewardExps", rewardExps);
}

std::vector<std::string> IngredientData::Problems() const
{
    std::vector<std::string> problems;
    if (id <= 0) {
        problems.push_back("id must be positive");
    }
    // 0 passes because the lookups read it as level 1.
    if (level < 0 || level > kMaxLevel) {
        problems.push_back("level must be 0 to 3");
    }
    if (unlock < 0) {
        problems.push_back("unlock must not be negative");
    }
    CheckPerLevel(golds, "golds", problems);
    CheckPerLevel(upgradePrices, "upgradePrices", problems);
    CheckPerLevel(rewardExps, "rewardExps", problems);
    return problems;
}

bool IngredientData::IsUnlocked(int highestLevel) const
{
    return highestLevel >= unlock;
}

int IngredientData::IngredientLevel(int currentLevel) const
{
    return ClampLevel(currentLevel);
}

int IngredientData::Gold(int currentLevel) const
{
    return config::At(golds, ClampLevel(currentLevel) - 1, 0, "golds", id);
}

int IngredientData::GetUpgradedGoldValue(int currentLevel) const
{
    // The gold after the next upgrade: the clamped level is itself the index of the following
    // level, capped at 2. Level 1 gives golds[1], level 2 gives golds[2], and level 3 stays at
    // golds[2].
    return config::At(golds, std::min(ClampLevel(currentLevel), kMaxLevel - 1), 0, "golds", id);
}

int IngredientData::UpgradePrice(int currentLevel) const
{
    // Tested before the clamp, which would turn level 3 and above into index 3, one past a
    // three-entry list.
    if (currentLevel >= kMaxLevel) {
        return kFullyUpgradedPrice;
    }
    // A missing price must not make the upgrade free.
    return config::At(upgradePrices, ClampLevel(currentLevel), kFullyUpgradedPrice, "upgradePrices", id);
}

int IngredientData::RewardExp(int currentLevel) const
{
    if (currentLevel >= kMaxLevel) {
        return 0;
    }
    return config::At(rewardExps, ClampLevel(currentLevel), 0, "rewardExps", id);
}

}  // namespace game
