#pragma once

#include <string>
#include <vector>

#include "game/data/JsonFields.h"

namespace game {

// One machine of a restaurant: how many stations it has, how long one preparation takes and what
// its upgrades cost, per machine level 1..3. The machine's current level is the player's progress,
// so every lookup takes it; a level below 1 counts as 1 and one above 3 as 3.
struct MachineData {
    static constexpr int kMaxLevel = 3;
    // Price of an upgrade past the last level: no player can pay it.
    static constexpr int kFullyUpgradedPrice = 10'000'000;

    int id = 0;
    std::string machineName;
    int level = 1;   // the level a new save gives
    int unlock = 1;  // level number from which the machine is available
    std::vector<int> machineCounts{1, 2, 3};
    std::vector<float> workTimes;
    std::vector<int> upgradePrices;  // indexed by the current level
    std::vector<int> rewardExps;     // indexed by the current level

    void ReadJson(const json::Json& object);
    void WriteJson(json::Json& object) const;
    // Broken rules of this record (arrays of three, positive times), one text each; empty when sound.
    std::vector<std::string> Problems() const;

    bool IsUnlocked(int highestLevel) const;
    int MachineLevel(int currentLevel) const;
    int MachineCount(int currentLevel) const;
    int NextLevelMachineCount(int currentLevel) const;
    float WorkTime(int currentLevel) const;
    float NextLevelWorkTime(int currentLevel) const;
    int UpgradePrice(int currentLevel) const;
    // 0 once fully upgraded.
    int RewardExp(int currentLevel) const;
};

}  // namespace game
