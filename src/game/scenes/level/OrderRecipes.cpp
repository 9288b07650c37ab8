/*
 * Hangs small ingredient pictures under the order icons in a bubble and sizes the bubble to fit.
 * LateUpdate scans the slots' active children that carry a Product, gives an icon its strip the
 * first time it is seen, and sets the bubble's height from the tallest recipe of that pass.
 * RecipeRows decides both whether a strip is filled and how far the bubble grows.
 */
#include "game/scenes/level/OrderRecipes.h"

#include <algorithm>
#include <string>

#include "game/kitchen/FoodBase.h"
#include "game/kitchen/KitchenSprites.h"
#include "game/kitchen/Product.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

int OrderRecipes::RecipeRows(const FoodBase& recipe)
{
    const int count = recipe.Type();
    // Rounds up to whole rows: three ingredients give (3 + 2 - 1) / 2 = 2, while none or one give
    // 0.
    return count < 2 ? 0 : (count + kColumns - 1) / kColumns;
}

void OrderRecipes::LateUpdate()
{
    int rows = 0;
    for (const engine::WeakRef<engine::Object>& ref : slots) {
        engine::Object* slot = ref.Get();
        if (!slot) {
            continue;
        }
        for (const auto& child : slot->Children()) {
            const Product* icon = child->GetComponent<Product>();
            if (!icon || !child->ActiveSelf()) {
                continue;
            }
            if (!child->Find(kRecipeName)) {
                AddRecipe(*child, icon->foodBase);
            }
            rows = std::max(rows, RecipeRows(icon->foodBase));
        }
    }
    if (engine::SpriteRenderer* picture = bubble.Get(); picture && sprites) {
        const float height = compactHeight + static_cast<float>(rows) * kCellStep;
        picture->size = {bubbleWidth, height};
        // The position is the picture's centre, so it moves down by half the height.
        picture->GetObject().SetLocalPosition({0.0f, bubbleTop - height * 0.5f, 0.0f});
    }
}

void OrderRecipes::AddRecipe(engine::Object& icon, const FoodBase& recipe) const
{
    engine::Object* strip = icon.CreateChild(std::string(kRecipeName));
    // Made even when empty, so the icon is looked at once.
    const int count = recipe.Type();
    // sprites has to be set before an icon is first seen: the empty strip left here stops
    // LateUpdate from trying again.
    if (RecipeRows(recipe) == 0 || !sprites) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int row = i / kColumns;
        const int inRow = std::min(kColumns, count - row * kColumns);
        const int column = i % kColumns;
        // Centres each row on its own: three ingredients sit at x -0.17 and 0.17, then the last
        // alone at 0.
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * kCellStep;
        const float y = kFirstRowY - static_cast<float>(row) * kCellStep;
        const int ingredient = recipe.ingredientIds[static_cast<std::size_t>(i)];
        engine::Object* cell = strip->CreateChild("Ingredient" + std::to_string(ingredient));
        cell->SetLocalPosition({x, y, 0.0f});
        auto* renderer = cell->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = engine::Sprite::Emoji(sprites->EmojiFor(ingredient));
        renderer->size = {kCellSize, kCellSize};
        renderer->sortingOrder = sortingOrder;
    }
}

}  // namespace game
