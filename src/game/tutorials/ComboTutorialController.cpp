#include "game/tutorials/ComboTutorialController.h"

#include "game/data/FirebaseServiceController.h"
#include "game/kitchen/MultiWaterMachine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/tutorials/TutorialStepKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

namespace steps = tutorial_steps;

void ComboTutorialController::Start()
{
    steps::CheckField(*this, characterTutorial.Get(), "characterTutorial");
    steps::CheckField(*this, coffeTutorial.Get(), "coffeTutorial");
    steps::CheckField(*this, breadTutorial.Get(), "breadTutorial");
    steps::CheckField(*this, jamTutorial.Get(), "jamTutorial");
    steps::CheckField(*this, comboTutorial.Get(), "comboTutorial");
    steps::CheckField(*this, breadPlate.Get(), "breadPlate");
    steps::CheckField(*this, jamPlate.Get(), "jamPlate");
    StartSequence(DelayThen(kStartWait, Step::Character));
}

engine::Sequence ComboTutorialController::DelayThen(double seconds, Step step)
{
    co_await engine::WaitSeconds(seconds);
    Present(step);
}

void ComboTutorialController::Present(Step step)
{
    if (!steps::ShowPanel(GetEngine(), PanelOf(step))) {
        Perform(step);
    }
}

const engine::WeakRef<engine::Object>& ComboTutorialController::PanelOf(Step step) const
{
    switch (step) {
    case Step::Character: return characterTutorial;
    case Step::Coffee: return coffeTutorial;
    case Step::Bread: return breadTutorial;
    case Step::BreadJam: return jamTutorial;
    case Step::Combo: break;
    }
    return comboTutorial;
}

void ComboTutorialController::OnClickCharacterTut()
{
    if (steps::TakePanel(GetEngine(), characterTutorial)) {
        Perform(Step::Character);
    }
}

void ComboTutorialController::OnClickCoffeCup()
{
    if (steps::TakePanel(GetEngine(), coffeTutorial)) {
        Perform(Step::Coffee);
    }
}

void ComboTutorialController::OnClickBread()
{
    if (steps::TakePanel(GetEngine(), breadTutorial)) {
        Perform(Step::Bread);
    }
}

void ComboTutorialController::OnClickBreadJam()
{
    if (steps::TakePanel(GetEngine(), jamTutorial)) {
        Perform(Step::BreadJam);
    }
}

void ComboTutorialController::OnClickComboTut()
{
    if (steps::TakePanel(GetEngine(), comboTutorial)) {
        Perform(Step::Combo);
    }
}

void ComboTutorialController::Perform(Step step)
{
    engine::Engine& engine = GetEngine();
    switch (step) {
    case Step::Character: StartSequence(DelayThen(kCoffeeWait, Step::Coffee)); return;
    case Step::Coffee:
        if (MultiWaterMachine* drinks = engine.FindObjectOfType<MultiWaterMachine>()) {
            drinks->ServeFood();
        } else {
            LOG_WARNING << "The combo tutorial found no drink station; no drink is served";
        }
        StartSequence(DelayThen(kBreadWait, Step::Bread));
        return;
    case Step::Bread:
        if (ServePlateController* plate = breadPlate.Get()) {
            plate->ServeFood();
        }
        StartSequence(DelayThen(kBreadJamWait, Step::BreadJam));
        return;
    case Step::BreadJam:
        if (ServePlateController* plate = jamPlate.Get()) {
            plate->ServeFood();
        }
        StartSequence(DelayThen(kComboWait, Step::Combo));
        return;
    case Step::Combo: break;
    }
    engine.Time().SetTimeScale(1.0f);
    FirebaseServiceController::LogEvent(engine, kEndEvent);
    GetObject().Destroy();
    steps::StartGameLoop(engine);
}

}  // namespace game
