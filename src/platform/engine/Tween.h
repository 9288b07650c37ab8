#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Easing.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {

class Clock;
class TweenManager;

using TweenId = std::uint64_t;

// One running value tween or delayed call. Owned by the TweenManager; dies
// with its owner (an object or component), with no further callbacks.
struct TweenState {
    TweenId id = 0;
    std::string key;
    std::weak_ptr<const void> owner;
    std::string ownerName;  // for log lines when a callback fails
    std::array<float, 4> from{};
    std::array<float, 4> to{};
    float duration = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Linear;
    bool realTime = false;
    bool waiting = false;          // chained: starts when the tween before it completes
    std::uint64_t startFrame = 0;  // first frame it steps in
    bool dead = false;
    std::function<void(float)> onFloat;  // a Float tween's step, called as it is
    std::function<void(const std::array<float, 4>&)> onUpdate;
    std::function<void()> onComplete;
    TweenId next = 0;
};

// A handle for configuring a tween right after it was created. Its pointer is
// good for the current call only; keep the id to kill it later.
class TweenRef {
public:
    TweenRef(TweenManager* manager, TweenState* state) : m_manager(manager), m_state(state) {}

    TweenRef& SetEase(Ease ease);
    // Starting a tween under a key that a live tween holds kills that one.
    TweenRef& SetKey(std::string key);
    // Counts real time instead of game time (runs while the game is frozen).
    TweenRef& SetRealTime(bool realTime = true);
    TweenRef& OnComplete(std::function<void()> callback);
    // `next` waits and starts when this tween completes; killed with this one.
    TweenRef& Then(TweenRef next);
    TweenId Id() const { return m_state ? m_state->id : 0; }

private:
    friend class TweenManager;
    TweenManager* m_manager;
    TweenState* m_state;
};

// Value tweens (float, 2D, 3D, colour) and delayed calls, advanced once per
// frame. Easing only remaps normalised time; tweens only advance it.
class TweenManager {
public:
    explicit TweenManager(const Clock& clock) : m_clock(clock) {}

    TweenRef Float(const Trackable& owner, float from, float to, float duration, std::function<void(float)> onUpdate);
    TweenRef Vector2(const Trackable& owner, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> onUpdate);
    TweenRef Vector3(const Trackable& owner, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate);
    TweenRef Colour(const Trackable& owner, Color from, Color to, float duration, std::function<void(Color)> onUpdate);
    // Calls `callback` after `delay` seconds (game time unless SetRealTime).
    TweenRef DelayedCall(const Trackable& owner, float delay, std::function<void()> callback);

    void Kill(TweenId id);
    // Kills the live tween under `key`, if any. True when one was killed.
    bool KillByKey(const std::string& key);
    void KillAllOf(const Trackable& owner);
    bool IsRunning(TweenId id) const;
    bool IsKeyRunning(const std::string& key) const;
    std::size_t RunningCount() const;

    // Engine hook: advances every tween by this frame's delta.
    void Advance();
    void Clear();

private:
    friend class TweenRef;

    TweenState& Create(const Trackable& owner, float duration);
    void Complete(TweenState& state);
    void KillChain(TweenId id);
    TweenState* Lookup(TweenId id) const;

    const Clock& m_clock;
    TweenId m_nextId = 1;
    std::vector<std::unique_ptr<TweenState>> m_tweens;
    std::unordered_map<TweenId, TweenState*> m_byId;
    std::unordered_map<std::string, TweenId> m_byKey;
    std::size_t m_dead = 0;  // killed tweens waiting to be swept out of m_tweens
};

}  // namespace engine
