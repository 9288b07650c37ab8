#include "game/tutorials/ComboTutorialController.h"

#include <string>
#include <utility>

#include "game/data/FirebaseServiceController.h"
#include "game/kitchen/MultiWaterMachine.h"
#include "game/kitchen/ServePlateController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {
namespace {

constexpr std::string_view kName = "ComboTutorialController";

TutorialStep Step(std::string handler, float wait, const engine::WeakRef<TutorialPanel>& panel,
                  std::function<void()> action = {})
{
    TutorialStep step;
    step.handler = std::move(handler);
    step.wait = TutorialWait::Fixed(wait);
    step.panel = panel;
    step.action = std::move(action);
    return step;
}

}  // namespace

void ComboTutorialController::BuildSteps()
{
    engine::Engine& engine = GetEngine();
    steps.clear();
    steps.push_back(Step("OnClickCharacterTut", kStartWait, characterTutorial));
    // The drink group is no field: the scene's one is found when the drink is served.
    steps.push_back(Step("OnClickCoffeCup", kCoffeeWait, coffeTutorial, [&engine] {
        if (MultiWaterMachine* drinks = engine.FindObjectOfType<MultiWaterMachine>()) {
            drinks->ServeFood();
        } else {
            LOG_WARNING << "The combo tutorial finds no drink station; no drink is served";
        }
    }));
    TutorialStep bread = Step("OnClickBread", kBreadWait, breadTutorial, [this] {
        if (ServePlateController* plate = breadPlate.Get()) {
            plate->ServeFood();
        }
    });
    bread.skipped = !Require(breadPlate.Get() != nullptr, kName, "breadPlate", bread.handler);
    steps.push_back(std::move(bread));
    TutorialStep jam = Step("OnClickBreadJam", kBreadJamWait, jamTutorial, [this] {
        if (ServePlateController* plate = jamPlate.Get()) {
            plate->ServeFood();
        }
    });
    jam.skipped = !Require(jamPlate.Get() != nullptr, kName, "jamPlate", jam.handler);
    steps.push_back(std::move(jam));
    // Logged without parameters, whether or not the combo was reached.
    steps.push_back(Step("OnClickComboTut", kComboWait, comboTutorial,
                         [&engine] { FirebaseServiceController::LogEvent(engine, kEndEvent); }));
}

}  // namespace game
