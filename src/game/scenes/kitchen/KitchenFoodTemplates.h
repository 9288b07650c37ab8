#pragma once

#include <string>

namespace engine {
class TemplateRegistry;
}

namespace game {

class KitchenSprites;

// The food and order-icon templates of every id in the kitchen sprite table: "Food_<id>" and
// "Product_<id>". Drinks are of the Coffee kind, so no plate ever serves them.
class KitchenFoodTemplates {
public:
    static std::string FoodTemplateName(int foodId);
    static std::string ProductTemplateName(int foodId);

    static void Register(engine::TemplateRegistry& templates, const KitchenSprites& sprites);
};

}  // namespace game
