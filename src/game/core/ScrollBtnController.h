#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class ScrollRect;
}

namespace game {

// The arrow buttons beside a horizontal scroll view: each press glides the
// view one whole width of its range left or right; the view's clamp stops it
// at its ends. Every press runs its own tween, so presses never cancel.
class ScrollBtnController : public engine::Component {
public:
    // The design's key word, spelling included, for both directions.
    static constexpr std::string_view kTweenKey = "LeftScoll";
    static constexpr float kScrollDuration = 0.25f;

    engine::WeakRef<engine::ScrollRect> scrollRect;

    void OnLeftScroll();
    void OnRightScroll();

private:
    void Scroll(float step);
};

}  // namespace game
