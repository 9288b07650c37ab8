/*
 * Maps a message kind to its enumerator's name, which the bus and the message getters put in their
 * log lines. The views point at string literals, so they stay valid however long a caller keeps
 * them.
 */
#include "game/core/PanlarkMessageType.h"

namespace game {

std::string_view PanlarkMessageTypeName(PanlarkMessageType type)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // new kind that has no name here.
    switch (type) {
    case PanlarkMessageType::OnGameStart: return "OnGameStart";
    case PanlarkMessageType::OnGameEnd: return "OnGameEnd";
    case PanlarkMessageType::OnWinGame: return "OnWinGame";
    case PanlarkMessageType::OnLoseGame: return "OnLoseGame";
    case PanlarkMessageType::OnCombo3: return "OnCombo3";
    case PanlarkMessageType::OnCombo4: return "OnCombo4";
    case PanlarkMessageType::OnCombo5: return "OnCombo5";
    case PanlarkMessageType::OnCoinChange: return "OnCoinChange";
    case PanlarkMessageType::OnConditionViolate: return "OnConditionViolate";
    case PanlarkMessageType::HeartGoal: return "HeartGoal";
    case PanlarkMessageType::OnUseItem: return "OnUseItem";
    case PanlarkMessageType::OnUpgradeIngredient: return "OnUpgradeIngredient";
    case PanlarkMessageType::OnUpgradeMachine: return "OnUpgradeMachine";
    case PanlarkMessageType::OnFoodOrder: return "OnFoodOrder";
    case PanlarkMessageType::OnFoodServed: return "OnFoodServed";
    case PanlarkMessageType::OnOrderCompleted: return "OnOrderCompleted";
    case PanlarkMessageType::OnHeartReceived: return "OnHeartReceived";
    case PanlarkMessageType::OnOpenLevelSelect: return "OnOpenLevelSelect";
    case PanlarkMessageType::OnFoodBurned: return "OnFoodBurned";
    }
    // An enum with a fixed underlying type can hold numbers no enumerator has: 8, cast to this
    // type, matches no case and ends here.
    return "Unknown";
}

}  // namespace game
