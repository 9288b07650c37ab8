/*
 * Gives panels empty show and hide defaults and a one-time closing step for derived classes to
 * call.
 */
#include "game/core/UIView.h"

#include "game/core/UIController.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"

namespace game {

void UIView::OnHide() {}

void UIView::OnShow() {}

void UIView::OnShow(engine::Object& /*parent*/) {}

bool UIView::BeginClose(bool& closing, engine::Animator* animator)
{
    if (closing) {
        return false;
    }
    // Set before the pop, so a repeated call returns false above and pops no second panel.
    closing = true;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    if (animator) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    return true;
}

}  // namespace game
