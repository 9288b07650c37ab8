/*
 * Plays a list of tutorial steps in order and then hands over to the level. Start() builds the
 * list, hides the panels and binds their buttons; ShowAfterWait() brings up one panel, and Tap()
 * removes it, runs its action and chains to the next. m_shown ties these together: it holds an
 * index only while a panel awaits its tap. Finish() starts the game loop and destroys the runner's
 * object.
 */
#include "game/tutorials/TutorialSteps.h"

#include <cstdint>

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/play/GameController.h"
#include "game/tutorials/TutorialPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"

namespace game {

float TutorialWait::Seconds(engine::Engine& engine) const
{
    if (stationId == 0) {
        return seconds;
    }
    if (instantCookShortens) {
        // An active booster replaces the whole wait, the extra seconds included. Otherwise they
        // are added to the station's work time: 4 s of work and 0.5 extra give 4.5.
        if (const LevelDataController* catalogue = LevelDataController::Instance(engine);
            catalogue && catalogue->CheckItemActive(kInstantCookBooster)) {
            return kInstantCookWait;
        }
    }
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_WARNING << "No progress store; the tutorial waits " << seconds << " s for station " << stationId;
        return seconds;
    }
    return store->GetMachineWorkTime(stationId, false) + seconds;
}

bool TutorialStepRunner::Require(bool present, std::string_view controller, std::string_view field,
                                 std::string_view step)
{
    if (!present) {
        LOG_WARNING << controller << " has no " << field << " in its scene; step " << step << " is skipped";
    }
    return present;
}

void TutorialStepRunner::Start()
{
    BuildSteps();
    for (std::size_t index = 0; index < steps.size(); ++index) {
        TutorialPanel* panel = steps[index].panel.Get();
        if (!panel) {
            // A step that BuildSteps() already marked as skipped gets no second warning. Marking
            // the others makes NextStep() pass over them.
            if (!steps[index].skipped) {
                LOG_WARNING << GetObject().Path() << " has no panel for " << steps[index].handler
                            << "; the step is skipped";
                steps[index].skipped = true;
            }
            continue;
        }
        panel->GetObject().SetActive(false);
        if (engine::Button* button = panel->button.Get()) {
            // Bound by handler name, which Tap() compares with the shown step, so a button of any
            // differently named step does nothing.
            const std::string handler = steps[index].handler;
            button->onClick.AddListener(*this, [this, handler] { Tap(handler); });
        }
    }
    if (onStart) {
        onStart();
    }
    if (const std::optional<std::size_t> first = NextStep(0)) {
        StartSequence(ShowAfterWait(*first));
    } else {
        // With no step left to show, the level must still start.
        Finish();
    }
}

std::optional<std::size_t> TutorialStepRunner::NextStep(std::size_t from) const
{
    for (std::size_t index = from; index < steps.size(); ++index) {
        if (!steps[index].skipped) {
            return index;
        }
    }
    return std::nullopt;
}

engine::Sequence TutorialStepRunner::ShowAfterWait(std::size_t index)
{
    engine::Engine& engine = GetEngine();
    const float seconds = steps[index].wait.Seconds(engine);
    if (seconds > 0.0f) {
        co_await engine::WaitSeconds(seconds);
    }
    TutorialPanel* panel = steps[index].panel.Get();
    if (!panel) {
        // Gone since the load: the step cannot be shown, the tutorial goes on without it.
        LOG_WARNING << GetObject().Path() << " lost its panel for " << steps[index].handler << "; the step is skipped";
        if (const std::optional<std::size_t> next = NextStep(index + 1)) {
            StartSequence(ShowAfterWait(*next));
        } else {
            Finish();
        }
        co_return;
    }
    panel->GetObject().SetActive(true);
    if (steps[index].freezesClock) {
        engine.Time().SetTimeScale(0.0f);
    }
    // Set only after the wait and the activation, so a tap that comes earlier finds nothing shown
    // and is refused.
    m_shown = index;
}

bool TutorialStepRunner::Tap(std::string_view handler)
{
    if (!m_shown || steps[*m_shown].handler != handler || IsDestroying()) {
        return false;
    }
    const std::size_t index = *m_shown;
    // Cleared before anything else runs, so a second tap, or one made from inside the action, is
    // refused.
    m_shown.reset();
    engine::Engine& engine = GetEngine();
    // Copied: the action may touch the list (a controller that adds steps as it goes).
    const TutorialStep step = steps[index];
    if (step.resumesClock) {
        engine.Time().SetTimeScale(1.0f);
    }
    if (TutorialPanel* panel = step.panel.Get()) {
        panel->GetObject().Destroy();
    }
    const std::optional<std::size_t> next = NextStep(index + 1);
    // The last step ends in one of two orders. With actionAfterEnd the game loop starts and the
    // action follows; otherwise the action comes first and Finish() after the event. The local
    // step and engine reference keep the rest usable once Finish() has destroyed the object.
    if (!next && step.actionAfterEnd) {
        Finish();
    }
    if (step.action) {
        step.action();
    }
    if (!step.analyticsEvent.empty()) {
        FirebaseServiceController::LogEvent(engine, step.analyticsEvent, {{step.analyticsParameter, std::int64_t{1}}});
    }
    if (next) {
        StartSequence(ShowAfterWait(*next));
    } else if (!step.actionAfterEnd) {
        Finish();
    }
    return true;
}

void TutorialStepRunner::Finish()
{
    if (m_done) {
        return;
    }
    // Set before the calls below, so a repeated Finish() cannot start the game loop twice. The
    // clock is set to 1 whatever the steps did, since one may have left it frozen.
    m_done = true;
    engine::Engine& engine = GetEngine();
    engine.Time().SetTimeScale(1.0f);
    if (GameController* flow = GameController::Find(engine)) {
        flow->ManualStartGameLoop();
    }
    GetObject().Destroy();
}

void TutorialStepRunner::OnDestroy()
{
    // If the runner goes while a freezing panel is up, no tap will come to restore the clock, and
    // it would stay at zero.
    if (m_shown && steps[*m_shown].freezesClock) {
        GetEngine().Time().SetTimeScale(1.0f);
    }
}

TutorialPanel* TutorialStepRunner::ShownPanel() const
{
    return m_shown ? steps[*m_shown].panel.Get() : nullptr;
}

std::string TutorialStepRunner::ShownHandler() const
{
    return m_shown ? steps[*m_shown].handler : std::string();
}

}  // namespace game
