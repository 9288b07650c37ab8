/*
 * Builds a complete kitchen scene from a named layout. BuildKitchen registers the templates, loads
 * the layout, and makes the backdrop and the food pools. It then works in three passes: create
 * each unit, wire the units to each other by name, and build the groups on top of them. The map
 * from unit name to object links the passes, so a unit that could not be created is also missing
 * for those that refer to it. Recipes come from the running data stores, with the built-in
 * configuration as a fallback.
 */
#include "game/scenes/kitchen/KitchenScene.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/kitchen/AsparagusIngredientPlate.h"
#include "game/kitchen/BunMachine.h"
#include "game/kitchen/CookMachine.h"
#include "game/kitchen/FoodFactory.h"
#include "game/kitchen/GrillMachineController.h"
#include "game/kitchen/GroupTapRelay.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/KitchenLayout.h"
#include "game/kitchen/KitchenPreviewSetup.h"
#include "game/kitchen/KitchenSprites.h"
#include "game/kitchen/KouchaMachineController.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/MachineClockController.h"
#include "game/kitchen/MultiMachineController.h"
#include "game/kitchen/MultiWaterMachine.h"
#include "game/kitchen/PizzaMachine.h"
#include "game/kitchen/PizzaPlate.h"
#include "game/kitchen/PlateLevelController.h"
#include "game/kitchen/PlateBatchMachine.h"
#include "game/kitchen/ProductFactory.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/kitchen/WineMachine.h"
#include "game/kitchen/YakitoriServePlateController.h"
#include "game/scenes/kitchen/CookStationTemplates.h"
#include "game/scenes/kitchen/CounterTemplates.h"
#include "game/scenes/kitchen/FoodTemplates.h"
#include "game/scenes/kitchen/KitchenFoodTemplates.h"
#include "game/scenes/kitchen/KitchenSeatTemplate.h"
#include "game/scenes/kitchen/StationLook.h"
#include "game/scenes/kitchen/StationTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {
namespace {

// Event restaurants are numbered from here on.
constexpr int kFirstEventRestaurant = 51;
// The seats row sits above this line, the counter below it.
constexpr float kCounterTop = 1.9f;
// Far below the counter's orders, which start at 5, so the floor never covers a unit.
constexpr int kBackdropSortingOrder = -10;

// Reads the configuration that ships with the game, without asking the stores. Returns nothing
// when there is no text for the key.
std::optional<RestaurantData> BuiltInRestaurant(engine::Engine& engine, int restaurantId)
{
    // Restaurant 1 gives "res_config_1" and restaurant 51 gives "res_config_51"; the key has one
    // form for both kinds, and only the lookup function differs.
    const std::string key = "res_config_" + std::to_string(restaurantId);
    using Source = FirebaseServiceController::ConfigSource;
    const std::optional<std::string> text =
        restaurantId >= kFirstEventRestaurant
            ? FirebaseServiceController::GetEventRestaurantData(engine, key, Source::BuiltIn)
            : FirebaseServiceController::GetRestaurantData(engine, key, Source::BuiltIn);
    if (!text) {
        return std::nullopt;
    }
    return RestaurantData::FromJson(*text, key);
}

// The recipes the kitchen cooks: the running store's copy of the restaurant when there is one,
// else the built-in configuration.
std::vector<FoodRecipe> RecipesOf(engine::Engine& engine, int restaurantId)
{
    // Points into the store's own list without copying it, and stays null when that store is not
    // running.
    const std::vector<RestaurantData>* loaded = nullptr;
    // Event and normal restaurants live in separate stores, so the id decides which one is asked.
    // Id 50 goes to DataController and id 51 to EventDataController.
    if (restaurantId >= kFirstEventRestaurant) {
        if (auto* store = EventDataController::Instance(engine)) {
            loaded = &store->eventRestaurantDatas;
        }
    } else if (auto* store = DataController::Instance(engine)) {
        loaded = &store->restaurantDatas;
    }
    if (loaded) {
        // A store that runs but does not hold this restaurant falls through to the built-in data,
        // just like a missing store.
        for (const RestaurantData& restaurant : *loaded) {
            if (restaurant.id == restaurantId) {
                return restaurant.foods;
            }
        }
    }
    if (std::optional<RestaurantData> builtIn = BuiltInRestaurant(engine, restaurantId)) {
        return builtIn->foods;
    }
    // Not fatal: the empty list gives empty pools, and the rest of the kitchen is still built.
    LOG_WARNING << "Restaurant " << restaurantId << " has no configuration; its kitchen cooks nothing";
    return {};
}

// Creates one pool object for foods and one for order icons. Both lists are filled in the same
// loop, so they hold the same recipes in the same order. The entries carry template names, not
// objects, which is why the templates are registered under names from the same functions.
void BuildPools(engine::Scene& scene, int restaurantId)
{
    std::vector<FoodTemplateEntry> entries;
    std::vector<FoodTemplateEntry> icons;
    for (const FoodRecipe& recipe : RecipesOf(scene.GetEngine(), restaurantId)) {
        const FoodBase base = FoodBase::FromRecipe(recipe);
        entries.push_back({base, KitchenFoodTemplates::FoodTemplateName(recipe.foodId)});
        icons.push_back({base, KitchenFoodTemplates::ProductTemplateName(recipe.foodId)});
    }
    scene.CreateObject(std::string(KitchenScene::kFoodPool))->AddComponent<FoodFactory>()->foodTemplates =
        std::move(entries);
    auto* products = scene.CreateObject(std::string(KitchenScene::kProductPool))->AddComponent<ProductFactory>();
    products->productTemplates = std::move(icons);
    // Uses the same threshold as the recipe lookup, so the order icons and the recipes agree on
    // what an event restaurant is.
    products->isEvent = restaurantId >= kFirstEventRestaurant;
}

// Draws a full-width strip between two heights. The sprite is placed by its centre: a band from
// 1.75 to 2.05 sits at 1.9 and is 0.3 high. Pass bottom before top, or the height turns negative.
void AddBand(engine::Object& parent, const char* name, float bottom, float top, engine::Color color, int order)
{
    engine::Object* band = parent.CreateChild(name);
    band->SetLocalPosition({0.0f, (bottom + top) * 0.5f, 0.0f});
    auto* sprite = band->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite::Rect(color);
    sprite->size = {KitchenLayout::kHalfWidth * 2.0f, top - bottom};
    sprite->sortingOrder = order;
}

void BuildBackdrop(engine::Scene& scene)
{
    engine::Object* backdrop = scene.CreateObject("KitchenBackdrop");
    const float bottom = -KitchenLayout::kHalfHeight;
    const float top = KitchenLayout::kHalfHeight;
    // The two floors meet exactly at kCounterTop. The edge strip reaches 0.15 to each side of that
    // line and is drawn one order higher, so it hides the seam.
    AddBand(*backdrop, "DiningFloor", kCounterTop, top, engine::Color::Hex(0xF3E0C0), kBackdropSortingOrder);
    AddBand(*backdrop, "KitchenFloor", bottom, kCounterTop, engine::Color::Hex(0xDCE6EA), kBackdropSortingOrder);
    AddBand(*backdrop, "CounterEdge", kCounterTop - 0.15f, kCounterTop + 0.15f, engine::Color::Hex(0x8D6E63),
            kBackdropSortingOrder + 1);
}

template <typename T>
std::vector<engine::WeakRef<T>> Collect(const std::vector<std::string>& names,
                                        const std::map<std::string, engine::Object*, std::less<>>& built,
                                        std::string_view unit)
{
    // Looks up each name and keeps the component of type T, in the order of the names. A dropped
    // name leaves no gap, so the entries after it move up by one and the result can be shorter
    // than the list.
    std::vector<engine::WeakRef<T>> found;
    for (const std::string& name : names) {
        auto it = built.find(name);
        // An unknown name and an object without a T both end up as null here and get the same
        // warning.
        T* component = it == built.end() ? nullptr : it->second->GetComponent<T>();
        if (!component) {
            LOG_WARNING << "Kitchen unit \"" << unit << "\" refers to \"" << name
                        << "\", which has no fitting component; the reference is dropped";
            continue;
        }
        found.emplace_back(component);
    }
    return found;
}

// The counterpart of Collect for references that need no particular component, such as locks.
// Names without a built object are skipped without a log line.
std::vector<engine::WeakRef<engine::Object>> Objects(const std::vector<std::string>& names,
                                                     const std::map<std::string, engine::Object*, std::less<>>& built)
{
    std::vector<engine::WeakRef<engine::Object>> found;
    for (const std::string& name : names) {
        if (auto it = built.find(name); it != built.end()) {
            found.emplace_back(it->second);
        }
    }
    return found;
}

// Hands the layout's ids and references to the components the template put on the unit.
void Wire(const KitchenUnit& unit, engine::Object& object,
          const std::map<std::string, engine::Object*, std::less<>>& built, const KitchenSprites& sprites,
          bool eventRestaurant)
{
    // An empty label in the layout means that the template's own label stays.
    if (!unit.label.empty()) {
        station_look::Relabel(object, unit.label);
    }
    if (auto* machine = object.GetComponent<Machine>()) {
        // Zero stands for "not given" in the layout, so the id set by the component itself
        // survives.
        if (unit.machineId != 0) {
            machine->id = unit.machineId;
        }
        if (unit.foodId != 0) {
            // Has to stay ahead of the blocks below that choose an emoji from foodId, or they
            // would draw the dish from before the override.
            machine->foodId = unit.foodId;
        }
    }
    // A batch machine with no plates in the layout keeps the list it already has. The cook
    // stations further down differ: their list is always replaced, even by an empty one.
    if (auto* batch = object.GetComponent<PlateBatchMachine>(); batch && !unit.plates.empty()) {
        batch->plates = Collect<ServePlateController>(unit.plates, built, unit.name);
    }
    // The oven keeps its own look: it bakes several pizzas, not its one food id.
    if (auto* batch = object.GetComponent<PlateBatchMachine>();
        batch && !object.GetComponent<PizzaMachine>() && sprites.Has(batch->foodId)) {
        // Reached only when the sprite table knows the food, so an unknown id leaves the
        // template's look in place.
        StationTemplates::DressFood(object, sprites.EmojiFor(batch->foodId));
    }
    if (auto* pot = object.GetComponent<KouchaMachineController>()) {
        // The pot goes home between brews: home is where the layout puts it.
        pot->defaultKouchaPos = {unit.position.x, unit.position.y, 0.0f};
    }
    // The flag comes from the restaurant and not from the unit, so the layout has no say in it.
    if (auto* wine = object.GetComponent<WineMachine>()) {
        wine->isEvent = eventRestaurant;
    }
    // One grill controller looks after two families of machines, each with its own list of locks.
    // The four name lists are separate in the layout and are resolved separately here.
    if (auto* grills = object.GetComponent<GrillMachineController>()) {
        grills->sausageMachines = Collect<Machine>(unit.machines, built, unit.name);
        grills->sausageLocks = Objects(unit.locks, built);
        grills->steakMachines = Collect<Machine>(unit.steakMachines, built, unit.name);
        grills->steakLocks = Objects(unit.steakLocks, built);
    }
    if (auto* cook = object.GetComponent<CookMachine>()) {
        cook->plates = Collect<ServePlateController>(unit.plates, built, unit.name);
        // The emoji follows the food id that the machine ends up with, replacing the table's
        // default dish from the template.
        CookStationTemplates::DressFood(object, sprites.EmojiFor(cook->foodId));
    }
    // Covers the plates that are ServePlateController components; the pizza, skewer and asparagus
    // plates are handled in their own blocks below.
    if (auto* plate = object.GetComponent<ServePlateController>(); plate && unit.machineId != 0) {
        plate->id = unit.machineId;
    }
    if (auto* oven = object.GetComponent<PizzaMachine>()) {
        // Copied as it stands, so an oven whose unit lists no foods gets an empty list.
        oven->cookableFoodIds = unit.foods;
    }
    if (auto* pizzaPlate = object.GetComponent<PizzaPlate>()) {
        // A pizza plate belongs to one oven. If the layout names several, the first that resolves
        // is taken; if none does, the plate's own value is left as it was.
        std::vector<engine::WeakRef<PizzaMachine>> ovens = Collect<PizzaMachine>(unit.machines, built, unit.name);
        if (!ovens.empty()) {
            pizzaPlate->pizzaMachine = ovens.front();
        }
    }
    if (auto* skewers = object.GetComponent<YakitoriServePlateController>()) {
        // The skewer's unlock shows the plate; the grill's level gives its slots.
        if (unit.ingredientId != 0) {
            skewers->foodId = unit.ingredientId;
        }
        // Written even when it is zero, unlike the food id above, so a skewer plate's unit should
        // name its grill in the layout.
        skewers->idMachine = unit.machineId;
    }
    if (auto* pieces = object.GetComponent<AsparagusIngredientPlate>()) {
        // A piece adds its ingredient to a dish; the station's level gives the slots.
        pieces->id = unit.ingredientId;
        // Both ids are written without a check for zero, so the layout has to give the ingredient
        // and the station.
        pieces->idMachine = unit.machineId;
        pieces->plates = Collect<ServePlateController>(unit.plates, built, unit.name);
    }
    if (auto* bun = object.GetComponent<BunMachine>()) {
        bun->plates = Collect<ServePlateController>(unit.plates, built, unit.name);
        // A bun machine gets no id from this block; the picture follows the foodId its component
        // already holds.
        CounterTemplates::DressDispenser(object, sprites.EmojiFor(bun->foodId));
    }
    if (auto* holder = object.GetComponent<IngredientHolder>()) {
        if (unit.ingredientId != 0) {
            holder->id = unit.ingredientId;
        }
        // A raw ingredient goes to machines, whereas buns, toppings and asparagus pieces go to
        // plates, hence the different list and component type.
        holder->machines = Collect<Machine>(unit.machines, built, unit.name);
        // Reads the id after the override above, so the tray shows the ingredient that the layout
        // asked for.
        CounterTemplates::DressDispenser(object, sprites.EmojiFor(holder->id));
    }
    if (auto* topping = object.GetComponent<ToppingIngredient>()) {
        if (unit.ingredientId != 0) {
            topping->foodId = unit.ingredientId;
        }
        topping->plates = Collect<ServePlateController>(unit.plates, built, unit.name);
        // Toppings are known by foodId and not by id, but the order is the same: override first,
        // then draw.
        CounterTemplates::DressDispenser(object, sprites.EmojiFor(topping->foodId));
    }
}

// The components that show the units the player owns and share a tap among them.
void BuildGroup(engine::Scene& scene, const KitchenGroup& group,
                const std::map<std::string, engine::Object*, std::less<>>& built)
{
    // The group gets an object of its own and refers to the units; they do not become its children
    // and keep their layout positions.
    engine::Object* object = scene.CreateObject(group.name);
    // Two kinds are tested by name and return early. A group of another kind falls through and is
    // built as a drinks group.
    if (group.kind == KitchenLayout::kStationGroup) {
        auto* stations = object->AddComponent<MultiMachineController>();
        stations->machines = Collect<Machine>(group.units, built, group.name);
        stations->machineLocks = Objects(group.locks, built);
        return;
    }
    if (group.kind == KitchenLayout::kPlateGroup) {
        auto* plates = object->AddComponent<PlateLevelController>();
        // As for units, zero leaves the controller's own machine id untouched.
        if (group.machineId != 0) {
            plates->machineId = group.machineId;
        }
        plates->plates = Collect<ServePlateController>(group.units, built, group.name);
        if (!group.locks.empty()) {
            LOG_WARNING << "Kitchen group \"" << group.name << "\": plates take no locks; they are left as built";
        }
        return;
    }
    auto* drinks = object->AddComponent<MultiWaterMachine>();
    drinks->machines = Collect<Machine>(group.units, built, group.name);
    drinks->machineLocks = Objects(group.locks, built);
    // Drink stations have no tap of their own: a finger on any of them asks the group.
    for (const engine::WeakRef<Machine>& unit : drinks->machines) {
        // The references are weak, so each is checked before use. Only units that Collect resolved
        // are in this list, so a dropped name gets no relay.
        if (Machine* machine = unit.Get()) {
            machine->GetObject().AddComponent<GroupTapRelay>()->group = drinks;
        }
    }
}

}  // namespace

// Fills the engine's registry with the templates that units, foods, clocks and seats are made
// from. It has to run before a layout is checked against the registry or a unit is instantiated.
void KitchenScene::RegisterTemplates(engine::Engine& engine)
{
    KitchenFoodTemplates::Register(engine.Templates(), KitchenSprites::Load(engine));
    RegisterMachineClockTemplate(engine.Templates());
    KitchenSeatTemplate::Register(engine);
    CounterTemplates::Register(engine);
    CookStationTemplates::Register(engine);
    StationTemplates::Register(engine);
}

// The stores have to be there before the kitchen is built, because RecipesOf looks for a running
// store and would otherwise use the built-in configuration.
void KitchenScene::BuildPreview1(engine::Scene& scene)
{
    KitchenPreviewSetup::BringStores(scene);
    BuildKitchen(scene, KitchenLayout::RestaurantLayoutName(1));
}

// The order of steps matters: templates before the layout, units before wiring, and wiring before
// groups.
void KitchenScene::BuildKitchen(engine::Scene& scene, std::string_view layoutName)
{
    engine::Engine& engine = scene.GetEngine();
    RegisterTemplates(engine);
    const KitchenSprites sprites = KitchenSprites::Load(engine);
    KitchenLayout layout = KitchenLayout::Load(engine, layoutName);
    // Comes after RegisterTemplates because it works against the registry, and before the first
    // use of Units, so the passes below see the layout as this call leaves it.
    layout.KeepRegistered(engine.Templates());

    // Clocks hang under the world canvas.
    scene.CreateObject(std::string(MachineClockController::kCanvasName));
    BuildBackdrop(scene);
    BuildPools(scene, layout.RestaurantId());

    // Holds plain pointers for the length of this function. Unit names are the keys, so they must
    // be unique within a layout: emplace keeps the first object when a name is repeated.
    std::map<std::string, engine::Object*, std::less<>> built;
    for (const KitchenUnit& unit : layout.Units()) {
        engine::Object* object = engine.Instantiate(unit.templateName, {unit.position.x, unit.position.y, 0.0f});
        // A unit that could not be created is left out of the map. The wiring pass skips it, and
        // references to it find nothing.
        if (!object) {
            continue;
        }
        object->SetName(unit.name);
        // Scales only the width and height; depth stays at one.
        object->SetLocalScale({unit.scale, unit.scale, 1.0f});
        built.emplace(unit.name, object);
    }
    // Wiring waits until the units exist, because one may refer to another that comes later in the
    // layout. A holder listed before its grill would otherwise lose the link.
    for (const KitchenUnit& unit : layout.Units()) {
        if (auto it = built.find(unit.name); it != built.end()) {
            Wire(unit, *it->second, built, sprites, layout.RestaurantId() >= kFirstEventRestaurant);
        }
    }
    // Groups come last because they collect finished units, whose ids and plates are set by now.
    for (const KitchenGroup& group : layout.Groups()) {
        BuildGroup(scene, group, built);
    }
}

}  // namespace game
