#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
class Object;
}

namespace game {

// Templates of the serving counter: the serve plates (plain, orange, pizza, skewer and intermediate), a
// raw-ingredient dispenser (the ingredient on a tray), the base-food dispenser, a topping
// dispenser, the trash bin and the lock overlay of stations not owned, each with a box collider for taps. Dispensers carry
// a hidden "Lock" child that their locked look shows. The scene builder wires ids, station lists
// and plate lists after instantiating.
class CounterTemplates {
public:
    static constexpr std::string_view kServePlate = "ServePlate";
    static constexpr std::string_view kIngredientHolder = "IngredientHolder";
    static constexpr std::string_view kToppingIngredient = "ToppingIngredient";
    static constexpr std::string_view kTrashBin = "TrashBin";
    static constexpr std::string_view kBunMachine = "BunMachine";
    static constexpr std::string_view kAsparagusPlate = "AsparagusIngredientPlate";
    static constexpr std::string_view kPizzaPlate = "PizzaPlate";
    static constexpr std::string_view kSkewerPlate = "YakitoriServePlateController";
    static constexpr std::string_view kMachineLock = "MachineLock";
    static constexpr std::string_view kOrangePlate = "OrangePlate";

    static void Register(engine::Engine& engine);

    static void BuildServePlate(engine::Object& root);
    static void BuildIngredientHolder(engine::Object& root);
    static void BuildToppingIngredient(engine::Object& root);
    static void BuildTrashBin(engine::Object& root);
    // The base-food dispenser: a dispenser look whose taps and stocking fill plates.
    static void BuildBunMachine(engine::Object& root);
    // Plates with slots: "Slot0".. anchors for pieces or skewers.
    static void BuildAsparagusPlate(engine::Object& root);
    static void BuildSkewerPlate(engine::Object& root);
    static void BuildPizzaPlate(engine::Object& root);
    // A serve plate that keeps its own glass dish at every plate level.
    static void BuildOrangePlate(engine::Object& root);
    // The overlay over a station the player does not own yet.
    static void BuildMachineLock(engine::Object& root);

    // Shows `emoji` on a dispenser built by the templates above, at every ingredient level.
    static void DressDispenser(engine::Object& dispenser, const std::string& emoji);
};

}  // namespace game
