#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {

class Component;
class Engine;
class Object;
class Selectable;

// Pointer and key input. The front end (window or test) queues events; the
// engine dispatches them once per frame before the per-frame calls.
//
// Finger down: the UI is hit first (the topmost raycast target in draw order,
// see UiTree); when it takes the press the world gets nothing. Otherwise the
// nearest world collider under the finger is selected and every
// ISelectHandler on its object hears OnSelect.
// Finger up: the selected world object hears OnSelectUp (wherever the finger
// is by then), and the Button (or other Selectable) that took the press
// fires only if the finger is still over it and the press did not turn into
// a drag. Drags go to the Slider, ScrollRect or Carousel that took the press.
// Wheel: a turn goes to the nearest IScrollHandler (a ScrollRect) on or above
// the topmost UI raycast target under the pointer.
class Input {
public:
    // Finger travel, in reference-canvas units, before a press becomes a drag.
    static constexpr float kDragThreshold = 10.0f;
    static constexpr char kBackspace = '\b';

    explicit Input(Engine& engine) : m_engine(engine) {}

    // --- Event injection (screen pixels, origin top left) ---
    void QueuePointerDown(Vec2 screen);
    void QueuePointerUp(Vec2 screen);
    void QueuePointerMove(Vec2 screen);
    void QueueBackKey();
    // A wheel turn at a screen point, in notches: x to the right, y away from the player.
    void QueueScroll(Vec2 screen, Vec2 amount);
    // Typed text (UTF-8) and the backspace key, for the focused text field.
    void QueueText(std::string_view utf8) { m_queuedText.append(utf8); }
    void QueueBackspace() { m_queuedText.push_back(kBackspace); }
    // Queues a press and release at the centre of `object` on screen: of its UI
    // rectangle (the visible part, when a mask clips it), else of its collider,
    // else of its position. False (nothing queued) when the object is inactive.
    bool QueueTap(const Object& object);
    bool ScreenPointOf(const Object& object, Vec2& screen) const;
    // Whether a tap queued now would land on `object` (or a child): it is active and no other UI covers it.
    bool TapReaches(const Object& object) const;

    // --- Queries for the current frame ---
    bool PointerPressedThisFrame() const { return m_pressedThisFrame; }
    bool PointerReleasedThisFrame() const { return m_releasedThisFrame; }
    bool PointerHeld() const { return m_pointerHeld; }
    Vec2 PointerPosition() const { return m_pointerPosition; }
    bool BackKeyReleasedThisFrame() const { return m_backReleasedThisFrame; }
    // What was typed since the last frame, in order; kBackspace stands for each backspace.
    const std::string& TextThisFrame() const { return m_textThisFrame; }
    // The current press has turned into a drag.
    bool IsDragging() const { return m_dragging; }
    // What the current press went down on; null when nothing (or it is gone).
    Object* PressedUiObject() const;
    Object* SelectedWorldObject() const;
    // Whether a UI raycast target lies under the screen point.
    bool IsOverUi(Vec2 screen) const;

    // Engine hook: dispatches the events queued since the last frame.
    void ProcessFrame();

private:
    enum class EventKind { Down, Up, Move, Back, Scroll };
    struct Event {
        EventKind kind;
        Vec2 position;
        Vec2 amount;  // Scroll only
    };

    void PointerDown(Vec2 screen);
    void PointerUp(Vec2 screen);
    void PointerMove(Vec2 screen);
    void Scroll(Vec2 screen, Vec2 amount);
    // Finishes the current press: ends a drag, clicks (unless cancelled), lifts the world selection.
    void EndPress(Vec2 screen, bool cancelled);
    bool IsOver(Vec2 screen, const Selectable& selectable) const;

    Engine& m_engine;
    std::vector<Event> m_events;
    std::string m_queuedText;
    std::string m_textThisFrame;
    bool m_pressedThisFrame = false;
    bool m_releasedThisFrame = false;
    bool m_backReleasedThisFrame = false;
    bool m_pointerHeld = false;
    Vec2 m_pointerPosition;
    Vec2 m_pressPosition;
    // What the finger went down on: a UI element or a world object.
    WeakRef<Object> m_pressedUi;
    WeakRef<Object> m_selectedWorld;
    WeakRef<Selectable> m_pressedSelectable;
    WeakRef<Component> m_dragTarget;  // a component that is an IDragHandler
    bool m_clickEligible = false;
    bool m_dragging = false;
};

}  // namespace engine
