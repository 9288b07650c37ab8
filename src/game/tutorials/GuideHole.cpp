/*
 * Lays out the tap hole of a dimmed overlay. FitOver turns a target's screen rectangle into canvas
 * units and hands it to Fit, which moves this object to the hole's centre and arranges the sheets,
 * ring, button and hand by offsets from that centre. Parts that are missing or have no
 * RectTransform are passed over.
 */
#include "game/tutorials/GuideHole.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiTree.h"

namespace game {
namespace {

void Place(const engine::WeakRef<engine::Object>& object, engine::Vec2 position, engine::Vec2 size)
{
    engine::Object* target = object.Get();
    auto* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    if (rect) {
        rect->SetAnchoredPosition(position);
        rect->sizeDelta = size;
    }
}

}  // namespace

void GuideHole::Fit(engine::Vec2 center, engine::Vec2 size)
{
    if (auto* rect = GetObject().GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition(center);
        rect->sizeDelta = size;
    }
    const float w = size.x;
    const float h = size.y;
    // Half the hole plus half the sheet puts the inner edge on the hole's edge: with h = 200 the
    // centre is at 2100 and the sheet spans 100 to 4100. The extra kFar on each side of the width
    // covers the corners.
    Place(top, {0.0f, (h + kFar) * 0.5f}, {w + 2.0f * kFar, kFar});
    Place(bottom, {0.0f, -(h + kFar) * 0.5f}, {w + 2.0f * kFar, kFar});
    // Only as high as the hole, so the side sheets meet the top and bottom ones without
    // overlapping, which would dim the corners twice.
    Place(left, {-(w + kFar) * 0.5f, 0.0f}, {kFar, h});
    Place(right, {(w + kFar) * 0.5f, 0.0f}, {kFar, h});
    Place(ring, {}, {w + kMargin, h + kMargin});
    Place(button, {}, size);
    if (engine::Object* pointer = hand.Get()) {
        if (auto* rect = pointer->GetComponent<engine::RectTransform>()) {
            // A 100 by 200 hole gives (50, -130): level with the right edge and 30 below the
            // bottom one.
            rect->SetAnchoredPosition({w * 0.3f + 20.0f, -h * 0.5f - 30.0f});
        }
    }
}

bool GuideHole::FitOver(const engine::Object& target)
{
    if (!target.ActiveInHierarchy()) {
        return false;
    }
    const engine::View& view = GetEngine().GetView();
    const float scale = view.UiScale();
    const engine::ScreenRect shown = engine::UiTree::ScreenRectOf(target);
    const engine::Vec2 middle = shown.Center();
    // Screen y grows downward and canvas y upward, hence the swapped subtraction. On a 1920 by
    // 1080 screen at scale 2, a middle of (1160, 340) becomes (100, 100), and a width of 200
    // becomes 100 plus the margin, 110.
    Fit({(middle.x - view.ScreenWidth() * 0.5f) / scale, (view.ScreenHeight() * 0.5f - middle.y) / scale},
        {shown.width / scale + kMargin, shown.height / scale + kMargin});
    return true;
}

}  // namespace game
