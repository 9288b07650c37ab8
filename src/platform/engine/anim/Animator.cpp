/*
 * Plays named, timed states by counting elapsed time and writing the current state's curves onto
 * the object. Play picks a state by index and resets the clock, Update advances it by scaled or
 * unscaled delta time times speed, and both end in Apply. Nothing is written until the first
 * successful Play, and a finished one-shot state keeps rewriting its last pose on each Update.
 */
#include "platform/engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {
namespace {

// CurrentState returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;

}  // namespace

void Animator::AddState(std::string name, float duration, bool loop, AnimationCurves curves)
{
    State state{std::move(name), std::max(0.0f, duration), loop, std::move(curves)};
    auto it = std::find_if(m_states.begin(), m_states.end(), [&](const State& s) { return s.name == state.name; });
    // Replacing in place keeps the indices, so m_current still refers to the same name if the
    // replaced state is playing.
    if (it != m_states.end()) {
        *it = std::move(state);
        return;
    }
    m_states.push_back(std::move(state));
}

bool Animator::HasState(std::string_view name) const
{
    return std::any_of(m_states.begin(), m_states.end(), [&](const State& s) { return s.name == name; });
}

void Animator::Play(std::string_view name)
{
    auto it = std::find_if(m_states.begin(), m_states.end(), [&](const State& s) { return s.name == name; });
    if (it == m_states.end()) {
        LOG_WARNING << "Animator on " << DebugName() << " has no state \"" << name << "\"; it keeps its current state";
        return;
    }
    m_current = static_cast<int>(it - m_states.begin());
    m_elapsed = 0.0f;
    Apply(*it);
}

const Animator::State* Animator::Current() const
{
    return m_current >= 0 ? &m_states[static_cast<std::size_t>(m_current)] : nullptr;
}

const std::string& Animator::CurrentState() const
{
    const State* state = Current();
    return state ? state->name : kNoState;
}

float Animator::NormalizedTime() const
{
    const State* state = Current();
    if (!state) {
        return 0.0f;
    }
    if (state->duration <= 0.0f) {
        return 1.0f;
    }
    const float t = m_elapsed / state->duration;
    return state->loop ? t : std::min(1.0f, t);
}

bool Animator::IsPlaying(std::string_view name) const
{
    const State* state = Current();
    return state && state->name == name && (state->loop || NormalizedTime() < 1.0f);
}

void Animator::Update()
{
    const State* state = Current();
    if (!state) {
        return;
    }
    const Clock& clock = GetEngine().Time();
    m_elapsed += (useUnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime()) * speed;
    // A negative speed runs the state backwards and stops at its start.
    m_elapsed = std::max(0.0f, m_elapsed);
    Apply(*state);
}

void Animator::Apply(const State& state)
{
    float t = NormalizedTime();
    if (state.loop) {
        // A loop wraps to the fractional part: 0.75 s into a 0.5 s state is 1.5, drawn at 0.5. A
        // one-shot is not wrapped, or its final 1 would become 0 and snap back to the first pose.
        t -= std::floor(t);
    }
    Object& object = GetObject();
    if (state.curves.HasScale()) {
        object.SetLocalScale(state.curves.ScaleAt(t));
    }
    if (!state.curves.HasAlpha()) {
        return;
    }
    const float alpha = state.curves.AlphaAt(t);
    if (auto* group = object.GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
    } else if (auto* sprite = object.GetComponent<SpriteRenderer>()) {
        sprite->color.a = alpha;
    } else if (auto* graphic = object.GetComponent<Graphic>()) {
        graphic->color.a = alpha;
    }
}

}  // namespace engine
