#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/engine/Callback.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Math.h"
#include "platform/engine/SlotPool.h"
#include "platform/engine/Trackable.h"

namespace engine {

class Clock;
class TweenManager;

using TweenId = std::uint64_t;

// One running value tween or delayed call. Owned by the TweenManager; dies
// with its owner (an object or component), with no further callbacks.
// A frame's pass reads the first two cache lines only: the timing and values,
// then the step; what completion and kills need comes after.
struct alignas(64) TweenState {
    // A value tween's step, by its value's type.
    using Step = std::variant<std::monostate, Callback<void(float)>, Callback<void(Vec2)>, Callback<void(Vec3)>,
                              Callback<void(Color)>>;

    std::weak_ptr<const void> owner;
    float duration = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Linear;
    bool realTime = false;
    bool waiting = false;  // chained: starts when the tween before it completes
    bool dead = false;
    std::array<float, 4> from{};
    std::array<float, 4> to{};
    alignas(64) Step step;
    Callback<void()> onComplete;
    TweenId id = 0;
    TweenId next = 0;
    const Trackable* ownerObject = nullptr;  // named in a log line when a callback fails, if still alive
    const std::pmr::string* key = nullptr;   // the key as the manager's key index holds it
};

// A handle for configuring a tween right after it was created; keep the id to
// kill it later. A tween that has ended ignores it.
class TweenRef {
public:
    TweenRef(TweenManager* manager, TweenId id) : m_manager(manager), m_id(id) {}

    TweenRef& SetEase(Ease ease);
    // Starting a tween under a key that a live tween holds kills that one.
    TweenRef& SetKey(std::string_view key);
    // Counts real time instead of game time (runs while the game is frozen).
    TweenRef& SetRealTime(bool realTime = true);
    TweenRef& OnComplete(Callback<void()> callback);
    // `next` waits and starts when this tween completes; killed with this one.
    TweenRef& Then(TweenRef next);
    TweenId Id() const { return m_id; }

private:
    friend class TweenManager;
    TweenState* State() const;

    TweenManager* m_manager;
    TweenId m_id;
};

// Value tweens (float, 2D, 3D, colour) and delayed calls, advanced once per
// frame. Easing only remaps normalised time; tweens only advance it.
class TweenManager {
public:
    explicit TweenManager(const Clock& clock) : m_clock(clock) {}

    TweenRef Float(const Trackable& owner, float from, float to, float duration, Callback<void(float)> onUpdate);
    TweenRef Vector2(const Trackable& owner, Vec2 from, Vec2 to, float duration, Callback<void(Vec2)> onUpdate);
    TweenRef Vector3(const Trackable& owner, Vec3 from, Vec3 to, float duration, Callback<void(Vec3)> onUpdate);
    TweenRef Colour(const Trackable& owner, Color from, Color to, float duration, Callback<void(Color)> onUpdate);
    // Calls `callback` after `delay` seconds (game time unless SetRealTime).
    TweenRef DelayedCall(const Trackable& owner, float delay, Callback<void()> callback);

    void Kill(TweenId id);
    // Kills the live tween under `key`, if any. True when one was killed.
    bool KillByKey(std::string_view key);
    void KillAllOf(const Trackable& owner);
    bool IsRunning(TweenId id) const;
    bool IsKeyRunning(std::string_view key) const;
    std::size_t RunningCount() const;

    // Engine hook: advances every tween by this frame's delta.
    void Advance();
    void Clear();

private:
    friend class TweenRef;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using KeyIndex = std::pmr::unordered_map<std::pmr::string, TweenId, KeyHash, std::equal_to<>>;

    TweenRef Create(const Trackable& owner, float duration, const std::array<float, 4>& from,
                    const std::array<float, 4>& to, TweenState::Step step);
    void Complete(TweenState& state);
    void KillChain(TweenId id);
    // A live (not killed) tween, or null.
    TweenState* Lookup(TweenId id) const;
    void SetKey(TweenState& state, std::string_view key);
    template <typename F>
    void Guarded(const TweenState& state, const char* what, F&& call);

    const Clock& m_clock;
    // Tweens in slots of a pool; m_order lists their slots in start order, the order they step in.
    mutable SlotPool<TweenState> m_pool;
    std::vector<SlotPool<TweenState>::Slot> m_order;
    // Keys and their index nodes come from a pool of their own: a keyed tween makes no heap block once warm.
    std::pmr::unsynchronized_pool_resource m_keyMemory;
    KeyIndex m_byKey{&m_keyMemory};
    std::size_t m_dead = 0;  // killed tweens waiting to be swept out of m_order
    // Chained tweens whose predecessor completed in this pass: they start stepping next frame.
    std::vector<TweenId> m_released;
};

}  // namespace engine
