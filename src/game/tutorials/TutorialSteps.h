#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class TutorialPanel;

// How long a step waits, in game time, before its panel shows: a fixed time, or a station's work
// time plus a margin (0.2 s in all when the instant-cook booster is among the level's boosters,
// unless the step keeps the full time).
struct TutorialWait {
    static constexpr int kInstantCookBooster = 120000;
    static constexpr float kInstantCookWait = 0.2f;

    float seconds = 0.0f;
    // 0: a fixed wait of `seconds`; otherwise the machine id whose work time is waited for.
    int stationId = 0;
    bool instantCookShortens = true;

    static TutorialWait Fixed(float seconds) { return {seconds, 0, true}; }
    static TutorialWait Station(int machineId, float margin, bool instantCookShortens = true)
    {
        return {margin, machineId, instantCookShortens};
    }
    // The wait's length now: the work time is the one the station itself uses (difficulty tier).
    float Seconds(engine::Engine& engine) const;
};

// One step of a scripted tutorial: a wait, a panel that freezes the clock, and the action its tap
// performs in place of the player.
struct TutorialStep {
    // The controller's handler name ("OnClickOrderTut"); a controller's handler taps by it.
    std::string handler;
    TutorialWait wait;
    engine::WeakRef<TutorialPanel> panel;
    // Showing the panel sets the time scale to 0 / the tap sets it back to 1 before acting.
    bool freezesClock = true;
    bool resumesClock = true;
    std::function<void()> action;
    // Logged with the one integer parameter `analyticsParameter` = 1 after the action.
    std::string analyticsEvent;
    std::string analyticsParameter;
    // The last step only: the game loop starts and the tutorial goes before the action runs.
    bool actionAfterEnd = false;
    // A field the step needs is missing from the scene: logged at load, the step is passed over.
    bool skipped = false;
};

// Runs the steps of a scripted level tutorial in order: wait (game time), show the step's panel and
// freeze the clock, and on the tap of that panel run the step once: clock back to 1, panel destroyed,
// the action, the analytics event, then the next step's wait. After the last step it starts the level
// flow's game loop (GameController::ManualStartGameLoop) and destroys its own object.
//
// Controllers derive from it, fill `steps` from their scene fields in BuildSteps and name their
// handlers after the steps (each handler calls Tap with its own name).
class TutorialStepRunner : public engine::Component {
public:
    // Before the first wait (the back key off and the like).
    std::function<void()> onStart;
    std::vector<TutorialStep> steps;

    // The tap on step `handler`'s panel. Ignored (false) unless that panel is the one shown, so each
    // step runs once even when two taps arrive in one frame.
    bool Tap(std::string_view handler);
    // The panel shown now, or null (waiting, or done).
    TutorialPanel* ShownPanel() const;
    // The handler of the step whose panel is shown; empty when none is.
    std::string ShownHandler() const;
    // The last step has run.
    bool IsDone() const { return m_done; }

protected:
    // Fills `steps` (and `onStart`) from the controller's fields; the default keeps what is set.
    virtual void BuildSteps() {}
    void Start() override;
    // Gone with its scene while a panel held the clock: the next scene must not open frozen.
    void OnDestroy() override;

    // Steps whose required fields are missing are passed over; the log names the field once.
    static bool Require(bool present, std::string_view controller, std::string_view field, std::string_view step);

private:
    engine::Sequence ShowAfterWait(std::size_t index);
    std::optional<std::size_t> NextStep(std::size_t from) const;
    void Finish();

    std::optional<std::size_t> m_shown;
    bool m_done = false;
};

}  // namespace game
