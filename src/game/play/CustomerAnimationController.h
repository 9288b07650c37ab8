#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
// Its weak reference is one of its own kind, so the whole entry is needed here.
#include "platform/engine/anim/TrackEntry.h"

namespace engine {
class SkeletonAnimation;
}  // namespace engine

namespace game {

// Plays a customer's looped animations by name on track 0 (the face shows the mood) with its voice
// clips, and turns patience into a mood once the current animation has finished a cycle.
class CustomerAnimationController : public engine::Component {
public:
    ~CustomerAnimationController() override;

    static constexpr std::string_view Idle_Hash = "idle";
    static constexpr std::string_view IdleNor_Hash = "idle_nor";
    static constexpr std::string_view Discomfort_Hash = "discomfort";
    static constexpr std::string_view Frustrating_Hash = "frustrating";
    static constexpr std::string_view Move_Hash = "move";
    static constexpr std::string_view Happy_Hash = "happy";
    static constexpr std::string_view HappyOut_Hash = "happy_out";
    // A completed "idle" cycle turns into "idle_nor" for draws from this up to 99.
    static constexpr int kIdleNorFrom = 76;

    engine::WeakRef<engine::SkeletonAnimation> skeletonAnimation;
    std::string hiClip;
    std::string happyClip;
    std::string aggryClip;
    std::string sadClip;
    std::string currentAnim;
    float animDuration = 0.0f;
    float animTimeStamp = 0.0f;
    bool isCompleted = false;

    // Always looping, whatever isLoop says.
    void PlayAnimation(std::string_view anim, bool isLoop = true);
    // Mirrors the customer horizontally.
    void SetSkeletonState(bool isFlip);
    // The mood for a patience share, once the current animation has completed a cycle.
    void UpdateWaitingAnimation(float percentTimeRemain);
    void PlayHiClip();

    void OnAnimationStart(engine::TrackEntry& entry);
    void OnAnimationComplete(engine::TrackEntry& entry);

protected:
    void Awake() override;

private:
    void PlaySfx(const std::string& clip);
    void TakeBackCallbacks();

    // The entry holding this controller's callbacks. They capture only `this` (so std::function keeps
    // them in place, with no heap block per animation); the controller takes them back as it goes.
    engine::WeakRef<engine::TrackEntry> m_entry;
};

}  // namespace game
