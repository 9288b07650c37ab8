/*
 * Runs several tracks of timed animation entries and shows the result as one sprite. SetAnimation
 * and AddAnimation take entries from a free list; Update advances each track, fires start and
 * completion callbacks and promotes queued entries when their delay is reached. A change of a
 * current entry, the skin or the look table ends in ApplyLook, which picks the sprite. Callbacks
 * may change tracks in the middle of an update, so entries ended then are parked in m_retired and
 * released once the tracks have advanced.
 */
#include "platform/engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/ui/Image.h"

namespace engine {

bool SkeletonAnimation::CheckTrack(int track, const char* what) const
{
    if (track < 0 || track >= kMaxTracks) {
        LOG_WARNING << what << " on " << DebugName() << ": track " << track << " is outside 0.." << kMaxTracks - 1
                    << "; ignored";
        return false;
    }
    return true;
}

SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int track)
{
    if (static_cast<std::size_t>(track) >= m_tracks.size()) {
        m_tracks.resize(static_cast<std::size_t>(track) + 1);
    }
    return m_tracks[static_cast<std::size_t>(track)];
}

TrackEntry* SkeletonAnimation::MakeEntry(int track, const SkeletonData::Animation& animation, bool loop)
{
    TrackEntry* entry = m_free;
    if (entry) {
        // Release has already cleared the callbacks of a reused entry. Its generation is left
        // alone, so weak references to its earlier use stay dead.
        m_free = entry->m_nextFree;
        entry->m_nextFree = nullptr;
    } else {
        // Held by unique_ptr, so entry pointers in tracks and queues stay valid when m_entries
        // grows.
        m_entries.push_back(std::unique_ptr<TrackEntry>(new TrackEntry(*this)));
        entry = m_entries.back().get();
    }
    entry->animationName = animation.name;  // keeps the storage's capacity
    entry->animationDuration = animation.duration;
    entry->trackTime = 0.0f;
    entry->timeScale = 1.0f;
    entry->loop = loop;
    entry->delay = 0.0f;
    entry->m_track = track;
    entry->m_started = false;
    entry->m_completions = 0;
    return entry;
}

void SkeletonAnimation::Retire(TrackEntry* entry)
{
    if (!entry) {
        return;
    }
    // During an update AdvanceTrack still holds a pointer to the entry and compares it with the
    // slot. Releasing it now would let MakeEntry hand out the same address, and the replacement
    // would look like the old entry.
    if (m_updating) {
        m_retired.push_back(entry);
    } else {
        Release(*entry);
    }
}

void SkeletonAnimation::Release(TrackEntry& entry)
{
    // Weak references to it read as gone from here on, and its callbacks' captures go now, as they
    // would with the entry.
    ++entry.m_generation;
    entry.onStart = nullptr;
    entry.onComplete = nullptr;
    entry.m_nextFree = m_free;
    m_free = &entry;
}

void SkeletonAnimation::RetireTrack(Track& slot)
{
    Retire(slot.current);
    slot.current = nullptr;
    for (TrackEntry* queued : slot.queue) {
        Retire(queued);
    }
    slot.queue.clear();
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop)
{
    if (!CheckTrack(track, "SetAnimation")) {
        return nullptr;
    }
    const SkeletonData::Animation* animation = skeletonData.FindAnimation(name);
    if (!animation) {
        LOG_WARNING << "Skeleton on " << DebugName() << " has no animation \"" << name << "\"; nothing changed";
        return nullptr;
    }
    Track& slot = TrackAt(track);
    // Track and name are checked before this, so a refused call leaves what plays untouched.
    RetireTrack(slot);
    slot.current = MakeEntry(track, *animation, loop);
    ApplyLook();
    return slot.current;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay)
{
    if (!CheckTrack(track, "AddAnimation")) {
        return nullptr;
    }
    const SkeletonData::Animation* animation = skeletonData.FindAnimation(name);
    if (!animation) {
        LOG_WARNING << "Skeleton on " << DebugName() << " has no animation \"" << name << "\"; nothing queued";
        return nullptr;
    }
    Track& slot = TrackAt(track);
    // The delay is counted on the track time of the entry just before this one, queued or current.
    const TrackEntry* last = !slot.queue.empty() ? slot.queue.back() : slot.current;
    TrackEntry* entry = MakeEntry(track, *animation, loop);
    if (last && delay <= 0.0f) {
        const float duration = last->animationDuration;
        if (duration <= 0.0f) {
            delay += last->trackTime;
        } else if (last->loop) {
            // The end of the loop now running: for a 2 s loop at track time 5 that is 2 * (1 + 2)
            // = 6, and a delay of -0.5 makes it 5.5.
            delay += duration * (1.0f + std::floor(last->trackTime / duration));
        } else {
            // If the entry has already run past its end, its present time is used, so the next one
            // does not start partway in by the time already overrun.
            delay += std::max(duration, last->trackTime);
        }
    }
    entry->delay = std::max(0.0f, delay);
    if (!last && entry->delay <= 0.0f) {
        slot.current = entry;  // nothing to wait for
        ApplyLook();
        return entry;
    }
    slot.queue.push_back(entry);
    return entry;
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) const
{
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) {
        return nullptr;
    }
    return m_tracks[static_cast<std::size_t>(track)].current;
}

void SkeletonAnimation::ClearTrack(int track)
{
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) {
        return;
    }
    RetireTrack(m_tracks[static_cast<std::size_t>(track)]);
    ApplyLook();
}

void SkeletonAnimation::ClearTracks()
{
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        ClearTrack(static_cast<int>(i));
    }
}

bool SkeletonAnimation::SetSkin(std::string_view name)
{
    if (!skeletonData.HasSkin(name)) {
        LOG_WARNING << "Skeleton on " << DebugName() << " has no skin \"" << name << "\"; it keeps \"" << m_skin
                    << "\"";
        return false;
    }
    m_skin = std::string(name);
    ApplyLook();
    return true;
}

void SkeletonAnimation::SetLook(std::string animationName, Sprite sprite, std::string skin)
{
    for (Look& look : m_looks) {
        if (look.animation == animationName && look.skin == skin) {
            look.sprite = std::move(sprite);
            ApplyLook();
            return;
        }
    }
    m_looks.push_back(Look{std::move(animationName), std::move(skin), std::move(sprite)});
    ApplyLook();
}

const SkeletonAnimation::Look* SkeletonAnimation::FindLook(std::string_view animation) const
{
    const Look* fallback = nullptr;
    for (const Look& look : m_looks) {
        if (look.animation != animation) {
            continue;
        }
        if (!m_skin.empty() && look.skin == m_skin) {
            return &look;
        }
        if (look.skin.empty()) {
            // Kept only as a fallback, since an exact skin match may come later in the table.
            fallback = &look;
        }
    }
    return fallback;
}

Sprite SkeletonAnimation::CurrentLook() const
{
    // From the highest track down; a track whose animation has no look is passed over in favour of
    // a lower one.
    for (auto it = m_tracks.rbegin(); it != m_tracks.rend(); ++it) {
        if (it->current) {
            if (const Look* look = FindLook(it->current->animationName)) {
                return look->sprite;
            }
        }
    }
    return Sprite{};
}

void SkeletonAnimation::ApplyLook()
{
    const Sprite sprite = CurrentLook();
    if (sprite.IsNone()) {
        return;  // nothing to show for this state: keep what is drawn
    }
    if (Image* image = targetImage.Get()) {
        image->sprite = sprite;
    } else if (auto* renderer = GetObject().GetComponent<SpriteRenderer>()) {
        renderer->sprite = sprite;
    }
}

void SkeletonAnimation::Notify(TrackEntry& entry, bool complete)
{
    // A copy (a small callable is copied in place), so a callback that replaces its own entry or its
    // callbacks does not destroy the function it runs in.
    const TrackCallback callback = complete ? entry.onComplete : entry.onStart;
    if (!callback) {
        return;
    }
    // A std::exception from a callback is logged here, so it does not keep the other tracks from
    // advancing.
    try {
        callback(entry);
    } catch (const std::exception& error) {
        LOG_ERROR << "Skeleton " << (complete ? "complete" : "start") << " callback of \"" << entry.animationName
                  << "\" failed on " << DebugName() << ": " << error.what();
    }
}

void SkeletonAnimation::Promote(int track, float trackTime)
{
    Track& slot = m_tracks[static_cast<std::size_t>(track)];
    Retire(slot.current);
    slot.current = slot.queue.front();
    slot.queue.erase(slot.queue.begin());
    // onStart is not called here; AdvanceTrack calls it when it next visits the track.
    slot.current->trackTime = trackTime;
    ApplyLook();
}

void SkeletonAnimation::AdvanceTrack(int track, float delta)
{
    // Callbacks may replace entries or add tracks: re-read the slot after each.
    auto slot = [&]() -> Track& { return m_tracks[static_cast<std::size_t>(track)]; };
    if (!slot().current) {
        if (slot().queue.empty()) {
            return;
        }
        TrackEntry& waiting = *slot().queue.front();
        // An empty track counts the delay down itself, and the overshoot becomes the entry's
        // starting time: 0.1 s left with a delta of 0.25 starts it at 0.15.
        waiting.delay -= delta;
        if (waiting.delay > 0.0f) {
            return;
        }
        const float overflow = -waiting.delay;
        waiting.delay = 0.0f;
        Promote(track, overflow);
        return;
    }
    TrackEntry* entry = slot().current;  // a replaced entry stays alive until the update ends
    if (!entry->m_started) {
        entry->m_started = true;
        Notify(*entry, false);
        if (slot().current != entry) {
            return;
        }
    }
    entry->trackTime += delta * entry->timeScale;
    const float duration = entry->animationDuration;
    int reached = 0;
    if (duration <= 0.0f || !entry->loop) {
        // Without a loop, or with no duration to divide by, completion is reported at most once.
        reached = entry->IsComplete() ? 1 : 0;
    } else {
        // Loop ends passed so far. With a 0.5 s loop at track time 1.2 this is 2, so an entry that
        // has reported none gets onComplete twice in this update.
        reached = static_cast<int>(std::floor(entry->trackTime / duration));
    }
    while (entry->m_completions < reached) {
        ++entry->m_completions;
        Notify(*entry, true);
        // A callback that replaced or cleared this entry also ends its remaining completions.
        if (slot().current != entry) {
            return;
        }
    }
    if (!slot().queue.empty() && entry->trackTime >= slot().queue.front()->delay) {
        // The surplus carries over: with a delay of 2 and a track time of 2.3 the next entry
        // starts at 0.3.
        Promote(track, entry->trackTime - slot().queue.front()->delay);
    }
}

void SkeletonAnimation::Update()
{
    const Clock& clock = GetEngine().Time();
    const float delta = (unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime()) * timeScale;
    m_updating = true;
    // The size is read again on each pass because a callback may add a track.
    for (std::size_t track = 0; track < m_tracks.size(); ++track) {
        AdvanceTrack(static_cast<int>(track), delta);
    }
    m_updating = false;
    // No track is being advanced any more, so the entries can go back to the free list.
    for (TrackEntry* entry : m_retired) {
        Release(*entry);
    }
    m_retired.clear();
}

}  // namespace engine
