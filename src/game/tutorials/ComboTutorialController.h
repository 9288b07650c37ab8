#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
}

namespace game {

class ServePlateController;

// Teaches the combo: after a character's introduction the player serves a ready drink and two dishes
// already on their plates, one panel each and a quarter second of game time apart, so the combo bar
// fills and pays; a last panel explains the combo and starts the level. The tutorial cooks nothing:
// the scene has the drink and both dishes ready.
class ComboTutorialController : public engine::Component {
public:
    static constexpr std::string_view kEndEvent = "tut_first_combo";
    static constexpr double kStartWait = 1.0;
    // Time for the customers to walk in, sit and order.
    static constexpr double kCoffeeWait = 4.1;
    static constexpr double kBreadWait = 0.25;
    static constexpr double kBreadJamWait = 0.25;
    static constexpr double kComboWait = 0.5;

    engine::WeakRef<engine::Object> characterTutorial;
    engine::WeakRef<engine::Object> coffeTutorial;
    engine::WeakRef<engine::Object> breadTutorial;
    engine::WeakRef<engine::Object> jamTutorial;
    engine::WeakRef<engine::Object> comboTutorial;
    engine::WeakRef<ServePlateController> breadPlate;
    engine::WeakRef<ServePlateController> jamPlate;

    void OnClickCharacterTut();
    void OnClickCoffeCup();
    void OnClickBread();
    void OnClickBreadJam();
    void OnClickComboTut();

protected:
    void Start() override;

private:
    enum class Step { Character, Coffee, Bread, BreadJam, Combo };

    engine::Sequence DelayThen(double seconds, Step step);
    void Present(Step step);
    void Perform(Step step);
    const engine::WeakRef<engine::Object>& PanelOf(Step step) const;
};

}  // namespace game
