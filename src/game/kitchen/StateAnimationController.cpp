/*
 * Sends the machine animation calls to an animator and the skin to a separate skeleton. Either may
 * be missing, in which case its calls do nothing.
 */
#include "game/kitchen/StateAnimationController.h"

#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/SkeletonAnimation.h"

namespace game {

// The animator drives this body; the base's skeletal time scale is not taken.
void StateAnimationController::Start()
{
    // An animator that is already assigned is kept; only an empty reference is filled from this
    // object.
    if (!animator) {
        animator = GetObject().GetComponent<engine::Animator>();
    }
}

void StateAnimationController::SetMachineSkin(const std::string& skinName)
{
    if (auto* skeleton = stateSkeleton.Get()) {
        skeleton->SetSkin(skinName);
    }
}

void StateAnimationController::PlayAnimation(const std::string& anim, bool /*isLoop*/)
{
    // Name and start time are recorded even when there is no animator to play the state.
    currentAnim = anim;
    animTimeStamp = GameTimeNow();
    if (auto* machine = animator.Get()) {
        machine->Play(anim);
    }
}

void StateAnimationController::Pause()
{
    if (auto* machine = animator.Get()) {
        machine->SetEnabled(false);
    }
}

void StateAnimationController::Resume()
{
    if (auto* machine = animator.Get()) {
        machine->SetEnabled(true);
    }
}

}  // namespace game
