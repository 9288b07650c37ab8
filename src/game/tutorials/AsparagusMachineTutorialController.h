#pragma once

#include <array>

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

// Teaches a dish of two stations working side by side: the asparagus station is started first, the
// main ingredient is cooked and topped meanwhile, then the asparagus goes from its plate onto the dish,
// which is served. The asparagus panel waits out what is left of the asparagus station's work time,
// counted from the game time the station was started.
class AsparagusMachineTutorialController : public engine::Component {
public:
    static constexpr int kPanelCount = 7;
    // Instant-cook booster: the station waits shrink to a moment.
    static constexpr int kInstantCookItem = 120000;
    static constexpr double kStartWait = 1.0;
    static constexpr double kAsparagusMachineWait = 0.1;
    static constexpr double kHolderWait = 0.25;
    static constexpr double kBoostedStationWait = 0.2;
    static constexpr double kMachineMargin = 0.5;
    static constexpr double kIngredientWait = 0.25;
    static constexpr double kAsparagusFirstWait = 0.1;
    static constexpr double kBoostedAsparagusWait = 0.1;
    static constexpr double kAsparagusMargin = 0.2;
    static constexpr double kFoodWait = 0.1;

    // 0 order, 1 asparagus station, 2 dispenser, 3 main station, 4 topping, 5 asparagus plate, 6 serve.
    std::array<engine::WeakRef<engine::Object>, kPanelCount> tutorialPanels;
    engine::WeakRef<IngredientHolder> ingredientHolder;
    engine::WeakRef<Machine> machine;
    engine::WeakRef<Machine> asparagusMachine;
    engine::WeakRef<ToppingIngredient> ingredientTopping;
    engine::WeakRef<ServePlateController> FoodservePlate;
    engine::WeakRef<ServePlateController> asparagusServePlate;
    // Game time the asparagus station was started.
    float startTime = 0.0f;

    void OnClickOrderTut();
    void OnclickAsparagusMachine();
    virtual void OnClickHolderTut();
    void OnClickChickenMachineTut();
    void OnClickIngredientTut();
    void OnClickAsparagusFood();
    virtual void OnClickFoodTut();

protected:
    void Start() override;

private:
    enum Step { Order, AsparagusMachine, Holder, ChickenMachine, Ingredient, AsparagusFood, Food };

    engine::Sequence DelayThen(double seconds, Step step);
    engine::Sequence DelayAsparagusTut();
    void Present(Step step);
    void Perform(Step step);
    void Tap(Step step);
    bool Boosted() const;
    double WorkTime(const engine::WeakRef<Machine>& station) const;
};

}  // namespace game
