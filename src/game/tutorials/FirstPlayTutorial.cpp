#include "game/tutorials/FirstPlayTutorial.h"

#include <cstdint>

#include "game/data/FirebaseServiceController.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/tutorials/TutorialStepKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/BackEnd.h"
#include "platform/services/SettingsStore.h"

namespace game {

namespace steps = tutorial_steps;

void FirstPlayTutorial::Start()
{
    steps::CheckField(*this, characterTut.Get(), "characterTut");
    steps::CheckField(*this, orderTut.Get(), "orderTut");
    steps::CheckField(*this, breadTut.Get(), "breadTut");
    steps::CheckField(*this, breadMachineTut.Get(), "breadMachineTut");
    steps::CheckField(*this, jamTut.Get(), "jamTut");
    steps::CheckField(*this, sandwichJamTut.Get(), "sandwichJamTut");
    steps::CheckField(*this, breadHolder.Get(), "breadHolder");
    steps::CheckField(*this, breadMachine.Get(), "breadMachine");
    steps::CheckField(*this, jamTopping.Get(), "jamTopping");
    steps::CheckField(*this, servePlate.Get(), "servePlate");
    StartSequence(StartTutorial());
}

engine::Sequence FirstPlayTutorial::StartTutorial()
{
    co_await engine::WaitSeconds(kStartWait);
    ReportBegin();
    Present(Step::Character);
}

void FirstPlayTutorial::ReportBegin()
{
    engine::Engine& engine = GetEngine();
    FirebaseServiceController::LogEvent(engine, kTutorialBeginEvent);
    auto* settings = engine.Service<services::SettingsStore>();
    if (settings && settings->GetInt(kUserPropertyKey, 0) != 0) {
        return;
    }
    if (services::BackEnd* backEnd = engine.Service<services::BackEnd>()) {
        backEnd->SetUserProperty("Level", "0.0");
        backEnd->SetUserProperty("Store", "0");
    }
    if (settings) {
        settings->SetInt(kUserPropertyKey, 1);
    }
}

engine::Sequence FirstPlayTutorial::DelayThen(double seconds, Step step)
{
    co_await engine::WaitSeconds(seconds);
    Present(step);
}

void FirstPlayTutorial::Present(Step step)
{
    if (!steps::ShowPanel(GetEngine(), PanelOf(step))) {
        Perform(step);
    }
}

const engine::WeakRef<engine::Object>& FirstPlayTutorial::PanelOf(Step step) const
{
    switch (step) {
    case Step::Character: return characterTut;
    case Step::Order: return orderTut;
    case Step::Bread: return breadTut;
    case Step::BreadMachine: return breadMachineTut;
    case Step::Jam: return jamTut;
    case Step::SandwichJam: break;
    }
    return sandwichJamTut;
}

void FirstPlayTutorial::OnClickCharacterPanel()
{
    if (steps::TakePanel(GetEngine(), characterTut)) {
        Perform(Step::Character);
    }
}

void FirstPlayTutorial::OnClickOrderTut()
{
    if (steps::TakePanel(GetEngine(), orderTut)) {
        Perform(Step::Order);
    }
}

void FirstPlayTutorial::OnClickBreadTut()
{
    if (steps::TakePanel(GetEngine(), breadTut)) {
        Perform(Step::Bread);
    }
}

void FirstPlayTutorial::OnClickBreadMachineTut()
{
    if (steps::TakePanel(GetEngine(), breadMachineTut)) {
        Perform(Step::BreadMachine);
    }
}

void FirstPlayTutorial::OnClickJamTut()
{
    if (steps::TakePanel(GetEngine(), jamTut)) {
        Perform(Step::Jam);
    }
}

void FirstPlayTutorial::OnClickSandwichJameTut()
{
    if (steps::TakePanel(GetEngine(), sandwichJamTut)) {
        Perform(Step::SandwichJam);
    }
}

void FirstPlayTutorial::Perform(Step step)
{
    engine::Engine& engine = GetEngine();
    switch (step) {
    case Step::Character: StartSequence(DelayThen(kOrderWait, Step::Order)); return;
    case Step::Order: StartSequence(DelayThen(kBreadWait, Step::Bread)); return;
    case Step::Bread:
        if (IngredientHolder* holder = breadHolder.Get()) {
            holder->AddIngredient();
        }
        StartSequence(DelayThen(kBreadMachineWait, Step::BreadMachine));
        return;
    case Step::BreadMachine:
        if (Machine* machine = breadMachine.Get()) {
            machine->ServeFood();
        }
        StartSequence(DelayThen(kJamWait, Step::Jam));
        return;
    case Step::Jam:
        if (ToppingIngredient* jam = jamTopping.Get()) {
            jam->AddIngredient();
        }
        StartSequence(DelayThen(kSandwichJamWait, Step::SandwichJam));
        return;
    case Step::SandwichJam: break;
    }
    if (ServePlateController* plate = servePlate.Get()) {
        plate->ServeFood();
    }
    engine.Time().SetTimeScale(1.0f);
    FirebaseServiceController::LogEvent(engine, kEndEvent,
                                        {{std::string(kEndParameter), static_cast<std::int64_t>(1)}});
    steps::StartGameLoop(engine);
    GetObject().Destroy();
}

}  // namespace game
