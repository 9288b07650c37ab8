#include "game/tutorials/AsparagusMachineTutorialController.h"

#include <cmath>

#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/tutorials/TutorialStepKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace game {

namespace steps = tutorial_steps;

void AsparagusMachineTutorialController::Start()
{
    const char* names[kPanelCount] = {"order panel",   "asparagus station panel", "dispenser panel", "station panel",
                                      "topping panel", "asparagus plate panel",   "serve panel"};
    for (int index = 0; index < kPanelCount; ++index) {
        steps::CheckField(*this, tutorialPanels[index].Get(), names[index]);
    }
    steps::CheckField(*this, ingredientHolder.Get(), "ingredientHolder");
    steps::CheckField(*this, machine.Get(), "machine");
    steps::CheckField(*this, asparagusMachine.Get(), "asparagusMachine");
    steps::CheckField(*this, ingredientTopping.Get(), "ingredientTopping");
    steps::CheckField(*this, FoodservePlate.Get(), "FoodservePlate");
    steps::CheckField(*this, asparagusServePlate.Get(), "asparagusServePlate");
    StartSequence(DelayThen(kStartWait, Order));
}

bool AsparagusMachineTutorialController::Boosted() const
{
    const LevelDataController* catalogue = LevelDataController::Instance(GetEngine());
    return catalogue && catalogue->CheckItemActive(kInstantCookItem);
}

double AsparagusMachineTutorialController::WorkTime(const engine::WeakRef<Machine>& station) const
{
    DataController* store = DataController::Instance(GetEngine());
    const Machine* unit = station.Get();
    return store && unit ? store->GetMachineWorkTime(unit->id, false) : 0.0;
}

engine::Sequence AsparagusMachineTutorialController::DelayThen(double seconds, Step step)
{
    co_await engine::WaitSeconds(seconds);
    Present(step);
}

// Waits for the asparagus started at step 2; when it finished long ago the rest counts the time since.
engine::Sequence AsparagusMachineTutorialController::DelayAsparagusTut()
{
    const double now = GetEngine().Time().Time();
    const double rest = std::abs(now - (startTime + WorkTime(asparagusMachine)));
    co_await engine::WaitSeconds(kAsparagusFirstWait);
    co_await engine::WaitSeconds(Boosted() ? kBoostedAsparagusWait : rest + kAsparagusMargin);
    Present(AsparagusFood);
}

void AsparagusMachineTutorialController::Present(Step step)
{
    if (!steps::ShowPanel(GetEngine(), tutorialPanels[step])) {
        Perform(step);
    }
}

void AsparagusMachineTutorialController::Tap(Step step)
{
    if (steps::TakePanel(GetEngine(), tutorialPanels[step])) {
        Perform(step);
    }
}

void AsparagusMachineTutorialController::OnClickOrderTut()
{
    Tap(Order);
}
void AsparagusMachineTutorialController::OnclickAsparagusMachine()
{
    Tap(AsparagusMachine);
}
void AsparagusMachineTutorialController::OnClickHolderTut()
{
    Tap(Holder);
}
void AsparagusMachineTutorialController::OnClickChickenMachineTut()
{
    Tap(ChickenMachine);
}
void AsparagusMachineTutorialController::OnClickIngredientTut()
{
    Tap(Ingredient);
}
void AsparagusMachineTutorialController::OnClickAsparagusFood()
{
    Tap(AsparagusFood);
}
void AsparagusMachineTutorialController::OnClickFoodTut()
{
    Tap(Food);
}

void AsparagusMachineTutorialController::Perform(Step step)
{
    engine::Engine& engine = GetEngine();
    switch (step) {
    case Order: StartSequence(DelayThen(kAsparagusMachineWait, AsparagusMachine)); return;
    case AsparagusMachine:
        startTime = static_cast<float>(engine.Time().Time());
        if (Machine* station = asparagusMachine.Get()) {
            station->FillIngredent();
        }
        StartSequence(DelayThen(kHolderWait, Holder));
        return;
    case Holder:
        if (IngredientHolder* holder = ingredientHolder.Get()) {
            holder->AddIngredient();
        }
        StartSequence(DelayThen(Boosted() ? kBoostedStationWait : WorkTime(machine) + kMachineMargin, ChickenMachine));
        return;
    case ChickenMachine:
        if (Machine* station = machine.Get()) {
            station->ServeFood();
        }
        StartSequence(DelayThen(kIngredientWait, Ingredient));
        return;
    case Ingredient:
        if (ToppingIngredient* topping = ingredientTopping.Get()) {
            topping->AddIngredient();
        }
        StartSequence(DelayAsparagusTut());
        return;
    case AsparagusFood:
        if (ServePlateController* plate = asparagusServePlate.Get()) {
            plate->ServeFood();
        }
        StartSequence(DelayThen(kFoodWait, Food));
        return;
    case Food: break;
    }
    if (ServePlateController* plate = FoodservePlate.Get()) {
        plate->ServeFood();
    }
    engine.Time().SetTimeScale(1.0f);
    steps::StartGameLoop(engine);
    GetObject().Destroy();
}

}  // namespace game
