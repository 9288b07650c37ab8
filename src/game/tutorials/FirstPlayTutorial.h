#pragma once

#include <string_view>

#include "game/tutorials/LevelTutorials.h"
#include "platform/engine/Trackable.h"

namespace game {

class IngredientHolder;
class Machine;
class ServePlateController;
class ToppingIngredient;

// The scripted tutorial of the game's first level: a character's introduction, the order, the bread
// dispenser, the bread from its station onto a plate, the jam, and the served sandwich. It also reports
// the beginning of the game's tutorial and, once per installation, the player's first analytics user
// properties.
class FirstPlayTutorial : public ScriptedTutorial {
public:
    // Settings-store flag: 1 once the first user properties were set.
    static constexpr std::string_view kUserPropertyKey = "user_property_level";
    static constexpr std::string_view kTutorialBeginEvent = "tutorial_begin";
    static constexpr std::string_view kEndEvent = "tut_level_1";
    static constexpr std::string_view kEndParameter = "first_food";
    static constexpr float kStartWait = 0.5f;
    static constexpr float kOrderWait = 1.0f;
    static constexpr float kBreadWait = 0.25f;
    // Fixed: the bread station's work time in this level is below it, whatever the boosters.
    static constexpr float kBreadMachineWait = 5.0f;
    static constexpr float kJamWait = 0.25f;
    static constexpr float kSandwichJamWait = 0.25f;

    engine::WeakRef<TutorialPanel> characterTut;
    engine::WeakRef<TutorialPanel> orderTut;
    engine::WeakRef<TutorialPanel> breadTut;
    engine::WeakRef<TutorialPanel> breadMachineTut;
    engine::WeakRef<TutorialPanel> jamTut;
    engine::WeakRef<TutorialPanel> sandwichJamTut;
    engine::WeakRef<IngredientHolder> breadHolder;
    engine::WeakRef<Machine> breadMachine;
    engine::WeakRef<ToppingIngredient> jamTopping;
    engine::WeakRef<ServePlateController> servePlate;

    void OnClickCharacterPanel() { Tap("OnClickCharacterPanel"); }
    void OnClickOrderTut() { Tap("OnClickOrderTut"); }
    void OnClickBreadTut() { Tap("OnClickBreadTut"); }
    void OnClickBreadMachineTut() { Tap("OnClickBreadMachineTut"); }
    void OnClickJamTut() { Tap("OnClickJamTut"); }
    void OnClickSandwichJameTut() { Tap("OnClickSandwichJameTut"); }

protected:
    void BuildSteps() override;

private:
    engine::Sequence ReportBegin();
};

}  // namespace game
