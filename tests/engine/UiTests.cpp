/*
 * Exercises the engine's UI, from rectangle layout and drawing up to buttons, toggles, sliders,
 * scroll views and carousels, on a 1280 x 720 canvas. Layout and drawing tests set fields and
 * query the result at once, while input tests queue pointer or wheel events and then step the
 * engine to have them handled. Canvas rectangles count y up from the bottom and screen rectangles
 * count it down from the top, so one panel can have a different y in each. The scroll and carousel
 * fixtures build their views on the plain canvas fixture and step one frame before a test body
 * runs.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Carousel.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiTree.h"
#include "support/EngineFixture.h"
#include "support/UiBuilders.h"

using engine::Object;
using engine::RectTransform;
using engine::ScreenRect;
using engine::UiTree;
using engine::Vec2;

namespace {

// A thousandth of a unit absorbs the float rounding of chained anchors and scales. Checking the
// fields one by one makes a failure name the side that is off.
void ExpectRect(const RectTransform::Rect& actual, const RectTransform::Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// ScreenRect is a separate type in pixels with y counted downward, so it gets its own comparison
// at the same tolerance.
void ExpectScreenRect(const ScreenRect& actual, const ScreenRect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Drags the finger from `from` to `to` in small steps and lifts it there.
void Swipe(engine::Engine& engine, Vec2 from, Vec2 to, int steps = 10)
{
    engine.GetInput().QueuePointerDown(from);
    // The press already sits at `from`, so the moves start at step 1, and the last one has
    // fraction 1 and lands on `to`. Without the cast i / steps would be an integer division and
    // give 0 until the last step.
    for (int i = 1; i <= steps; ++i) {
        engine.GetInput().QueuePointerMove(engine::Lerp(from, to, static_cast<float>(i) / steps));
    }
    engine.GetInput().QueuePointerUp(to);
    // The whole gesture is queued before this one step, so no frame passes between press and
    // release, however long the path is.
    engine.Step();
}

// Drags over several frames, one move a frame, so the drag has a speed.
void DragOverFrames(engine::Engine& engine, Vec2 from, Vec2 to, int frames)
{
    engine.GetInput().QueuePointerDown(from);
    // The press gets a frame of its own before the first move. After that each frame carries an
    // equal share of the way: 280 pixels over 4 frames make 70 a frame.
    engine.Step();
    for (int i = 1; i <= frames; ++i) {
        engine.GetInput().QueuePointerMove(engine::Lerp(from, to, static_cast<float>(i) / frames));
        engine.Step();
    }
    engine.GetInput().QueuePointerUp(to);
    engine.Step();
}

}  // namespace

// Common base of the tests below. The canvas is made by a member initializer, which runs after the
// EngineFixture base is built, so the engine exists by then and derived fixtures can use the
// canvas in their constructors.
class UiTest : public EngineFixture {
protected:
    // The default screen is 1280 x 720, so canvas units are pixels (y flipped).
    Object* canvas = MakeCanvas(engine, "Canvas");
};

// --- Layout ---

TEST_F(UiTest, LaysOutAnchorsPivotAndStretchInTheParentRectangle)
{
    // A 400 x 200 panel in the middle of the 1280 x 720 canvas: (440, 260) to (840, 460).
    RectTransform* panel = MakeRect(*canvas, "Panel", {0, 0}, {400, 200});
    ExpectRect(panel->CanvasRect(), {440, 260, 400, 200});

    // The anchors span a part of the parent, sizeDelta is added to that span, and position moves
    // the pivot away from its place in the span. For "stretched with margins" the span is 400 x
    // 200, so (-20, -40) leaves 380 x 160, and the centred pivot puts the corner at (450, 280).
    // For "top-right corner" the pivot goes to (840 - 10, 460 - 10), and taking off 100 x 50 gives
    // (730, 400).
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        RectTransform::Rect expected;
    };
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {590, 335, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {450, 280, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {730, 400, 100, 50}},
        {"top-left pivot on the centre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {100, 50}, {0, 0}, {640, 310, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0}, {450, 280, 380, 160}},
        {"stretched and moved", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {10, 0}, {460, 280, 380, 160}},
        {"band along the bottom", {0, 0}, {1, 0}, {.5f, 0}, {0, 40}, {0, 0}, {440, 260, 400, 40}},
        {"right half", {.5f, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {640, 260, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The anchors and pivot change after the child is made and no frame is stepped before the
        // reading, so CanvasRect must work from the current fields. Children of earlier cases stay
        // in the panel, as siblings do not shift each other.
        RectTransform* child = MakeRect(panel->GetObject(), c.name, c.position, c.sizeDelta);
        child->anchorMin = c.anchorMin;
        child->anchorMax = c.anchorMax;
        child->pivot = c.pivot;
        ExpectRect(child->CanvasRect(), c.expected);
        EXPECT_FLOAT_EQ(child->Size().x, c.expected.width);
        EXPECT_FLOAT_EQ(child->Size().y, c.expected.height);
    }
}

TEST_F(UiTest, ScalesEachRectangleAboutItsPivot)
{
    // With the parent doubled about its corner, the panel's pivot (0, 0) sits on the canvas centre
    // (640, 360), so the unscaled panel centre is (840, 460) and the child's centre (890, 460).
    // Doubling the distance from (640, 360) gives (1140, 560), and a child now 200 wide and high
    // starts at (1040, 460).
    struct Case {
        const char* name;
        float panelScale;
        Vec2 panelPivot;
        float childScale;
        Vec2 childPivot;
        RectTransform::Rect expected;  // of a 100 x 100 child 50 units right of the panel's centre
    };
    const Case cases[] = {
        {"unscaled", 1, {.5f, .5f}, 1, {.5f, .5f}, {640, 310, 100, 100}},
        {"parent doubled about its centre", 2, {.5f, .5f}, 1, {.5f, .5f}, {640, 260, 200, 200}},
        {"parent doubled about its corner", 2, {0, 0}, 1, {.5f, .5f}, {1040, 460, 200, 200}},
        {"child halved about its corner", 1, {.5f, .5f}, .5f, {0, 0}, {690, 360, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* panel = MakeRect(*canvas, "Panel", {0, 0}, {400, 200});
        panel->pivot = c.panelPivot;
        panel->GetObject().SetLocalScale({c.panelScale, c.panelScale, 1});
        RectTransform* child = MakeRect(panel->GetObject(), "Child", {50, 0}, {100, 100});
        child->pivot = c.childPivot;
        child->GetObject().SetLocalScale({c.childScale, c.childScale, 1});
        ExpectRect(child->CanvasRect(), c.expected);
        // The panel goes before the next case builds its own under the same name, and its child
        // goes with it.
        panel->GetObject().Destroy();
        StepFrames(1);
    }
}

TEST_F(UiTest, OverlayCanvasKeepsItsHeightAndWidensWithTheScreen)
{
    // The canvas height stays at 720 units, so the scale is 1080 / 720 = 1.5 and the width becomes
    // 2400 / 1.5 = 1600 units.
    engine.GetView().SetScreenSize(2400, 1080);  // 20:9, 1.5 pixels per canvas unit
    RectTransform* full = MakeRect(*canvas, "Full", {0, 0}, {0, 0});
    full->Stretch();
    ExpectRect(full->CanvasRect(), {0, 0, 1600, 720});
    ExpectScreenRect(UiTree::ScreenRectOf(full->GetObject()), {0, 0, 2400, 1080});

    // A plain object in between lays out as a stretch, so grouping keeps the layout.
    Object* group = full->GetObject().CreateChild("Group");
    RectTransform* corner = MakeRect(*group, "Corner", {0, 0}, {100, 100});
    corner->anchorMin = corner->anchorMax = corner->pivot = {0, 0};
    // The corner lies at the bottom left, but screen y counts from the top: 100 units are 150
    // pixels, and 1080 - 150 = 930.
    ExpectScreenRect(UiTree::ScreenRectOf(corner->GetObject()), {0, 930, 150, 150});
    EXPECT_FLOAT_EQ(UiTree::PixelsPerUnitOf(corner->GetObject()), 1.5f);
}

TEST_F(UiTest, WorldSpaceCanvasGoesThroughTheCamera)
{
    // 72 pixels per world unit (720 / 10); 100 canvas units per world unit.
    Object* board = MakeCanvas(engine, "Board", 0, engine::Canvas::RenderMode::WorldSpace);
    board->SetPosition({2, 1, 0});
    // At 100 units per world unit the board is 2 x 1 world units, or 144 x 72 pixels. Its centre
    // at world (2, 1) lies 144 pixels right of and 72 above the screen centre, at (784, 288), so
    // the rectangle starts at (784 - 72, 288 - 36) = (712, 252).
    board->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    RectTransform* label = MakeRect(*board, "Label", {0, 0}, {0, 0});
    label->Stretch();
    ExpectScreenRect(UiTree::ScreenRectOf(label->GetObject()), {712, 252, 144, 72});

    // The inverse direction: the pixel at the board's centre maps to (0, 0), so this canvas counts
    // its units from its middle.
    const Vec2 inCanvas = UiTree::ScreenToCanvas(*board->GetComponent<engine::Canvas>(), {784, 288});
    EXPECT_NEAR(inCanvas.x, 0.0f, 1e-3f);
    EXPECT_NEAR(inCanvas.y, 0.0f, 1e-3f);
}

// --- Alpha, clipping, draw order ---

TEST_F(UiTest, EffectiveAlphaMultipliesTheEnabledCanvasGroupsAbove)
{
    canvas->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    RectTransform* panel = MakeRect(*canvas, "Panel", {0, 0}, {400, 200});
    panel->GetObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    // A second group on the same object, disabled and with alpha 0. If it counted, the whole
    // product would be 0.
    auto* ignored = panel->GetObject().AddComponent<engine::CanvasGroup>();
    ignored->alpha = 0.0f;
    ignored->SetEnabled(false);
    engine::Image* image = MakeImage(panel->GetObject(), "Image", {0, 0}, {10, 10});
    image->color = engine::Color::White().WithAlpha(0.8f);

    // The groups give 0.5 * 0.5 = 0.25. The image's own colour alpha of 0.8 is not part of this
    // value.
    EXPECT_FLOAT_EQ(UiTree::EffectiveAlpha(image->GetObject()), 0.25f);
    const auto items = UiTree::DrawList(engine);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].alpha, 0.25f);
    // The draw colour has both factors in it already: 0.8 * 0.25 = 0.2. The canvas and the panel
    // have no graphic, so the image is the one item in the list.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.2f);
}

TEST_F(UiTest, ClipIsTheIntersectionOfTheMasksAbove)
{
    RectTransform* outer = MakeRect(*canvas, "Outer", {0, 0}, {400, 200});  // (440, 260) 400 x 200 on screen
    outer->GetObject().AddComponent<engine::RectMask>();
    RectTransform* inner = MakeRect(outer->GetObject(), "Inner", {150, 0}, {200, 400});  // (690, 160) 200 x 400
    inner->GetObject().AddComponent<engine::RectMask>();
    engine::Image* image = MakeImage(inner->GetObject(), "Image", {0, 0}, {50, 50});

    // The outer mask covers x 440 to 840 and y 260 to 460, the inner one x 690 to 890 and y 160 to
    // 560. What they share is x 690 to 840 and y 260 to 460, which is 150 x 200 pixels.
    const auto clip = UiTree::ClipRectOf(image->GetObject());
    ASSERT_TRUE(clip.has_value());
    ExpectScreenRect(*clip, {690, 260, 150, 200});
    EXPECT_FALSE(UiTree::ClipRectOf(outer->GetObject()).has_value()) << "a mask does not clip itself";

    const auto items = UiTree::DrawList(engine);
    ASSERT_EQ(items.size(), 1u);
    // The draw item must carry the same clip as the direct query, since a renderer working from
    // the list sees nothing else.
    ASSERT_TRUE(items[0].clip.has_value());
    ExpectScreenRect(*items[0].clip, {690, 260, 150, 200});
}

TEST_F(UiTest, DrawsCanvasesBySortOrderThenHierarchyAndChildrenOverParents)
{
    // The canvases are made out of drawing order on purpose. Late comes before Back in the
    // hierarchy but has the higher sort order, while Late and SameOrder tie at 1 and fall back to
    // the hierarchy.
    Object* late = MakeCanvas(engine, "Late", 1);
    Object* back = MakeCanvas(engine, "Back", 0);
    Object* world = MakeCanvas(engine, "World", 5, engine::Canvas::RenderMode::WorldSpace);
    Object* sameOrder = MakeCanvas(engine, "SameOrder", 1);
    MakeImage(*late, "L1", {0, 0}, {10, 10});
    engine::Image* b1 = MakeImage(*back, "B1", {0, 0}, {10, 10});
    MakeImage(b1->GetObject(), "B1child", {0, 0}, {10, 10});
    MakeImage(*back, "B2", {0, 0}, {10, 10});
    MakeImage(*world, "W1", {0, 0}, {10, 10});
    MakeImage(*sameOrder, "S1", {0, 0}, {10, 10});
    engine::Image* hidden = MakeImage(*back, "Hidden", {0, 0}, {10, 10});
    // An inactive object must be missing from the list altogether, so "Hidden" does not appear in
    // the expected order.
    hidden->GetObject().SetActive(false);

    std::vector<std::string> order;
    for (const auto& item : UiTree::DrawList(engine)) {
        order.push_back(item.object->Name());
    }
    // World-space canvases lie under every overlay canvas, whatever their sort order.
    EXPECT_EQ(order, (std::vector<std::string>{"W1", "B1", "B1child", "B2", "L1", "S1"}));
}

// --- Button ---

TEST_F(UiTest, ButtonSkipsHandlersOfDestroyedOwners)
{
    engine::Button* button = MakeButton(*canvas, "Button", {0, 0}, {100, 100});
    Object* closedScreen = engine.CreateObject("ClosedScreen");
    Object* openScreen = engine.CreateObject("OpenScreen");
    int closedCalls = 0;
    int openCalls = 0;
    // Each handler is tied to an owner object, and the owner's life decides whether it still runs.
    // The button itself stays alive throughout.
    button->onClick.AddListener(*closedScreen, [&] { ++closedCalls; });
    button->onClick.AddListener(*openScreen, [&] { ++openCalls; });
    closedScreen->Destroy();
    StepFrames(1);

    EXPECT_TRUE(button->Press());
    EXPECT_EQ(closedCalls, 0);
    EXPECT_EQ(openCalls, 1);
    // Of the two listeners added, the one whose owner is gone no longer counts after the press.
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
}

TEST_F(UiTest, ButtonHandlerThatThrowsIsLoggedAndTheOthersStillRun)
{
    engine::Button* button = MakeButton(*canvas, "Button", {0, 0}, {100, 100});
    int calls = 0;
    // An exception that escaped Press would end the test, so a count of 1 together with the text
    // in the log shows that it was caught around its own handler.
    button->onClick.AddListener(*canvas, [] { throw std::runtime_error("no coins"); });
    button->onClick.AddListener(*canvas, [&] { ++calls; });

    button->Press();

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("no coins"));
}

TEST_F(UiTest, ButtonThatCannotBeUsedRefusesPressesAndLooksDisabled)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing and
        // convert to it.
        void (*lock)(engine::Button&);
        bool tinted;  // a disabled component leaves the graphic untinted
    };
    const Case cases[] = {
        {"not interactable", [](engine::Button& b) { b.interactable = false; }, true},
        {"group not interactable",
         [](engine::Button& b) { b.GetObject().Parent()->AddComponent<engine::CanvasGroup>()->interactable = false; },
         true},
        {"component disabled", [](engine::Button& b) { b.SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own panel because the group case puts its CanvasGroup on the button's
        // parent. On the shared canvas that lock would carry over into the next case.
        RectTransform* panel = MakeRect(*canvas, "Panel", {0, 0}, {400, 400});
        engine::Button* button = MakeButton(panel->GetObject(), "Button", {0, 0}, {100, 100});
        int calls = 0;
        button->onClick.AddListener(*button, [&] { ++calls; });
        // The handler is added before the lock, so a count of 0 comes from the refused press and
        // not from a missing listener.
        c.lock(*button);
        StepFrames(2);

        EXPECT_FALSE(button->Press());
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(button->CurrentState(), engine::Selectable::State::Disabled);
        // The state is Disabled in all three cases but the look is not: a component that is
        // switched off leaves the image white.
        const engine::Color expected = c.tinted ? button->colors.disabled : engine::Color::White();
        EXPECT_EQ(button->GetObject().GetComponent<engine::Image>()->tint, expected);
        panel->GetObject().Destroy();
        StepFrames(1);
    }
}

TEST_F(UiTest, ButtonLooksPressedOnlyWhileTheFingerIsOverIt)
{
    engine::Button* button = MakeButton(*canvas, "Button", {0, 0}, {100, 100});  // centre (640, 360)
    auto* image = button->GetObject().GetComponent<engine::Image>();
    engine::Input& input = engine.GetInput();

    input.QueuePointerDown({640, 360});
    StepFrames(1);
    EXPECT_EQ(image->tint, button->colors.pressed);
    // The button spans x 590 to 690, so 900 is off it while the finger is still down. Coming back
    // to 650 without a new press must show the pressed tint again.
    input.QueuePointerMove({900, 360});
    StepFrames(1);
    EXPECT_EQ(image->tint, button->colors.normal);
    input.QueuePointerMove({650, 360});
    StepFrames(1);
    EXPECT_EQ(image->tint, button->colors.pressed);
    input.QueuePointerUp({650, 360});
    StepFrames(1);
    EXPECT_EQ(image->tint, button->colors.normal);
    EXPECT_EQ(button->CurrentTint(), button->colors.normal);
}

// --- Toggle and Slider ---

TEST_F(UiTest, ToggleGroupKeepsOneOnAndNotifiesBothSides)
{
    auto* group = canvas->AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        // The toggles sit at x -200, 0 and 200 and are 100 wide, so they do not overlap and a tap
        // meets just one of them.
        engine::Image* image = MakeImage(*canvas, "Toggle" + std::to_string(i), {-200.0f + 200.0f * i, 0}, {100, 100});
        auto* toggle = image->GetObject().AddComponent<engine::Toggle>();
        toggle->SetGroup(group);
        toggle->onValueChanged.AddListener(
            *canvas, [&events, i](bool on) { events.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(toggle);
    }
    toggles[0]->SetIsOn(true);
    // Drops what the setup reported, so the list below holds just the events of the tap.
    events.clear();

    ASSERT_TRUE(Tap("Toggle2"));
    EXPECT_EQ(group->ActiveToggle(), toggles[2]);
    EXPECT_FALSE(toggles[0]->IsOn());
    // The order is part of the check: the old toggle reports off before the new one reports on.
    EXPECT_EQ(events, (std::vector<std::string>{"0 off", "2 on"}));

    events.clear();
    // Tapping the toggle that is already on changes nothing, so no handler may run either.
    ASSERT_TRUE(Tap("Toggle2"));
    EXPECT_TRUE(toggles[2]->IsOn()) << "the group does not allow all off";
    EXPECT_TRUE(events.empty());

    // With this flag the same tap turns the last toggle off, and the group then has no active
    // toggle and returns null.
    group->allowSwitchOff = true;
    ASSERT_TRUE(Tap("Toggle2"));
    EXPECT_EQ(group->ActiveToggle(), nullptr);
}

TEST_F(UiTest, SliderFollowsTheFingerWithinItsRange)
{
    struct Case {
        const char* name;
        float minValue, maxValue;
        bool wholeNumbers;
        float fingerX;  // along the slider, 0 left edge .. 1 right edge; outside: past the ends
        float expected;
    };
    // The finger's fraction is clamped to 0 .. 1 and then mapped to the range. A fraction of -0.5
    // puts the finger at x 240, left of the track, and gives the minimum of 10; 0.6 of 0 .. 4 is
    // 2.4, which rounds to 2.
    const Case cases[] = {
        {"three quarters", 0, 1, false, 0.75f, 0.75f},
        {"past the right end", 0, 1, false, 1.5f, 1.0f},
        {"past the left end", 10, 20, false, -0.5f, 10.0f},
        {"whole numbers round", 0, 4, true, 0.6f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Image* track = MakeImage(*canvas, "Track", {0, 0}, {400, 40});  // x 440 .. 840 on screen
        auto* slider = track->GetObject().AddComponent<engine::Slider>();
        slider->minValue = c.minValue;
        slider->maxValue = c.maxValue;
        slider->wholeNumbers = c.wholeNumbers;
        RectTransform* fill = MakeRect(track->GetObject(), "Fill", {0, 0}, {0, 0});
        slider->fillRect = fill;
        std::vector<float> heard;
        slider->onValueChanged.AddListener(*slider, [&](float v) { heard.push_back(v); });

        // Press near the left end, then drag to the target.
        Swipe(engine, {450, 360}, {440 + 400 * c.fingerX, 360});

        EXPECT_FLOAT_EQ(slider->Value(), c.expected);
        ASSERT_FALSE(heard.empty());
        // A drag may report several values on its way, so just the last one has to match.
        EXPECT_FLOAT_EQ(heard.back(), c.expected);
        // The fill is stretched through its right anchor, which must equal the slider's normalised
        // value.
        EXPECT_FLOAT_EQ(fill->anchorMax.x, slider->NormalizedValue());
        track->GetObject().Destroy();
        StepFrames(1);
    }
}

// --- ScrollRect ---

class ScrollRectTest : public UiTest {
protected:
    // A 400 x 300 viewport (screen y 210 .. 510) over a 400 x 1000 list pinned at its top.
    ScrollRectTest()
    {
        engine::Image* view = MakeImage(*canvas, "Viewport", {0, 0}, {400, 300});
        view->GetObject().AddComponent<engine::RectMask>();
        scroll = view->GetObject().AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        content = MakeRect(view->GetObject(), "Content", {0, 0}, {400, 1000});
        // Anchors and pivot at the top centre put the list's top edge on the viewport's top edge
        // at position 0. The list then runs from y 510 down to -490, with 700 of its 1000 units
        // hidden.
        content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1.0f};
        scroll->content = content;
        // One frame passes so that the scroll view has run with its content set before a test
        // touches it.
        StepFrames(1);
    }

    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionClampsToTheContent)
{
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 1.0f) << "starts at the top";

    // For y, 1 is the top of the list and 0 its bottom, and values outside are clamped. The list's
    // lower edge lies at 210 - 700 * y, so 0 gives 210 and 0.5 gives -140.
    scroll->SetNormalizedPosition({0.0f, -0.5f});
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(content->CanvasRect().y, 210.0f) << "the list's bottom sits on the viewport's bottom";

    scroll->SetNormalizedPosition({0.0f, 0.5f});
    EXPECT_FLOAT_EQ(content->CanvasRect().y, 210.0f - 350.0f);

    scroll->SetNormalizedPosition({0.0f, 1.5f});
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 1.0f);
    // The content is as wide as the viewport, so there is nothing to scroll in x.
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 0.0f) << "an axis whose content fits stays at 0";
}

TEST_F(ScrollRectTest, DragScrollsTheContentAndStopsAtItsEnds)
{
    // Finger up by 140 pixels: the list moves up, 140 of its 700 hidden units.
    Swipe(engine, {640, 360}, {640, 220}, 7);
    // 1 - 140 / 700 = 0.8.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.8f, 1e-4f);

    // Without inertia the finger alone moves the list, and its 3500 pixels are far more than the
    // 560 units left, so the list has to stop at the bottom.
    scroll->inertia = false;
    Swipe(engine, {640, 500}, {640, -3000});
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 0.0f);

    scroll->inertia = true;  // a fast flick the other way glides, but never past the top
    DragOverFrames(engine, {640, 220}, {640, 500}, 4);
    // 280 / 700 = 0.4, so the list stands below 0.5 when the finger lifts. The rest of the way to
    // the top can come only from the glide.
    EXPECT_LT(scroll->NormalizedPosition().y, 0.5f) << "the finger itself moved the list only 280 of 700";
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 1.0f);
    // The list's top edge is back on the viewport's top edge at 510, and the speed is exactly 0,
    // so nothing is left to push it further.
    EXPECT_FLOAT_EQ(content->CanvasRect().y + 1000.0f, 510.0f);
    EXPECT_EQ(scroll->Velocity().Length(), 0.0f);
}

TEST_F(ScrollRectTest, WheelOverTheListScrollsItNotchByNotchAndStopsAtItsEnds)
{
    // The list's row takes the pointer; the turn goes up to the list all the same.
    MakeButton(content->GetObject(), "Row", {0, 0}, {400, 1000});
    engine::Input& input = engine.GetInput();
    // The distance of one notch is read from the component, so the test holds for any sensitivity
    // that its large turn can take to the end.
    const float notch = scroll->scrollSensitivity;

    input.QueueScroll({640, 360}, {0, -2});  // toward the player: further down the list
    StepFrames(1);
    // Two notches toward the player raise the list's top edge above the viewport's by twice the
    // sensitivity.
    EXPECT_FLOAT_EQ(content->CanvasRect().y + 1000.0f, 510.0f + 2 * notch);

    // The viewport covers x 440 to 840 and y 210 to 510, so this point misses it and the list must
    // stay where it is.
    input.QueueScroll({100, 100}, {0, -2});  // off the list
    StepFrames(1);
    EXPECT_FLOAT_EQ(content->CanvasRect().y + 1000.0f, 510.0f + 2 * notch);

    input.QueueScroll({640, 360}, {0, -100});
    StepFrames(1);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 0.0f);

    input.QueueScroll({640, 360}, {0, 0.5f});  // half a notch back up, as a touchpad sends
    StepFrames(1);
    // Part of a notch moves the list by the same part and is not rounded to a whole one. The speed
    // stays 0 because the wheel moves the list without starting a glide.
    EXPECT_FLOAT_EQ(content->CanvasRect().y, 210.0f - 0.5f * notch);
    EXPECT_EQ(scroll->Velocity().Length(), 0.0f);
}

// --- Carousel ---

class CarouselTest : public UiTest {
protected:
    // A 400-wide viewport over three 400-wide pages laid side by side; page 1 starts in the middle.
    CarouselTest()
    {
        engine::Image* view = MakeImage(*canvas, "Viewport", {0, 0}, {400, 300});
        view->GetObject().AddComponent<engine::RectMask>();
        carousel = view->GetObject().AddComponent<engine::Carousel>();
        content = MakeRect(view->GetObject(), "Content", {0, 0}, {1200, 300});
        for (int i = 0; i < 3; ++i) {
            // The pages sit at -400, 0 and 400 from the content's middle, so their order as
            // children is also their order from left to right.
            MakeImage(content->GetObject(), "Page" + std::to_string(i), {-400.0f + 400.0f * i, 0}, {400, 300});
        }
        carousel->content = content;
        // The listener is in place before the first frame, so a page event raised by the starting
        // snap would be recorded too.
        carousel->onPageChanged.AddListener(*carousel, [this](int page) { pagesHeard.push_back(page); });
        StepFrames(1);  // Start snaps page 0 into place
    }

    // Gives the x of a page's centre in canvas units, 640 when it fills the viewport. It takes the
    // page by child index, so the content must hold nothing but the pages.
    float PageCentre(int index) const
    {
        return RectTransform::CanvasRectOf(*content->GetObject().Child(index)).Center().x;
    }

    engine::Carousel* carousel = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> pagesHeard;
};

TEST_F(CarouselTest, SwipeSnapsToTheNextPageOrSpringsBack)
{
    ASSERT_EQ(carousel->PageCount(), 3);
    EXPECT_FLOAT_EQ(PageCentre(0), 640.0f);

    struct Case {
        const char* name;
        float fingerTravel;  // pixels, negative: to the left
        int expectedPage;
    };
    // The cases share one carousel and each starts on the page the last one ended on: 0, 0, 1, 0,
    // 0. The order therefore matters, as "turns back" needs page 1 first. The long swipe covers
    // 700 / 400 = 1.75 pages, nearest to page 2.
    const Case cases[] = {
        {"short swipe springs back", -40, 0},
        {"swipe left turns to the next page", -200, 1},
        {"swipe right turns back", 200, 0},
        {"swipe right on the first page stays", 300, 0},
        {"long swipe lands on the nearest page", -700, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = carousel->CurrentPage();
        pagesHeard.clear();
        Swipe(engine, {640, 360}, {640 + c.fingerTravel, 360});
        // Right after the finger lifts, a swipe that turns the page must still be moving; one that
        // stays on its page may be either.
        EXPECT_TRUE(carousel->IsSnapping() || c.expectedPage == before);
        // The extra tenth of a second lets the snap end whatever the frame rounding.
        StepSeconds(carousel->snapDuration + 0.1f);

        EXPECT_EQ(carousel->CurrentPage(), c.expectedPage);
        EXPECT_NEAR(PageCentre(c.expectedPage), 640.0f, 1e-3f);
        // A real change is reported once, and springing back to the same page is not reported at
        // all.
        EXPECT_EQ(pagesHeard, c.expectedPage == before ? std::vector<int>{} : std::vector<int>{c.expectedPage});
    }
}

TEST_F(CarouselTest, SnapToClampsAndRunsWhileTheGameIsFrozen)
{
    engine.Time().SetTimeScale(0.0f);  // a pause menu
    carousel->SnapTo(7);
    // 7 is clamped to the last page, 2. The page number changes at once, while the content follows
    // over the next frames.
    EXPECT_EQ(carousel->CurrentPage(), 2);
    EXPECT_TRUE(carousel->IsSnapping());
    EXPECT_NEAR(PageCentre(0), 640.0f, 1e-3f) << "the move is tweened, not instant";

    // The time scale is still 0, so the snap can finish only if it runs on unscaled time.
    StepSeconds(carousel->snapDuration + 0.1f);
    EXPECT_FALSE(carousel->IsSnapping());
    EXPECT_NEAR(PageCentre(2), 640.0f, 1e-3f);

    // -3 is clamped to page 0, and with false the content is in place at once, without a step.
    carousel->SnapTo(-3, false);
    EXPECT_NEAR(PageCentre(0), 640.0f, 1e-3f);
    // The list was never cleared, so it also shows that the starting snap to page 0 raised no
    // event and that the clamped page numbers are the ones reported.
    EXPECT_EQ(pagesHeard, (std::vector<int>{2, 0}));
}
