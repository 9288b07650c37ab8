#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/anim/AnimationCurves.h"

namespace engine {

// Stands in for an animation state machine: named states with a duration, a
// loop flag and curves that drive the object's local scale and alpha, so the
// renderer shows the state through ordinary fields. Alpha goes to a
// CanvasGroup on the object if there is one, else to the colour of a
// SpriteRenderer or a UI Graphic on it.
//
// Time advances in Update (game time unless useUnscaledTime), so a disabled
// animator holds its pose. Play applies the state's first pose at once, so a
// panel that plays "Appear" never shows a frame at full size first.
class Animator : public Component {
public:
    float speed = 1.0f;
    bool useUnscaledTime = false;

    // A second state of the same name replaces the first.
    void AddState(std::string name, float duration, bool loop, AnimationCurves curves = {});
    bool HasState(std::string_view name) const;
    // Starts the state from its beginning, also when it is the current one.
    // An unknown name is refused with a log line and the current state goes on.
    void Play(std::string_view name);

    // Empty before the first Play.
    const std::string& CurrentState() const;
    // 0..1 for a non-looping state (1 once it ended); for a looping state it
    // keeps growing, one per loop.
    float NormalizedTime() const;
    // The current state is `name` and still runs (a looping one always does).
    bool IsPlaying(std::string_view name) const;

protected:
    void Update() override;

private:
    struct State {
        std::string name;
        float duration = 0.0f;
        bool loop = false;
        AnimationCurves curves;
    };

    const State* Current() const;
    void Apply(const State& state);

    std::vector<State> m_states;
    int m_current = -1;
    float m_elapsed = 0.0f;
};

}  // namespace engine
