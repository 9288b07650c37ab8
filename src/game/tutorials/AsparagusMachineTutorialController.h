#pragma once

#include <array>

#include "game/tutorials/LevelTutorials.h"
#include "platform/engine/Trackable.h"

namespace game {

class IngredientHolder;
class Machine;
class ServePlateController;
class ToppingIngredient;

// Teaches a dish of two stations working side by side: the asparagus station is started first, the main
// ingredient is cooked and topped meanwhile, then the asparagus goes from its plate onto the dish, which
// is served. The asparagus panel waits out what is left of the asparagus station's work time, counted
// from the game time the station was started.
class AsparagusMachineTutorialController : public ScriptedTutorial {
public:
    static constexpr std::size_t kPanelCount = 7;
    static constexpr float kStartWait = 1.0f;
    static constexpr float kAsparagusMachineWait = 0.1f;
    static constexpr float kHolderWait = 0.25f;
    static constexpr float kMachineMargin = 0.5f;
    static constexpr float kIngredientWait = 0.25f;
    static constexpr float kAsparagusFirstWait = 0.1f;
    static constexpr float kBoostedAsparagusWait = 0.1f;
    static constexpr float kAsparagusMargin = 0.2f;
    static constexpr float kFoodWait = 0.1f;

    // 0 order, 1 asparagus station, 2 dispenser, 3 main station, 4 topping, 5 asparagus plate, 6 serve.
    std::array<engine::WeakRef<TutorialPanel>, kPanelCount> tutorialPanels;
    engine::WeakRef<IngredientHolder> ingredientHolder;
    engine::WeakRef<Machine> machine;
    engine::WeakRef<Machine> asparagusMachine;
    engine::WeakRef<ToppingIngredient> ingredientTopping;
    engine::WeakRef<ServePlateController> FoodservePlate;
    engine::WeakRef<ServePlateController> asparagusServePlate;
    // Game time the asparagus station was started.
    float startTime = 0.0f;

    void OnClickOrderTut() { Tap("OnClickOrderTut"); }
    void OnclickAsparagusMachine() { Tap("OnclickAsparagusMachine"); }
    virtual void OnClickHolderTut() { Tap("OnClickHolderTut"); }
    void OnClickChickenMachineTut() { Tap("OnClickChickenMachineTut"); }
    void OnClickIngredientTut() { Tap("OnClickIngredientTut"); }
    void OnClickAsparagusFood() { Tap("OnClickAsparagusFood"); }
    virtual void OnClickFoodTut() { Tap("OnClickFoodTut"); }

protected:
    void BuildSteps() override;

private:
    // The wait of the asparagus-plate panel, from the topping tap.
    float AsparagusWait();
};

}  // namespace game
