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

void FirstPlayTutorial::BuildSteps()
{
    // The begin event comes with the first panel, after the start wait.
    onStart = [this] { StartSequence(ReportBegin()); };
    steps.clear();
    steps.push_back(Step("OnClickCharacterPanel", kStartWait, characterTut));
    steps.push_back(Step("OnClickOrderTut", kOrderWait, orderTut));
    TutorialStep bread = Step("OnClickBreadTut", kBreadWait, breadTut, [this] {
        if (IngredientHolder* holder = breadHolder.Get()) {
            holder->AddIngredient();
        }
    });
    bread.skipped = !Require(breadHolder.Get() != nullptr, kName, "breadHolder", bread.handler);
    steps.push_back(std::move(bread));
    TutorialStep station = Step("OnClickBreadMachineTut", kBreadMachineWait, breadMachineTut, [this] {
        if (Machine* machine = breadMachine.Get()) {
            machine->ServeFood();
        }
    });
    station.skipped = !Require(breadMachine.Get() != nullptr, kName, "breadMachine", station.handler);
    steps.push_back(std::move(station));
    TutorialStep jam = Step("OnClickJamTut", kJamWait, jamTut, [this] {
        if (ToppingIngredient* topping = jamTopping.Get()) {
            topping->AddIngredient();
        }
    });
    jam.skipped = !Require(jamTopping.Get() != nullptr, kName, "jamTopping", jam.handler);
    steps.push_back(std::move(jam));
    TutorialStep serve = Step("OnClickSandwichJameTut", kSandwichJamWait, sandwichJamTut, [this] {
        if (ServePlateController* plate = servePlate.Get()) {
            plate->ServeFood();
        }
    });
    serve.analyticsEvent = std::string(kEndEvent);
    serve.analyticsParameter = std::string(kEndParameter);
    serve.skipped = !Require(servePlate.Get() != nullptr, kName, "servePlate", serve.handler);
    steps.push_back(std::move(serve));
}

engine::Sequence FirstPlayTutorial::ReportBegin()
{
    co_await engine::WaitSeconds(kStartWait);
    engine::Engine& engine = GetEngine();
    FirebaseServiceController::LogEvent(engine, kTutorialBeginEvent);
    auto* settings = engine.Service<services::SettingsStore>();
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
