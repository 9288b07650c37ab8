#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;
class Object;

// A rectangle on the screen in pixels: origin at the top left, y down.
struct ScreenRect {
    float x = 0.0f;  // left
    float y = 0.0f;  // top
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(Vec2 point) const
    {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }
    // The overlap of both; an empty rectangle (zero size) when they do not meet.
    ScreenRect Intersect(const ScreenRect& other) const;
    bool operator==(const ScreenRect&) const = default;
};

// One graphic to draw, with its place, clip and colour resolved.
struct UiDrawItem {
    Graphic* graphic = nullptr;  // an Image, a Text, ...: dynamic_cast to draw it
    Object* object = nullptr;
    Canvas* canvas = nullptr;  // the canvas it is drawn on
    ScreenRect rect;           // on screen; for a rotated world-space canvas, the bounds
    // When set, draw only inside it (an empty clip: draw nothing).
    std::optional<ScreenRect> clip;
    float alpha = 1.0f;          // product of the CanvasGroup alphas on it and above it
    Color color;                 // graphic colour x its tint, alpha x `alpha`: draw with this
    float pixelsPerUnit = 1.0f;  // screen pixels per canvas unit of the element (font size x this = pixels)
    bool blocksRaycasts = true;  // no CanvasGroup on or above it turns taps off
    bool interactable = true;    // no CanvasGroup on or above it turns interaction off
};

// Read-only views of the UI trees for the renderer and the input.
//
// Draw order, back to front: world-space canvases, then screen-overlay
// canvases (those lie above the world); within each, by Canvas::sortOrder,
// equal orders in hierarchy order (scenes in load order, then the objects
// kept across loads). Inside a canvas: depth first, a parent before its
// children, later siblings on top. A Canvas below another canvas starts a
// canvas of its own with its own sort order. Inactive objects and disabled
// canvases hide their subtrees; disabled graphics are not listed.
//
// Screen mapping: a screen-overlay canvas is CanvasWidth() x 720 canvas units,
// one unit = View::UiScale() pixels, y flipped to the screen's top-left
// origin. A world-space canvas point p lies at
// canvasObject.TransformPoint(p * worldUnitsPerCanvasUnit) in the world and
// goes through the camera.
class UiTree {
public:
    // Live canvases in draw order (back to front).
    static std::vector<Canvas*> Canvases(Engine& engine);
    // Every active and enabled graphic in draw order (back to front).
    static std::vector<UiDrawItem> DrawList(Engine& engine);
    // The topmost raycast-target graphic under `screen`: inside its clip, not
    // below a CanvasGroup with blocksRaycasts off (alpha does not matter) and
    // not being destroyed. Null: none.
    static Graphic* Raycast(Engine& engine, Vec2 screen);

    // --- One element (any object in a UI tree, RectTransform or not) ---
    static ScreenRect ScreenRectOf(const Object& object);
    // Product of the enabled CanvasGroup alphas on it and above it.
    static float EffectiveAlpha(const Object& object);
    static bool BlocksRaycasts(const Object& object);
    static bool IsInteractable(const Object& object);
    // The intersection of the RectMasks above it (not its own); none when nothing clips it.
    static std::optional<ScreenRect> ClipRectOf(const Object& object);
    static float PixelsPerUnitOf(const Object& object);
    // On a canvas, with a RectTransform or a Graphic.
    static bool IsUiElement(const Object& object);

    // --- Canvas space (of the canvas object `canvas` sits on) ---
    static Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screen);
    static Vec2 CanvasToScreen(const Canvas& canvas, Vec2 point);
    static ScreenRect CanvasToScreen(const Canvas& canvas, const RectTransform::Rect& rect);
};

}  // namespace engine
