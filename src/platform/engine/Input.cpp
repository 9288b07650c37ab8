#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"

namespace engine {

void Input::QueuePointerDown(Vec2 screen) { m_events.push_back({EventKind::Down, screen}); }
void Input::QueuePointerUp(Vec2 screen) { m_events.push_back({EventKind::Up, screen}); }
void Input::QueuePointerMove(Vec2 screen) { m_events.push_back({EventKind::Move, screen}); }
void Input::QueueBackKey() { m_events.push_back({EventKind::Back, {}}); }

bool Input::QueueTap(const Object& object)
{
    const Vec2 screen = m_engine.GetView().WorldToScreen(object.Position());
    QueuePointerDown(screen);
    QueuePointerUp(screen);
    return true;
}

void Input::ProcessFrame()
{
    m_pressedThisFrame = false;
    m_releasedThisFrame = false;
    m_backReleasedThisFrame = false;
    std::vector<Event> events;
    events.swap(m_events);
    for (const Event& event : events) {
        m_pointerPosition = event.kind == EventKind::Back ? m_pointerPosition : event.position;
        switch (event.kind) {
        case EventKind::Down: m_pointerHeld = true; m_pressedThisFrame = true; break;
        case EventKind::Up: m_pointerHeld = false; m_releasedThisFrame = true; break;
        case EventKind::Move: break;
        case EventKind::Back: m_backReleasedThisFrame = true; break;
        }
    }
}

}  // namespace engine
