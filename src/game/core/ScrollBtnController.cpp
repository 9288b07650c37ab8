/*
 * Turns an arrow press into a short eased tween of the scroll view's horizontal position. Both
 * handlers share Scroll and differ only in the sign of the step.
 */
#include "game/core/ScrollBtnController.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/ScrollRect.h"

namespace game {

void ScrollBtnController::OnLeftScroll()
{
    Scroll(-1.0f);
}

void ScrollBtnController::OnRightScroll()
{
    Scroll(1.0f);
}

void ScrollBtnController::Scroll(float step)
{
    engine::ScrollRect* view = scrollRect.Get();
    if (!view) {
        LOG_WARNING << "The scroll arrows on " << DebugName() << " have no scroll view";
        return;
    }
    const float from = view->NormalizedPosition().x;
    // The game time joins the key, so presses at different times get different keys.
    const std::string key = std::string(kTweenKey) + std::to_string(GetEngine().Time().Time());
    GetEngine()
        .Tweens()
        .Float(*this, from, from + step, kScrollDuration,
               [this](float value) {
                   // The view is looked up on every step because it may vanish during the glide;
                   // its vertical position is kept.
                   if (engine::ScrollRect* target = scrollRect.Get()) {
                       target->SetNormalizedPosition({value, target->NormalizedPosition().y});
                   }
               })
        .SetEase(engine::Ease::OutQuint)
        .SetKey(key);
}

}  // namespace game
