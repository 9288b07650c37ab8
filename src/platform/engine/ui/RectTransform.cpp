/*
 * Computes UI rectangles in canvas units from anchors, pivots, sizes and the objects' local
 * positions and scales. A Frame pairs a rectangle in an object's local space with the origin and
 * scale that carry it onto the canvas. FrameOf climbs to the nearest canvas, or to the topmost
 * object, and builds the frames from there down, each from its parent's. Results are not cached,
 * so each query sees current values at the cost of that climb. Rotation plays no part.
 */
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {
namespace {

RectTransform::Frame ScreenCanvasFrame(const Object& object)
{
    const View& view = object.GetEngine().GetView();
    RectTransform::Frame frame;
    frame.local = {0.0f, 0.0f, view.CanvasWidth(), static_cast<float>(View::kReferenceHeight)};
    return frame;
}

}  // namespace

RectTransform::Rect RectTransform::Frame::ToCanvas() const
{
    // A negative scale mirrors the rectangle; keep width and height positive.
    const float x0 = origin.x + scale.x * local.x;
    // With origin 100, scale -1, local x -20 and width 40, the edges come out at 120 and 80, which
    // gives x 80 and width 40.
    const float x1 = origin.x + scale.x * (local.x + local.width);
    const float y0 = origin.y + scale.y * local.y;
    const float y1 = origin.y + scale.y * (local.y + local.height);
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

RectTransform::Frame RectTransform::CanvasRootFrame(const Object& canvasObject, const Canvas& canvas)
{
    if (canvas.renderMode == Canvas::RenderMode::ScreenOverlay) {
        // The screen drives an overlay canvas: its own anchors, position and scale do not count.
        return ScreenCanvasFrame(canvasObject);
    }
    Frame frame;
    if (const auto* rect = canvasObject.GetComponent<RectTransform>()) {
        // In its own local space: the object's position is the pivot.
        frame.local = {-rect->pivot.x * rect->sizeDelta.x, -rect->pivot.y * rect->sizeDelta.y, rect->sizeDelta.x,
                       rect->sizeDelta.y};
    }
    return frame;
}

RectTransform::Frame RectTransform::ChildFrame(const Frame& parent, const Object& object)
{
    // These values serve an object without a RectTransform: it fills its parent, moved by its
    // local position.
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{0.0f, 0.0f};
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        anchorMin = rect->anchorMin;
        anchorMax = rect->anchorMax;
        pivot = rect->pivot;
        sizeDelta = rect->sizeDelta;
    }
    const Rect& p = parent.local;
    // Anchors set apart take a share of the parent, and sizeDelta is added to it: a parent 800
    // wide, anchors 0.25 and 0.75 and a sizeDelta of -20 give 380.
    const Vec2 size{p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                    p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    // The anchor reference point: where the pivot sits when the anchored position is zero.
    const Vec2 reference{p.x + p.width * Lerp(anchorMin.x, anchorMax.x, pivot.x),
                         p.y + p.height * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    const Vec3 position = object.LocalPosition();
    const Vec3 scale = object.LocalScale();
    const Vec2 inParent{reference.x + position.x, reference.y + position.y};

    Frame frame;
    // The position is scaled by the parent's scale only; the object's own scale affects its
    // rectangle and its children. For a parent with origin 400, scale 1 and local x -400, both
    // anchors at 0 and position 100 put the pivot at 100 on the canvas.
    frame.origin = {parent.origin.x + parent.scale.x * inParent.x, parent.origin.y + parent.scale.y * inParent.y};
    frame.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
    frame.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return frame;
}

RectTransform::Frame RectTransform::FrameOf(const Object& object)
{
    // A canvas starts its own coordinates, so the climb ends here even when it has parents.
    if (const auto* canvas = object.GetComponent<Canvas>()) {
        return CanvasRootFrame(object, *canvas);
    }
    const Object* parent = object.Parent();
    // Outside any canvas: laid out as if on a screen-overlay canvas.
    return ChildFrame(parent ? FrameOf(*parent) : ScreenCanvasFrame(object), object);
}

RectTransform::Rect RectTransform::CanvasRect() const
{
    return CanvasRectOf(GetObject());
}

Vec2 RectTransform::ParentSize() const
{
    const Object& object = GetObject();
    if (const auto* canvas = object.GetComponent<Canvas>()) {
        const Rect local = CanvasRootFrame(object, *canvas).local;
        return {local.width, local.height};
    }
    const Object* parent = object.Parent();
    const Rect local = parent ? FrameOf(*parent).local : ScreenCanvasFrame(object).local;
    return {local.width, local.height};
}

// In local units, before any scale; CanvasRect includes the scales.
Vec2 RectTransform::Size() const
{
    const Vec2 parent = ParentSize();
    return {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(Vec2 size)
{
    const Vec2 parent = ParentSize();
    // Solves Size's formula for sizeDelta: a width of 780 in an 800-wide parent with anchors 0 and
    // 1 stores -20. With anchors apart, the size still follows later changes of the parent.
    sizeDelta = {size.x - parent.x * (anchorMax.x - anchorMin.x), size.y - parent.y * (anchorMax.y - anchorMin.y)};
}

Vec2 RectTransform::AnchoredPosition() const
{
    return GetObject().LocalPosition().XY();
}

void RectTransform::SetAnchoredPosition(Vec2 position)
{
    Object& object = GetObject();
    // The anchored position is the object's local x and y; its z is kept.
    object.SetLocalPosition(Vec3(position, object.LocalPosition().z));
}

// Pivot and scale stay as they are. At scale 1 the rectangle matches the parent's for any pivot,
// because the pivot shifts the reference point and the local rectangle by equal and opposite
// amounts.
void RectTransform::Stretch()
{
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    SetAnchoredPosition({0.0f, 0.0f});
}

Canvas* RectTransform::GetCanvas() const
{
    return GetObject().GetComponentInParent<Canvas>();
}

}  // namespace engine
