/*
 * Holds the animator weakly and looks it up on enabling, so playing a state does nothing when
 * there is none.
 */
#include "game/kitchen/FoodAnimatorController.h"

#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"

namespace game {

void FoodAnimatorController::Play(std::string_view animationState)
{
    if (auto* animator = anim.Get()) {
        animator->Play(animationState);
    }
}

void FoodAnimatorController::OnEnable()
{
    anim = GetObject().GetComponent<engine::Animator>();
}

void FoodAnimatorController::OnDisable()
{
    auto* animator = anim.Get();
    // An animator without this state is left in whatever state it was.
    if (animator && animator->HasState(kIdle)) {
        animator->Play(kIdle);
    }
}

}  // namespace game
