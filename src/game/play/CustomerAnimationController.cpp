/*
 * Chooses and plays a customer's looping animations by the share of waiting time left.
 * PlayAnimation sets the animation and hooks the track entry; the hooks keep isCompleted up to
 * date, and UpdateWaitingAnimation changes the mood only after a full cycle. A finished idle cycle
 * may also switch at random to a second idle animation with a happy sound.
 */
#include "game/play/CustomerAnimationController.h"

#include "game/core/AudioController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/SkeletonAnimation.h"

namespace game {

namespace {
constexpr float kPlentyShare = 0.5f;
constexpr float kLittleShare = 0.25f;
}  // namespace

CustomerAnimationController::~CustomerAnimationController()
{
    // The hooks capture a bare this, so they must be gone before the object is, as the track entry
    // may outlive it.
    TakeBackCallbacks();
}

void CustomerAnimationController::TakeBackCallbacks()
{
    if (engine::TrackEntry* entry = m_entry.Get()) {
        entry->onStart = nullptr;
        entry->onComplete = nullptr;
    }
    m_entry.Reset();
}

void CustomerAnimationController::Awake()
{
    if (!skeletonAnimation.Get()) {
        skeletonAnimation = GetObject().GetComponentInChildren<engine::SkeletonAnimation>(true);
    }
}

void CustomerAnimationController::PlayAnimation(std::string_view anim, bool /*isLoop*/)
{
    engine::SkeletonAnimation* skeleton = skeletonAnimation.Get();
    if (!skeleton) {
        return;
    }
    // Every customer animation loops; the mood rule waits for a completed cycle instead.
    engine::TrackEntry* entry = skeleton->SetAnimation(0, anim, true);
    currentAnim = std::string(anim);
    animTimeStamp = static_cast<float>(GetEngine().Time().Time());
    // Cleared on each change, so the mood rule has to wait for a cycle of the new animation.
    isCompleted = false;
    if (!entry) {
        animDuration = 0.0f;
        return;
    }
    animDuration = entry->trackTime;
    TakeBackCallbacks();  // from an entry of another skeleton, if this one was swapped
    m_entry = entry;
    entry->onStart = [this](engine::TrackEntry& started) { OnAnimationStart(started); };
    entry->onComplete = [this](engine::TrackEntry& completed) { OnAnimationComplete(completed); };
}

void CustomerAnimationController::SetSkeletonState(bool isFlip)
{
    engine::Object& object = GetObject();
    engine::Vec3 scale = object.LocalScale();
    // Takes the size without its sign, so repeated calls do not flip back and forth: a scale of
    // 1.2 or -1.2 becomes -1.2 when flipped and 1.2 otherwise.
    const float magnitude = scale.x < 0.0f ? -scale.x : scale.x;
    scale.x = isFlip ? -magnitude : magnitude;
    object.SetLocalScale(scale);
}

void CustomerAnimationController::UpdateWaitingAnimation(float percentTimeRemain)
{
    const float sinceSet = static_cast<float>(GetEngine().Time().Time()) - animTimeStamp;
    if (!(sinceSet > animDuration) || !isCompleted) {
        return;
    }
    // The bounds belong to the worse mood: exactly 0.5 gives discomfort and exactly 0.25 gives
    // frustration.
    if (percentTimeRemain > kPlentyShare) {
        // This also brings the customer back from the second idle animation once that has
        // completed a cycle.
        if (currentAnim != Idle_Hash) {
            PlayAnimation(Idle_Hash);
        }
    } else if (percentTimeRemain > kLittleShare) {
        // Comparing with the running animation keeps it from restarting and plays the sound once
        // per mood change, not on every call.
        if (currentAnim != Discomfort_Hash) {
            PlayAnimation(Discomfort_Hash);
            PlaySfx(aggryClip);
        }
    } else if (currentAnim != Frustrating_Hash) {
        PlayAnimation(Frustrating_Hash);
        PlaySfx(sadClip);
    }
}

void CustomerAnimationController::PlayHiClip()
{
    PlaySfx(hiClip);
}

void CustomerAnimationController::OnAnimationStart(engine::TrackEntry& /*entry*/)
{
    isCompleted = false;
}

void CustomerAnimationController::OnAnimationComplete(engine::TrackEntry& /*entry*/)
{
    // Must come before the switch below, since PlayAnimation clears the flag again for the new
    // animation.
    isCompleted = true;
    if (currentAnim == Idle_Hash && GetEngine().Rand().Range(0, 100) >= kIdleNorFrom) {
        PlayAnimation(IdleNor_Hash);
        PlaySfx(happyClip);
    }
}

void CustomerAnimationController::PlaySfx(const std::string& clip)
{
    if (clip.empty()) {
        return;
    }
    if (AudioController* audio = AudioController::Instance(GetEngine())) {
        audio->PlaySfx(clip);
    }
}

}  // namespace game
