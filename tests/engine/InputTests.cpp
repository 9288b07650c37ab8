/*
 * Queues pointer and back-key events into an engine that is stepped by hand, and checks which
 * button, world object or scroll view takes them. A test lays out objects around the centre of the
 * screen, sends events at pixel positions worked out from that layout, and lets frames run so that
 * they are handled. Buttons report by adding their name to the fixture's clicks list, while world
 * objects report through the counters of SelectProbe, so a tap that reaches the wrong layer shows
 * in one record and is absent from the other. Tests that loop over cases destroy their objects or
 * reset those records between cases.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/ISelectHandler.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/ScrollRect.h"
#include "support/EngineFixture.h"
#include "support/UiBuilders.h"

using engine::Object;
using engine::Vec2;

namespace {

// Counts the finger events its object hears.
class SelectProbe : public engine::Component, public engine::ISelectHandler {
public:
    int selects = 0;
    int ups = 0;
    void OnSelect() override { ++selects; }
    void OnSelectUp() override { ++ups; }
};

class ThrowingSelect : public engine::Component, public engine::ISelectHandler {
public:
    // The text is checked: the log line that the throwing-handler test looks for includes it.
    void OnSelect() override { throw std::runtime_error("burnt pan"); }
};

// Counts the frames in which its Update saw the back key.
class BackProbe : public engine::Component {
public:
    int framesSeen = 0;

protected:
    // Counts frames rather than key presses: a flag left up for a second Update would raise the
    // count to 2.
    void Update() override { framesSeen += GetEngine().GetInput().BackKeyReleasedThisFrame() ? 1 : 0; }
};

}  // namespace

// Screen 1280 x 720, camera at the origin showing 10 world units of height:
// world (0, 0) is screen (640, 360) and one world unit is 72 pixels.
class InputTest : public EngineFixture {
protected:
    // The 2 x 2 box is 144 pixels square on screen, centred on the object, so a table at world x =
    // -3 covers screen x 352 to 496. Callers reach the object itself through the returned probe's
    // GetObject().
    SelectProbe* MakeTable(std::string name, Vec2 world, float z = 0.0f)
    {
        Object* table = engine.CreateObject(std::move(name));
        table->SetPosition({world.x, world.y, z});
        table->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
        return table->AddComponent<SelectProbe>();
    }

    // The listener keeps its own copy of the name because it runs after this call has returned.
    // Tests may add further listeners to the returned button; the counting goes on beside them.
    engine::Button* MakeCountedButton(Object& parent, std::string name, Vec2 position, Vec2 size = {100, 100})
    {
        engine::Button* button = MakeButton(parent, name, position, size);
        button->onClick.AddListener(*button, [this, name] { clicks.push_back(name); });
        return button;
    }

    // Initialised after the EngineFixture base, so the engine it needs already exists.
    Object* canvas = MakeCanvas(engine, "Canvas");
    std::vector<std::string> clicks;
};

TEST_F(InputTest, ButtonOverAColliderTakesTheTapAlone)
{
    SelectProbe* table = MakeTable("Table", {0, 0});
    MakeCountedButton(*canvas, "Order", {0, 0});  // covers screen 590 .. 690

    ASSERT_TRUE(Tap("Order"));
    EXPECT_EQ(clicks, std::vector<std::string>{"Order"});
    EXPECT_EQ(table->selects, 0);
    EXPECT_EQ(table->ups, 0);

    TapAt({705, 360});  // beside the button, still on the 2-unit table (568 .. 712)
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(table->selects, 1);
    EXPECT_EQ(table->ups, 1);
}

TEST_F(InputTest, SelectUpGoesToTheObjectPressedEvenWhenTheFingerMoved)
{
    SelectProbe* left = MakeTable("Left", {-3, 0});
    SelectProbe* right = MakeTable("Right", {3, 0});
    engine::Input& input = engine.GetInput();

    // 216 pixels are 3 world units of 72, so the press lands on the centre of Left at x = 424, and
    // the release below on the centre of Right at x = 856.
    input.QueuePointerDown({640 - 216, 360});
    StepFrames(1);
    EXPECT_EQ(left->selects, 1);
    EXPECT_EQ(input.SelectedWorldObject(), &left->GetObject());
    // The finger is over Right when it lifts, yet Left must hear the release: the receiver is
    // fixed at the press, and passing over another object selects nothing.
    input.QueuePointerMove({640 + 216, 360});
    input.QueuePointerUp({640 + 216, 360});
    StepFrames(1);

    EXPECT_EQ(left->ups, 1);
    EXPECT_EQ(right->selects, 0);
    EXPECT_EQ(right->ups, 0);
    EXPECT_EQ(input.SelectedWorldObject(), nullptr);
}

TEST_F(InputTest, TopmostOfOverlappingButtonsWins)
{
    using Mode = engine::Canvas::RenderMode;
    struct Case {
        const char* name;
        int firstOrder;
        int secondOrder;
        Mode secondMode;
        const char* expected;
    };
    // The last row gives the world-space canvas the higher order, 10 against 0, and it still
    // loses: the render mode ranks before the sort order.
    const Case cases[] = {
        {"higher sort order", 0, 1, Mode::ScreenOverlay, "Second"},
        {"lower sort order loses", 2, 1, Mode::ScreenOverlay, "First"},
        {"equal orders: later in hierarchy", 0, 0, Mode::ScreenOverlay, "Second"},
        {"overlay above a world-space canvas", 0, 10, Mode::WorldSpace, "First"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        Object* first = MakeCanvas(engine, "FirstCanvas", c.firstOrder);
        Object* second = MakeCanvas(engine, "SecondCanvas", c.secondOrder, c.secondMode);
        MakeCountedButton(*first, "First", {0, 0});
        // On a world canvas at the origin, 100 canvas units are 1 world unit: it covers the same spot.
        MakeCountedButton(*second, "Second", {0, 0});

        TapAt({640, 360});
        EXPECT_EQ(clicks, std::vector<std::string>{c.expected});
        // Destroy takes effect at the end of a frame, so the step below is what keeps these two
        // canvases out of the next case.
        first->Destroy();
        second->Destroy();
        StepFrames(1);
    }
}

TEST_F(InputTest, LaterSiblingOnOneCanvasTakesTheTap)
{
    MakeCountedButton(*canvas, "Under", {0, 0});
    MakeCountedButton(*canvas, "Over", {20, 0});
    // Under covers screen x 590 to 690 and Over 610 to 710, so x = 640 lies on both and the
    // hierarchy order alone decides.
    TapAt({640, 360});
    EXPECT_EQ(clicks, std::vector<std::string>{"Over"});
}

TEST_F(InputTest, ButtonFiresOnlyWhenReleasedOverItself)
{
    enum class Lock { None, NotInteractable, GroupNotInteractable };
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down, moves..., up
        Lock lock;
        std::vector<std::string> expected;
    };
    // The buttons are 100 wide and sit 200 to either side of the centre, so A covers x 390 to 490
    // and B 790 to 890. The third point lies between them in x and well away from both in y.
    const Vec2 onA{440, 360};
    const Vec2 onB{840, 360};
    const Vec2 nowhere{640, 100};
    const Case cases[] = {
        {"down and up on A", {onA, onA}, Lock::None, {"A"}},
        {"down on A, up on B", {onA, onB}, Lock::None, {}},
        {"down on A, up on nothing", {onA, nowhere, nowhere}, Lock::None, {}},
        {"out and back onto A", {onA, onB, onA}, Lock::None, {"A"}},
        {"A not interactable", {onA, onA}, Lock::NotInteractable, {}},
        {"A in a group that is not interactable", {onA, onA}, Lock::GroupNotInteractable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        // Each case gets a fresh panel, since a lock set on the button or on the group would
        // otherwise carry over to the cases after it.
        Object* panel = &MakeRect(*canvas, "Panel", {0, 0}, {1280, 720})->GetObject();
        engine::Button* a = MakeCountedButton(*panel, "A", {-200, 0});
        MakeCountedButton(*panel, "B", {200, 0});
        if (c.lock == Lock::NotInteractable) {
            a->interactable = false;
        } else if (c.lock == Lock::GroupNotInteractable) {
            panel->AddComponent<engine::CanvasGroup>()->interactable = false;
        }
        engine::Input& input = engine.GetInput();
        input.QueuePointerDown(c.path.front());
        // Sends the points between the first and the last. A path of two has none and the loop is
        // skipped; for A, B, A it sends the single move to B. Writing the test as i + 1 < size
        // avoids subtracting from an unsigned size.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
            input.QueuePointerMove(c.path[i]);
        }
        input.QueuePointerUp(c.path.back());
        // The whole gesture is handled in this one frame, so the events have to be taken in the
        // order they were queued.
        StepFrames(1);

        EXPECT_EQ(clicks, c.expected);
        panel->Destroy();
        StepFrames(1);
    }
}

TEST_F(InputTest, CanvasGroupWithRaycastsOffLetsTheTapThrough)
{
    struct Case {
        const char* name;
        float alpha;
        bool blocksRaycasts;
        bool buttonFires;
    };
    // The second row shows that alpha has no say in hit testing: a fully transparent group still
    // takes the tap as long as it blocks raycasts.
    const Case cases[] = {
        {"raycasts off: the table hears it", 1.0f, false, false},
        {"invisible but blocking: the button takes it", 0.0f, true, true},
    };
    SelectProbe* table = MakeTable("Table", {0, 0});
    MakeCountedButton(*canvas, "Order", {0, 0});
    auto* group = canvas->AddComponent<engine::CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        // The table and the button are shared by both cases, so the count has to go back to zero
        // by hand.
        table->selects = 0;
        group->alpha = c.alpha;
        group->blocksRaycasts = c.blocksRaycasts;

        TapAt({640, 360});
        EXPECT_EQ(clicks.size(), c.buttonFires ? 1u : 0u);
        EXPECT_EQ(table->selects, c.buttonFires ? 0 : 1);
    }
}

TEST_F(InputTest, ASecondTapInTheSameFrameMissesAPanelBeingClosed)
{
    Object& panel = MakeRect(*canvas, "Panel", {0, 0}, {600, 300})->GetObject();
    engine::Button* close = MakeCountedButton(panel, "Close", {-150, 0});
    // Runs in addition to the counting listener, so "Close" is still recorded although the panel
    // is doomed by the same click.
    close->onClick.AddListener(*close, [&panel] { panel.Destroy(); });
    engine::Button* buy = MakeCountedButton(panel, "Buy", {150, 0});

    // Both taps are queued while the panel is whole, so both calls succeed. Buy's tap is then
    // handled after Close has doomed the panel but before the end of the frame removes it, so it
    // must be turned away for belonging to a dying tree.
    ASSERT_TRUE(engine.GetInput().QueueTap(close->GetObject()));
    ASSERT_TRUE(engine.GetInput().QueueTap(buy->GetObject()));
    engine.Step();
    EXPECT_EQ(clicks, std::vector<std::string>{"Close"});
    EXPECT_EQ(engine.FindObject("Panel"), nullptr);
}

TEST_F(InputTest, MaskClipsHitsToItsRectangle)
{
    // A 200 x 200 masked window (screen x 540 .. 740) holding a button that pokes out of it (690 .. 790).
    auto* window = MakeRect(*canvas, "Window", {0, 0}, {200, 200});
    window->GetObject().AddComponent<engine::RectMask>();
    MakeCountedButton(window->GetObject(), "Clipped", {100, 0});
    SelectProbe* table = MakeTable("Table", {1.8f, 0});  // under the hidden part

    // x = 770 is inside the button's full rectangle but past the window's right edge at 740, so
    // only the mask keeps the button from taking it.
    TapAt({770, 360});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(table->selects, 1) << "the hidden part of the button does not block the world";

    // This point is on the visible strip of the button and also on the table, which starts at
    // about x = 698, so the button has to win here.
    TapAt({700, 360});
    EXPECT_EQ(clicks, std::vector<std::string>{"Clipped"});

    Vec2 aim;
    ASSERT_TRUE(engine.GetInput().ScreenPointOf(*engine.FindObject("Clipped"), aim));
    // The visible strip runs from 690 to 740 and its middle is 715. The centre of the unclipped
    // button would be 740, right on the edge of the mask.
    EXPECT_FLOAT_EQ(aim.x, 715.0f) << "a tap by object aims at the visible part";
}

TEST_F(InputTest, DragThatStartsOnAButtonScrollsInsteadOfClicking)
{
    engine::Image* view = MakeImage(*canvas, "Viewport", {0, 0}, {400, 300});
    auto* scroll = view->GetObject().AddComponent<engine::ScrollRect>();
    // The content is 1000 high in a view of 300, which leaves it room to scroll.
    auto* content = MakeRect(view->GetObject(), "Content", {0, 0}, {400, 1000});
    scroll->content = content;
    MakeCountedButton(content->GetObject(), "Item", {0, 0}, {400, 100});
    const float before = content->CanvasRect().y;

    engine::Input& input = engine.GetInput();
    input.QueuePointerDown({640, 360});
    // A move of 30 pixels is enough to count as a drag. The item covers y 310 to 410, so the
    // finger is still on it; it is the drag, not the position, that must suppress the click.
    input.QueuePointerMove({640, 330});
    // This frame runs before the release is queued, so that IsDragging can be seen while the
    // finger is still down.
    StepFrames(1);
    EXPECT_TRUE(input.IsDragging());
    input.QueuePointerUp({640, 330});
    StepFrames(1);

    EXPECT_TRUE(clicks.empty());
    EXPECT_GT(content->CanvasRect().y, before);

    ASSERT_TRUE(Tap("Item"));  // a still tap on the same item is a click
    EXPECT_EQ(clicks, std::vector<std::string>{"Item"});
}

TEST_F(InputTest, NearestWorldObjectTakesTheTap)
{
    struct Case {
        const char* name;
        float firstZ, secondZ;
        int firstOrder, secondOrder;
        const char* expected;
    };
    const Case cases[] = {
        {"smaller z is nearer", 0, -1, 0, 0, "Second"},
        {"larger z is farther", -1, 0, 0, 0, "First"},
        {"equal z: higher sorting order", 0, 0, 5, 0, "First"},
        {"equal z and order: later in hierarchy", 0, 0, 0, 0, "Second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectProbe* first = MakeTable("First", {0, 0}, c.firstZ);
        SelectProbe* second = MakeTable("Second", {0.5f, 0}, c.secondZ);
        // The sorting order comes from a renderer on the same object as the collider, and it
        // decides only when z is equal.
        first->GetObject().AddComponent<engine::SpriteRenderer>()->sortingOrder = c.firstOrder;
        second->GetObject().AddComponent<engine::SpriteRenderer>()->sortingOrder = c.secondOrder;

        // First covers x 568 to 712 and Second, half a unit to the right, 604 to 748, so x = 660
        // hits both.
        TapAt({660, 360});
        const std::string winner = first->selects ? "First" : (second->selects ? "Second" : "none");
        EXPECT_EQ(winner, c.expected);
        // Needed beside the winner check, which would read "First" even if both tables had heard
        // the tap.
        EXPECT_EQ(first->selects + second->selects, 1);
        first->GetObject().Destroy();
        second->GetObject().Destroy();
        StepFrames(1);
    }
}

TEST_F(InputTest, InactiveOrDisabledCollidersTakeNoTaps)
{
    SelectProbe* table = MakeTable("Table", {0, 0});
    table->GetObject().GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    TapAt({640, 360});
    EXPECT_EQ(table->selects, 0);

    // The collider is switched back on so that the inactive object is the only thing left to stop
    // the second tap.
    table->GetObject().GetComponent<engine::BoxCollider2D>()->SetEnabled(true);
    table->GetObject().SetActive(false);
    TapAt({640, 360});
    EXPECT_EQ(table->selects, 0);
    EXPECT_FALSE(engine.GetInput().QueueTap(table->GetObject())) << "nothing to tap on an inactive object";
}

TEST_F(InputTest, SelectHandlerThatThrowsIsLoggedAndTheOthersStillHear)
{
    SelectProbe* table = MakeTable("Stove", {0, 0});
    table->GetObject().AddComponent<ThrowingSelect>();
    Object& stove = table->GetObject();
    // Added after the thrower, while the first probe was added before it, so handlers on both
    // sides of the failure are checked.
    auto* after = stove.AddComponent<SelectProbe>();

    ASSERT_TRUE(Tap("Stove"));
    EXPECT_TRUE(log.Contains("OnSelect failed on Stove: burnt pan"));
    EXPECT_EQ(table->selects, 1);
    EXPECT_EQ(after->selects, 1);
}

TEST_F(InputTest, BackKeyFlagLastsOneFrame)
{
    auto* probe = canvas->AddComponent<BackProbe>();
    StepFrames(1);

    PressBack();
    EXPECT_TRUE(engine.GetInput().BackKeyReleasedThisFrame());
    StepFrames(1);
    EXPECT_FALSE(engine.GetInput().BackKeyReleasedThisFrame());
    // Further frames give a flag that came back, or was never cleared, the chance to be counted by
    // the probe.
    StepFrames(3);
    EXPECT_EQ(probe->framesSeen, 1);
}
