/*
 * Builds the table of tutorial overlays that TutorialScene::Overlays() returns, keyed by scene
 * name. MakeOverlays picks a maker by how the kitchen's stations work and hands it object names;
 * the maker, in most cases through ServeOverlay, turns them into panels, fields and a customer and
 * attaches the binder for its controller. The binder later gets a TutorialBuild, adds that
 * controller and looks up its panels and fields. Maker and binder have to agree on panel order and
 * field keys, and since those are positions and strings, the compiler doesn't catch a mismatch.
 */
#include <string>
#include <utility>
#include <vector>

#include "game/kitchen/BunMachine.h"
#include "game/kitchen/IceCreamMachine.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/play/CustomerController.h"
#include "game/play/boosters/PuddingItemController.h"
#include "game/scenes/level/TutorialScene.h"
#include "game/tutorials/LevelTutorials.h"
#include "game/tutorials/TutorialPanel.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

// The tutorial variants of the level scenes as data: which controller each holds, its panels with the
// objects they point at, its scene fields by object name and its tutorial customers.
namespace game {
namespace {

// --- Binders: the controller on the tutorial object, its fields from the overlay ---

// The fields MachineTutorialController and its restaurant-6 variant share.
void BindMachineFields(TutorialBuild& build, MachineTutorialController& tutorial)
{
    // Panels go in by position, starting with OrderTut, which ServeOverlay puts first.
    build.BindPanels(tutorial.tutorialPanels);
    tutorial.ingredientHolder = build.Field<IngredientHolder>("ingredientHolder");
    tutorial.machine = build.Field<Machine>("machine");
    // Restaurant6Overlay has no ingredientTopping key, so this lookup must cope with a missing
    // one.
    tutorial.ingredientTopping = build.Field<ToppingIngredient>("ingredientTopping");
    tutorial.servePlate = build.Field<ServePlateController>("servePlate");
}

void BindMachine(TutorialBuild& build)
{
    BindMachineFields(build, *build.tutorial.AddComponent<MachineTutorialController>());
}

void BindRestaurant6(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<MachineTutorialRestaurant6>();
    // Passes the controller as a MachineTutorialController, so the first customer's round is bound
    // just as in BindMachine.
    BindMachineFields(build, *tutorial);
    // The offset skips the panels the first group took. Restaurant6Overlay lists five for the
    // first customer and three for the second, so the first group has to hold five for this one to
    // begin at OrderTut_2.
    build.BindPanels(tutorial->tutorialPanels_2, tutorial->tutorialPanels.size());
    // The keys speak of a mousse, but Restaurant6Overlay maps them to PotatoOven2 and Plate2.
    tutorial->mousseMachine = build.Field<Machine>("mousseMachine");
    tutorial->mouseServePlate = build.Field<ServePlateController>("mouseServePlate");
    // Finds the second customer by object name: the key maps to TutorialCustomer2, the name
    // Restaurant6Overlay gives that customer.
    tutorial->customerController = build.Field<CustomerController>("customerController");
}

void BindFoieGras(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<FoieGrasMachineTutorialController>();
    // FoieGrasOverlay supplies four panels here: order, holder, machine and serve. No topping is
    // bound.
    build.BindPanels(tutorial->tutorialPanels);
    tutorial->ingredientHolder = build.Field<IngredientHolder>("ingredientHolder");
    tutorial->machine = build.Field<Machine>("machine");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
}

void BindYakitori(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<YakitoriTutorialController>();
    // Panel 0 is the OrderTut from ServeOverlay; the maker's own steps start at 1.
    tutorial->orderTutPanel = build.Panel(std::size_t{0});
    tutorial->IngredientHolderTutPanel = build.Panel(std::size_t{1});
    tutorial->FoodTutPanel = build.Panel(std::size_t{2});
    tutorial->ingredientHolder = build.Field<IngredientHolder>("ingredientHolder");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
    // This controller takes the station's id and not a reference, so the id is copied once at bind
    // time and keeps its default when no Machine is found.
    if (const Machine* grill = build.Field<Machine>("machineId")) {
        tutorial->machineId = grill->id;
    }
}

void BindOrange(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<OrangeMachineTutorial>();
    tutorial->orderTutPanel = build.Panel(std::size_t{0});
    tutorial->MachineTutPanel = build.Panel(std::size_t{1});
    tutorial->FoodTutPanel = build.Panel(std::size_t{2});
    // The key has a capital M and must match the one in OrangeOverlay; MachineOverlay spells its
    // own "machine".
    tutorial->Machine = build.Field<Machine>("Machine");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
}

void BindIceCream(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<IceCreamTutorialController>();
    tutorial->orderTut = build.Panel(std::size_t{0});
    tutorial->iceCreamMachineTut = build.Panel(std::size_t{1});
    tutorial->iceCreamTut = build.Panel(std::size_t{2});
    // The station is an IceCreamMachine and not a Machine, so BindOrange can't stand in for this
    // binder although the steps look alike.
    tutorial->iceCreamMachine = build.Field<IceCreamMachine>("iceCreamMachine");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
}

void BindBurger(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<BurgerTutorialController>();
    tutorial->orderTut = build.Panel(std::size_t{0});
    tutorial->steakTut = build.Panel(std::size_t{1});
    tutorial->steakmachineTut = build.Panel(std::size_t{2});
    tutorial->burgerTut = build.Panel(std::size_t{3});
    // The bun machine is bound without a panel of its own; BurgerOverlay's steps point at the
    // pork, the grill and the plate.
    tutorial->bunMachine = build.Field<BunMachine>("bunMachine");
    tutorial->steakHolder = build.Field<IngredientHolder>("steakHolder");
    tutorial->steakMachine = build.Field<Machine>("steakMachine");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
}

void BindPudding(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<PuddingTutorialController>();
    // PuddingOverlay doesn't go through ServeOverlay, so panel 0 is the pudding panel and not an
    // order.
    tutorial->puddingTutorialPanel = build.Panel(std::size_t{0});
    tutorial->puddingItem = build.Field<PuddingItemController>("puddingItem");
}

void BindIceCreamUse(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<IcecreamUseTutorial>();
    tutorial->Tut1 = build.Panel(std::size_t{0});
    tutorial->Tut2 = build.Panel(std::size_t{1});
    tutorial->Tut3 = build.Panel(std::size_t{2});
    // Takes the customer by position in the overlay's list. IceCreamUseOverlay has just one and
    // lists no fields.
    tutorial->customer = build.Customer(0);
}

// --- Overlay makers ---

TutorialCustomerData Customer(std::string seat, std::vector<int> order, float patience = 1.0f, int look = 100)
{
    TutorialCustomerData customer;
    customer.seat = std::move(seat);
    customer.order = std::move(order);
    customer.waitTimePercent = patience;
    customer.look = look;
    return customer;
}

// The dish brings its own article, so "a milkshake" and plain "fries" both read well.
std::string OrderText(const std::string& dish)
{
    return "A customer! They would like " + dish + ".";
}

using SceneFields = std::vector<std::pair<std::string, std::string>>;

// A cook-and-serve tutorial: one customer orders `order` at `seat`, the first panel points at them and
// `steps` follow.
TutorialOverlay ServeOverlay(std::string controller, TutorialBinder bind, const std::string& seat,
                             const std::vector<int>& order, const std::string& dish,
                             const std::vector<TutorialPanelData>& steps, SceneFields fields)
{
    TutorialOverlay overlay;
    overlay.controller = std::move(controller);
    overlay.bind = std::move(bind);
    // The order panel has to stay first: the binders that number their panels expect it at 0 and
    // the steps from 1 on.
    overlay.panels = {{"OrderTut", OrderText(dish), seat}};
    overlay.panels.insert(overlay.panels.end(), steps.begin(), steps.end());
    // The same seat is the first panel's target, so the two can't drift apart.
    overlay.customers = {Customer(seat, order)};
    overlay.fields = std::move(fields);
    return overlay;
}

// The kitchen objects a cook-and-serve tutorial names.
struct Kitchen {
    // Filled by position from braces in MakeOverlays. Six of the seven members are strings, so two
    // swapped names still compile and only show up as a panel or field on the wrong object.
    std::string seat;
    std::vector<int> order;
    std::string dish;
    std::string holder;
    std::string machine;
    std::string topping;  // may be empty
    std::string plate;
};

TutorialOverlay MachineOverlay(const Kitchen& k)
{
    // The holder, machine, topping and plate names are each used twice, as a panel's target and as
    // a field for the controller. For Restaurant3_2, CakeOven1 is both what MachineTut points at
    // and the "machine" field.
    return ServeOverlay("MachineTutorialController", BindMachine, k.seat, k.order, k.dish,
                        {
                            {"HolderTut", "Tap the ingredient to start cooking.", k.holder},
                            {"MachineTut", "It is ready! Tap the station to put it on a plate.", k.machine},
                            {"ToppingTut", "Now add the topping.", k.topping},
                            {"ServeTut", "Tap the plate to serve the customer.", k.plate},
                        },
                        {{"ingredientHolder", k.holder},
                         {"machine", k.machine},
                         {"ingredientTopping", k.topping},
                         {"servePlate", k.plate}});
}

// The dispenser starts a station that fills its plates by itself (skewer grills, fryers, batch pots).
struct BatchKitchen {
    std::string seat;
    std::vector<int> order;
    std::string dish;
    std::string holder;
    std::string station;
    std::string plate;
};

TutorialOverlay YakitoriOverlay(const BatchKitchen& k)
{
    // The station gets no panel, since no step has the player tap it. It is passed only as the
    // machineId field, from which BindYakitori reads the id.
    return ServeOverlay("YakitoriTutorialController", BindYakitori, k.seat, k.order, k.dish,
                        {
                            {"HolderTut", "Tap the ingredient: the station cooks a batch and fills the plates.",
                             k.holder},
                            {"ServeTut", "Done! Tap the plate to serve the customer.", k.plate},
                        },
                        {{"ingredientHolder", k.holder}, {"machineId", k.station}, {"servePlate", k.plate}});
}

// Shares Kitchen but doesn't read topping, so callers still pass a string there to keep plate in
// seventh place.
TutorialOverlay FoieGrasOverlay(const Kitchen& k)
{
    return ServeOverlay("FoieGrasMachineTutorialController", BindFoieGras, k.seat, k.order, k.dish,
                        {
                            {"HolderTut", "Tap the ingredient to start cooking.", k.holder},
                            {"MachineTut", "It is ready! Tap the station to put it on a plate.", k.machine},
                            {"ServeTut", "Tap the plate to serve the customer.", k.plate},
                        },
                        {{"ingredientHolder", k.holder}, {"machine", k.machine}, {"servePlate", k.plate}});
}

// A station started by a tap on the station itself, which fills its plates when done.
struct StationKitchen {
    // There is no holder or topping because the tap goes to the station itself. OrangeOverlay and
    // IceCreamOverlay both take this struct.
    std::string seat;
    std::vector<int> order;
    std::string dish;
    std::string station;
    std::string plate;
};

TutorialOverlay OrangeOverlay(const StationKitchen& k)
{
    // Two steps after the order panel make the three that BindOrange numbers 0 to 2.
    return ServeOverlay("OrangeMachineTutorial", BindOrange, k.seat, k.order, k.dish,
                        {
                            {"MachineTut", "Tap the station to start it.", k.station},
                            {"ServeTut", "It filled the plates. Tap one to serve the customer.", k.plate},
                        },
                        {{"Machine", k.station}, {"servePlate", k.plate}});
}

TutorialOverlay IceCreamOverlay(const StationKitchen& k)
{
    return ServeOverlay("IceCreamTutorialController", BindIceCream, k.seat, k.order, k.dish,
                        {
                            {"IceCreamMachineTut", "Tap the soft serve machine to fill the cones.", k.station},
                            {"IceCreamTut", "Tap a cone to serve the customer.", k.plate},
                        },
                        {{"iceCreamMachine", k.station}, {"servePlate", k.plate}});
}

TutorialOverlay BurgerOverlay()
{
    // With the order at Seat2 first, these steps make the four panels that BindBurger numbers 0 to
    // 3.
    return ServeOverlay("BurgerTutorialController", BindBurger, "Seat2", {2106}, "a pork burger",
                        {
                            {"SteakTut", "The buns are out. Tap the pork to put it on the grill.", "PorkHolder"},
                            {"SteakMachineTut", "Grilled! Tap the grill to put the pork into a bun.", "PorkGrill1"},
                            {"BurgerTut", "Tap the burger to serve the customer.", "BurgerPlate1"},
                        },
                        {{"bunMachine", "BunDispenser"},
                         {"steakHolder", "PorkHolder"},
                         {"steakMachine", "PorkGrill1"},
                         {"servePlate", "BurgerPlate1"}});
}

TutorialOverlay PuddingOverlay()
{
    TutorialOverlay overlay;
    overlay.controller = "PuddingTutorialController";
    overlay.bind = BindPudding;
    // The panel points at the same object as the puddingItem field, so the button shown is the one
    // the controller holds.
    overlay.panels = {
        {"PuddingTut", "Here are three puddings! A pudding stops every customer's patience for a while. Tap it.",
         "PuddingButton"},
    };
    // This customer arrives with half the default patience. Order 2106 is the pork burger of
    // BurgerOverlay.
    overlay.customers = {Customer("Seat2", {2106}, 0.5f, 101)};
    overlay.fields = {{"puddingItem", "PuddingButton"}};
    return overlay;
}

TutorialOverlay IceCreamUseOverlay()
{
    TutorialOverlay overlay;
    overlay.controller = "IcecreamUseTutorial";
    overlay.bind = BindIceCreamUse;
    // The first panel points at the customer and the next two at the same button, so Tut2 and Tut3
    // differ only in name and text.
    overlay.panels = {
        {"Tut1", "This customer is running out of patience!", "Seat2"},
        {"Tut2", "An ice cream fills a customer's patience again. Here are three.", "IceCreamButton"},
        {"Tut3", "Tap the ice cream to give one to the least patient customer.", "IceCreamButton"},
    };
    // A patience of 0.3 bears out what Tut1 says, and the seat must be the one Tut1 points at.
    overlay.customers = {Customer("Seat2", {1105}, 0.3f, 102)};
    return overlay;
}

// The restaurant-6 tutorial: a baked potato, then a second potato from the second oven.
TutorialOverlay Restaurant6Overlay()
{
    // Panels 0 to 4 belong to the first customer and 5 to 7 to the second. ToppingTut has no text
    // or target but must stay: without it ServeTut would move from 4 to 3, where MachineOverlay
    // has its topping step, and the second group would shift as well.
    TutorialOverlay overlay =
        ServeOverlay("MachineTutorialRestaurant6", BindRestaurant6, "Seat2", {6100}, "a baked potato",
                     {
                         {"HolderTut", "Tap the potato to put it in the oven.", "PotatoHolder"},
                         {"MachineTut", "Baked! Tap the oven to put it on a plate.", "PotatoOven1"},
                         {"ToppingTut", "", ""},
                         {"ServeTut", "Tap the plate to serve the customer.", "Plate1"},
                         {"OrderTut_2", "Another customer! They would like a baked potato too.", "Seat3"},
                         {"MachineTut_2", "Tap the second oven to start it.", "PotatoOven2"},
                         {"ServeTut_2", "Tap the plate to serve the customer.", "Plate2"},
                     },
                     {{"ingredientHolder", "PotatoHolder"},
                      {"machine", "PotatoOven1"},
                      {"servePlate", "Plate1"},
                      {"mousseMachine", "PotatoOven2"},
                      {"mouseServePlate", "Plate2"},
                      {"customerController", "TutorialCustomer2"}});
    // ServeOverlay has already added the customer at Seat2; this one sits at the seat OrderTut_2
    // points at.
    TutorialCustomerData second = Customer("Seat3", {6100}, 1.0f, 103);
    // Must equal the object name in the customerController field above, as BindRestaurant6 looks
    // the customer up through it.
    second.name = "TutorialCustomer2";
    // Hidden at first, because the panels serve the first customer before they announce this one.
    second.hidden = true;
    overlay.customers.push_back(std::move(second));
    return overlay;
}

std::vector<std::pair<std::string, TutorialOverlay>> MakeOverlays()
{
    // A vector keeps the entries in the order they are added and doesn't check names, so adding a
    // scene name twice would give two entries.
    std::vector<std::pair<std::string, TutorialOverlay>> overlays;
    // A variant opened on its own (--scene) plays the level it teaches.
    auto add = [&overlays](std::string name, int level, TutorialOverlay overlay) {
        // Overwrites what the maker left, so a level set inside a maker would be lost.
        overlay.standAloneLevel = level;
        overlays.emplace_back(std::move(name), std::move(overlay));
    };
    // "Restaurant1_1", "Restaurant1_2" (the combo) and "Restaurant7_3" (the asparagus) have tutorials of
    // their own.
    add("Restaurant1_3", 10, IceCreamUseOverlay());
    add("Restaurant2_1", 1, BurgerOverlay());
    // Reads as seat, order, dish, holder, station, plate: a tap on PotatoHolder starts Fryer,
    // which fills FriesPlate1.
    add("Restaurant2_2", 5, YakitoriOverlay({"Seat2", {2000}, "fries", "PotatoHolder", "Fryer", "FriesPlate1"}));
    add("Restaurant2_3", 25, PuddingOverlay());
    // A StationKitchen has no holder, so the fourth value is already the station, SoftServe, and
    // the fifth the plate.
    add("Restaurant3_1", 1, IceCreamOverlay({"Seat2", {3112}, "a soft serve", "SoftServe", "SundaePlate1"}));
    add("Restaurant3_2", 8, MachineOverlay({"Seat2", {3233}, "a strawberry cream cake", "CakeHolder", "CakeOven1",
                                         "StrawberryTopping", "DessertPlate1"}));
    // The empty string holds the topping's place so that DessertPlate1 lands in plate.
    // MachineOverlay still makes its ToppingTut panel and field from it.
    add("Restaurant3_3", 30, MachineOverlay({"Seat2", {3300}, "a milkshake", "MilkshakeHolder", "CreamWhipper1", "",
                                         "DessertPlate1"}));
    add("Restaurant4_1", 1, MachineOverlay({"Seat2", {4181}, "sashimi with soy sauce", "FishHolder", "SashimiBoard1",
                                         "SoyTopping", "Plate1"}));
    // The maker follows from how the station is used and not from the dish: tea, soups and ice
    // kachang share this one, as a tap on the station starts them.
    add("Restaurant4_2", 5, OrangeOverlay({"Seat2", {4000}, "a green tea", "TeaUrn", "TeaPlate1"}));
    add("Restaurant5_1", 1, MachineOverlay({"Seat2", {5584}, "a scone with clotted cream", "SconeHolder", "SconeOven1",
                                         "CreamTopping", "Plate1"}));
    add("Restaurant5_2", 8, MachineOverlay({"Seat2", {5687}, "an almond croissant", "CroissantHolder", "CroissantOven1",
                                         "AlmondTopping", "Plate1"}));
    add("Restaurant6_1", 1, Restaurant6Overlay());
    add("Restaurant7_1", 1, MachineOverlay({"Seat2", {7047}, "a lobster with lemon", "LobsterHolder", "LobsterPot1",
                                         "LemonTopping", "Plate1"}));
    add("Restaurant7_2", 5, MachineOverlay({"Seat2", {7015}, "a lobster with butter", "LobsterHolder", "LobsterPot1",
                                         "ButterTopping", "Plate1"}));
    add("Restaurant8_1", 1, MachineOverlay({"Seat2", {8004}, "a curry rice with egg", "RiceHolder", "CurryPot",
                                         "EggTopping", "CurryPlate1"}));
    add("Restaurant8_2", 3, MachineOverlay({"Seat2", {8027}, "a curry rice with fried chicken", "RiceHolder",
                                         "CurryPot", "ChickenTopping", "CurryPlate1"}));
    add("Restaurant8_3", 10, OrangeOverlay({"Seat2", {8500}, "an ice kachang", "IceShaver", "KachangPlate1"}));
    // Uses the same holder, CurryPot and plate as Restaurant8_1 and Restaurant8_2, but the plain
    // rice needs no topping step, so it takes the maker without one.
    add("Restaurant8_4", 18, FoieGrasOverlay({"Seat2", {8000}, "a curry rice", "RiceHolder", "CurryPot", "", "CurryPlate1"}));
    add("Restaurant9_1", 1, MachineOverlay({"Seat2", {9035}, "a stewed chicken with potatoes", "ChickenHolder",
                                         "StewPot1", "PotatoTopping", "Plate1"}));
    add("Restaurant9_2", 5, FoieGrasOverlay({"Seat2", {9000}, "a stewed chicken", "ChickenHolder", "StewPot1", "", "Plate1"}));
    add("Restaurant9_3", 11, OrangeOverlay({"Seat2", {9500}, "a corn chowder", "ChowderKettle", "ChowderBowl1"}));
    add("Restaurant10_1", 1, YakitoriOverlay({"Seat2", {10010}, "a chicken skewer", "ChickenHolder", "ChickenGrill", "ChickenPlate1"}));
    add("Restaurant10_2", 3, OrangeOverlay({"Seat2", {10100}, "a miso soup", "MisoPot", "Bowl1"}));
    add("Restaurant10_3", 9, YakitoriOverlay({"Seat2", {10020}, "a leek skewer", "LeekHolder", "LeekGrill", "LeekPlate1"}));
    add("Restaurant11_1", 1, MachineOverlay({"Seat2", {11021}, "a lobster with butter", "LobsterHolder", "LobsterPot1",
                                          "ButterTopping", "Plate1"}));
    add("Restaurant11_2", 3, YakitoriOverlay({"Seat2", {11500}, "a shrimp skewer", "ShrimpHolder", "ShrimpGrill", "ShrimpPlate1"}));
    add("Restaurant12_1", 1, MachineOverlay({"Seat2", {12061}, "a stew chicken with carrot", "StewHolder", "StewPot1",
                                          "CarrotTopping", "Plate1"}));
    add("Restaurant12_2", 5, OrangeOverlay({"Seat2", {12100}, "a pumpkin soup", "SoupTureen", "SoupBowl1"}));
    // This ice cream comes from a holder that starts a maker, so it takes the batch overlay and
    // not the soft serve one.
    add("Restaurant12_3", 18, YakitoriOverlay({"Seat2", {12200}, "a vanilla ice cream", "IceCreamHolder",
                                           "IceCreamMaker", "DessertCup1"}));
    return overlays;
}

}  // namespace

const std::vector<std::pair<std::string, TutorialOverlay>>& TutorialScene::Overlays()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. C++ runs this initialisation once even if several threads arrive together.
    static const std::vector<std::pair<std::string, TutorialOverlay>> overlays = MakeOverlays();
    return overlays;
}

}  // namespace game
