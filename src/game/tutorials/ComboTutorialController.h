#pragma once

#include <string_view>

#include "game/tutorials/LevelTutorials.h"
#include "platform/engine/Trackable.h"

namespace game {

class ServePlateController;

// Teaches the combo: after a character's introduction the player serves a ready drink and two dishes
// already on their plates, a quarter second of game time apart, so the combo bar fills and pays; a last
// panel explains the combo. The tutorial cooks nothing: the scene has the drink and both dishes ready.
class ComboTutorialController : public ScriptedTutorial {
public:
    static constexpr std::string_view kEndEvent = "tut_first_combo";
    static constexpr float kStartWait = 1.0f;
    // Time for the customers to walk in, sit and order.
    static constexpr float kCoffeeWait = 4.1f;
    static constexpr float kBreadWait = 0.25f;
    static constexpr float kBreadJamWait = 0.25f;
    static constexpr float kComboWait = 0.5f;

    engine::WeakRef<TutorialPanel> characterTutorial;
    engine::WeakRef<TutorialPanel> coffeTutorial;
    engine::WeakRef<TutorialPanel> breadTutorial;
    engine::WeakRef<TutorialPanel> jamTutorial;
    engine::WeakRef<TutorialPanel> comboTutorial;
    engine::WeakRef<ServePlateController> breadPlate;
    engine::WeakRef<ServePlateController> jamPlate;

    void OnClickCharacterTut() { Tap("OnClickCharacterTut"); }
    void OnClickCoffeCup() { Tap("OnClickCoffeCup"); }
    void OnClickBread() { Tap("OnClickBread"); }
    void OnClickBreadJam() { Tap("OnClickBreadJam"); }
    void OnClickComboTut() { Tap("OnClickComboTut"); }

protected:
    void BuildSteps() override;
};

}  // namespace game
