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
constexpr std::size_t kAsparagusFoodStep = 5;

TutorialStep Step(std::string handler, TutorialWait wait, const engine::WeakRef<TutorialPanel>& panel,
                  std::function<void()> action = {})
{
    TutorialStep step;
    step.handler = std::move(handler);
    step.wait = wait;
    step.panel = panel;
    step.action = std::move(action);
    return step;
}

template <typename T>
int IdOf(const engine::WeakRef<T>& station)
{
    const T* target = station.Get();
    return target ? target->id : 0;
}

}  // namespace

void AsparagusMachineTutorialController::BuildSteps()
{
    engine::Engine& engine = GetEngine();
    steps.clear();
    steps.push_back(Step("OnClickOrderTut", TutorialWait::Fixed(kStartWait), tutorialPanels[0]));
    TutorialStep asparagus =
        Step("OnclickAsparagusMachine", TutorialWait::Fixed(kAsparagusMachineWait), tutorialPanels[1], [this, &engine] {
            startTime = static_cast<float>(engine.Time().Time());
            if (Machine* station = asparagusMachine.Get()) {
                station->FillIngredent();
            }
        });
    asparagus.skipped = !Require(asparagusMachine.Get() != nullptr, kName, "asparagusMachine", asparagus.handler);
    steps.push_back(std::move(asparagus));
    TutorialStep holder = Step("OnClickHolderTut", TutorialWait::Fixed(kHolderWait), tutorialPanels[2], [this] {
        if (IngredientHolder* dispenser = ingredientHolder.Get()) {
            dispenser->AddIngredient();
        }
    });
    holder.skipped = !Require(ingredientHolder.Get() != nullptr, kName, "ingredientHolder", holder.handler);
    steps.push_back(std::move(holder));
    TutorialStep station = Step("OnClickChickenMachineTut", TutorialWait::Station(IdOf(machine), kMachineMargin),
                                tutorialPanels[3], [this] {
                                    if (Machine* cook = machine.Get()) {
                                        cook->ServeFood();
                                    }
                                });
    station.skipped = !Require(machine.Get() != nullptr, kName, "machine", station.handler);
    steps.push_back(std::move(station));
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
    TutorialStep plate = Step("OnClickAsparagusFood", TutorialWait::Fixed(kAsparagusFirstWait + kAsparagusMargin),
                              tutorialPanels[5], [this] {
                                  if (ServePlateController* tray = asparagusServePlate.Get()) {
                                      tray->ServeFood();
                                  }
                              });
    plate.skipped = !Require(asparagusServePlate.Get() != nullptr, kName, "asparagusServePlate", plate.handler);
    steps.push_back(std::move(plate));
    TutorialStep serve = Step("OnClickFoodTut", TutorialWait::Fixed(kFoodWait), tutorialPanels[6], [this] {
        if (ServePlateController* dish = FoodservePlate.Get()) {
            dish->ServeFood();
        }
    });
    serve.skipped = !Require(FoodservePlate.Get() != nullptr, kName, "FoodservePlate", serve.handler);
    steps.push_back(std::move(serve));
}

// What is left of the asparagus station's work time; when it finished earlier, the time since then.
float AsparagusMachineTutorialController::AsparagusWait()
{
    engine::Engine& engine = GetEngine();
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (catalogue && catalogue->CheckItemActive(TutorialWait::kInstantCookBooster)) {
        return kAsparagusFirstWait + kBoostedAsparagusWait;
    }
    DataController* store = DataController::Instance(engine);
    const Machine* station = asparagusMachine.Get();
    const float workTime = store && station ? store->GetMachineWorkTime(station->id, false) : 0.0f;
    const float rest = std::abs(static_cast<float>(engine.Time().Time()) - (startTime + workTime));
    return kAsparagusFirstWait + rest + kAsparagusMargin;
}

}  // namespace game
