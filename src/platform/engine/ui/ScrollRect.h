#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/ScrollHandler.h"
#include "platform/engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// Scrolls a content rectangle inside a viewport by dragging or with the wheel. The content
// never leaves a gap: it is clamped so the viewport stays inside it (an axis
// whose content fits the viewport does not scroll). Put a RectMask on the
// viewport to hide, and stop taps on, what lies outside it, and a raycast
// target graphic on it so drags in the gaps between items are caught.
//
// Normalised position: x 0 shows the content's left edge, 1 its right edge;
// y 0 its bottom edge, 1 its top edge.
class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
public:
    // Canvas units one wheel notch moves the content.
    static constexpr float kDefaultScrollSensitivity = 60.0f;

    WeakRef<RectTransform> content;
    WeakRef<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    // Keeps gliding after the finger lifts, slowing down.
    bool inertia = true;
    // The share of its speed a glide keeps after one second.
    float decelerationRate = 0.135f;
    float scrollSensitivity = kDefaultScrollSensitivity;
    UiEvent<Vec2> onValueChanged;

    Vec2 NormalizedPosition() const;
    // Clamped to 0..1 on both axes.
    void SetNormalizedPosition(Vec2 position);
    Vec2 Velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }

    // A finger on a gliding list stops it.
    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    // A wheel turn away from the player shows what lies above (or, sideways, to the right); it stops a glide.
    void OnScroll(const ScrollEvent& event) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    // Moves the content by `delta` canvas units on the scrolling axes and
    // clamps it; returns how far it really moved.
    Vec2 MoveContent(Vec2 delta);
    void Shift(RectTransform& target, Vec2 canvasDelta);

    Vec2 m_velocity;    // canvas units per second
    Vec2 m_frameDelta;  // dragged this frame
    bool m_dragging = false;
};

}  // namespace engine
