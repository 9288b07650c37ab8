/*
 * Builds recipes and checks them by their ingredient ids.
 */
#include "game/kitchen/FoodBase.h"

#include <algorithm>
#include <numeric>

#include "game/data/RestaurantData.h"

namespace game {

FoodBase FoodBase::FromRecipe(const FoodRecipe& recipe)
{
    return FoodBase{recipe.foodId, recipe.ingredientIds};
}

// Ids 100, 20 and 3 pass with foodId 123. An empty list sums to 0 and passes only with foodId 0.
bool FoodBase::FollowsIdRule() const
{
    return std::accumulate(ingredientIds.begin(), ingredientIds.end(), 0) == foodId;
}

bool FoodBase::Contains(int ingredientId) const
{
    return std::find(ingredientIds.begin(), ingredientIds.end(), ingredientId) != ingredientIds.end();
}

}  // namespace game
