#pragma once

#include "platform/engine/Math.h"

namespace engine {

// One pointer event as a drag handler sees it, in screen pixels (origin top left).
struct PointerEvent {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // moved since the last event
};

// Implemented by UI components that follow a finger (Slider, ScrollRect,
// Carousel). The nearest one above or on the pressed element gets the press;
// the drag begins once the finger has moved past the input's drag threshold,
// and from then on the press no longer counts as a click. OnEndDrag comes
// when the finger lifts (or the press is cancelled) after OnBeginDrag.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};

}  // namespace engine
