#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
}

namespace game {

class IngredientHolder;
class Machine;
class ServePlateController;
class ToppingIngredient;

// The scripted tutorial of the game's first level: a character's introduction, the order, the bread
// dispenser, the bread from its station onto a plate, the jam, and the served sandwich. Each panel
// freezes the clock; its tap does what the panel points at and runs the clock for the next wait; the
// last tap starts the level. It also reports the beginning of the game's tutorial and, once per
// installation, the player's first analytics user properties.
class FirstPlayTutorial : public engine::Component {
public:
    // Settings-store flag: 1 once the first user properties were set.
    static constexpr std::string_view kUserPropertyKey = "user_property_level";
    static constexpr std::string_view kTutorialBeginEvent = "tutorial_begin";
    static constexpr std::string_view kEndEvent = "tut_level_1";
    static constexpr std::string_view kEndParameter = "first_food";
    static constexpr double kStartWait = 0.5;
    static constexpr double kOrderWait = 1.0;
    static constexpr double kBreadWait = 0.25;
    // Fixed: the station's work time in this level is below it, whatever the boosters.
    static constexpr double kBreadMachineWait = 5.0;
    static constexpr double kJamWait = 0.25;
    static constexpr double kSandwichJamWait = 0.25;

    engine::WeakRef<engine::Object> characterTut;
    engine::WeakRef<engine::Object> orderTut;
    engine::WeakRef<engine::Object> breadTut;
    engine::WeakRef<engine::Object> breadMachineTut;
    engine::WeakRef<engine::Object> jamTut;
    engine::WeakRef<engine::Object> sandwichJamTut;
    engine::WeakRef<IngredientHolder> breadHolder;
    engine::WeakRef<Machine> breadMachine;
    engine::WeakRef<ToppingIngredient> jamTopping;
    engine::WeakRef<ServePlateController> servePlate;

    void OnClickCharacterPanel();
    void OnClickOrderTut();
    void OnClickBreadTut();
    void OnClickBreadMachineTut();
    void OnClickJamTut();
    void OnClickSandwichJameTut();

protected:
    void Start() override;

private:
    enum class Step { Character, Order, Bread, BreadMachine, Jam, SandwichJam };

    engine::Sequence StartTutorial();
    engine::Sequence DelayThen(double seconds, Step step);
    // Shows the step's panel; a step without its panel goes on at once.
    void Present(Step step);
    void Perform(Step step);
    const engine::WeakRef<engine::Object>& PanelOf(Step step) const;
    void ReportBegin();
};

}  // namespace game
