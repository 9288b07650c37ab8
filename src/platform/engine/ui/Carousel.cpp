/*
 * Slides a content rectangle sideways until one of its active children is centred in the viewport.
 * Pages and positions are read afresh on each call, so the page set may change between calls. A
 * drag moves the content directly, then OnEndDrag picks a page and passes it to SnapTo, which
 * changes the current page and either starts a tween or places the content at once.
 */
#include "platform/engine/ui/Carousel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiTree.h"

namespace engine {

std::vector<Object*> Carousel::Pages() const
{
    std::vector<Object*> pages;
    if (const RectTransform* target = content.Get()) {
        for (const auto& child : target->GetObject().Children()) {
            if (child->ActiveSelf()) {
                pages.push_back(child.get());
            }
        }
    }
    return pages;
}

int Carousel::PageCount() const
{
    return static_cast<int>(Pages().size());
}

// Canvas units per unit of the content's anchored position. Callers divide by it, so a zero scale
// is replaced by 1.
float Carousel::ParentScaleX() const
{
    const RectTransform* target = content.Get();
    const Object* parent = target ? target->GetObject().Parent() : nullptr;
    const float scale = parent ? RectTransform::FrameOf(*parent).scale.x : 1.0f;
    return scale == 0.0f ? 1.0f : scale;
}

float Carousel::ContentXFor(int index) const
{
    const RectTransform* target = content.Get();
    const std::vector<Object*> pages = Pages();
    if (!target || pages.empty()) {
        return 0.0f;
    }
    index = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
    const float viewCentre = RectTransform::CanvasRectOf(GetObject()).Center().x;
    const float pageCentre = RectTransform::CanvasRectOf(*pages[index]).Center().x;
    // With the view centre at 360, the page centre at 1080, content at x 0 and parent scale 2, the
    // result is -360. It does not depend on where the content is now, because the page centre
    // moves along with it.
    return target->AnchoredPosition().x + (viewCentre - pageCentre) / ParentScaleX();
}

int Carousel::NearestPage() const
{
    const RectTransform* target = content.Get();
    if (!target) {
        return m_page;
    }
    const float x = target->AnchoredPosition().x;
    int nearest = m_page;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < PageCount(); ++i) {
        const float distance = std::abs(ContentXFor(i) - x);
        // Strictly less, so on a tie the lower index wins.
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

void Carousel::SetContentX(float x)
{
    if (RectTransform* target = content.Get()) {
        target->SetAnchoredPosition({x, target->AnchoredPosition().y});
    }
}

void Carousel::SnapTo(int index, bool animate)
{
    const int count = PageCount();
    if (count == 0 || !content) {
        return;
    }
    index = std::clamp(index, 0, count - 1);
    // The old snap has to stop first, or two tweens would set the content's x against each other.
    GetEngine().Tweens().Kill(m_snap);
    m_snap = 0;
    const bool changed = index != m_page;
    m_page = index;
    const float from = content->AnchoredPosition().x;
    const float to = ContentXFor(index);
    if (animate && snapDuration > 0.0f && IsActiveAndEnabled() && from != to) {
        m_snap = GetEngine()
                     .Tweens()
                     .Float(*this, from, to, snapDuration, [this](float x) { SetContentX(x); })
                     .SetEase(snapEase)
                     .SetRealTime()
                     .Id();
    } else {
        SetContentX(to);
    }
    if (changed) {
        // Invoked last, so handlers see the new page and the snap already under way.
        onPageChanged.Invoke(index);
    }
}

bool Carousel::IsSnapping() const
{
    return m_snap != 0 && GetEngine().Tweens().IsRunning(m_snap);
}

void Carousel::OnBeginDrag(const PointerEvent& event)
{
    const Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    if (!content || !canvas) {
        return;
    }
    GetEngine().Tweens().Kill(m_snap);
    m_snap = 0;
    m_dragging = true;
    m_dragStartPage = m_page;
    // Read after the snap is killed, so content caught in mid-snap follows the finger from where
    // it stopped.
    m_dragStartX = content->AnchoredPosition().x;
    // From the press, not from here: the finger has already moved past the threshold.
    m_dragStartPointer = UiTree::ScreenToCanvas(*canvas, event.pressPosition).x;
}

void Carousel::OnDrag(const PointerEvent& event)
{
    const Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    if (!m_dragging || !content || !canvas || PageCount() == 0) {
        return;
    }
    const float pointer = UiTree::ScreenToCanvas(*canvas, event.position).x;
    const float x = m_dragStartX + (pointer - m_dragStartPointer) / ParentScaleX();
    // No pulling past the first or the last page.
    const float first = ContentXFor(0);
    // Later pages normally need a smaller x, so the last page tends to give the lower bound;
    // std::clamp requires its bounds in order.
    const float last = ContentXFor(PageCount() - 1);
    SetContentX(std::clamp(x, std::min(first, last), std::max(first, last)));
}

void Carousel::OnEndDrag(const PointerEvent& /*event*/)
{
    if (!m_dragging || !content) {
        return;
    }
    m_dragging = false;
    // Back in canvas units, to compare with the viewport width. This is the content's travel, not
    // the finger's, so a pull against the end of the row adds nothing.
    const float travelled = (content->AnchoredPosition().x - m_dragStartX) * ParentScaleX();
    const float needed = swipeThreshold * RectTransform::CanvasRectOf(GetObject()).width;
    int target = NearestPage();
    // With a viewport 720 wide and a threshold of 0.15, 108 units are needed: moving -120 from
    // page 1 leaves page 1 nearest, yet turns to page 2. The zero test matters when the threshold
    // is 0, where an unmoved drag would otherwise turn back a page. SnapTo clamps a target beyond
    // either end.
    if (target == m_dragStartPage && std::abs(travelled) >= needed && travelled != 0.0f) {
        // Content dragged left brings the next page in.
        target = m_dragStartPage + (travelled < 0.0f ? 1 : -1);
    }
    SnapTo(target);
}

void Carousel::Start()
{
    SnapTo(m_page, false);
}

void Carousel::OnDisable()
{
    GetEngine().Tweens().Kill(m_snap);
    m_snap = 0;
    // An OnDrag or OnEndDrag that still arrives for this drag is then ignored.
    m_dragging = false;
}

}  // namespace engine
