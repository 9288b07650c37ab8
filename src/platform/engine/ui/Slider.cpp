/*
 * Turns a pointer position into a value and the value into anchors. Press and drag both go through
 * SetFromScreen, which finds the fraction across the slider's rectangle; SetValue then clamps,
 * stores, redraws and last notifies, so listeners see the fill and handle already moved.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiTree.h"

namespace engine {

float Slider::Clamp(float value) const
{
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // std::clamp needs low <= high, so reversed limits are ordered first: min 10 and max 0 clamp
    // to 0..10.
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

float Slider::Value() const
{
    // Clamped again on reading, since the public limits may have changed after the value was
    // stored.
    return Clamp(m_value);
}

void Slider::SetValue(float value, bool notify)
{
    const float before = Value();
    m_value = Clamp(value);
    UpdateVisuals();
    if (notify && m_value != before) {
        onValueChanged.Invoke(m_value);
    }
}

float Slider::NormalizedValue() const
{
    // Equal limits would divide by zero. Reversed ones still work: min 10, max 0 and value 7.5
    // give 0.25.
    return maxValue == minValue ? 0.0f : (Value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float normalized, bool notify)
{
    SetValue(Lerp(minValue, maxValue, std::clamp(normalized, 0.0f, 1.0f)), notify);
}

void Slider::OnPointerDown(const PointerEvent& event)
{
    SetFromScreen(event.position);
}

void Slider::OnDrag(const PointerEvent& event)
{
    SetFromScreen(event.position);
}

void Slider::SetFromScreen(Vec2 screen)
{
    if (!IsInteractable()) {
        return;
    }
    const Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    if (!canvas) {
        return;
    }
    const RectTransform::Rect rect = RectTransform::CanvasRectOf(GetObject());
    if (rect.width <= 0.0f) {
        return;
    }
    const Vec2 point = UiTree::ScreenToCanvas(*canvas, screen);
    // With the left edge at 100 and width 200, a point at 150 gives 0.25; beyond either edge the
    // fraction is clamped to that end.
    SetNormalizedValue((point.x - rect.x) / rect.width);
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Only the x anchors move, so the vertical layout set on the rectangle stays.
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

}  // namespace engine
