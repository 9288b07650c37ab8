#pragma once

#include "platform/engine/Trackable.h"
#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue, set by a finger pressed or dragged
// across the slider's own rectangle (left = min, right = max). An optional
// fill rectangle stretches from the left to the value; an optional handle
// rectangle is anchored at the value.
class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    WeakRef<RectTransform> fillRect;
    WeakRef<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float Value() const;
    // Clamped (and rounded with wholeNumbers); onValueChanged fires only on a change, and only with `notify`.
    void SetValue(float value, bool notify = true);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized, bool notify = true);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnEnable() override;

private:
    float Clamp(float value) const;
    void SetFromScreen(Vec2 screen);
    void UpdateVisuals();

    float m_value = 0.0f;
};

}  // namespace engine
