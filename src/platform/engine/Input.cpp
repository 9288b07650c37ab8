/*
 * Turns queued pointer, scroll and back-key events into calls on UI components and world objects.
 * The queue functions only record; ProcessFrame replays the record in arrival order once per
 * frame. A press goes to the topmost UI graphic or, failing that, to the topmost 2D collider, and
 * what it found stays in weak references until EndPress clears them. Moves turn a press into a
 * drag once the pointer has travelled far enough, which rules out a click. Handlers run through
 * Engine::Guard, so one that throws is logged and the remaining events still go out.
 */
#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/ISelectHandler.h"
#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ScrollHandler.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiTree.h"

namespace engine {
namespace {

// The nearest live Selectable on or above `object`. Disabled ones are skipped;
// a non-interactable one still takes the press (and swallows it).
Selectable* NearestSelectable(const Object& object)
{
    // The object itself comes first, then its ancestors; on one object the first enabled
    // Selectable in component order wins.
    for (const Object* current = &object; current; current = current->Parent()) {
        for (Selectable* selectable : current->GetComponents<Selectable>()) {
            if (selectable->IsActiveAndEnabled()) {
                return selectable;
            }
        }
    }
    return nullptr;
}

// Returns the Component rather than the interface, because callers keep it in a WeakRef<Component>
// and Guard needs a Component to name in its log line.
Component* NearestDragHandler(const Object& object)
{
    for (const Object* current = &object; current; current = current->Parent()) {
        for (const auto& component : current->Components()) {
            if (component->IsActiveAndEnabled() && !component->IsDestroying() &&
                dynamic_cast<IDragHandler*>(component.get())) {
                return component.get();
            }
        }
    }
    return nullptr;
}

Component* NearestScrollHandler(const Object& object)
{
    for (const Object* current = &object; current; current = current->Parent()) {
        for (const auto& component : current->Components()) {
            if (component->IsActiveAndEnabled() && !component->IsDestroying() &&
                dynamic_cast<IScrollHandler*>(component.get())) {
                return component.get();
            }
        }
    }
    return nullptr;
}

// Resolves the weak reference on each call, so a target destroyed between two events, or by its
// own previous callback, is skipped. The target must come from NearestDragHandler: the cast result
// is used without a check.
template <typename F>
void CallDrag(Engine& engine, const WeakRef<Component>& target, const char* what, F&& call)
{
    Component* component = target.Get();
    if (!component) {
        return;
    }
    auto* handler = dynamic_cast<IDragHandler*>(component);
    engine.Guard(*component, what, [&] { call(*handler); });
}

void CallSelectHandlers(Engine& engine, const Object& object, bool down)
{
    // Snapshot: a handler may add or destroy components on the object.
    std::vector<WeakRef<Component>> handlers;
    for (const auto& component : object.Components()) {
        if (dynamic_cast<ISelectHandler*>(component.get())) {
            handlers.emplace_back(component.get());
        }
    }
    for (const auto& ref : handlers) {
        Component* component = ref.Get();
        // Checked again here, since an earlier handler in this loop may have destroyed or disabled
        // this one.
        if (!component || !component->IsActiveAndEnabled()) {
            continue;
        }
        auto* handler = dynamic_cast<ISelectHandler*>(component);
        if (down) {
            engine.Guard(*component, "OnSelect", [&] { handler->OnSelect(); });
        } else {
            engine.Guard(*component, "OnSelectUp", [&] { handler->OnSelectUp(); });
        }
    }
}

}  // namespace

void Input::QueuePointerDown(Vec2 screen) { m_events.push_back({EventKind::Down, screen, {}}); }
void Input::QueuePointerUp(Vec2 screen) { m_events.push_back({EventKind::Up, screen, {}}); }
void Input::QueuePointerMove(Vec2 screen) { m_events.push_back({EventKind::Move, screen, {}}); }
void Input::QueueBackKey() { m_events.push_back({EventKind::Back, {}, {}}); }
void Input::QueueScroll(Vec2 screen, Vec2 amount) { m_events.push_back({EventKind::Scroll, screen, amount}); }

// Writes `screen` only when it returns true. UI elements use their rectangle, other objects their
// collider's centre, and objects without a collider their position.
bool Input::ScreenPointOf(const Object& object, Vec2& screen) const
{
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    if (UiTree::IsUiElement(object)) {
        ScreenRect rect = UiTree::ScreenRectOf(object);
        if (const auto clip = UiTree::ClipRectOf(object)) {
            // Aim at the part a finger could actually hit.
            if (const ScreenRect visible = rect.Intersect(*clip); !visible.IsEmpty()) {
                // For example, an element spanning x 0 to 100 under a clip starting at 60 is aimed
                // at x 80, not 50. One clipped away entirely keeps its full rectangle, so the
                // result is still true although a tap there may miss it.
                rect = visible;
            }
        }
        screen = rect.Center();
        return true;
    }
    const View& view = m_engine.GetView();
    if (const Collider2D* collider = Physics2D::ColliderOf(object)) {
        screen = view.WorldToScreen(collider->WorldCenter());
        return true;
    }
    screen = view.WorldToScreen(object.Position());
    return true;
}

// True means the tap was queued, not that it will hit; TapReaches answers that for UI. Both halves
// share one point and normally run in the same ProcessFrame, so no movement can turn the tap into
// a drag.
bool Input::QueueTap(const Object& object)
{
    Vec2 screen;
    if (!ScreenPointOf(object, screen)) {
        return false;
    }
    QueuePointerDown(screen);
    QueuePointerUp(screen);
    return true;
}

bool Input::TapReaches(const Object& object) const
{
    Vec2 screen;
    if (!object.ActiveInHierarchy() || !ScreenPointOf(object, screen)) {
        return false;
    }
    const Graphic* hit = UiTree::Raycast(m_engine, screen);
    // Climbing from the hit graphic lets a label count for the button that contains it. Only the
    // UI raycast is asked, so a point with no graphic under it gives false.
    for (const Object* on = hit ? &hit->GetObject() : nullptr; on; on = on->Parent()) {
        if (on == &object) {
            return true;
        }
    }
    return false;
}

// The object of the graphic that was hit, not of the Selectable above it; null when no press is
// held on UI.
Object* Input::PressedUiObject() const
{
    return m_pressedUi.Get();
}

Object* Input::SelectedWorldObject() const
{
    return m_selectedWorld.Get();
}

bool Input::IsOverUi(Vec2 screen) const
{
    return UiTree::Raycast(m_engine, screen) != nullptr;
}

void Input::ProcessFrame()
{
    m_pressedThisFrame = false;
    m_releasedThisFrame = false;
    m_backReleasedThisFrame = false;
    // The swap hands over the text queued since the last frame and leaves the previous frame's
    // text in the queue, which the clear then drops.
    m_textThisFrame.swap(m_queuedText);
    m_queuedText.clear();
    std::vector<Event> events;
    // Handlers may queue events while this loop runs. Those land in the emptied m_events and wait
    // for the next frame, so the loop's iterators stay valid.
    events.swap(m_events);
    for (const Event& event : events) {
        switch (event.kind) {
        case EventKind::Down: PointerDown(event.position); break;
        case EventKind::Up: PointerUp(event.position); break;
        case EventKind::Move: PointerMove(event.position); break;
        case EventKind::Back: m_backReleasedThisFrame = true; break;
        case EventKind::Scroll: Scroll(event.position, event.amount); break;
        }
    }
}

void Input::PointerDown(Vec2 screen)
{
    if (m_pointerHeld) {
        // The release never came (a lost event): close that press without a click.
        EndPress(m_pointerPosition, true);
    }
    m_pointerPosition = screen;
    m_pressPosition = screen;
    m_pointerHeld = true;
    m_pressedThisFrame = true;
    m_clickEligible = true;
    m_dragging = false;

    if (Graphic* hit = UiTree::Raycast(m_engine, screen)) {
        Object& object = hit->GetObject();
        m_pressedUi = &object;
        // The Selectable and the drag handler are looked up separately and may sit on different
        // objects, such as a button inside a draggable list. Both are held until movement decides
        // between click and drag.
        if (Selectable* selectable = NearestSelectable(object)) {
            m_pressedSelectable = selectable;
            selectable->SetPressed(true);
        }
        if (Component* drag = NearestDragHandler(object)) {
            m_dragTarget = drag;
            const PointerEvent event{screen, screen, {}};
            CallDrag(m_engine, m_dragTarget, "OnPointerDown", [&](IDragHandler& h) { h.OnPointerDown(event); });
        }
        return;  // the UI took it: the world hears nothing
    }

    const Vec3 world = m_engine.GetView().ScreenToWorld(screen);
    if (Object* object = Physics2D::TopmostAtPoint(m_engine, world.XY())) {
        m_selectedWorld = object;
        CallSelectHandlers(m_engine, *object, true);
    }
}

void Input::PointerMove(Vec2 screen)
{
    // Must be taken before m_pointerPosition is overwritten, or each delta would be zero.
    const Vec2 delta = screen - m_pointerPosition;
    m_pointerPosition = screen;
    if (!m_pointerHeld) {
        return;
    }
    if (Selectable* selectable = m_pressedSelectable.Get(); selectable && m_clickEligible) {
        // Pressed looks pressed only while the finger is over it.
        selectable->SetPressed(IsOver(screen, *selectable));
    }
    if (!m_dragTarget.Get()) {
        return;
    }
    if (!m_dragging) {
        // Scaled so the needed travel keeps pace with the UI size: a threshold of 10 at a UI scale
        // of 2 would need 20 screen units.
        const float threshold = kDragThreshold * m_engine.GetView().UiScale();
        if ((screen - m_pressPosition).Length() < threshold) {
            return;
        }
        // Stays set until the press ends, so moving back near the press point neither stops the
        // drag nor restores the click.
        m_dragging = true;
        m_clickEligible = false;  // a drag is not a tap
        // A Selectable that is itself the drag target keeps its pressed look while dragged; any
        // other one lets go as the drag takes over.
        if (Selectable* selectable = m_pressedSelectable.Get();
            selectable && static_cast<Component*>(selectable) != m_dragTarget.Get()) {
            selectable->SetPressed(false);
        }
        const PointerEvent begin{screen, m_pressPosition, delta};
        CallDrag(m_engine, m_dragTarget, "OnBeginDrag", [&](IDragHandler& h) { h.OnBeginDrag(begin); });
    }
    // The move that begins a drag also delivers its first OnDrag, with the same positions and
    // delta.
    const PointerEvent event{screen, m_pressPosition, delta};
    CallDrag(m_engine, m_dragTarget, "OnDrag", [&](IDragHandler& h) { h.OnDrag(event); });
}

// Independent of any press: the target is found afresh from the graphic under the pointer, and the
// event is dropped if no scroll handler is on or above it.
void Input::Scroll(Vec2 screen, Vec2 amount)
{
    const Graphic* hit = UiTree::Raycast(m_engine, screen);
    Component* target = hit ? NearestScrollHandler(hit->GetObject()) : nullptr;
    if (!target) {
        return;
    }
    auto* handler = dynamic_cast<IScrollHandler*>(target);
    const ScrollEvent event{screen, amount};
    m_engine.Guard(*target, "OnScroll", [&] { handler->OnScroll(event); });
}

void Input::PointerUp(Vec2 screen)
{
    m_pointerPosition = screen;
    // Set even when no press is held, so a stray release is still reported for this frame.
    m_releasedThisFrame = true;
    if (!m_pointerHeld) {
        return;
    }
    m_pointerHeld = false;
    EndPress(screen, false);
}

// Closes a press in a fixed order: OnEndDrag, then the click, then OnSelectUp. A cancelled press
// loses only the click; the drag and the world selection still get their closing calls.
void Input::EndPress(Vec2 screen, bool cancelled)
{
    if (m_dragging) {
        const PointerEvent event{screen, m_pressPosition, {}};
        CallDrag(m_engine, m_dragTarget, "OnEndDrag", [&](IDragHandler& h) { h.OnEndDrag(event); });
    }
    if (Selectable* selectable = m_pressedSelectable.Get()) {
        // A click needs a press that never became a drag and a release over the same Selectable.
        // Sliding off and back on without dragging still clicks.
        const bool click = !cancelled && m_clickEligible && IsOver(screen, *selectable);
        selectable->SetPressed(false);
        if (click) {
            m_engine.Guard(*selectable, "OnClick", [&] { selectable->Press(); });
        }
    }
    // Taken before the call: OnSelectUp may start a new selection of its own.
    const WeakRef<Object> selected = m_selectedWorld;
    // Cleared after the click, so PressedUiObject still answers inside a click handler, but before
    // OnSelectUp, where SelectedWorldObject is already null.
    m_pressedUi.Reset();
    m_selectedWorld.Reset();
    m_pressedSelectable.Reset();
    m_dragTarget.Reset();
    m_clickEligible = false;
    m_dragging = false;
    if (Object* object = selected.Get()) {
        CallSelectHandlers(m_engine, *object, false);
    }
}

// Uses the same lookup as PointerDown, so the answer is false when another graphic covers the
// point, when a nested Selectable is nearer, or when this one has been disabled since the press.
bool Input::IsOver(Vec2 screen, const Selectable& selectable) const
{
    const Graphic* hit = UiTree::Raycast(m_engine, screen);
    return hit && NearestSelectable(hit->GetObject()) == &selectable;
}

}  // namespace engine
