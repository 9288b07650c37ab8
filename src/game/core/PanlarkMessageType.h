#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// Every kind the message bus carries. The numbers are stored values (quests
// and game events name their kind by number), so they are not contiguous and
// must never change. The payload each kind carries is listed beside it.
enum class PanlarkMessageType : std::int32_t {
    OnGameStart = 0,          // [0] objective type, [1] limit type, [2] condition type
    OnGameEnd = 1,            // none
    OnWinGame = 2,            // [0] stored stage count, [1] burned, [2] thrown away, [3] customers left
    OnLoseGame = 3,           // none; never sent
    OnCombo3 = 4,             // none
    OnCombo4 = 5,             // none
    OnCombo5 = 6,             // none
    OnCoinChange = 7,         // [0] new gold minus old gold
    OnConditionViolate = 11,  // [0] condition type, [1] warning position, [2] sender (optional)
    HeartGoal = 12,           // [0] heart icon position
    OnUseItem = 13,           // [0] item id
    OnUpgradeIngredient = 14, // [0] new level, [1] gold cost
    OnUpgradeMachine = 15,    // [0] new level, [1] gold cost
    OnFoodOrder = 101,        // [0] food id, [1] order icon position
    OnFoodServed = 151,       // none
    OnOrderCompleted = 152,   // none
    OnHeartReceived = 153,    // none
    OnOpenLevelSelect = 201,  // [0] chapter, [1] level id
    OnFoodBurned = 301,       // [0] condition type, [1] position, [2] the burning station
};

// The enumerator's name for log lines; "Unknown" for a number outside the set.
std::string_view PanlarkMessageTypeName(PanlarkMessageType type);

}  // namespace game
