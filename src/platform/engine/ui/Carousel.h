#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/UiEvent.h"

namespace engine {

class Object;
class RectTransform;

// A horizontal row of pages that snaps one page into the middle of its
// viewport (this object's rectangle). The pages are the active children of
// `content`, left to right; a swipe past `swipeThreshold` turns to the next
// or previous page, a shorter one springs back. The snap runs on real time,
// so the carousel works while the game is paused.
class Carousel : public Component, public IDragHandler {
public:
    WeakRef<RectTransform> content;
    float snapDuration = 0.3f;
    Ease snapEase = Ease::OutCubic;
    // How far a swipe must travel to turn the page, as a share of the viewport width.
    float swipeThreshold = 0.15f;
    // Fires with the new index whenever the current page changes.
    UiEvent<int> onPageChanged;

    int CurrentPage() const { return m_page; }
    int PageCount() const;
    // Makes `index` (clamped) the current page and moves it to the middle: tweened, or at once.
    void SnapTo(int index, bool animate = true);
    void Next() { SnapTo(m_page + 1); }
    void Previous() { SnapTo(m_page - 1); }
    bool IsSnapping() const;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    std::vector<Object*> Pages() const;
    // The content's anchored x that puts page `index` in the middle of the viewport.
    float ContentXFor(int index) const;
    int NearestPage() const;
    float ParentScaleX() const;
    void SetContentX(float x);

    int m_page = 0;
    TweenId m_snap = 0;
    bool m_dragging = false;
    int m_dragStartPage = 0;
    float m_dragStartX = 0.0f;
    float m_dragStartPointer = 0.0f;  // canvas units
};

}  // namespace engine
