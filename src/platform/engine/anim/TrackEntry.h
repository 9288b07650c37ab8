#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Trackable.h"
#include "platform/engine/anim/TrackCallback.h"

namespace engine {

class SkeletonAnimation;
class TrackEntry;
template <>
class WeakRef<TrackEntry>;

// One animation playing, or queued, on a track of a SkeletonAnimation, which
// owns it. It goes when it is replaced or its track is cleared; keep it as a
// WeakRef<TrackEntry> past the current call.
//
// onStart runs on the first update after the entry becomes current (so
// callbacks set right after SetAnimation are heard); onComplete runs each
// time a loop ends, or once when a one-shot reaches its end.
//
// The skeleton reuses the storage of entries that went for later ones, so a
// raw pointer kept past the current call may show another animation.
class TrackEntry final {
public:
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    std::string animationName;
    float animationDuration = 0.0f;
    // Seconds played; keeps growing across loops and past a one-shot's end.
    float trackTime = 0.0f;
    float timeScale = 1.0f;
    bool loop = false;
    // Queued entries: the previous entry's track time at which this one takes over.
    float delay = 0.0f;
    TrackCallback onStart;
    TrackCallback onComplete;

    bool IsComplete() const { return animationDuration <= 0.0f || trackTime >= animationDuration; }
    std::string DebugName() const { return "track entry " + animationName; }

private:
    friend class SkeletonAnimation;
    friend class WeakRef<TrackEntry>;
    explicit TrackEntry(const Trackable& owner) : m_owner(&owner) {}

    // The skeleton, whose life bounds the storage's.
    const Trackable* m_owner;
    // Counts the entries this storage has held; a weak reference holds the one it saw.
    std::uint32_t m_generation = 0;
    TrackEntry* m_nextFree = nullptr;
    int m_track = 0;
    bool m_started = false;
    int m_completions = 0;
};

// A reference to one entry, not to its storage: it reads as null once that
// entry has gone (replaced, cleared, or its skeleton destroyed), also while
// the storage plays a later entry.
template <>
class WeakRef<TrackEntry> {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(TrackEntry* target)  // NOLINT: implicit on purpose, like a pointer
    {
        if (target) {
            m_alive = target->m_owner->LifeToken();
            m_target = target;
            m_generation = target->m_generation;
        }
    }

    TrackEntry* Get() const
    {
        return m_alive.expired() || m_target->m_generation != m_generation ? nullptr : m_target;
    }
    TrackEntry* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset()
    {
        m_alive.reset();
        m_target = nullptr;
        m_generation = 0;
    }
    // Identity, also for dead references (two dead references to one entry compare equal).
    bool operator==(const WeakRef& other) const
    {
        return m_target == other.m_target && m_generation == other.m_generation;
    }
    bool operator==(const TrackEntry* other) const { return Get() == other; }

private:
    std::weak_ptr<const void> m_alive;
    TrackEntry* m_target = nullptr;
    std::uint32_t m_generation = 0;
};

}  // namespace engine
