#pragma once

#include "platform/engine/Math.h"

namespace engine {

// One turn of a mouse wheel (or a two-finger swipe on a touchpad) over the UI.
struct ScrollEvent {
    Vec2 position;  // the pointer, in screen pixels (origin top left)
    // Wheel notches, fractions allowed: x to the right, y away from the player (up).
    Vec2 amount;
};

// Implemented by UI components that scroll under a wheel (ScrollRect). The nearest one on or above the
// topmost raycast target under the pointer hears the turn; none hears it when the pointer is off the UI.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const ScrollEvent& event) = 0;
};

}  // namespace engine
