/*
 * Registers a food template and an order-icon template for each id in the sprite table, both drawn
 * with the same emoji. The two name functions are the one place where the names are formed; the
 * kitchen's pools call them too, so registration and lookup cannot drift apart.
 */
#include "game/scenes/kitchen/KitchenFoodTemplates.h"

#include "game/kitchen/KitchenSprites.h"
#include "game/scenes/kitchen/FoodTemplates.h"
#include "platform/engine/TemplateRegistry.h"

namespace game {

std::string KitchenFoodTemplates::FoodTemplateName(int foodId)
{
    return "Food_" + std::to_string(foodId);
}

std::string KitchenFoodTemplates::ProductTemplateName(int foodId)
{
    return "Product_" + std::to_string(foodId);
}

void KitchenFoodTemplates::Register(engine::TemplateRegistry& templates, const KitchenSprites& sprites)
{
    for (int id : sprites.Ids()) {
        FoodLook look;
        look.emoji = sprites.EmojiFor(id);
        // Size and isToss keep their FoodLook defaults; only the emoji and the kind depend on the
        // id.
        look.kind = sprites.IsDrink(id) ? FoodKind::Coffee : FoodKind::Comon;
        RegisterFoodTemplate(templates, FoodTemplateName(id), look);
        RegisterProductTemplate(templates, ProductTemplateName(id), look.emoji);
    }
}

}  // namespace game
