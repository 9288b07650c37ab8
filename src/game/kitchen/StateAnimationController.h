#pragma once

#include "game/kitchen/MachineAnimationController.h"

namespace engine {
class Animator;
}

namespace game {

// For bodies driven by an animator state machine with a state-driven skeleton for the skin: plays
// animator states by name (looping is the state's own), pauses by disabling the animator.
class StateAnimationController : public MachineAnimationController {
public:
    engine::WeakRef<engine::Animator> animator;
    engine::WeakRef<engine::SkeletonAnimation> stateSkeleton;

    void SetMachineSkin(const std::string& skinName) override;
    void PlayAnimation(const std::string& anim, bool isLoop) override;
    void Pause() override;
    void Resume() override;
    using MachineAnimationController::PlayAnimation;

protected:
    void Start() override;
};

}  // namespace game
