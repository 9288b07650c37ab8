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

void BindMachine(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<MachineTutorialController>();
    for (std::size_t i = 0; i < tutorial->tutorialPanels.size(); ++i) {
        tutorial->tutorialPanels[i] = build.Panel(i);
    }
    tutorial->ingredientHolder = build.Field<IngredientHolder>("ingredientHolder");
    tutorial->machine = build.Field<Machine>("machine");
    tutorial->ingredientTopping = build.Field<ToppingIngredient>("ingredientTopping");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
}

void BindRestaurant6(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<MachineTutorialRestaurant6>();
    for (std::size_t i = 0; i < tutorial->tutorialPanels.size(); ++i) {
        tutorial->tutorialPanels[i] = build.Panel(i);
    }
    for (std::size_t i = 0; i < tutorial->tutorialPanels_2.size(); ++i) {
        tutorial->tutorialPanels_2[i] = build.Panel(tutorial->tutorialPanels.size() + i);
    }
    tutorial->ingredientHolder = build.Field<IngredientHolder>("ingredientHolder");
    tutorial->machine = build.Field<Machine>("machine");
    tutorial->ingredientTopping = build.Field<ToppingIngredient>("ingredientTopping");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
    tutorial->mousseMachine = build.Field<Machine>("mousseMachine");
    tutorial->mouseServePlate = build.Field<ServePlateController>("mouseServePlate");
    tutorial->customerController = build.Field<CustomerController>("customerController");
}

void BindFoieGras(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<FoieGrasMachineTutorialController>();
    for (std::size_t i = 0; i < tutorial->tutorialPanels.size(); ++i) {
        tutorial->tutorialPanels[i] = build.Panel(i);
    }
    tutorial->ingredientHolder = build.Field<IngredientHolder>("ingredientHolder");
    tutorial->machine = build.Field<Machine>("machine");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
}

void BindYakitori(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<YakitoriTutorialController>();
    tutorial->orderTutPanel = build.Panel(std::size_t{0});
    tutorial->IngredientHolderTutPanel = build.Panel(std::size_t{1});
    tutorial->FoodTutPanel = build.Panel(std::size_t{2});
    tutorial->ingredientHolder = build.Field<IngredientHolder>("ingredientHolder");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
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
    tutorial->Machine = build.Field<Machine>("Machine");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
}

void BindIceCream(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<IceCreamTutorialController>();
    tutorial->orderTut = build.Panel(std::size_t{0});
    tutorial->iceCreamMachineTut = build.Panel(std::size_t{1});
    tutorial->iceCreamTut = build.Panel(std::size_t{2});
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
    tutorial->bunMachine = build.Field<BunMachine>("bunMachine");
    tutorial->steakHolder = build.Field<IngredientHolder>("steakHolder");
    tutorial->steakMachine = build.Field<Machine>("steakMachine");
    tutorial->servePlate = build.Field<ServePlateController>("servePlate");
}

void BindPudding(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<PuddingTutorialController>();
    tutorial->puddingTutorialPanel = build.Panel(std::size_t{0});
    tutorial->puddingItem = build.Field<PuddingItemController>("puddingItem");
}

void BindIceCreamUse(TutorialBuild& build)
{
    auto* tutorial = build.tutorial.AddComponent<IcecreamUseTutorial>();
    tutorial->Tut1 = build.Panel(std::size_t{0});
    tutorial->Tut2 = build.Panel(std::size_t{1});
    tutorial->Tut3 = build.Panel(std::size_t{2});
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

std::string OrderText(const std::string& dish)
{
    return "A customer! They would like " + dish + ".";
}

// The kitchen objects a cook-and-serve tutorial names.
struct Kitchen {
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
    TutorialOverlay overlay;
    overlay.controller = "MachineTutorialController";
    overlay.bind = BindMachine;
    overlay.panels = {
        {"OrderTut", OrderText(k.dish), k.seat},
        {"HolderTut", "Tap the ingredient to start cooking.", k.holder},
        {"MachineTut", "It is ready! Tap the station to put it on a plate.", k.machine},
        {"ToppingTut", "Now add the topping.", k.topping},
        {"ServeTut", "Tap the plate to serve the customer.", k.plate},
    };
    overlay.customers = {Customer(k.seat, k.order)};
    overlay.fields = {{"ingredientHolder", k.holder},
                      {"machine", k.machine},
                      {"ingredientTopping", k.topping},
                      {"servePlate", k.plate}};
    return overlay;
}

std::vector<std::pair<std::string, TutorialOverlay>> MakeOverlays()
{
    std::vector<std::pair<std::string, TutorialOverlay>> overlays;
    overlays.emplace_back("Restaurant1_2", MachineOverlay({"Seat2", {1105}, "toast with jam", "BreadHolder",
                                                           "BreadMachine1", "JamTopping", "Plate1"}));
    return overlays;
}

}  // namespace

const std::vector<std::pair<std::string, TutorialOverlay>>& TutorialScene::Overlays()
{
    static const std::vector<std::pair<std::string, TutorialOverlay>> overlays = MakeOverlays();
    return overlays;
}

}  // namespace game
