/*
 * Builds the step list of the first level's tutorial and reports its beginning. A step pairs a tap
 * name with a wait and a panel, and those that work a station also carry the object and the method
 * to call on it. The report runs beside the steps as its own sequence, and a settings flag keeps
 * the user properties from being set again.
 */
#include "game/tutorials/FirstPlayTutorial.h"

#include <string>
#include <utility>

#include "game/data/FirebaseServiceController.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "platform/engine/Engine.h"
#include "platform/services/BackEnd.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

constexpr std::string_view kName = "FirstPlayTutorial";

}  // namespace

void FirstPlayTutorial::BuildSteps()
{
    // The begin event comes with the first panel, after the start wait.
    onStart = [this] { StartSequence(ReportBegin()); };
    steps.clear();
    steps.push_back(Step("OnClickCharacterPanel", kStartWait, characterTut));
    steps.push_back(Step("OnClickOrderTut", kOrderWait, orderTut));
    AddFieldStep(kName, "OnClickBreadTut", TutorialWait::Fixed(kBreadWait), breadTut, breadHolder, "breadHolder",
                 &IngredientHolder::AddIngredient);
    AddFieldStep(kName, "OnClickBreadMachineTut", TutorialWait::Fixed(kBreadMachineWait), breadMachineTut, breadMachine,
                 "breadMachine", &Machine::ServeFood);
    AddFieldStep(kName, "OnClickJamTut", TutorialWait::Fixed(kJamWait), jamTut, jamTopping, "jamTopping",
                 &ToppingIngredient::AddIngredient);
    // The only step here given an analytics event; the returned reference lets it be filled in
    // after the step has joined the list.
    TutorialStep& serve = AddFieldStep(kName, "OnClickSandwichJameTut", TutorialWait::Fixed(kSandwichJamWait),
                                       sandwichJamTut, servePlate, "servePlate", &ServePlateController::ServeFood);
    serve.analyticsEvent = std::string(kEndEvent);
    serve.analyticsParameter = std::string(kEndParameter);
}

engine::Sequence FirstPlayTutorial::ReportBegin()
{
    co_await engine::WaitSeconds(kStartWait);
    engine::Engine& engine = GetEngine();
    FirebaseServiceController::LogEvent(engine, kTutorialBeginEvent);
    auto* settings = engine.Service<services::SettingsStore>();
    // The begin event above is logged whatever the flag says; only the user properties depend on
    // it. Without a settings store nothing remembers them, and they are set each time.
    if (settings && settings->GetInt(kUserPropertyKey, 0) != 0) {
        co_return;
    }
    if (services::BackEnd* backEnd = engine.Service<services::BackEnd>()) {
        backEnd->SetUserProperty("Level", "0.0");
        backEnd->SetUserProperty("Store", "0");
    }
    if (settings) {
        settings->SetInt(kUserPropertyKey, 1);
    }
}

}  // namespace game
