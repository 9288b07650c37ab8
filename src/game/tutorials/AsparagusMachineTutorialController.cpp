/*
 * Builds the step list of a tutorial in which two stations cook at once; a step pairs a handler
 * name with a wait, a panel and an action. The waits are set when the list is built, but the one
 * for the asparagus plate is overwritten during the topping step, using the start time that the
 * asparagus step stored. That overwrite finds its step by position, so the order in which steps
 * are added is part of the logic.
 */
#include "game/tutorials/AsparagusMachineTutorialController.h"

#include <cmath>
#include <string>
#include <utility>

#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "platform/engine/Engine.h"

namespace game {
namespace {

constexpr std::string_view kName = "AsparagusMachineTutorialController";
// Position of the OnClickAsparagusFood step in `steps`, counted from 0. Adding or removing a step
// before it must change this number too, or the topping tap rewrites another step's wait.
constexpr std::size_t kAsparagusFoodStep = 5;

}  // namespace

void AsparagusMachineTutorialController::BuildSteps()
{
    engine::Engine& engine = GetEngine();
    // Without this, building the steps a second time would append to the old list and leave the
    // fixed position pointing into it.
    steps.clear();
    steps.push_back(Step("OnClickOrderTut", TutorialWait::Fixed(kStartWait), tutorialPanels[0]));
    TutorialStep asparagus =
        Step("OnclickAsparagusMachine", TutorialWait::Fixed(kAsparagusMachineWait), tutorialPanels[1], [this, &engine] {
            startTime = static_cast<float>(engine.Time().Time());
            if (Machine* station = asparagusMachine.Get()) {
                station->FillIngredent();
            }
        });
    // A missing station marks the step as skipped but it is still pushed, so the positions of the
    // later steps do not shift.
    asparagus.skipped = !Require(asparagusMachine.Get() != nullptr, kName, "asparagusMachine", asparagus.handler);
    steps.push_back(std::move(asparagus));
    AddFieldStep(kName, "OnClickHolderTut", TutorialWait::Fixed(kHolderWait), tutorialPanels[2], ingredientHolder,
                 "ingredientHolder", &IngredientHolder::AddIngredient);
    AddFieldStep(kName, "OnClickChickenMachineTut", TutorialWait::Station(IdOf(machine), kMachineMargin),
                 tutorialPanels[3], machine, "machine", &Machine::ServeFood);
    TutorialStep topping =
        Step("OnClickIngredientTut", TutorialWait::Fixed(kIngredientWait), tutorialPanels[4], [this] {
            if (ToppingIngredient* dispenser = ingredientTopping.Get()) {
                dispenser->AddIngredient();
            }
            // The asparagus panel's wait is known only now.
            steps[kAsparagusFoodStep].wait = TutorialWait::Fixed(AsparagusWait());
        });
    topping.skipped = !Require(ingredientTopping.Get() != nullptr, kName, "ingredientTopping", topping.handler);
    steps.push_back(std::move(topping));
    // The wait given here is provisional, 0.1 + 0.2 = 0.3 seconds, and holds until the topping
    // action replaces it.
    AddFieldStep(kName, "OnClickAsparagusFood", TutorialWait::Fixed(kAsparagusFirstWait + kAsparagusMargin),
                 tutorialPanels[5], asparagusServePlate, "asparagusServePlate", &ServePlateController::ServeFood);
    AddFieldStep(kName, "OnClickFoodTut", TutorialWait::Fixed(kFoodWait), tutorialPanels[6], FoodservePlate,
                 "FoodservePlate", &ServePlateController::ServeFood);
}

// What is left of the asparagus station's work time; when it finished earlier, the time since then.
float AsparagusMachineTutorialController::AsparagusWait()
{
    engine::Engine& engine = GetEngine();
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    // With the booster active the station's work time plays no part, and the wait is 0.1 + 0.1 =
    // 0.2 seconds.
    if (catalogue && catalogue->CheckItemActive(TutorialWait::kInstantCookBooster)) {
        return kAsparagusFirstWait + kBoostedAsparagusWait;
    }
    DataController* store = DataController::Instance(engine);
    const Machine* station = asparagusMachine.Get();
    // Without a store or a station the work time counts as 0, so the rest becomes the whole time
    // since the start.
    const float workTime = store && station ? store->GetMachineWorkTime(station->id, false) : 0.0f;
    // Started at 10 with 8 seconds of work, a topping tap at 15 leaves 3 seconds and a wait of 0.1
    // + 3 + 0.2 = 3.3.
    const float rest = std::abs(static_cast<float>(engine.Time().Time()) - (startTime + workTime));
    return kAsparagusFirstWait + rest + kAsparagusMargin;
}

}  // namespace game
