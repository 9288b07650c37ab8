#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace game {

class Food;

// One customer of a level. For now it holds what the spawner reads to route a dish (look, patience,
// owed dishes, whether it waits) and takes a dish off its order; walking, moods, the order icons
// and the serving animation join it here.
class CustomerController : public engine::Component {
public:
    int customerId = 100;
    // Patience left, seconds.
    float remainTime = 0.0f;
    float waitTime = 15.0f;
    // Dishes still owed, in order; an id may occur more than once.
    std::vector<int> foodOrders;
    // Seated and waiting: only a waiting customer accepts a dish.
    bool isWaiting = false;
    bool isLeaving = false;
    bool isEvent = false;

    // Waiting and `foodId` is among the owed dishes.
    bool CheckFood(int foodId) const;
    // Takes one occurrence of the food's dish off the order and sends OnFoodServed; while dishes are
    // still owed, a fifth of the full patience comes back (never above it). The food itself stays
    // with the kitchen, which releases it right after the hand-over.
    void ServeFood(const Food& food);
    // The same by id, for a hand-over whose food is already gone.
    void ServeFoodId(int foodId);
};

}  // namespace game
