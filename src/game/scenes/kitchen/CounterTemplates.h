#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
class Object;
}

namespace game {

// Templates of the serving counter: a serve plate, a raw-ingredient dispenser (the ingredient on a
// tray), a topping dispenser and the trash bin, each with a box collider for taps. Dispensers carry
// a hidden "Lock" child that their locked look shows. The scene builder wires ids, station lists
// and plate lists after instantiating.
class CounterTemplates {
public:
    static constexpr std::string_view kServePlate = "ServePlate";
    static constexpr std::string_view kIngredientHolder = "IngredientHolder";
    static constexpr std::string_view kToppingIngredient = "ToppingIngredient";
    static constexpr std::string_view kTrashBin = "TrashBin";

    static void Register(engine::Engine& engine);

    static void BuildServePlate(engine::Object& root);
    static void BuildIngredientHolder(engine::Object& root);
    static void BuildToppingIngredient(engine::Object& root);
    static void BuildTrashBin(engine::Object& root);

    // Shows `emoji` on a dispenser built by the templates above, at every ingredient level.
    static void DressDispenser(engine::Object& dispenser, const std::string& emoji);
};

}  // namespace game
