#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
class SpriteRenderer;
}  // namespace engine

namespace game {

class FoodBase;
class KitchenSprites;

// The recipe under each dish of an order bubble: a dish's own picture rarely tells what goes into
// it, so every order icon that lands in one of the bubble's slots gets the small pictures of its
// ingredients beneath it, in two columns. They are children of the icon: they glide, shrink and go
// back to the pool with it, and a pooled icon (always of the same dish) keeps them. The bubble grows
// down from its top edge to hold the longest recipe it shows.
class OrderRecipes : public engine::Component {
public:
    static constexpr std::string_view kRecipeName = "Recipe";
    static constexpr int kColumns = 2;
    // World units, from the icon's centre.
    static constexpr float kCellSize = 0.32f;
    static constexpr float kCellStep = 0.34f;
    static constexpr float kFirstRowY = -0.44f;

    std::array<engine::WeakRef<engine::Object>, 5> slots;
    std::shared_ptr<const KitchenSprites> sprites;
    int sortingOrder = 20;
    // The bubble's picture, a child of the board; its top edge (board units) stays put.
    engine::WeakRef<engine::SpriteRenderer> bubble;
    float bubbleTop = 0.0f;
    float bubbleWidth = 0.0f;
    // The height for dishes without recipes; each row of ingredients adds kCellStep.
    float compactHeight = 0.0f;

    // Rows of ingredient pictures under a dish of this recipe.
    static int RecipeRows(const FoodBase& recipe);

    // The recipe child of an order icon, made once; a dish of one ingredient (its own picture) gets none.
    void AddRecipe(engine::Object& icon, const FoodBase& recipe) const;

protected:
    void LateUpdate() override;
};

}  // namespace game
