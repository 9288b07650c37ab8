/*
 * Forwards a station's animation requests to a skeleton held by weak reference, and records the
 * latest name and start time even when no skeleton is there. The scene may assign the skeleton;
 * otherwise Start looks for one on the same object. Pause and Resume act on the time scale of the
 * whole skeleton, apart from the scale of a single track entry.
 */
#include "game/kitchen/MachineAnimationController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/anim/SkeletonAnimation.h"

namespace game {

void MachineAnimationController::Start()
{
    if (!skeletonAnimation) {
        skeletonAnimation = GetObject().GetComponent<engine::SkeletonAnimation>();
    }
    if (auto* skeleton = skeletonAnimation.Get()) {
        // Resume puts this value back, so it has to be read while the skeleton still runs at its
        // normal speed.
        originTimeScale = skeleton->timeScale;
    }
}

void MachineAnimationController::SetMachineSkin(const std::string& skinName)
{
    if (auto* skeleton = skeletonAnimation.Get()) {
        skeleton->SetSkin(skinName);
    }
}

void MachineAnimationController::PlayAnimation(const std::string& anim, bool isLoop)
{
    currentAnim = anim;
    animTimeStamp = GameTimeNow();
    auto* skeleton = skeletonAnimation.Get();
    if (!skeleton) {
        return;
    }
    if (auto* entry = skeleton->SetAnimation(0, anim, isLoop)) {
        animDuration = entry->trackTime;
    }
}

void MachineAnimationController::Pause()
{
    if (auto* skeleton = skeletonAnimation.Get()) {
        skeleton->timeScale = 0.0f;
    }
}

void MachineAnimationController::Resume()
{
    if (auto* skeleton = skeletonAnimation.Get()) {
        skeleton->timeScale = originTimeScale;
    }
}

void MachineAnimationController::PlayAnimation(const std::string& anim, bool isLoop, float timeScale)
{
    currentAnim = anim;
    animTimeStamp = GameTimeNow();
    auto* skeleton = skeletonAnimation.Get();
    if (!skeleton) {
        return;
    }
    if (auto* entry = skeleton->SetAnimation(0, anim, isLoop)) {
        // Set on the track entry and not on the skeleton, so originTimeScale stays valid for a
        // later Resume.
        entry->timeScale = timeScale;
    }
}

float MachineAnimationController::GameTimeNow() const
{
    return static_cast<float>(GetEngine().Time().Time());
}

}  // namespace game
