/*
 * Reduces the interactable switch, the CanvasGroups above and the finger to one of three states,
 * and writes that state's colour into the target graphic's tint. SetPressed and OnEnable repaint
 * at once. LateUpdate repaints every frame, so a group switched off higher up shows without any
 * notice being sent, and a tint written by other code lasts only until then.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/Object.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UiTree.h"

namespace engine {

bool Selectable::IsInteractable() const
{
    return interactable && IsActiveAndEnabled() && UiTree::IsInteractable(GetObject());
}

Selectable::State Selectable::CurrentState() const
{
    return StateOf(IsInteractable());
}

Selectable::State Selectable::StateOf(bool interactableNow) const
{
    // Disabled outranks pressed, so a held control that is switched off shows the disabled colour.
    if (!interactableNow) {
        return State::Disabled;
    }
    return m_pressed ? State::Pressed : State::Normal;
}

Color Selectable::CurrentTint() const
{
    return TintOf(CurrentState());
}

Color Selectable::TintOf(State state) const
{
    switch (state) {
    case State::Normal: return colors.normal;
    case State::Pressed: return colors.pressed;
    case State::Disabled: return colors.disabled;
    }
    return colors.normal;
}

Graphic* Selectable::TargetGraphic() const
{
    // An explicit target wins; the fallback may be null, so callers test the result.
    if (Graphic* target = targetGraphic.Get()) {
        return target;
    }
    return GetObject().GetComponent<Graphic>();
}

void Selectable::SetPressed(bool pressed)
{
    m_pressed = pressed && IsInteractable();
    ApplyTint();
}

void Selectable::ApplyTint()
{
    ApplyTint(IsInteractable());
}

// Takes the answer from the caller so that LateUpdate climbs the parents once, not twice.
void Selectable::ApplyTint(bool interactableNow)
{
    if (Graphic* target = TargetGraphic()) {
        target->tint = TintOf(StateOf(interactableNow));
    }
}

void Selectable::OnEnable()
{
    ApplyTint();
}

void Selectable::OnDisable()
{
    // A switched-off control leaves its graphic as it found it.
    m_pressed = false;
    if (Graphic* target = TargetGraphic()) {
        // White is neutral, because UiTree multiplies the graphic's colour by the tint.
        target->tint = Color::White();
    }
}

void Selectable::LateUpdate()
{
    // Asked once a frame: the walk above it is the cost of an idle control.
    const bool interactableNow = IsInteractable();
    if (m_pressed && !interactableNow) {
        m_pressed = false;
    }
    ApplyTint(interactableNow);
}

}  // namespace engine
