#include "platform/engine/Tween.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

std::array<float, 4> Pack(float a, float b = 0, float c = 0, float d = 0) { return {a, b, c, d}; }

template <typename F>
void Guarded(const TweenState& state, const char* what, F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        LOG_ERROR << "Tween " << what << " failed on " << state.ownerName << ": " << error.what();
    } catch (...) {
        LOG_ERROR << "Tween " << what << " failed on " << state.ownerName << " with an unknown error";
    }
}

}  // namespace

TweenRef& TweenRef::SetEase(Ease ease)
{
    if (m_state) {
        m_state->ease = ease;
    }
    return *this;
}

TweenRef& TweenRef::SetKey(std::string key)
{
    if (!m_state) {
        return *this;
    }
    auto& byKey = m_manager->m_byKey;
    if (auto holder = byKey.find(key); holder == byKey.end() || holder->second != m_state->id) {
        m_manager->KillByKey(key);
        byKey[key] = m_state->id;
    }
    m_state->key = std::move(key);
    return *this;
}

TweenRef& TweenRef::SetRealTime(bool realTime)
{
    if (m_state) {
        m_state->realTime = realTime;
    }
    return *this;
}

TweenRef& TweenRef::OnComplete(std::function<void()> callback)
{
    if (m_state) {
        m_state->onComplete = std::move(callback);
    }
    return *this;
}

TweenRef& TweenRef::Then(TweenRef next)
{
    if (m_state && next.m_state && next.m_state != m_state) {
        next.m_state->waiting = true;
        m_state->next = next.m_state->id;
    }
    return *this;
}

TweenState& TweenManager::Create(const Trackable& owner, float duration)
{
    auto state = std::make_unique<TweenState>();
    state->id = m_nextId++;
    state->owner = owner.LifeToken();
    state->ownerName = owner.DebugName();
    state->duration = std::max(0.0f, duration);
    TweenState& ref = *state;
    m_byId[ref.id] = &ref;
    m_tweens.push_back(std::move(state));
    return ref;
}

TweenRef TweenManager::Float(const Trackable& owner, float from, float to, float duration,
                             std::function<void(float)> onUpdate)
{
    TweenState& state = Create(owner, duration);
    state.from = Pack(from);
    state.to = Pack(to);
    state.onFloat = std::move(onUpdate);
    return TweenRef(this, &state);
}

TweenRef TweenManager::Vector2(const Trackable& owner, Vec2 from, Vec2 to, float duration,
                               std::function<void(Vec2)> onUpdate)
{
    TweenState& state = Create(owner, duration);
    state.from = Pack(from.x, from.y);
    state.to = Pack(to.x, to.y);
    if (onUpdate) {
        state.onUpdate = [f = std::move(onUpdate)](const std::array<float, 4>& v) { f(Vec2{v[0], v[1]}); };
    }
    return TweenRef(this, &state);
}

TweenRef TweenManager::Vector3(const Trackable& owner, Vec3 from, Vec3 to, float duration,
                               std::function<void(Vec3)> onUpdate)
{
    TweenState& state = Create(owner, duration);
    state.from = Pack(from.x, from.y, from.z);
    state.to = Pack(to.x, to.y, to.z);
    if (onUpdate) {
        state.onUpdate = [f = std::move(onUpdate)](const std::array<float, 4>& v) { f(Vec3{v[0], v[1], v[2]}); };
    }
    return TweenRef(this, &state);
}

TweenRef TweenManager::Colour(const Trackable& owner, Color from, Color to, float duration,
                              std::function<void(Color)> onUpdate)
{
    TweenState& state = Create(owner, duration);
    state.from = Pack(from.r, from.g, from.b, from.a);
    state.to = Pack(to.r, to.g, to.b, to.a);
    if (onUpdate) {
        state.onUpdate = [f = std::move(onUpdate)](const std::array<float, 4>& v) {
            f(Color{v[0], v[1], v[2], v[3]});
        };
    }
    return TweenRef(this, &state);
}

TweenRef TweenManager::DelayedCall(const Trackable& owner, float delay, std::function<void()> callback)
{
    TweenState& state = Create(owner, delay);
    state.onComplete = std::move(callback);
    return TweenRef(this, &state);
}

TweenState* TweenManager::Lookup(TweenId id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

void TweenManager::KillChain(TweenId id)
{
    while (TweenState* state = Lookup(id)) {
        if (state->dead) {
            break;
        }
        state->dead = true;
        ++m_dead;
        m_byId.erase(state->id);
        if (!state->key.empty()) {
            auto it = m_byKey.find(state->key);
            if (it != m_byKey.end() && it->second == state->id) {
                m_byKey.erase(it);
            }
        }
        id = state->next;
    }
}

void TweenManager::Kill(TweenId id)
{
    KillChain(id);
}

bool TweenManager::KillByKey(const std::string& key)
{
    auto it = m_byKey.find(key);
    if (it == m_byKey.end()) {
        return false;
    }
    const TweenId id = it->second;
    KillChain(id);
    return true;
}

void TweenManager::KillAllOf(const Trackable& owner)
{
    const auto token = owner.LifeToken();
    for (auto& state : m_tweens) {
        if (!state->dead && !state->owner.owner_before(token) && !token.owner_before(state->owner)) {
            KillChain(state->id);
        }
    }
}

bool TweenManager::IsRunning(TweenId id) const
{
    const TweenState* state = Lookup(id);
    return state && !state->dead && !state->owner.expired();
}

bool TweenManager::IsKeyRunning(const std::string& key) const
{
    auto it = m_byKey.find(key);
    return it != m_byKey.end() && IsRunning(it->second);
}

std::size_t TweenManager::RunningCount() const
{
    return static_cast<std::size_t>(std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& state) {
        return !state->dead && !state->owner.expired();
    }));
}

void TweenManager::Complete(TweenState& state)
{
    const TweenId nextId = state.next;
    std::function<void()> onComplete = std::move(state.onComplete);
    state.next = 0;
    Kill(state.id);
    if (TweenState* next = Lookup(nextId)) {
        next->waiting = false;
        next->elapsed = 0.0f;
        next->startFrame = m_clock.FrameCount() + 1;  // not in this pass, if it comes later in the list
    }
    if (onComplete && !state.owner.expired()) {
        Guarded(state, "completion", onComplete);
    }
}

void TweenManager::Advance()
{
    // Tweens created by callbacks during this pass start stepping next frame.
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& state = *m_tweens[i];
        if (state.dead || state.waiting || state.startFrame > m_clock.FrameCount()) {
            continue;
        }
        if (state.owner.expired()) {
            Kill(state.id);
            continue;
        }
        state.elapsed += state.realTime ? m_clock.UnscaledDeltaTime() : m_clock.DeltaTime();
        const float t = state.duration <= 0.0f ? 1.0f : std::min(1.0f, state.elapsed / state.duration);
        if (state.onFloat) {
            const float value = t >= 1.0f ? state.to[0] : Lerp(state.from[0], state.to[0], Evaluate(state.ease, t));
            Guarded(state, "step", [&] { state.onFloat(value); });
        } else if (state.onUpdate) {
            const float eased = Evaluate(state.ease, t);
            std::array<float, 4> value;
            for (std::size_t c = 0; c < 4; ++c) {
                value[c] = t >= 1.0f ? state.to[c] : Lerp(state.from[c], state.to[c], eased);
            }
            Guarded(state, "step", [&] { state.onUpdate(value); });
        }
        if (t >= 1.0f && !state.dead) {
            Complete(state);
        }
    }
    if (m_dead > 0) {
        std::erase_if(m_tweens, [](const auto& state) { return state->dead; });
        m_dead = 0;
    }
}

void TweenManager::Clear()
{
    m_tweens.clear();
    m_byId.clear();
    m_byKey.clear();
    m_dead = 0;
}

}  // namespace engine
