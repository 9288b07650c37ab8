#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "game/tutorials/TutorialSteps.h"
#include "platform/engine/Trackable.h"

namespace game {

class BunMachine;
class CustomerController;
class IceCreamMachine;
class IngredientHolder;
class Machine;
class PuddingItemController;
class ServePlateController;
class ToppingIngredient;

// A scripted tutorial filled from its scene fields; most of its steps have one field act on the tap.
class ScriptedTutorial : public TutorialStepRunner {
protected:
    static TutorialStep Step(std::string handler, TutorialWait wait, const engine::WeakRef<TutorialPanel>& panel,
                             std::function<void()> action = {});
    static TutorialStep Step(std::string handler, float seconds, const engine::WeakRef<TutorialPanel>& panel,
                             std::function<void()> action = {})
    {
        return Step(std::move(handler), TutorialWait::Fixed(seconds), panel, std::move(action));
    }

    // The work time of a station the scene left empty is unknown: the step is skipped anyway.
    template <typename T>
    static int IdOf(const engine::WeakRef<T>& station)
    {
        const T* target = station.Get();
        return target ? target->id : 0;
    }

    // Adds the step whose tap has `field` run `act`; passed over (and logged) when the scene left it empty.
    template <typename T, typename Act>
    TutorialStep& AddFieldStep(std::string_view controller, std::string handler, TutorialWait wait,
                               const engine::WeakRef<TutorialPanel>& panel, const engine::WeakRef<T>& field,
                               std::string_view fieldName, Act act)
    {
        TutorialStep step = Step(std::move(handler), wait, panel, [&field, act] {
            if (T* target = field.Get()) {
                (target->*act)();
            }
        });
        step.skipped = !Require(field.Get() != nullptr, controller, fieldName, step.handler);
        steps.push_back(std::move(step));
        return steps.back();
    }
};

// The scripted level tutorials of the station and booster variants. Each walks the first order of its
// level one panel at a time (TutorialStepRunner); its handlers are bound to its panels' buttons and
// named after them. Fields are set by the scene; a missing one is logged at start and its step skipped
// (only MachineTutorialController's topping may be empty: its step is then left out).

// Order, dispenser, station serve, topping (optional), plate serve. Back key off at start and at the
// first tap.
class MachineTutorialController : public ScriptedTutorial {
public:
    // 0 order, 1 ingredient dispenser, 2 station, 3 topping, 4 serve.
    std::array<engine::WeakRef<TutorialPanel>, 5> tutorialPanels;
    engine::WeakRef<IngredientHolder> ingredientHolder;
    engine::WeakRef<Machine> machine;
    engine::WeakRef<ToppingIngredient> ingredientTopping;
    engine::WeakRef<ServePlateController> servePlate;

    void OnClickOrderTut() { Tap("OnClickOrderTut"); }
    virtual void OnClickHolderTut() { Tap("OnClickHolderTut"); }
    void OnClickMachineTut() { Tap("OnClickMachineTut"); }
    void OnClickIngredientTut() { Tap("OnClickIngredientTut"); }
    virtual void OnClickFoodTut() { Tap("OnClickFoodTut"); }

protected:
    void BuildSteps() override;
    // The first five steps, for the derived tutorial to extend.
    void BuildBaseSteps(std::string_view controller);
};

// The base tutorial, then a second dish: the second customer walks in, the second station is started by
// a tap on it and its dish served. The dispenser ignores taps from the dispenser step to the last.
class MachineTutorialRestaurant6 : public MachineTutorialController {
public:
    // 0 second order, 1 second station, 2 second serve.
    std::array<engine::WeakRef<TutorialPanel>, 3> tutorialPanels_2;
    engine::WeakRef<Machine> mousseMachine;
    engine::WeakRef<ServePlateController> mouseServePlate;
    engine::WeakRef<CustomerController> customerController;

    void OnClickHolderTut() override { Tap("OnClickHolderTut"); }
    void OnClickFoodTut() override { Tap("OnClickFoodTut"); }
    void OnClickOrderTut_2() { Tap("OnClickOrderTut_2"); }
    void OnClickMachineTut_2() { Tap("OnClickMachineTut_2"); }
    void OnClickFoodTut_2() { Tap("OnClickFoodTut_2"); }

protected:
    void BuildSteps() override;
};

// Order, dispenser, station serve, plate serve; 0.2 s before the serve panel, no back-key calls.
class FoieGrasMachineTutorialController : public ScriptedTutorial {
public:
    std::array<engine::WeakRef<TutorialPanel>, 4> tutorialPanels;
    engine::WeakRef<IngredientHolder> ingredientHolder;
    engine::WeakRef<Machine> machine;
    engine::WeakRef<ServePlateController> servePlate;

    void OnClickOrderTut() { Tap("OnClickOrderTut"); }
    virtual void OnClickHolderTut() { Tap("OnClickHolderTut"); }
    void OnClickMachineTut() { Tap("OnClickMachineTut"); }
    virtual void OnClickFoodTut() { Tap("OnClickFoodTut"); }

protected:
    void BuildSteps() override;
};

// Order, dispenser (it starts the skewer batch station, which fills the skewer plates by itself),
// skewer plate serve.
class YakitoriTutorialController : public ScriptedTutorial {
public:
    int machineId = 0;
    engine::WeakRef<TutorialPanel> orderTutPanel;
    engine::WeakRef<TutorialPanel> IngredientHolderTutPanel;
    engine::WeakRef<TutorialPanel> FoodTutPanel;
    engine::WeakRef<IngredientHolder> ingredientHolder;
    engine::WeakRef<ServePlateController> servePlate;

    void OnClickOrderTut() { Tap("OnClickOrderTut"); }
    void OnClickHolderTut() { Tap("OnClickHolderTut"); }
    void OnClickFoodTut() { Tap("OnClickFoodTut"); }

protected:
    void BuildSteps() override;
};

// Order, station start (a tap on the station), plate serve.
class OrangeMachineTutorial : public ScriptedTutorial {
public:
    engine::WeakRef<TutorialPanel> orderTutPanel;
    engine::WeakRef<TutorialPanel> MachineTutPanel;
    engine::WeakRef<TutorialPanel> FoodTutPanel;
    engine::WeakRef<game::Machine> Machine;
    engine::WeakRef<ServePlateController> servePlate;

    void OnClickOrderTut() { Tap("OnClickOrderTut"); }
    void OnClickMachineTut() { Tap("OnClickMachineTut"); }
    void OnClickFoodTut() { Tap("OnClickFoodTut"); }

protected:
    void BuildSteps() override;
};

// Order, ice cream station start, plate serve; logs the first soft serve.
class IceCreamTutorialController : public ScriptedTutorial {
public:
    static constexpr int kFoodId = 3112;

    engine::WeakRef<TutorialPanel> orderTut;
    engine::WeakRef<TutorialPanel> iceCreamMachineTut;
    engine::WeakRef<TutorialPanel> iceCreamTut;
    engine::WeakRef<IceCreamMachine> iceCreamMachine;
    engine::WeakRef<ServePlateController> servePlate;

    void OnClickOrderTut() { Tap("OnClickOrderTut"); }
    void OnClickIceCreamMachineTut() { Tap("OnClickIceCreamMachineTut"); }
    void OnClickIceCreamTut() { Tap("OnClickIceCreamTut"); }

protected:
    void BuildSteps() override;
};

// Order, steak dispenser, steak station serve (the full work time even with instant cook), burger
// serve; logs the first burger. The bun step is shown only when a scene binds `bunTut`'s button: it
// stays out of the sequence here, since the bun station stocks the plates by itself.
class BurgerTutorialController : public ScriptedTutorial {
public:
    static constexpr int kFoodId = 2106;

    engine::WeakRef<TutorialPanel> orderTut;
    engine::WeakRef<TutorialPanel> bunTut;
    engine::WeakRef<TutorialPanel> steakTut;
    engine::WeakRef<TutorialPanel> steakmachineTut;
    engine::WeakRef<TutorialPanel> burgerTut;
    engine::WeakRef<BunMachine> bunMachine;
    engine::WeakRef<IngredientHolder> steakHolder;
    engine::WeakRef<game::Machine> steakMachine;
    engine::WeakRef<ServePlateController> servePlate;

    void OnClickOrderTut() { Tap("OnClickOrderTut"); }
    void OnClickSteakTut() { Tap("OnClickSteakTut"); }
    void OnClickSteakMachineTut() { Tap("OnClickSteakMachineTut"); }
    void OnClickBurgerTut() { Tap("OnClickBurgerTut"); }

protected:
    void BuildSteps() override;
};

// One panel: the pudding is used as the game loop begins.
class PuddingTutorialController : public ScriptedTutorial {
public:
    engine::WeakRef<TutorialPanel> puddingTutorialPanel;
    engine::WeakRef<PuddingItemController> puddingItem;

    void OnClickUsePudding() { Tap("OnClickUsePudding"); }

protected:
    void BuildSteps() override;
};

// Two explanations and the ice cream use, the clock frozen across all three; the ice cream goes to the
// least patient customer and the tutorial customer may then get the automatic ice cream.
class IcecreamUseTutorial : public ScriptedTutorial {
public:
    engine::WeakRef<TutorialPanel> Tut1;
    engine::WeakRef<TutorialPanel> Tut2;
    engine::WeakRef<TutorialPanel> Tut3;
    engine::WeakRef<CustomerController> customer;

    void OnClickTut1() { Tap("OnClickTut1"); }
    void OnClickTut2() { Tap("OnClickTut2"); }
    void OnClickTut3() { Tap("OnClickTut3"); }

protected:
    void BuildSteps() override;
};

}  // namespace game
