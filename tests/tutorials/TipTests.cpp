/*
 * Spawns tip popups straight from their templates, without loading a level, and drives them with
 * queued taps and stepped time. One test runs a table of popups in turn on a single engine,
 * comparing the clock scale and back key while each is open and after it closes; the others pin
 * down tap timing and what happens when a template can't be found. An open popup is recognised by
 * the name of its button, and a counting station records whether food was thrown away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/kitchen/Machine.h"
#include "game/scenes/TipTemplates.h"
#include "game/tutorials/ConditionTutorialPanelController.h"
#include "platform/engine/Input.h"
#include "tutorials/TutorialFixture.h"

// The tip popups a level's game events open: the clock stands still and the back key is held while
// one is open, and each tap puts both back as the popup's kind says.
namespace {

using game::TipTemplates;

// A station that cooks and serves nothing, so a test can tell from the count alone whether a popup
// threw the food away.
class TossCounter final : public game::Machine {
public:
    bool FillIngredent() override { return false; }
    bool ServeFood() override { return false; }
    void TossFood() override { ++tosses; }
    int tosses = 0;
};

class TipTest : public tests::TutorialFixture {
protected:
    // Queues a tap on the tip's button whatever it answers, and runs one frame.
    void TapTip()
    {
        // Looked up for each tap, as popups come and go. The assertion leaves only this helper, so
        // a test carries on after a tap that found no tip.
        engine::Object* button = engine.FindObject(TipTemplates::kTipButton);
        ASSERT_NE(button, nullptr) << "no tip open";
        engine.GetInput().QueueTap(*button);
        StepFrames(1);
    }

    // Relies on the templates under test sharing one button name; a popup without it would count
    // as closed.
    bool TipOpen() { return engine.FindObject(TipTemplates::kTipButton) != nullptr; }
    float Scale() const { return engine.Time().TimeScale(); }
};

// One popup's run: the back key as set beforehand, the call that opens it, the waits before its
// taps, and the back key expected while open and after closing. The station passed to the call
// matters only to the food toss popup.
struct PanelCase {
    const char* name;
    bool backBefore;
    std::function<void(engine::Engine&, game::Machine&)> spawn;
    // Real seconds before each tap.
    std::vector<float> taps;
    bool backWhileOpen;
    bool backAfter;
};

TEST_F(TipTest, EveryPopupFreezesTheClockWhileOpenAndPutsClockAndBackKeyBackOnItsTap)
{
    auto* station = engine.CreateObject("Grill")->AddComponent<TossCounter>();
    const engine::Vec3 at{0.5f, 1.0f, 0.0f};
    // The dish popup appears twice because it restores the back key to what it found: one run
    // starts with the key on, the other with it off.
    const std::vector<PanelCase> cases = {
        {"condition", true,
         [](engine::Engine& e, game::Machine&) { game::ConditionTutorialPanelController::Spawn(e, TipTemplates::kConditionTip, "x"); },
         {0.6f}, false, true},
        {"violation", true,
         [at](engine::Engine& e, game::Machine&) { game::ConditionViolatePanelController::Spawn(e, TipTemplates::kViolateTip, at, "x"); },
         {0.1f}, false, true},
        {"heart, two taps", true,
         [at](engine::Engine& e, game::Machine&) { game::HeartTutorialPanel::Spawn(e, TipTemplates::kHeartTip, at); },
         {0.1f, 0.1f}, false, true},
        {"food toss, a double tap, back key untouched", false,
         [](engine::Engine& e, game::Machine& m) { game::FoodTossTutorialPanel::Spawn(e, TipTemplates::kFoodTossTip, m); },
         {0.1f, 0.2f}, false, false},
        {"dish, back key on as found", true,
         [at](engine::Engine& e, game::Machine&) { game::FoodTutorialPanel::SpawnFrom(e, TipTemplates::kFoodTip, at); },
         {0.1f}, false, true},
        {"dish, back key off as found", false,
         [at](engine::Engine& e, game::Machine&) { game::FoodTutorialPanel::SpawnFrom(e, TipTemplates::kFoodTip, at); },
         {0.1f}, false, false},
        {"drink without a drink station, back key untouched", true,
         [at](engine::Engine& e, game::Machine&) { game::FoodTutorialPanel::SpawnFrom(e, TipTemplates::kDrinkTip, at); },
         {0.1f}, true, true},
    };
    // The rows share one engine, so a popup has to be gone before the next row, or the open check
    // there could find the old one.
    for (const PanelCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Set afresh for each row, since the previous one may have left it off, as the food toss
        // row does.
        registry->SetCanBack(row.backBefore);
        row.spawn(engine, *station);
        StepFrames(2);
        ASSERT_TRUE(TipOpen());
        EXPECT_EQ(Scale(), 0.0f);
        EXPECT_EQ(registry->CanBack(), row.backWhileOpen);
        for (float wait : row.taps) {
            StepSeconds(wait);
            // In two-tap rows this also runs between the taps: for the heart, the first tap must
            // leave the clock at 0 and only the second may restart it.
            EXPECT_EQ(Scale(), 0.0f) << "restarted before its last tap";
            TapTip();
        }
        // A popup need not vanish in the frame of its last tap; it has 0.3 s to go.
        StepSeconds(0.3f);
        EXPECT_FALSE(TipOpen()) << "still open after its taps";
        EXPECT_EQ(Scale(), 1.0f);
        EXPECT_EQ(registry->CanBack(), row.backAfter);
    }
    // A total over the whole table, as the station is shared: only the food toss row adds to it,
    // and its two taps throw once.
    EXPECT_EQ(station->tosses, 1);
}

TEST_F(TipTest, TheConditionPopupIgnoresTapsForHalfASecondOfRealTime)
{
    // The first tap lands about 0.3 s after opening and is ignored; the second, past 0.6 s, closes
    // the popup.
    game::ConditionTutorialPanelController::Spawn(engine, TipTemplates::kConditionTip, "x");
    StepSeconds(0.3f);
    TapTip();
    EXPECT_TRUE(TipOpen());
    StepSeconds(0.3f);
    TapTip();
    StepFrames(1);
    EXPECT_FALSE(TipOpen());
}

TEST_F(TipTest, TheFoodTossPopupThrowsTheFoodAwayOnlyOnADoubleTap)
{
    auto* station = engine.CreateObject("Grill")->AddComponent<TossCounter>();
    game::FoodTossTutorialPanel::Spawn(engine, TipTemplates::kFoodTossTip, *station);
    // Taps 0.7 s apart are too slow to pair up, so three of them still throw nothing.
    for (int tap = 0; tap < 3; ++tap) {
        StepSeconds(0.7f);
        TapTip();
    }
    EXPECT_TRUE(TipOpen());
    EXPECT_EQ(station->tosses, 0);
    // The fourth tap comes about 0.2 s after the third and pairs with it, so a slow tap can still
    // be the first half of a double tap.
    StepSeconds(0.2f);
    TapTip();
    StepFrames(1);
    EXPECT_FALSE(TipOpen());
    EXPECT_EQ(station->tosses, 1);
}

// A popup that froze the clock before finding its template would leave the game stopped with no
// button to tap. The state is checked straight after the calls, with no frame run in between.
TEST_F(TipTest, ATemplateThatIsMissingLeavesTheClockAndTheBackKeyAsTheyWere)
{
    game::ConditionTutorialPanelController::Spawn(engine, "NoSuchTip", "x");
    game::HeartTutorialPanel::Spawn(engine, "NoSuchTip", {});
    game::FoodTutorialPanel::SpawnFrom(engine, "NoSuchTip", {});
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(registry->CanBack());
}

}  // namespace
