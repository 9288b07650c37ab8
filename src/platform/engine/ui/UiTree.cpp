/*
 * Flattens the canvases into one list of draw items, ordered back to front, with screen rectangle,
 * clip, alpha and raycast flags worked out. Raycast reads that same list from the end, so a tap
 * meets elements in the reverse of their drawing order. Questions about a single object climb its
 * parents instead of building the list. Canvas space has y up from the bottom left and screen
 * space y down from the top left, so conversions between them flip y.
 */
#include "platform/engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectMask.h"

namespace engine {
namespace {

// What the CanvasGroups and RectMasks above an element add up to.
struct Inherited {
    // Going down the tree alpha multiplies, the flags can only turn off and the clip can only
    // shrink. An unset clip means no mask at all, unlike an empty one, which hides everything.
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
    std::optional<ScreenRect> clip;
};

void ApplyGroups(const Object& object, Inherited& state)
{
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
        // A disabled group counts as absent. Two enabled groups of alpha 0.5 leave 0.25.
        if (!group.Enabled()) {
            return;
        }
        state.alpha *= group.alpha;
        state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
        state.interactable = state.interactable && group.interactable;
    });
}

// False when an enabled CanvasGroup on `object` or above it turns `flag` off; no order, no clip to work out.
bool AllGroupsAllow(const Object& object, bool CanvasGroup::*flag)
{
    for (const Object* current = &object; current; current = current->Parent()) {
        bool allowed = true;
        current->ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
            allowed = allowed && (!group.Enabled() || group.*flag);
        });
        if (!allowed) {
            return false;
        }
    }
    return true;
}

bool HasLiveMask(const Object& object)
{
    const RectMask* mask = object.GetComponent<RectMask>();
    return mask && mask->Enabled();
}

void ApplyMask(const ScreenRect& rect, Inherited& state)
{
    // The first mask sets the clip; later ones cut it down.
    state.clip = state.clip ? state.clip->Intersect(rect) : rect;
}

// Adds up the ancestors of `object` (not itself) from the top down: the recursion reaches the top first.
void AddAncestorsTopDown(const Object& object, Inherited& state)
{
    const Object* parent = object.Parent();
    if (!parent) {
        return;
    }
    AddAncestorsTopDown(*parent, state);
    ApplyGroups(*parent, state);
    if (HasLiveMask(*parent)) {
        // Masks are combined in screen pixels, so one on an outer canvas also clips a nested
        // canvas that has its own space.
        ApplyMask(UiTree::ScreenRectOf(*parent), state);
    }
}

Inherited InheritedAbove(const Object& object)
{
    Inherited state;
    AddAncestorsTopDown(object, state);
    return state;
}

// The object a canvas-space point is relative to: the nearest canvas object.
const Object* CanvasObjectOf(const Object& object)
{
    // The search starts at the object itself, so a canvas object is its own reference.
    for (const Object* current = &object; current; current = current->Parent()) {
        if (current->GetComponent<Canvas>()) {
            return current;
        }
    }
    return nullptr;
}

bool IsWorldSpace(const Canvas* canvas)
{
    // A null canvas counts as screen overlay, so the conversions below accept one.
    return canvas && canvas->renderMode == Canvas::RenderMode::WorldSpace;
}

Vec2 CanvasPointToScreen(const View& view, const Canvas* canvas, Vec2 point)
{
    if (IsWorldSpace(canvas)) {
        // Canvas units become the canvas object's local units first; its transform then carries
        // the point into the world.
        const float k = canvas->worldUnitsPerCanvasUnit;
        return view.WorldToScreen(canvas->GetObject().TransformPoint(Vec3(point.x * k, point.y * k, 0.0f)));
    }
    const float scale = view.UiScale();
    // At scale 2 on a screen 1440 high, canvas point (10, 20) lands on (20, 1400).
    return {point.x * scale, static_cast<float>(view.ScreenHeight()) - point.y * scale};
}

ScreenRect CanvasRectToScreen(const View& view, const Canvas* canvas, const RectTransform::Rect& rect)
{
    if (!IsWorldSpace(canvas)) {
        const float scale = view.UiScale();
        // The canvas rectangle starts at its bottom edge, the screen one at its top, hence y plus
        // height: y 20, height 100 at scale 2 on 1440 gives a top of 1200.
        return {rect.x * scale, static_cast<float>(view.ScreenHeight()) - (rect.y + rect.height) * scale,
                rect.width * scale, rect.height * scale};
    }
    // The canvas object may be rotated: take the bounds of the four corners.
    const Vec2 corners[4] = {{rect.x, rect.y},
                             {rect.x + rect.width, rect.y},
                             {rect.x, rect.y + rect.height},
                             {rect.x + rect.width, rect.y + rect.height}};
    Vec2 low = CanvasPointToScreen(view, canvas, corners[0]);
    Vec2 high = low;
    for (const Vec2& corner : corners) {
        const Vec2 screen = CanvasPointToScreen(view, canvas, corner);
        low = {std::min(low.x, screen.x), std::min(low.y, screen.y)};
        high = {std::max(high.x, screen.x), std::max(high.y, screen.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

float CanvasPixelsPerUnit(const View& view, const Canvas* canvas)
{
    if (IsWorldSpace(canvas)) {
        // The absolute value keeps the pixel size positive when the canvas is mirrored by a
        // negative scale.
        return view.PixelsPerUnit() * canvas->worldUnitsPerCanvasUnit * std::abs(canvas->GetObject().LossyScale().y);
    }
    return view.UiScale();
}

void CollectCanvases(const Object& object, std::vector<Canvas*>& out)
{
    if (!object.ActiveSelf()) {
        return;
    }
    if (Canvas* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->Enabled()) {
            return;  // a disabled canvas hides everything on it, nested canvases too
        }
        // Added before its children, so at equal sort order a nested canvas is drawn over the one
        // that holds it.
        out.push_back(canvas);
    }
    for (const auto& child : object.Children()) {
        CollectCanvases(*child, out);
    }
}

// What stays the same while one canvas is walked; `out` is shared by all canvases, so their items
// follow one another.
struct Walk {
    const View& view;
    Canvas* canvas;
    std::vector<UiDrawItem>& out;
};

// `state` is passed by value, so a mask or group in one branch does not leak into its siblings.
// The order inside matters: own groups, own graphics, own mask, then children, which draw over
// their parent.
void Visit(Walk& walk, Object& object, const RectTransform::Frame& frame, Inherited state)
{
    ApplyGroups(object, state);
    const ScreenRect rect = CanvasRectToScreen(walk.view, walk.canvas, frame.ToCanvas());
    const float pixelsPerUnit = CanvasPixelsPerUnit(walk.view, walk.canvas) * std::abs(frame.scale.y);
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled()) {
            continue;
        }
        UiDrawItem item;
        item.graphic = graphic;
        item.object = &object;
        item.canvas = walk.canvas;
        item.rect = rect;
        item.clip = state.clip;
        item.alpha = state.alpha;
        item.color = graphic->color * graphic->tint;
        // The colour now includes the groups' alpha: graphic 0.8, tint 0.5 and groups 0.5 give
        // 0.2.
        item.color.a *= state.alpha;
        item.pixelsPerUnit = pixelsPerUnit;
        item.blocksRaycasts = state.blocksRaycasts;
        item.interactable = state.interactable;
        walk.out.push_back(item);
    }
    if (HasLiveMask(object)) {
        // Applied after this object's own graphics were listed, so a mask clips its descendants
        // and not itself.
        ApplyMask(rect, state);
    }
    for (const auto& child : object.Children()) {
        if (!child->ActiveSelf() || child->GetComponent<Canvas>()) {
            continue;  // a nested canvas draws as a canvas of its own
        }
        Visit(walk, *child, RectTransform::ChildFrame(frame, *child), state);
    }
}

}  // namespace

ScreenRect ScreenRect::Intersect(const ScreenRect& other) const
{
    const float left = std::max(x, other.x);
    const float top = std::max(y, other.y);
    const float right = std::min(x + width, other.x + other.width);
    const float bottom = std::min(y + height, other.y + other.height);
    // Rectangles that don't meet give an empty one rather than negative sizes: spans 0..10 and
    // 20..30 yield left 20, right 10, so width 0.
    if (right < left || bottom < top) {
        return {left, top, 0.0f, 0.0f};
    }
    return {left, top, right - left, bottom - top};
}

std::vector<Canvas*> UiTree::Canvases(Engine& engine)
{
    std::vector<Canvas*> canvases;
    for (Scene* scene : engine.Scenes().SearchOrder()) {
        for (const auto& root : scene->RootObjects()) {
            CollectCanvases(*root, canvases);
        }
    }
    // Stable: equal sort orders keep hierarchy order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = !IsWorldSpace(a);
        const bool bOverlay = !IsWorldSpace(b);
        if (aOverlay != bOverlay) {
            // World-space canvases sort first, so overlays are drawn on top of them whatever their
            // sortOrder, which only decides within the same kind.
            return bOverlay;
        }
        return a->sortOrder < b->sortOrder;
    });
    return canvases;
}

std::vector<UiDrawItem> UiTree::DrawList(Engine& engine)
{
    std::vector<UiDrawItem> items;
    const View& view = engine.GetView();
    for (Canvas* canvas : Canvases(engine)) {
        Object& root = canvas->GetObject();
        Walk walk{view, canvas, items};
        // The walk starts at the canvas, so groups and masks above a nested canvas are brought in
        // here.
        Visit(walk, root, RectTransform::CanvasRootFrame(root, *canvas), InheritedAbove(root));
    }
    return items;
}

Graphic* UiTree::Raycast(Engine& engine, Vec2 screen)
{
    const std::vector<UiDrawItem> items = DrawList(engine);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // `interactable` is not tested: a disabled control still takes the hit and covers what
        // lies beneath it.
        if (!it->graphic->raycastTarget || !it->blocksRaycasts || !it->rect.Contains(screen)) {
            continue;
        }
        // The part of an element cut off by a mask takes no hits, which fall through to what was
        // drawn earlier.
        if (it->clip && !it->clip->Contains(screen)) {
            continue;
        }
        if (it->object->IsDestroying()) {
            continue;  // a panel closed by an earlier tap of this frame takes no more
        }
        return it->graphic;
    }
    return nullptr;
}

ScreenRect UiTree::ScreenRectOf(const Object& object)
{
    const Object* canvasObject = CanvasObjectOf(object);
    const Canvas* canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
    return CanvasRectToScreen(object.GetEngine().GetView(), canvas, RectTransform::CanvasRectOf(object));
}

float UiTree::EffectiveAlpha(const Object& object)
{
    Inherited state = InheritedAbove(object);
    // InheritedAbove leaves the object out, so its own groups are added here. The graphic's own
    // colour is not part of the result.
    ApplyGroups(object, state);
    return state.alpha;
}

bool UiTree::BlocksRaycasts(const Object& object)
{
    return AllGroupsAllow(object, &CanvasGroup::blocksRaycasts);
}

bool UiTree::IsInteractable(const Object& object)
{
    return AllGroupsAllow(object, &CanvasGroup::interactable);
}

std::optional<ScreenRect> UiTree::ClipRectOf(const Object& object)
{
    // A mask on the object itself is not counted, as in the draw list; empty when no live mask
    // lies above.
    return InheritedAbove(object).clip;
}

float UiTree::PixelsPerUnitOf(const Object& object)
{
    const Object* canvasObject = CanvasObjectOf(object);
    const Canvas* canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
    return CanvasPixelsPerUnit(object.GetEngine().GetView(), canvas) * std::abs(RectTransform::FrameOf(object).scale.y);
}

bool UiTree::IsUiElement(const Object& object)
{
    return CanvasObjectOf(object) && (object.GetComponent<RectTransform>() || object.GetComponent<Graphic>());
}

Vec2 UiTree::ScreenToCanvas(const Canvas& canvas, Vec2 screen)
{
    const View& view = canvas.GetEngine().GetView();
    if (IsWorldSpace(&canvas)) {
        // The inverse of CanvasPointToScreen: screen to world, then into the canvas object's local
        // space, where z is dropped.
        const Vec3 local = canvas.GetObject().InverseTransformPoint(view.ScreenToWorld(screen));
        const float k = canvas.worldUnitsPerCanvasUnit;
        // A zero unit size cannot be divided out, so the point becomes the origin.
        return k == 0.0f ? Vec2{} : Vec2{local.x / k, local.y / k};
    }
    const float scale = view.UiScale();
    // At scale 2 on a screen 1440 high, pixel (20, 1400) goes back to (10, 20).
    return {screen.x / scale, (static_cast<float>(view.ScreenHeight()) - screen.y) / scale};
}

Vec2 UiTree::CanvasToScreen(const Canvas& canvas, Vec2 point)
{
    return CanvasPointToScreen(canvas.GetEngine().GetView(), &canvas, point);
}

ScreenRect UiTree::CanvasToScreen(const Canvas& canvas, const RectTransform::Rect& rect)
{
    return CanvasRectToScreen(canvas.GetEngine().GetView(), &canvas, rect);
}

}  // namespace engine
