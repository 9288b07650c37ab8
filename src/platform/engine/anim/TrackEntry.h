#pragma once

#include <functional>
#include <string>

#include "platform/engine/Trackable.h"

namespace engine {

// One animation playing, or queued, on a track of a SkeletonAnimation, which
// owns it. It goes when it is replaced or its track is cleared; keep it as a
// WeakRef<TrackEntry> past the current call.
//
// onStart runs on the first update after the entry becomes current (so
// callbacks set right after SetAnimation are heard); onComplete runs each
// time a loop ends, or once when a one-shot reaches its end.
class TrackEntry final : public Trackable {
public:
    std::string animationName;
    float animationDuration = 0.0f;
    // Seconds played; keeps growing across loops and past a one-shot's end.
    float trackTime = 0.0f;
    float timeScale = 1.0f;
    bool loop = false;
    // Queued entries: the previous entry's track time at which this one takes over.
    float delay = 0.0f;
    std::function<void(TrackEntry&)> onStart;
    std::function<void(TrackEntry&)> onComplete;

    bool IsComplete() const { return animationDuration <= 0.0f || trackTime >= animationDuration; }
    std::string DebugName() const override { return "track entry " + animationName; }

private:
    friend class SkeletonAnimation;
    int m_track = 0;
    bool m_started = false;
    int m_completions = 0;
};

}  // namespace engine
