#pragma once

#include <vector>

#include "game/kitchen/FoodBase.h"
#include "platform/engine/Component.h"

namespace game {

// A dish on a plate (or on its way to a customer). Made and taken back by the scene's FoodFactory;
// the holder that got it from the pool gives it back with DisposeFood.
class Food : public engine::Component {
public:
    // Seconds a second tap counts as a double tap (throws an unwanted food away).
    static constexpr float kDoubleTapWindow = 0.5f;

    FoodBase foodBase;
    // Game time of the last tap; the pool keeps it, so a reused food remembers its last use.
    float clickTimeStamp = 0.0f;

    int FoodId() const { return foodBase.foodId; }
    const std::vector<int>& IngredientIds() const { return foodBase.ingredientIds; }

    // The food the added ingredient makes, or null when no recipe takes it (this food unchanged).
    virtual Food* MergeFood(int id) = 0;
    // A tap from the plate. True when the food has left the plate.
    virtual bool OnClick() = 0;

    // Deactivates the food (it stays under its parent) and hands it to the pool.
    void DisposeFood();
    // Coins serving this food earns, from the event store when isEvent, else from the main store.
    int GetFoodValue(bool isEvent);
    // Plays "FoodAppear" on this food's animator wrapper, if it has one.
    void PlayAppear();

protected:
    float GameTimeNow() const;
};

}  // namespace game
