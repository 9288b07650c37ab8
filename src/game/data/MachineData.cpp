/*
 * Answers, for one machine, how many stations it has, how long it works and what its upgrades cost
 * at the level the caller passes in. Current-level lookups read entry level - 1 of an array;
 * next-level and upgrade lookups read entry level, the 0-based slot of the level after it.
 * Problems lists the rules a record breaks but changes nothing, and the lookups do not call it, so
 * each of them also hands config::At a fallback value.
 */
#include "game/data/MachineData.h"

#include <algorithm>
#include <cmath>

#include "game/data/ConfigLookup.h"

namespace game {

namespace {

int ClampLevel(int level)
{
    return std::clamp(level, 1, MachineData::kMaxLevel);
}

template <typename T>
void CheckPerLevel(const std::vector<T>& values, const char* field, std::vector<std::string>& problems)
{
    // The count must match exactly: a list of four is reported just like a list of two.
    if (values.size() != static_cast<std::size_t>(MachineData::kMaxLevel)) {
        problems.push_back(std::string(field) + " needs " + std::to_string(MachineData::kMaxLevel) + " entries, has " +
                           std::to_string(values.size()));
    }
}

}  // namespace

void MachineData::ReadJson(const json::Json& object)
{
    json::Read(object, "id", id);
    json::Read(object, "machineName", machineName);
    json::Read(object, "level", level);
    json::Read(object, "unlock", unlock);
    json::Read(object, "machineCounts", machineCounts);
    json::Read(object, "workTimes", workTimes);
    json::Read(object, "upgradePrices", upgradePrices);
    json::Read(object, "rewardExps", rewardExps);
}

void MachineData::WriteJson(json::Json& object) const
{
    json::Write(object, "id", id);
    json::Write(object, "machineName", machineName);
    json::Write(object, "level", level);
    json::Write(object, "unlock", unlock);
    json::Write(object, "machineCounts", machineCounts);
    json::Write(object, "workTimes", workTimes);
    json::Write(object, "upgradePrices", upgradePrices);
    json::Write(object, "rewardExps", rewardExps);
}

std::vector<std::string> MachineData::Problems() const
{
    // Checks run on after a failure, so one call lists every broken rule instead of the first
    // alone.
    std::vector<std::string> problems;
    if (id <= 0) {
        problems.push_back("id must be positive");
    }
    if (level < 1 || level > kMaxLevel) {
        problems.push_back("level must be 1 to 3");
    }
    CheckPerLevel(machineCounts, "machineCounts", problems);
    CheckPerLevel(workTimes, "workTimes", problems);
    CheckPerLevel(upgradePrices, "upgradePrices", problems);
    CheckPerLevel(rewardExps, "rewardExps", problems);
    // An empty list passes here, because any_of over nothing is false; the size check above has
    // already reported it.
    if (std::any_of(machineCounts.begin(), machineCounts.end(), [](int count) { return count < 1; })) {
        problems.push_back("machineCounts must be at least 1");
    }
    // A station divides by its work time when it draws its clock.
    if (std::any_of(workTimes.begin(), workTimes.end(), [](float t) { return !std::isfinite(t) || t <= 0.0f; })) {
        // NaN fails every comparison, so t <= 0 alone would let it through; the isfinite test
        // catches it, and infinity too.
        problems.push_back("workTimes must be positive");
    }
    if (std::any_of(upgradePrices.begin(), upgradePrices.end(), [](int price) { return price < 0; })) {
        problems.push_back("upgradePrices must not be negative");
    }
    if (std::any_of(rewardExps.begin(), rewardExps.end(), [](int exp) { return exp < 0; })) {
        problems.push_back("rewardExps must not be negative");
    }
    return problems;
}

bool MachineData::IsUnlocked(int highestLevel) const
{
    return highestLevel >= unlock;
}

int MachineData::MachineLevel(int currentLevel) const
{
    return ClampLevel(currentLevel);
}

int MachineData::MachineCount(int currentLevel) const
{
    // With the default counts 1, 2, 3, level 2 reads entry 1 and gives 2 stations; level 0 is
    // raised to 1 and gives 1.
    return config::At(machineCounts, ClampLevel(currentLevel) - 1, 1, "machineCounts", id);
}

int MachineData::NextLevelMachineCount(int currentLevel) const
{
    // Level 1 reads entry 1, the count of level 2. At level 3 the index is held at 2, so a fully
    // upgraded machine gets its own last count again.
    return config::At(machineCounts, std::min(ClampLevel(currentLevel), kMaxLevel - 1), 1, "machineCounts", id);
}

float MachineData::WorkTime(int currentLevel) const
{
    return config::At(workTimes, ClampLevel(currentLevel) - 1, 0.0f, "workTimes", id);
}

float MachineData::NextLevelWorkTime(int currentLevel) const
{
    // The index is capped as in NextLevelMachineCount, so level 3 reads its own work time.
    return config::At(workTimes, std::min(ClampLevel(currentLevel), kMaxLevel - 1), 0.0f, "workTimes", id);
}

int MachineData::UpgradePrice(int currentLevel) const
{
    // Tested before the lookup because level 3 would read entry 3, one past the end of a
    // three-entry list.
    if (currentLevel >= kMaxLevel) {
        return kFullyUpgradedPrice;
    }
    // A missing price must not make the upgrade free.
    return config::At(upgradePrices, ClampLevel(currentLevel), kFullyUpgradedPrice, "upgradePrices", id);
}

int MachineData::RewardExp(int currentLevel) const
{
    if (currentLevel >= kMaxLevel) {
        return 0;
    }
    // Level 1 reads entry 1 and level 2 entry 2, so entry 0 is not used by this lookup.
    return config::At(rewardExps, ClampLevel(currentLevel), 0, "rewardExps", id);
}

}  // namespace game
