/*
 * Builds a tutorial step panel in code and keeps its tap area and hand on the thing being taught.
 * Make() assembles the parts and leaves the panel hidden; activating it runs OnEnable(), which
 * calls Place() to measure the target afresh. PointerScreen() reads back the tap area, so it
 * matches the target only as of the last Place().
 */
#include "game/tutorials/TutorialPanel.h"

#include <algorithm>

#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/View.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTree.h"

namespace game {
namespace {

constexpr const char* kHandGlyph = "\xF0\x9F\x91\x86";      // pointing up
constexpr const char* kHandDownGlyph = "\xF0\x9F\x91\x87";  // pointing down
constexpr engine::Vec2 kTextPosition{0.0f, 160.0f};
constexpr engine::Vec2 kTextSize{1000.0f, 90.0f};
constexpr engine::Vec2 kOkPosition{0.0f, -40.0f};
constexpr engine::Vec2 kHandSize{110.0f, 110.0f};
constexpr int kHandFontSize = 84;
constexpr engine::Color kTapFill = engine::Color::Hex(0xFFFFFF, 0.18f);

const engine::Canvas* CanvasAbove(const engine::Object& object)
{
    return object.GetComponentInParent<engine::Canvas>();
}

}  // namespace

TutorialPanel* TutorialPanel::Make(engine::Object& canvas, std::string name, std::string text, engine::Object* target)
{
    engine::Object* root = UiKit::MakeElement(canvas, std::move(name), {}, {});
    if (auto* rect = root->GetComponent<engine::RectTransform>()) {
        rect->Stretch();
    }
    auto* panel = root->AddComponent<TutorialPanel>();
    panel->target = target;
    UiKit::MakeFill(*root, "Dim", UiKit::kBackdrop);
    // Takes no raycasts, so the text strip cannot swallow a tap meant for a tap area lying under
    // it.
    UiKit::MakeImage(*root, "TextBack", kTextPosition, kTextSize, UiKit::kBarFill)->raycastTarget = false;
    panel->text = UiKit::MakeLabel(*root, std::string(kTextName), kTextPosition, kTextSize, std::move(text),
                                   UiKit::kHeadingFontSize, UiKit::kTextLight);
    engine::Button* tap = nullptr;
    // With a target the button is a bare translucent area whose size and position here are
    // provisional, as Place() sets both. Without one, the OK button stays where it is built.
    if (target) {
        tap = root->CreateChild(std::string(kTapName))->AddComponent<engine::Button>();
        engine::Object& area = tap->GetObject();
        area.AddComponent<engine::RectTransform>()->SetSize(kWorldTapSize);
        auto* fill = area.AddComponent<engine::Image>();
        fill->color = kTapFill;
        tap->targetGraphic = fill;
    } else {
        tap = UiKit::MakeButton(*root, std::string(kTapName), kOkPosition, UiKit::kButtonSize, "OK");
    }
    panel->button = tap;
    panel->hand = &UiKit::MakeLabel(*root, std::string(kHandName), {}, kHandSize, kHandGlyph, kHandFontSize,
                                    UiKit::kTextLight)
                       ->GetObject();
    // Hidden last, once button and hand are set, so that the next activation finds everything
    // Place() needs.
    root->SetActive(false);
    return panel;
}

void TutorialPanel::OnEnable()
{
    Place();
}

void TutorialPanel::Place()
{
    engine::Button* tap = button.Get();
    const engine::Canvas* canvas = CanvasAbove(GetObject());
    // Also covers a call made while Make() is still building, when no button has been assigned
    // yet.
    if (!tap || !canvas) {
        return;
    }
    auto* area = tap->GetObject().GetComponent<engine::RectTransform>();
    engine::Object* goal = target.Get();
    if (area && goal) {
        const engine::View& view = GetEngine().GetView();
        engine::Vec2 centre;
        engine::Vec2 size = kWorldTapSize;
        if (engine::UiTree::IsUiElement(*goal)) {
            const engine::ScreenRect rect = engine::UiTree::ScreenRectOf(*goal);
            centre = rect.Center();
            const float scale = view.UiScale();
            // Dividing by the scale turns pixels into canvas units, and 80 is the least size per
            // side. A 300 by 90 pixel control at scale 1.5 becomes 200 by 60, then 200 by 80.
            size = {std::max(rect.width / scale, 80.0f), std::max(rect.height / scale, 80.0f)};
        } else {
            centre = view.WorldToScreen(goal->Position());
        }
        const engine::Vec2 point = engine::UiTree::ScreenToCanvas(*canvas, centre);
        // The canvas point counts from a corner but the anchored position from the centre, so half
        // the canvas is taken off. On a 1280 by 720 canvas, (1000, 200) becomes (360, -160).
        area->SetAnchoredPosition({point.x - view.CanvasWidth() * 0.5f,
                                   point.y - engine::View::kReferenceHeight * 0.5f});
        area->SetSize(size);
    }
    if (engine::Object* pointer = hand.Get(); pointer && area) {
        if (auto* handRect = pointer->GetComponent<engine::RectTransform>()) {
            const engine::Vec2 at = area->AnchoredPosition();
            // Below the tap area, pointing up at it; above it when the target is low on the screen.
            const float below = at.y - area->Size().y * 0.5f - kHandSize.y * 0.5f;
            // The lowest centre that keeps the whole hand on screen: -360 + 55 = -305. For a 150
            // high area at y = -100 the hand goes to -230, below it. At y = -200 it would need
            // -330, so it moves above, to -70, and points down.
            const float floor = -engine::View::kReferenceHeight * 0.5f + kHandSize.y * 0.5f;
            const bool above = below < floor;
            handRect->SetAnchoredPosition({at.x, above ? at.y + area->Size().y * 0.5f + kHandSize.y * 0.5f : below});
            if (auto* glyph = pointer->GetComponent<engine::Text>()) {
                glyph->text = above ? kHandDownGlyph : kHandGlyph;
            }
        }
    }
}

engine::Vec2 TutorialPanel::PointerScreen() const
{
    const engine::Button* tap = button.Get();
    // A panel whose button is gone answers with a default point, so callers cannot tell that case
    // from a real position.
    if (!tap) {
        return {};
    }
    return engine::UiTree::ScreenRectOf(tap->GetObject()).Center();
}

}  // namespace game
