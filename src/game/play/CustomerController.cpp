#include "game/play/CustomerController.h"

#include <algorithm>

#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/kitchen/Food.h"
#include "platform/engine/Engine.h"

namespace game {

namespace {
// Share of the full patience a partly served customer gets back per dish.
constexpr float kServePatienceBonus = 0.2f;
}  // namespace

bool CustomerController::CheckFood(int foodId) const
{
    return isWaiting && std::find(foodOrders.begin(), foodOrders.end(), foodId) != foodOrders.end();
}

void CustomerController::ServeFood(const Food& food)
{
    ServeFoodId(food.FoodId());
}

void CustomerController::ServeFoodId(int foodId)
{
    if (MessageManager* bus = MessageManager::Instance(GetEngine())) {
        bus->SendMessage(Message(PanlarkMessageType::OnFoodServed));
    }
    const auto owed = std::find(foodOrders.begin(), foodOrders.end(), foodId);
    if (owed != foodOrders.end()) {
        foodOrders.erase(owed);
    }
    // The last dish brings no patience back: the customer leaves content.
    if (!foodOrders.empty()) {
        remainTime = std::min(remainTime + kServePatienceBonus * waitTime, waitTime);
    }
}

}  // namespace game
