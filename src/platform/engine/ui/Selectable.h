#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {

class Graphic;

// Base of the UI controls a finger presses (Button, Toggle, Slider): the
// interactable switch and the colour tint that shows normal, pressed and
// disabled. The tint is written to the target graphic's `tint`, where the
// renderer picks it up.
class Selectable : public Component {
public:
    enum class State { Normal, Pressed, Disabled };
    struct Colors {
        Color normal = Color::White();
        Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    // The graphic that shows the state; null: the Graphic on this object.
    WeakRef<Graphic> targetGraphic;
    Colors colors;

    // Its own switch, active and enabled, and no CanvasGroup on or above it turning interaction off.
    bool IsInteractable() const;
    State CurrentState() const;
    Color CurrentTint() const;
    Graphic* TargetGraphic() const;

    // What a tap does (a Button clicks, a Toggle flips), for the input and for
    // code and tests. Refused (false) when not interactable.
    virtual bool Press() { return false; }

    // Input plumbing: a finger is down on it and over it.
    void SetPressed(bool pressed);
    bool IsPressed() const { return m_pressed; }

protected:
    // Subclasses that override these call the base.
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the tint in step with interactable and CanvasGroup changes.
    void LateUpdate() override;
    void ApplyTint();

private:
    State StateOf(bool interactableNow) const;
    Color TintOf(State state) const;
    void ApplyTint(bool interactableNow);

    bool m_pressed = false;
};

}  // namespace engine
