/*
 * Builds the step lists of the scripted level tutorials. Each BuildSteps fills `steps` in playing
 * order, giving every step a handler name, a wait, a panel and, where the tap does something, an
 * action. The OnClick methods pass the same names to Tap, so the strings here must match those in
 * the classes. Actions look their weak references up again at the tap, so an object destroyed in
 * the meantime makes its part of the action do nothing.
 */
#include "game/tutorials/LevelTutorials.h"

#include "game/core/UIController.h"
#include "game/kitchen/BunMachine.h"
#include "game/kitchen/IceCreamMachine.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/play/CustomerController.h"
#include "game/play/boosters/IceCreamItem.h"
#include "game/play/boosters/PuddingItemController.h"
#include "game/tutorials/TutorialPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/physics/Collider2D.h"

namespace game {
namespace {

// Wait in seconds before the first panel, the same for every tutorial here.
constexpr float kStartWait = 1.0f;

void SetBackKey(engine::Engine& engine, bool on)
{
    if (UIController* panels = UIController::Instance(engine)) {
        panels->SetCanBack(on);
    }
}

// Switches only the collider and leaves the object itself active. A null object or one without a
// box collider is passed over.
void SetColliderEnabled(engine::Object* object, bool enabled)
{
    if (!object) {
        return;
    }
    if (auto* collider = object->GetComponent<engine::BoxCollider2D>()) {
        collider->SetEnabled(enabled);
    }
}

// Gives null for an empty reference, so the result can go straight into SetColliderEnabled.
template <typename T>
engine::Object* ObjectOf(const engine::WeakRef<T>& ref)
{
    T* target = ref.Get();
    return target ? &target->GetObject() : nullptr;
}

}  // namespace

// Sets only these four fields. The others keep their defaults until the caller changes them, as
// with skipped, resumesClock, actionAfterEnd and the analytics pair.
TutorialStep ScriptedTutorial::Step(std::string handler, TutorialWait wait, const engine::WeakRef<TutorialPanel>& panel,
                                    std::function<void()> action)
{
    TutorialStep step;
    step.handler = std::move(handler);
    step.wait = wait;
    step.panel = panel;
    step.action = std::move(action);
    return step;
}

// --- MachineTutorialController ---

void MachineTutorialController::BuildBaseSteps(std::string_view name)
{
    engine::Engine& engine = GetEngine();
    // The capture refers to the engine itself, not to this function's local name for it, so the
    // callback stays valid after the return for as long as the engine lives.
    onStart = [&engine] { SetBackKey(engine, false); };
    // Cleared first, so building twice doesn't double the list.
    steps.clear();
    steps.push_back(Step("OnClickOrderTut", TutorialWait::Fixed(kStartWait), tutorialPanels[0],
                         [&engine] { SetBackKey(engine, false); }));
    AddFieldStep(name, "OnClickHolderTut", TutorialWait::Fixed(0.25f), tutorialPanels[1], ingredientHolder,
                 "ingredientHolder", &IngredientHolder::AddIngredient);
    // Waits on the station's work time, found through its id, instead of a fixed delay, so the
    // panel doesn't come up before the food is ready.
    AddFieldStep(name, "OnClickMachineTut", TutorialWait::Station(IdOf(machine), 0.1f), tutorialPanels[2], machine,
                 "machine", &Machine::ServeFood);
    // An empty topping is the one field the scene may leave out: the step is left out.
    if (ingredientTopping.Get()) {
        // Built by hand because AddFieldStep would log an empty topping as missing.
        steps.push_back(Step("OnClickIngredientTut", TutorialWait::Fixed(0.25f), tutorialPanels[3], [this] {
            if (ToppingIngredient* topping = ingredientTopping.Get()) {
                topping->AddIngredient();
            }
        }));
    }
    AddFieldStep(name, "OnClickFoodTut", TutorialWait::Fixed(0.1f), tutorialPanels[4], servePlate, "servePlate",
                 &ServePlateController::ServeFood);
}

void MachineTutorialController::BuildSteps()
{
    BuildBaseSteps("MachineTutorialController");
}

// --- MachineTutorialRestaurant6 ---

void MachineTutorialRestaurant6::BuildSteps()
{
    constexpr std::string_view kName = "MachineTutorialRestaurant6";
    BuildBaseSteps(kName);
    // Steps are found by handler name and not by index, because the topping step may be absent:
    // the serve is the fifth entry with it and the fourth without.
    for (TutorialStep& step : steps) {
        if (step.handler == "OnClickHolderTut") {
            // The dispenser stays deaf to the player's taps until the second dish is served.
            step.action = [this] {
                // This action replaces the base one, so AddIngredient has to be repeated below or
                // the tap would no longer dispense anything.
                SetColliderEnabled(ObjectOf(ingredientHolder), false);
                if (IngredientHolder* dispenser = ingredientHolder.Get()) {
                    dispenser->AddIngredient();
                }
            };
        } else if (step.handler == "OnClickFoodTut") {
            // Replaces the plain serve with one that also brings in the second customer, whose
            // order is the next step.
            step.action = [this] {
                if (ServePlateController* plate = servePlate.Get()) {
                    plate->ServeFood();
                }
                if (engine::Object* second = ObjectOf(customerController)) {
                    second->SetActive(true);
                }
            };
        }
    }
    // The tap has no action of its own and just moves on. The 4 seconds cover the arrival of the
    // customer that the previous serve activated.
    TutorialStep order = Step("OnClickOrderTut_2", TutorialWait::Fixed(4.0f), tutorialPanels_2[0]);
    // Checked by hand, since this tap needs the customer to be there but calls nothing on it.
    order.skipped = !Require(customerController.Get() != nullptr, kName, "customerController", order.handler);
    steps.push_back(std::move(order));
    AddFieldStep(kName, "OnClickMachineTut_2", TutorialWait::Fixed(0.2f), tutorialPanels_2[1], mousseMachine,
                 "mousseMachine", &Machine::FillIngredent);
    // Built without AddFieldStep, which would skip the step for a missing plate. The dispenser's
    // collider, off since the first dish's dispenser step, is turned on again only here.
    TutorialStep serve =
        Step("OnClickFoodTut_2", TutorialWait::Station(IdOf(mousseMachine), 0.3f), tutorialPanels_2[2], [this] {
            if (ServePlateController* plate = mouseServePlate.Get()) {
                plate->ServeFood();
            }
            SetColliderEnabled(ObjectOf(mousseMachine), true);
            SetColliderEnabled(ObjectOf(ingredientHolder), true);
        });
    // Without the second plate the colliders still come back on: the serve does nothing.
    Require(mouseServePlate.Get() != nullptr, kName, "mouseServePlate", serve.handler);
    // IdOf gives 0 for a missing station, which has no work time to wait on, so the same 0.3
    // seconds are used as a fixed delay.
    if (!mousseMachine.Get()) {
        serve.wait = TutorialWait::Fixed(0.3f);
    }
    steps.push_back(std::move(serve));
}

// --- FoieGrasMachineTutorialController ---

void FoieGrasMachineTutorialController::BuildSteps()
{
    constexpr std::string_view kName = "FoieGrasMachineTutorialController";
    steps.clear();
    // Without an action the tap only leads on to the dispenser step.
    steps.push_back(Step("OnClickOrderTut", TutorialWait::Fixed(kStartWait), tutorialPanels[0]));
    AddFieldStep(kName, "OnClickHolderTut", TutorialWait::Fixed(0.25f), tutorialPanels[1], ingredientHolder,
                 "ingredientHolder", &IngredientHolder::AddIngredient);
    AddFieldStep(kName, "OnClickMachineTut", TutorialWait::Station(IdOf(machine), 0.1f), tutorialPanels[2], machine,
                 "machine", &Machine::ServeFood);
    AddFieldStep(kName, "OnClickFoodTut", TutorialWait::Fixed(0.2f), tutorialPanels[3], servePlate, "servePlate",
                 &ServePlateController::ServeFood);
}

// --- YakitoriTutorialController ---

void YakitoriTutorialController::BuildSteps()
{
    constexpr std::string_view kName = "YakitoriTutorialController";
    steps.clear();
    steps.push_back(Step("OnClickOrderTut", TutorialWait::Fixed(kStartWait), orderTutPanel));
    AddFieldStep(kName, "OnClickHolderTut", TutorialWait::Fixed(0.1f), IngredientHolderTutPanel, ingredientHolder,
                 "ingredientHolder", &IngredientHolder::AddIngredient);
    // This tutorial holds no reference to the station, so the wait goes by the id set in the
    // scene.
    TutorialStep& serve = AddFieldStep(kName, "OnClickFoodTut", TutorialWait::Station(machineId, 0.25f), FoodTutPanel,
                                       servePlate, "servePlate", &ServePlateController::ServeFood);
    // Zero counts as unset. The result isn't used, so an unset id is logged but the serve step
    // stays in.
    Require(machineId != 0, kName, "machineId", serve.handler);
}

// --- OrangeMachineTutorial ---

void OrangeMachineTutorial::BuildSteps()
{
    constexpr std::string_view kName = "OrangeMachineTutorial";
    steps.clear();
    steps.push_back(Step("OnClickOrderTut", TutorialWait::Fixed(kStartWait), orderTutPanel));
    // The member named Machine hides the class inside this scope, which is why the method has to
    // be written with game:: in front.
    AddFieldStep(kName, "OnClickMachineTut", TutorialWait::Fixed(0.1f), MachineTutPanel, Machine, "Machine",
                 &game::Machine::FillIngredent);
    // The tap before this one starts the station, so the serve panel waits on its work time.
    AddFieldStep(kName, "OnClickFoodTut", TutorialWait::Station(IdOf(Machine), 0.25f), FoodTutPanel, servePlate,
                 "servePlate", &ServePlateController::ServeFood);
}

// --- IceCreamTutorialController ---

void IceCreamTutorialController::BuildSteps()
{
    constexpr std::string_view kName = "IceCreamTutorialController";
    steps.clear();
    steps.push_back(Step("OnClickOrderTut", TutorialWait::Fixed(kStartWait), orderTut));
    AddFieldStep(kName, "OnClickIceCreamMachineTut", TutorialWait::Fixed(0.1f), iceCreamMachineTut, iceCreamMachine,
                 "iceCreamMachine", &IceCreamMachine::FillIngredent);
    // The reference points into the steps vector and holds only until the next step is added, so
    // the analytics fields are filled in right away.
    TutorialStep& serve = AddFieldStep(kName, "OnClickIceCreamTut", TutorialWait::Station(IdOf(iceCreamMachine), 0.25f),
                                       iceCreamTut, servePlate, "servePlate", &ServePlateController::ServeFood);
    serve.analyticsEvent = "tut_food_first_time";
    serve.analyticsParameter = std::to_string(kFoodId);
}

// --- BurgerTutorialController ---

void BurgerTutorialController::BuildSteps()
{
    constexpr std::string_view kName = "BurgerTutorialController";
    steps.clear();
    steps.push_back(Step("OnClickOrderTut", TutorialWait::Fixed(kStartWait), orderTut));
    AddFieldStep(kName, "OnClickSteakTut", TutorialWait::Fixed(0.25f), steakTut, steakHolder, "steakHolder",
                 &IngredientHolder::AddIngredient);
    // The steak wait keeps the full work time, instant cook or not.
    AddFieldStep(kName, "OnClickSteakMachineTut", TutorialWait::Station(IdOf(steakMachine), 0.1f, false),
                 steakmachineTut, steakMachine, "steakMachine", &game::Machine::ServeFood);
    // Again a reference into steps: finish with it before adding another step.
    TutorialStep& serve = AddFieldStep(kName, "OnClickBurgerTut", TutorialWait::Fixed(0.25f), burgerTut, servePlate,
                                       "servePlate", &ServePlateController::ServeFood);
    serve.analyticsEvent = "tut_food_first_time";
    serve.analyticsParameter = std::to_string(kFoodId);
    // The bun panel belongs to no step, so the sequence would not hide it; it is switched off here
    // in case the scene left it on.
    if (TutorialPanel* bun = bunTut.Get()) {
        bun->GetObject().SetActive(false);
    }
}

// --- PuddingTutorialController ---

void PuddingTutorialController::BuildSteps()
{
    steps.clear();
    TutorialStep use = Step("OnClickUsePudding", TutorialWait::Fixed(kStartWait), puddingTutorialPanel, [this] {
        if (PuddingItemController* pudding = puddingItem.Get()) {
            pudding->OnClickPudding();
        }
    });
    // Only logged: the step isn't skipped, so without a pudding the tap still ends the tutorial
    // and uses nothing.
    Require(puddingItem.Get() != nullptr, "PuddingTutorialController", "puddingItem", use.handler);
    // Holds the action back until the tutorial has ended, instead of running it while the sequence
    // is still active.
    use.actionAfterEnd = true;
    steps.push_back(std::move(use));
}

// --- IcecreamUseTutorial ---

void IcecreamUseTutorial::BuildSteps()
{
    engine::Engine& engine = GetEngine();
    onStart = [&engine] { SetBackKey(engine, false); };
    steps.clear();
    TutorialStep first = Step("OnClickTut1", TutorialWait::Fixed(kStartWait), Tut1);
    // The clock stays stopped through this tap and the next. The third step keeps the default, so
    // time runs again only after the last panel.
    first.resumesClock = false;
    steps.push_back(std::move(first));
    TutorialStep second = Step("OnClickTut2", TutorialWait::Fixed(0.0f), Tut2);
    second.resumesClock = false;
    steps.push_back(std::move(second));
    // No scene field points to the ice cream item, so it is searched for at the tap.
    TutorialStep use = Step("OnClickTut3", TutorialWait::Fixed(0.0f), Tut3, [this, &engine] {
        if (IceCreamItem* iceCream = engine.FindObjectOfType<IceCreamItem>()) {
            iceCream->UseIceCreamTut();
        }
        if (CustomerController* tutorialCustomer = customer.Get()) {
            // Cleared after the use, so the flag is still set while UseIceCreamTut runs.
            tutorialCustomer->IsTut = false;
        }
        // Undoes the onStart call. It stands outside both checks, so the back key returns even
        // when no ice cream or customer is found.
        SetBackKey(engine, true);
    });
    // A missing customer is logged but doesn't skip the step, because its action also uses the ice
    // cream and restores the back key.
    Require(customer.Get() != nullptr, "IcecreamUseTutorial", "customer", use.handler);
    use.actionAfterEnd = true;
    steps.push_back(std::move(use));
}

}  // namespace game
