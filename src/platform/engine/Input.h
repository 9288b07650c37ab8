#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {

class Engine;
class Object;

// Pointer and key input. The front end (window or test) queues events; the
// engine dispatches them once per frame before the per-frame calls.
class Input {
public:
    explicit Input(Engine& engine) : m_engine(engine) {}

    void QueuePointerDown(Vec2 screen);
    void QueuePointerUp(Vec2 screen);
    void QueuePointerMove(Vec2 screen);
    void QueueBackKey();
    bool QueueTap(const Object& object);

    bool PointerPressedThisFrame() const { return m_pressedThisFrame; }
    bool PointerReleasedThisFrame() const { return m_releasedThisFrame; }
    bool PointerHeld() const { return m_pointerHeld; }
    Vec2 PointerPosition() const { return m_pointerPosition; }
    bool BackKeyReleasedThisFrame() const { return m_backReleasedThisFrame; }

    // Engine hook: dispatches the events queued since the last frame.
    void ProcessFrame();

private:
    enum class EventKind { Down, Up, Move, Back };
    struct Event {
        EventKind kind;
        Vec2 position;
    };

    Engine& m_engine;
    std::vector<Event> m_events;
    bool m_pressedThisFrame = false;
    bool m_releasedThisFrame = false;
    bool m_backReleasedThisFrame = false;
    bool m_pointerHeld = false;
    Vec2 m_pointerPosition;
};

}  // namespace engine
