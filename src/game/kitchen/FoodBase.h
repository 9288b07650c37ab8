#pragma once

#include <vector>

namespace game {

struct FoodRecipe;

// The recipe of a dish or part-dish. Its id is the sum of its ingredient ids (the merge rule finds
// recipes by that sum) and its type is the number of its ingredients.
class FoodBase {
public:
    int foodId = 0;
    std::vector<int> ingredientIds;

    static FoodBase FromRecipe(const FoodRecipe& recipe);
    int Type() const { return static_cast<int>(ingredientIds.size()); }
    bool FollowsIdRule() const;
    bool Contains(int ingredientId) const;
};

}  // namespace game
