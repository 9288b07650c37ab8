/*
 * Creates, steps and ends the value tweens and delayed calls of TweenManager, and lets callers
 * configure them through TweenRef. A ref holds only the manager and an id, and looks the state up
 * again on each setter call, so setters on an ended tween do nothing. Advance walks m_order in
 * start order, adds the frame's delta, passes the eased value to the step callback and hands a
 * finished tween to Complete. Killing only marks a state dead; the slot goes back to the pool in
 * the sweep that ends Advance, which keeps states in place while their callbacks run.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"

namespace engine {

// Catches whatever the callback throws, so one failing tween cannot cut short the pass over the
// others. ownerObject is a raw pointer and is followed only while the owner's life token has not
// expired.
template <typename F>
void TweenManager::Guarded(const TweenState& state, const char* what, F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        // The owner's name is made only here: a tween that never fails never builds it.
        const std::string owner = state.owner.expired() ? "a destroyed owner" : state.ownerObject->DebugName();
        LOG_ERROR << "Tween " << what << " failed on " << owner << ": " << error.what();
    } catch (...) {
        const std::string owner = state.owner.expired() ? "a destroyed owner" : state.ownerObject->DebugName();
        LOG_ERROR << "Tween " << what << " failed on " << owner << " with an unknown error";
    }
}

TweenState* TweenRef::State() const
{
    return m_manager ? m_manager->Lookup(m_id) : nullptr;
}

TweenRef& TweenRef::SetEase(Ease ease)
{
    if (TweenState* state = State()) {
        state->ease = ease;
    }
    return *this;
}

TweenRef& TweenRef::SetKey(std::string_view key)
{
    if (TweenState* state = State()) {
        m_manager->SetKey(*state, key);
    }
    return *this;
}

TweenRef& TweenRef::SetRealTime(bool realTime)
{
    if (TweenState* state = State()) {
        state->realTime = realTime;
    }
    return *this;
}

TweenRef& TweenRef::OnComplete(Callback<void()> callback)
{
    if (TweenState* state = State()) {
        state->onComplete = std::move(callback);
    }
    return *this;
}

TweenRef& TweenRef::Then(TweenRef next)
{
    TweenState* state = State();
    TweenState* following = next.State();
    // A tween chained to itself would wait for its own completion, and Advance skips waiting
    // tweens, so it would never start.
    if (state && following && following != state) {
        following->waiting = true;
        state->next = following->id;
    }
    return *this;
}

void TweenManager::SetKey(TweenState& state, std::string_view key)
{
    auto holder = m_byKey.find(key);
    // Setting the same key again on its current holder must skip the kill, or the tween would kill
    // itself.
    if (holder == m_byKey.end() || holder->second != state.id) {
        KillByKey(key);
        holder = m_byKey.find(key);  // the kill may have taken the key's entry out
        if (holder == m_byKey.end()) {
            holder = m_byKey.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple())
                         .first;
        }
        holder->second = state.id;
    }
    // Points at the key inside the map node, whose address survives a rehash. KillChain nulls this
    // pointer before it erases the node.
    state.key = &holder->first;
}

TweenRef TweenManager::Create(const Trackable& owner, float duration, const std::array<float, 4>& from,
                              const std::array<float, 4>& to, TweenState::Step step)
{
    const auto slot = m_pool.Add();
    TweenState& state = m_pool[slot];
    state.id = m_pool.HandleOf(slot);
    state.owner = owner.LifeToken();
    state.ownerObject = &owner;
    // A negative duration becomes 0, which Advance treats as finished on the first step.
    state.duration = std::max(0.0f, duration);
    state.from = from;
    state.to = to;
    state.step = std::move(step);
    m_order.push_back(slot);
    return TweenRef(this, state.id);
}

TweenRef TweenManager::Float(const Trackable& owner, float from, float to, float duration,
                             Callback<void(float)> onUpdate)
{
    // The callback's type picks the variant alternative, here index 1, and that index later tells
    // Advance how many of the four channels to use. Channels not given stay 0.
    return Create(owner, duration, {from}, {to}, std::move(onUpdate));
}

TweenRef TweenManager::Vector2(const Trackable& owner, Vec2 from, Vec2 to, float duration,
                               Callback<void(Vec2)> onUpdate)
{
    return Create(owner, duration, {from.x, from.y}, {to.x, to.y}, std::move(onUpdate));
}

TweenRef TweenManager::Vector3(const Trackable& owner, Vec3 from, Vec3 to, float duration,
                               Callback<void(Vec3)> onUpdate)
{
    return Create(owner, duration, {from.x, from.y, from.z}, {to.x, to.y, to.z}, std::move(onUpdate));
}

TweenRef TweenManager::Colour(const Trackable& owner, Color from, Color to, float duration,
                              Callback<void(Color)> onUpdate)
{
    return Create(owner, duration, {from.r, from.g, from.b, from.a}, {to.r, to.g, to.b, to.a}, std::move(onUpdate));
}

TweenRef TweenManager::DelayedCall(const Trackable& owner, float delay, Callback<void()> callback)
{
    // The empty step is the variant's monostate, so Advance only counts time until the completion
    // callback is due.
    TweenRef ref = Create(owner, delay, {}, {}, {});
    ref.OnComplete(std::move(callback));
    return ref;
}

// Dead states stay in the pool until the sweep, so they are filtered out here. Id 0 finds nothing
// either: the pool subtracts 1 from it, which wraps far past the last slot.
TweenState* TweenManager::Lookup(TweenId id) const
{
    TweenState* state = m_pool.Find(id);
    return state && !state->dead ? state : nullptr;
}

// Marks the tween and its successors dead, following `next` until Lookup finds nothing. Marking
// comes before moving on, so a loop such as A to B to A ends when it gets back to A.
void TweenManager::KillChain(TweenId id)
{
    while (TweenState* state = Lookup(id)) {
        state->dead = true;
        ++m_dead;
        if (state->key) {
            auto it = m_byKey.find(*state->key);
            state->key = nullptr;
            // The entry goes only if it still names this tween; another one may hold the key by
            // now.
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

bool TweenManager::KillByKey(std::string_view key)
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
    for (const auto slot : m_order) {
        const TweenState& state = m_pool[slot];
        // Neither token ordering before the other means both share one control block, hence the
        // same owner. KillChain leaves m_order alone, so the loop stays valid, and it also takes
        // chained successors that belong to other owners.
        if (!state.dead && !state.owner.owner_before(token) && !token.owner_before(state.owner)) {
            KillChain(state.id);
        }
    }
}

bool TweenManager::IsRunning(TweenId id) const
{
    const TweenState* state = Lookup(id);
    // A chained tween that is still waiting counts as running; one whose owner is gone does not,
    // even before Advance has killed it.
    return state && !state->owner.expired();
}

bool TweenManager::IsKeyRunning(std::string_view key) const
{
    auto it = m_byKey.find(key);
    return it != m_byKey.end() && IsRunning(it->second);
}

std::size_t TweenManager::RunningCount() const
{
    return static_cast<std::size_t>(std::count_if(m_order.begin(), m_order.end(), [this](auto slot) {
        const TweenState& state = m_pool[slot];
        return !state.dead && !state.owner.expired();
    }));
}

void TweenManager::Complete(TweenState& state)
{
    const TweenId nextId = state.next;
    Callback<void()> onComplete = std::move(state.onComplete);
    // Cut the link before the kill, or KillChain would take the successor down too. The kill comes
    // before the callback, so the callback already sees this tween as ended and its key as free.
    state.next = 0;
    Kill(state.id);
    if (nextId != 0) {
        m_released.push_back(nextId);  // not in this pass, if it comes later in the list
    }
    if (onComplete && !state.owner.expired()) {
        Guarded(state, "completion", onComplete);
    }
}

namespace {

// The value at normalised time `t`: the end value itself once it is reached.
std::array<float, 4> ValueAt(const TweenState& state, float t, std::size_t channels)
{
    std::array<float, 4> value{};
    // Copying the end value avoids rounding in the interpolation, so the last step delivers
    // exactly `to`.
    if (t >= 1.0f) {
        std::copy_n(state.to.begin(), channels, value.begin());
        return value;
    }
    const float eased = Evaluate(state.ease, t);
    for (std::size_t c = 0; c < channels; ++c) {
        value[c] = Lerp(state.from[c], state.to[c], eased);
    }
    return value;
}

}  // namespace

void TweenManager::Advance()
{
    // Tweens created by callbacks during this pass start stepping next frame. A tween keeps its
    // address while the pass runs (new ones take free slots or a new block), so `state` stays good.
    const std::size_t count = m_order.size();
    // Goes by index because a callback may add tweens and make m_order reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& state = m_pool[m_order[i]];
        if (state.dead || state.waiting) {
            continue;
        }
        if (state.owner.expired()) {
            Kill(state.id);
            continue;
        }
        state.elapsed += state.realTime ? m_clock.UnscaledDeltaTime() : m_clock.DeltaTime();
        // With a duration of 0.5, an elapsed time of 0.125 gives 0.25, and 0.6 is capped from 1.2
        // to 1. Zero durations skip the division.
        const float t = state.duration <= 0.0f ? 1.0f : std::min(1.0f, state.elapsed / state.duration);
        switch (state.step.index()) {
        case 1:
            if (auto& step = std::get<1>(state.step)) {
                const auto v = ValueAt(state, t, 1);
                Guarded(state, "step", [&] { step(v[0]); });
            }
            break;
        case 2:
            if (auto& step = std::get<2>(state.step)) {
                const auto v = ValueAt(state, t, 2);
                Guarded(state, "step", [&] { step(Vec2{v[0], v[1]}); });
            }
            break;
        case 3:
            if (auto& step = std::get<3>(state.step)) {
                const auto v = ValueAt(state, t, 3);
                Guarded(state, "step", [&] { step(Vec3{v[0], v[1], v[2]}); });
            }
            break;
        case 4:
            if (auto& step = std::get<4>(state.step)) {
                const auto v = ValueAt(state, t, 4);
                Guarded(state, "step", [&] { step(Color{v[0], v[1], v[2], v[3]}); });
            }
            break;
        default: break;
        }
        // The step may have killed its own tween, in which case the completion callback must not
        // run.
        if (t >= 1.0f && !state.dead) {
            Complete(state);
        }
    }
    for (const TweenId id : m_released) {
        // A successor killed since its release, by a completion callback for instance, is not
        // found and stays dead.
        if (TweenState* next = Lookup(id)) {
            next->waiting = false;
            next->elapsed = 0.0f;
        }
    }
    m_released.clear();
    if (m_dead > 0) {
        // Keeps the survivors in start order. Remove also moves the slot's generation on, so old
        // ids cannot reach the tween that reuses it.
        std::erase_if(m_order, [this](auto slot) {
            if (!m_pool[slot].dead) {
                return false;
            }
            m_pool.Remove(slot);
            return true;
        });
        m_dead = 0;
    }
}

// Removes records at once instead of marking them, so call it outside Advance, whose pass relies
// on its states and m_order staying put. No completion callbacks run.
void TweenManager::Clear()
{
    m_pool.Clear();
    m_order.clear();
    m_byKey.clear();
    m_released.clear();
    m_dead = 0;
}

}  // namespace engine
