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
    AddFieldStep(kName, "OnClickBread", TutorialWait::Fixed(kBreadWait), breadTutorial, breadPlate, "breadPlate",
                 &ServePlateController::ServeFood);
    AddFieldStep(kName, "OnClickBreadJam", TutorialWait::Fixed(kBreadJamWait), jamTutorial, jamPlate, "jamPlate",
                 &ServePlateController::ServeFood);
    // Logged without parameters, whether or not the combo was reached.
    steps.push_back(Step("OnClickComboTut", kComboWait, comboTutorial,
                         [&engine] { FirebaseServiceController::LogEvent(engine, kEndEvent); }));
}

}  // namespace game
