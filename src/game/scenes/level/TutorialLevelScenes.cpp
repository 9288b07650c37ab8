/*
 * Describes three tutorial scenes as data and registers them with TutorialScene. Each overlay
 * function returns a TutorialOverlay with the controller's name, panels, customers, scene fields
 * and a bind callback that adds the controller component once it is handed a TutorialBuild. A bind
 * function and its overlay function form a pair: panels are matched by position and fields by key,
 * so a change on one side has to be made on the other too. The combo scene adds a second component
 * that stocks its plates.
 */
#include "game/scenes/level/TutorialLevelScenes.h"

#include <string>

#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/scenes/level/TutorialScene.h"
#include "game/tutorials/AsparagusMachineTutorialController.h"
#include "game/tutorials/ComboTutorialController.h"
#include "game/tutorials/FirstPlayTutorial.h"
#include "game/tutorials/TutorialPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace game {
namespace {

constexpr int kBread = 1100;
constexpr int kJam = 5;
constexpr int kBreadWithJam = 1105;
constexpr int kCoffee = 1000;
constexpr int kLobsterLemonAsparagus = 7076;

// --- First play: toast with jam ---

void BindFirstPlay(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<FirstPlayTutorial>();
    // Panel numbers are positions in FirstPlayOverlay's list, so 3 is BreadMachineTut; inserting a
    // panel there shifts the later ones.
    tutorial->characterTut = build.Panel(std::size_t{0});
    tutorial->orderTut = build.Panel(std::size_t{1});
    tutorial->breadTut = build.Panel(std::size_t{2});
    tutorial->breadMachineTut = build.Panel(std::size_t{3});
    tutorial->jamTut = build.Panel(std::size_t{4});
    tutorial->sandwichJamTut = build.Panel(std::size_t{5});
    // The string is a key into the overlay's fields, which give the object's name: "breadMachine"
    // leads to BreadMachine1. The template argument is the component wanted from that object.
    tutorial->breadHolder = build.Field<IngredientHolder>("breadHolder");
    tutorial->breadMachine = build.Field<Machine>("breadMachine");
    tutorial->jamTopping = build.Field<ToppingIngredient>("jamTopping");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
}

TutorialOverlay FirstPlayOverlay()
{
    TutorialOverlay overlay;
    overlay.controller = "FirstPlayTutorial";
    overlay.bind = BindFirstPlay;
    overlay.panels = {
        {"CharacterTut", "tut_first_play_character", ""},
        {"OrderTut", "tut_first_play_order", "Seat1"},
        {"BreadTut", "tut_first_play_bread", "BreadHolder"},
        {"BreadMachineTut", "tut_first_play_bread_machine", "BreadMachine1"},
        {"JamTut", "tut_first_play_jam", "JamTopping"},
        {"SandwichJamTut", "tut_first_play_serve", "Plate1"},
    };
    // Orders the jam toast that the panels lead up to, at the seat OrderTut points at.
    overlay.customers = {{.seat = "Seat1", .order = {kBreadWithJam}}};
    overlay.fields = {{"breadHolder", "BreadHolder"},
                      {"breadMachine", "BreadMachine1"},
                      {"jamTopping", "JamTopping"},
                      {"servePlate", "Plate1"}};
    return overlay;
}

// --- Combo: a coffee and two plated dishes served in a row ---

// Puts the combo tutorial's two dishes on their plates once the kitchen has started.
class ComboTutorialStock : public engine::Component {
public:
    engine::WeakRef<ServePlateController> breadPlate;
    engine::WeakRef<ServePlateController> jamPlate;

protected:
    // Start only launches the sequence, because the work itself has to wait a frame.
    void Start() override { StartSequence(Stock()); }

private:
    engine::Sequence Stock()
    {
        // The plates and the food pool start in the same frame as this.
        co_await engine::NextFrame{};
        // The references are weak and read after the wait, so a plate that is gone by then is
        // skipped without affecting the other one.
        if (ServePlateController* plate = breadPlate.Get()) {
            plate->StoreCookedFood(kBread);
        }
        // Jam goes on only if the plate took the bread, so a refused store doesn't add jam to
        // whatever the plate holds. Bread 1100 with jam 5 stands for the 1105 that JamCustomer
        // orders.
        if (ServePlateController* plate = jamPlate.Get(); plate && plate->StoreCookedFood(kBread)) {
            plate->AddIngredient(kJam);
        }
    }
};

void BindCombo(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<ComboTutorialController>();
    tutorial->characterTutorial = build.Panel(std::size_t{0});
    tutorial->coffeTutorial = build.Panel(std::size_t{1});
    tutorial->breadTutorial = build.Panel(std::size_t{2});
    tutorial->jamTutorial = build.Panel(std::size_t{3});
    tutorial->comboTutorial = build.Panel(std::size_t{4});
    tutorial->breadPlate = build.Field<ServePlateController>("breadPlate");
    tutorial->jamPlate = build.Field<ServePlateController>("jamPlate");
    // The tutorial cooks nothing: the drink station brews by itself, the dishes are put out.
    auto* stock = build.tutorial.AddComponent<ComboTutorialStock>();
    // Taken from the controller's own references, so the plates that get stocked are the same ones
    // the tutorial holds.
    stock->breadPlate = tutorial->breadPlate;
    stock->jamPlate = tutorial->jamPlate;
}

// Builds a customer with a one-dish order. Patience isn't set here, so the default of
// TutorialCustomerData holds.
TutorialCustomerData ComboCustomer(const char* name, const char* seat, int food, int look)
{
    TutorialCustomerData customer;
    customer.name = name;
    customer.seat = seat;
    customer.order = {food};
    customer.look = look;
    return customer;
}

TutorialOverlay ComboOverlay()
{
    TutorialOverlay overlay;
    overlay.controller = "ComboTutorialController";
    overlay.bind = BindCombo;
    overlay.panels = {
        {"CharacterTutorial", "tut_combo_character", ""}, {"CoffeTutorial", "tut_combo_coffee", "CoffeeMachine1"},
        {"BreadTutorial", "tut_combo_bread", "Plate1"},   {"JamTutorial", "tut_combo_bread_jam", "Plate2"},
        {"ComboTutorial", "tut_combo_bar", "ComboBar"},
    };
    // The orders match what the scene has ready: coffee from the machine, plain bread on Plate1
    // and bread with jam on Plate2. Changing a dish here means changing the stock as well.
    overlay.customers = {ComboCustomer("CoffeeCustomer", "Seat1", kCoffee, 100),
                         ComboCustomer("BreadCustomer", "Seat2", kBread, 101),
                         ComboCustomer("JamCustomer", "Seat3", kBreadWithJam, 102)};
    overlay.fields = {{"breadPlate", "Plate1"}, {"jamPlate", "Plate2"}};
    // The combo reached in the tutorial waits for the level instead of lapsing.
    overlay.holdComboBar = true;
    overlay.standAloneLevel = 2;
    return overlay;
}

// --- Asparagus: lobster with lemon and asparagus ---

void BindAsparagus(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<AsparagusMachineTutorialController>();
    // Fills the controller's panels from the overlay's list by position, so the seven entries in
    // AsparagusOverlay must keep their order.
    build.BindPanels(tutorial->tutorialPanels);
    tutorial->ingredientHolder = build.Field<IngredientHolder>("ingredientHolder");
    tutorial->machine = build.Field<Machine>("machine");
    tutorial->asparagusMachine = build.Field<Machine>("asparagusMachine");
    tutorial->ingredientTopping = build.Field<ToppingIngredient>("ingredientTopping");
    // Two different plates: FoodservePlate is Plate1, where the finished dish is served, and
    // asparagusServePlate is AsparagusTray.
    tutorial->FoodservePlate = build.Field<ServePlateController>("FoodservePlate");
    tutorial->asparagusServePlate = build.Field<ServePlateController>("asparagusServePlate");
}

TutorialOverlay AsparagusOverlay()
{
    TutorialOverlay overlay;
    overlay.controller = "AsparagusMachineTutorialController";
    overlay.bind = BindAsparagus;
    overlay.panels = {
        {"AsparagusOrderTut", "tut_asparagus_order", "Seat1"},
        {"AsparagusMachineTut", "tut_asparagus_machine", "AsparagusSteamer"},
        {"LobsterHolderTut", "tut_asparagus_holder", "LobsterHolder"},
        {"LobsterMachineTut", "tut_asparagus_station", "LobsterPot1"},
        {"LemonTut", "tut_asparagus_topping", "LemonTopping"},
        {"AsparagusFoodTut", "tut_asparagus_plate", "AsparagusTray"},
        {"AsparagusServeTut", "tut_asparagus_serve", "Plate1"},
    };
    overlay.customers = {{.seat = "Seat1", .order = {kLobsterLemonAsparagus}}};
    overlay.fields = {
        {"ingredientHolder", "LobsterHolder"}, {"machine", "LobsterPot1"},   {"asparagusMachine", "AsparagusSteamer"},
        {"ingredientTopping", "LemonTopping"}, {"FoodservePlate", "Plate1"}, {"asparagusServePlate", "AsparagusTray"}};
    // The level number can't be read off the scene's name: Restaurant7_3 goes with level 15.
    overlay.standAloneLevel = 15;
    return overlay;
}

}  // namespace

void TutorialLevelScenes::Register(engine::Engine& engine)
{
    // These three names are left out of the table behind TutorialScene::Overlays(), so their
    // overlays come from here.
    TutorialScene::RegisterVariant(engine, kFirstPlayScene, FirstPlayOverlay());
    TutorialScene::RegisterVariant(engine, kComboScene, ComboOverlay());
    TutorialScene::RegisterVariant(engine, kAsparagusScene, AsparagusOverlay());
}

}  // namespace game
