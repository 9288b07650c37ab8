#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Canvas;
class Object;

// A rectangle in its parent's rectangle, in reference-canvas units (y up, as
// the world). Anchors and pivot are fractions of the parent (0,0 bottom left;
// 1,1 top right); the object's local position x,y is the anchored position
// (the pivot's offset from the anchor point), and its local scale scales the
// rectangle about the pivot. Rotation is ignored in UI layout.
//
// The parent rectangle is the parent's RectTransform; a rectangle directly
// under a screen-overlay canvas gets the whole canvas (CanvasWidth() x 720).
// A plain object (no RectTransform) inside a UI tree lays out as if it
// stretched over its parent, so grouping objects never breaks a layout.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};

    struct Rect {
        float x = 0.0f;  // left, in canvas units
        float y = 0.0f;  // bottom
        float width = 0.0f;
        float height = 0.0f;
        bool Contains(Vec2 point) const
        {
            return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
        }
        Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    };

    // The rectangle in the space of its canvas (canvas units, origin bottom left,
    // scales of the parents applied). For a world-space canvas the canvas space
    // is the canvas object's local space, in canvas units.
    Rect CanvasRect() const;
    // Its own size, before scaling: the anchors' span plus sizeDelta.
    Vec2 Size() const;
    void SetSize(Vec2 size);
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // Stretches to fill the parent (anchors 0..1, size delta 0, anchored position 0).
    void Stretch();
    // The size of the rectangle it is laid out in (its parent's, or the canvas).
    Vec2 ParentSize() const;

    // The canvas this rectangle is drawn on (the nearest Canvas above or on it), or null.
    Canvas* GetCanvas() const;

    // --- Layout of any object in a UI tree (with or without a RectTransform) ---
    // How an object's own units map into its canvas space:
    // canvasPoint = origin + scale * ownPoint, and `local` is its rectangle in
    // its own units (the pivot at 0,0).
    struct Frame {
        Vec2 origin;
        Vec2 scale{1.0f, 1.0f};
        Rect local;
        Rect ToCanvas() const;
    };
    static Frame FrameOf(const Object& object);
    static Rect CanvasRectOf(const Object& object) { return FrameOf(object).ToCanvas(); }
    // The frame of the canvas object itself: the root every layout starts from.
    static Frame CanvasRootFrame(const Object& canvasObject, const Canvas& canvas);
    // The frame of `object` laid out inside a parent with frame `parent`.
    static Frame ChildFrame(const Frame& parent, const Object& object);
};

}  // namespace engine
