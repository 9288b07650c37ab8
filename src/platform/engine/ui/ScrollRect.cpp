#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiTree.h"

namespace engine {
namespace {

using Rect = RectTransform::Rect;

// How far the viewport has travelled along the content, 0..1; 0 when the content fits.
float Normalized(float viewStart, float viewSize, float contentStart, float contentSize)
{
    const float hidden = contentSize - viewSize;
    return hidden > 0.0f ? std::clamp((viewStart - contentStart) / hidden, 0.0f, 1.0f) : 0.0f;
}

// The content's start after moving by `delta`, kept covering the view; unchanged when it fits.
float ClampedStart(float viewStart, float viewSize, float contentStart, float contentSize, float delta)
{
    if (contentSize <= viewSize) {
        return contentStart;
    }
    return std::clamp(contentStart + delta, viewStart + viewSize - contentSize, viewStart);
}

}  // namespace

Vec2 ScrollRect::NormalizedPosition() const
{
    const RectTransform* target = content.Get();
    const RectTransform* view = viewport.Get() ? viewport.Get() : GetObject().GetComponent<RectTransform>();
    if (!target || !view) {
        return {};
    }
    const Rect c = target->CanvasRect();
    const Rect v = view->CanvasRect();
    return {Normalized(v.x, v.width, c.x, c.width), Normalized(v.y, v.height, c.y, c.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position)
{
    RectTransform* target = content.Get();
    const RectTransform* view = viewport.Get() ? viewport.Get() : GetObject().GetComponent<RectTransform>();
    if (!target || !view) {
        return;
    }
    const Vec2 before = NormalizedPosition();
    const Vec2 n{std::clamp(position.x, 0.0f, 1.0f), std::clamp(position.y, 0.0f, 1.0f)};
    const Rect c = target->CanvasRect();
    const Rect v = view->CanvasRect();
    Vec2 delta;
    if (c.width > v.width) {
        delta.x = (v.x - n.x * (c.width - v.width)) - c.x;
    }
    if (c.height > v.height) {
        delta.y = (v.y - n.y * (c.height - v.height)) - c.y;
    }
    Shift(*target, delta);
    if (NormalizedPosition() != before) {
        onValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollRect::Shift(RectTransform& target, Vec2 canvasDelta)
{
    // The anchored position is in the parent's units: undo the parents' scale.
    const Object* parent = target.GetObject().Parent();
    const Vec2 scale = parent ? RectTransform::FrameOf(*parent).scale : Vec2{1.0f, 1.0f};
    const Vec2 anchored = target.AnchoredPosition();
    target.SetAnchoredPosition({anchored.x + (scale.x != 0.0f ? canvasDelta.x / scale.x : 0.0f),
                                anchored.y + (scale.y != 0.0f ? canvasDelta.y / scale.y : 0.0f)});
}

Vec2 ScrollRect::MoveContent(Vec2 delta)
{
    RectTransform* target = content.Get();
    const RectTransform* view = viewport.Get() ? viewport.Get() : GetObject().GetComponent<RectTransform>();
    if (!target || !view) {
        return {};
    }
    const Vec2 before = NormalizedPosition();
    const Rect c = target->CanvasRect();
    const Rect v = view->CanvasRect();
    // An axis that does not scroll is left exactly where the layout put it.
    const Vec2 moved{horizontal ? ClampedStart(v.x, v.width, c.x, c.width, delta.x) - c.x : 0.0f,
                     vertical ? ClampedStart(v.y, v.height, c.y, c.height, delta.y) - c.y : 0.0f};
    if (moved.x != 0.0f || moved.y != 0.0f) {
        Shift(*target, moved);
    }
    if (NormalizedPosition() != before) {
        onValueChanged.Invoke(NormalizedPosition());
    }
    return moved;
}

void ScrollRect::OnPointerDown(const PointerEvent& /*event*/)
{
    m_velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEvent& /*event*/)
{
    m_dragging = true;
    m_velocity = {};
    m_frameDelta = {};
}

void ScrollRect::OnDrag(const PointerEvent& event)
{
    if (!m_dragging) {
        return;
    }
    const Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    if (!canvas) {
        return;
    }
    const Vec2 now = UiTree::ScreenToCanvas(*canvas, event.position);
    const Vec2 before = UiTree::ScreenToCanvas(*canvas, event.position - event.delta);
    m_frameDelta = m_frameDelta + MoveContent(now - before);
}

void ScrollRect::OnEndDrag(const PointerEvent& /*event*/)
{
    m_dragging = false;
    if (!inertia) {
        m_velocity = {};
    }
}

void ScrollRect::OnScroll(const ScrollEvent& event)
{
    if (m_dragging) {
        return;  // the finger holds the list
    }
    m_velocity = {};
    // Showing what lies above moves the content down (canvas y points up); to the right moves it left.
    MoveContent({-event.amount.x * scrollSensitivity, -event.amount.y * scrollSensitivity});
}

void ScrollRect::Update()
{
    // Real time: lists still scroll while the game is paused behind them.
    const float dt = GetEngine().Time().UnscaledDeltaTime();
    if (dt <= 0.0f) {
        return;
    }
    if (m_dragging) {
        // Smoothed, so one uneven frame does not decide the glide.
        m_velocity = Lerp(m_velocity, m_frameDelta / dt, std::min(1.0f, dt * 10.0f));
        m_frameDelta = {};
        return;
    }
    if (!inertia || (m_velocity.x == 0.0f && m_velocity.y == 0.0f)) {
        MoveContent({});  // the content may have changed size: keep it clamped
        return;
    }
    const Vec2 wanted = m_velocity * dt;
    const Vec2 moved = MoveContent(wanted);
    // Against an edge the glide stops on that axis.
    if (std::abs(moved.x - wanted.x) > 1e-4f) {
        m_velocity.x = 0.0f;
    }
    if (std::abs(moved.y - wanted.y) > 1e-4f) {
        m_velocity.y = 0.0f;
    }
    m_velocity = m_velocity * std::pow(decelerationRate, dt);
    if (m_velocity.Length() < 1.0f) {
        m_velocity = {};
    }
}

void ScrollRect::OnDisable()
{
    m_dragging = false;
    m_velocity = {};
    m_frameDelta = {};
}

}  // namespace engine
