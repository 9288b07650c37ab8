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

std::unique_ptr<TrackEntry> SkeletonAnimation::MakeEntry(int track, const SkeletonData::Animation& animation, bool loop)
{
    auto entry = std::make_unique<TrackEntry>();
    entry->animationName = animation.name;
    entry->animationDuration = animation.duration;
    entry->loop = loop;
    entry->m_track = track;
    return entry;
}

void SkeletonAnimation::Retire(std::unique_ptr<TrackEntry> entry)
{
    if (entry && m_updating) {
        m_retired.push_back(std::move(entry));
    }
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
    Retire(std::move(slot.current));
    while (!slot.queue.empty()) {
        Retire(std::move(slot.queue.front()));
        slot.queue.pop_front();
    }
    slot.current = MakeEntry(track, *animation, loop);
    TrackEntry* entry = slot.current.get();
    ApplyLook();
    return entry;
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
    const TrackEntry* last = !slot.queue.empty() ? slot.queue.back().get() : slot.current.get();
    auto entry = MakeEntry(track, *animation, loop);
    if (last && delay <= 0.0f) {
        const float duration = last->animationDuration;
        if (duration <= 0.0f) {
            delay += last->trackTime;
        } else if (last->loop) {
            delay += duration * (1.0f + std::floor(last->trackTime / duration));
        } else {
            delay += std::max(duration, last->trackTime);
        }
    }
    entry->delay = std::max(0.0f, delay);
    TrackEntry* added = entry.get();
    if (!last && entry->delay <= 0.0f) {
        slot.current = std::move(entry);  // nothing to wait for
        ApplyLook();
        return added;
    }
    slot.queue.push_back(std::move(entry));
    return added;
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) const
{
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) {
        return nullptr;
    }
    return m_tracks[static_cast<std::size_t>(track)].current.get();
}

void SkeletonAnimation::ClearTrack(int track)
{
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) {
        return;
    }
    Track& slot = m_tracks[static_cast<std::size_t>(track)];
    Retire(std::move(slot.current));
    while (!slot.queue.empty()) {
        Retire(std::move(slot.queue.front()));
        slot.queue.pop_front();
    }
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
            fallback = &look;
        }
    }
    return fallback;
}

Sprite SkeletonAnimation::CurrentLook() const
{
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
    // A copy, so a callback that replaces its own entry does not destroy the function it runs in.
    const std::function<void(TrackEntry&)> callback = complete ? entry.onComplete : entry.onStart;
    if (!callback) {
        return;
    }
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
    Retire(std::move(slot.current));
    slot.current = std::move(slot.queue.front());
    slot.queue.pop_front();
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
        waiting.delay -= delta;
        if (waiting.delay > 0.0f) {
            return;
        }
        const float overflow = -waiting.delay;
        waiting.delay = 0.0f;
        Promote(track, overflow);
        return;
    }
    TrackEntry* entry = slot().current.get();  // a replaced entry stays alive until the update ends
    if (!entry->m_started) {
        entry->m_started = true;
        Notify(*entry, false);
        if (slot().current.get() != entry) {
            return;
        }
    }
    entry->trackTime += delta * entry->timeScale;
    const float duration = entry->animationDuration;
    int reached = 0;
    if (duration <= 0.0f || !entry->loop) {
        reached = entry->IsComplete() ? 1 : 0;
    } else {
        reached = static_cast<int>(std::floor(entry->trackTime / duration));
    }
    while (entry->m_completions < reached) {
        ++entry->m_completions;
        Notify(*entry, true);
        if (slot().current.get() != entry) {
            return;
        }
    }
    if (!slot().queue.empty() && entry->trackTime >= slot().queue.front()->delay) {
        Promote(track, entry->trackTime - slot().queue.front()->delay);
    }
}

void SkeletonAnimation::Update()
{
    const Clock& clock = GetEngine().Time();
    const float delta = (unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime()) * timeScale;
    m_updating = true;
    for (std::size_t track = 0; track < m_tracks.size(); ++track) {
        AdvanceTrack(static_cast<int>(track), delta);
    }
    m_updating = false;
    m_retired.clear();
}

}  // namespace engine
