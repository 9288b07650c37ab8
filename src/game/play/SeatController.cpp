/*
 * Passes animation names to the order board's animator and turns a patience share into a bar
 * sprite and a mask height, skipping whichever target is gone.
 */
#include "game/play/SeatController.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

namespace {
constexpr float kPlentyShare = 0.5f;
constexpr float kHalfShare = 0.2f;
}  // namespace

void SeatController::Play(std::string_view anim)
{
    if (engine::Animator* animator = orderAnimator.Get()) {
        animator->Play(anim);
    }
}

void SeatController::UpdateWaitBar(float fillAmount)
{
    if (engine::SpriteRenderer* bar = frontBar.Get()) {
        // Both bounds are strict: exactly 0.5 gives look 1, and exactly 0.2 gives look 2.
        const std::size_t look = fillAmount > kPlentyShare ? 0 : (fillAmount > kHalfShare ? 1 : 2);
        bar->sprite = frontBars[look];
    }
    if (engine::Object* mask = spriteMask.Get()) {
        mask->SetLocalScale({1.0f, fillAmount, 1.0f});
    }
}

}  // namespace game
