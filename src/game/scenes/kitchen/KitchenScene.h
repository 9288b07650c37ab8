#pragma once

#include <string_view>

namespace engine {
class Engine;
class Scene;
}

namespace game {

// Builds a restaurant's kitchen from its layout (data/layouts): the world canvas, the food and icon
// pools with the restaurant's recipes, a backdrop, the seats row and every unit the layout places,
// wired to its plates and stations, then the layout's groups, which show only the units the player
// owns (locks over the rest) and share one tap among drink stations. Units whose template is not registered are left out with a log
// line, so the scene always loads.
class KitchenScene {
public:
    static constexpr std::string_view kPreviewName = "KitchenPreview_1";
    static constexpr std::string_view kFoodPool = "FoodFactory";
    static constexpr std::string_view kProductPool = "ProductFactory";

    // Food, icon, clock and seat templates of the shipped restaurants, and the station templates.
    static void RegisterTemplates(engine::Engine& engine);
    // Restaurant 1's kitchen, for looking at it with --scene.
    static void BuildPreview1(engine::Scene& scene);
    // The kitchen of the layout `layoutName` cooking the recipes of the restaurant it names.
    static void BuildKitchen(engine::Scene& scene, std::string_view layoutName);
};

}  // namespace game
