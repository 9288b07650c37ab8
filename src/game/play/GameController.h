#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace game {

// The level flow of a level scene. So far it holds what the kitchen and the customers report during
// play (burned and thrown-away foods, served and unserved customers) and whether play runs; the
// phases, the heads-up display and the verdict come on top of these. Looked up in the scene at
// each use (FindObjectOfType), never held.
class GameController : public engine::Component {
public:
    // Condition types of a level (LevelData.ConditionType).
    static constexpr int kConditionNone = 0;
    static constexpr int kConditionNoBurn = 1;
    static constexpr int kConditionNoThrow = 2;
    static constexpr int kConditionNoUnserved = 3;

    // The play phase is running; read by the customers and the trash bin.
    bool isPlaying = false;
    bool isCheat = false;
    std::vector<int> servedFoods;
    std::vector<int> throwFoods;
    std::vector<int> burnedFoods;
    int totalUnservedCustomer = 0;
    int totalServerCustomer = 0;

    // The scene's level flow, or null (log line) when the scene has none.
    static GameController* Find(engine::Engine& engine);

    // The condition type of the catalogue's current level at its stored stage; 0 (log line) when no
    // level is loaded.
    int ConditionType();
    // True while the current level's condition holds by the lists above.
    bool CheckGameCondition();

    void OnFoodBurned(int foodId);
    void OnPlayerThrowFood(int foodId);
    void OnFoodServed(int foodId);
    void OnCustomerServed();
    void OnCustomerUnserved();
};

}  // namespace game
