#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/anim/SkeletonData.h"
#include "platform/engine/anim/TrackEntry.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {

class Image;

// Stands in for a skeletal animation: tracks of timed entries with loop flags,
// queues, time scales and start/complete callbacks, but no bones. The look is
// a table from animation name (and optionally skin) to a sprite, written into
// the target image or the SpriteRenderer on this object whenever the playing
// animation or the skin changes, so the renderer shows the state (a customer's
// mood face, say). When several tracks play, the highest one with a look wins.
// Mirroring is the object's x scale, as for any other object.
//
// Time advances in Update: the component's timeScale times each entry's own,
// on game time unless unscaledTime; a disabled component holds its state.
class SkeletonAnimation : public Component {
public:
    // A track index at or above this is a mistake rather than a layer.
    static constexpr int kMaxTracks = 16;

    SkeletonData skeletonData;
    float timeScale = 1.0f;
    bool unscaledTime = false;
    // Where the look goes; null: the SpriteRenderer on this object.
    WeakRef<Image> targetImage;

    // Replaces whatever plays on `track` (and its queue). Null with a log line
    // for an unknown animation or a bad track.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the track's last entry. delay > 0: seconds after that entry
    // starts; delay <= 0: at that entry's end (the end of its current loop for a
    // looping one) plus delay. On an empty track it starts after delay seconds
    // (at once for delay <= 0).
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    // Refuses a skin the skeleton does not have (log line) and keeps the old one.
    bool SetSkin(std::string_view name);
    // Empty until a skin is set.
    const std::string& Skin() const { return m_skin; }

    // An empty skin matches every skin without a look of its own.
    void SetLook(std::string animationName, Sprite sprite, std::string skin = {});
    // The sprite the current animations and skin call for; none when nothing matches.
    Sprite CurrentLook() const;

protected:
    void Update() override;

private:
    struct Track {
        TrackEntry* current = nullptr;
        // Short, so a vector: it keeps its capacity where a deque would free and take blocks.
        std::vector<TrackEntry*> queue;
    };
    struct Look {
        std::string animation;
        std::string skin;
        Sprite sprite;
    };

    bool CheckTrack(int track, const char* what) const;
    Track& TrackAt(int track);
    // A cleared entry from the free list, or a new one when it is empty.
    TrackEntry* MakeEntry(int track, const SkeletonData::Animation& animation, bool loop);
    // Ends the entry: at once, or after the update when callbacks are running.
    void Retire(TrackEntry* entry);
    void Release(TrackEntry& entry);
    void RetireTrack(Track& slot);
    void AdvanceTrack(int track, float delta);
    void Promote(int track, float trackTime);
    void Notify(TrackEntry& entry, bool complete);
    const Look* FindLook(std::string_view animation) const;
    void ApplyLook();

    std::vector<Track> m_tracks;
    std::vector<Look> m_looks;
    std::string m_skin;
    // Every entry made; ended ones wait on the free list, so changing the animation allocates nothing
    // once a few have been made.
    std::vector<std::unique_ptr<TrackEntry>> m_entries;
    TrackEntry* m_free = nullptr;
    // Entries replaced while callbacks run stay alive until the update is done.
    std::vector<TrackEntry*> m_retired;
    bool m_updating = false;
};

}  // namespace engine
