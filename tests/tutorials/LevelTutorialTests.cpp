/*
 * Plays the scone level's tutorial from its first panel to the start of play, tapping where the
 * shown panel points. The fixture gives the engine a data folder and the game's scenes; the test
 * loads one scene, then repeats a cycle of stepping frames until a panel appears, checking the
 * clock and back key, and tapping. Loading has to come first, because the panel helpers search the
 * running engine for the tutorial runner.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/core/UIController.h"
#include "game/play/CustomerController.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/play/GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/level/TutorialScene.h"
#include "game/tutorials/LevelTutorials.h"
#include "game/tutorials/TutorialPanel.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Files.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using game::GameController;
using game::TutorialPanel;
using game::TutorialStepRunner;

class LevelTutorialTest : public EngineFixture {
protected:
    LevelTutorialTest()
    {
        engine.Services().Add(
            std::make_unique<services::Files>(dataDir.Path(), services::Files::DefaultResourcesRoot()));
        game::RegisterScenes(engine);
    }

    // Runs one frame after loading, then looks the controller up; the result is null when the
    // scene has none, so callers must check it.
    GameController* Load(const std::string& scene)
    {
        engine.Scenes().LoadScene(scene);
        StepFrames(1);
        return engine.FindObjectOfType<GameController>();
    }

    TutorialStepRunner* Runner() const { return engine.FindObjectOfType<TutorialStepRunner>(); }

    // Frames until a panel shows (at most `seconds` of frames); the frames it took.
    int FramesUntilPanel(float seconds)
    {
        // Ten seconds allow 602 frames: 600 at 60 a second, plus two spare.
        const int limit = static_cast<int>(seconds * 60.0f) + 2;
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Step();
            if (TutorialStepRunner* runner = Runner(); runner && runner->ShownPanel()) {
                return frame;
            }
        }
        // A panel that shows gives at least 1, because a frame runs before the first look, so
        // callers test for a result above 0.
        return -1;
    }

    // A missing panel is recorded as a failure without ending the test; the caller asserts on the
    // result to stop there.
    bool TapShown()
    {
        TutorialStepRunner* runner = Runner();
        TutorialPanel* panel = runner ? runner->ShownPanel() : nullptr;
        if (!panel) {
            ADD_FAILURE() << "No tutorial panel is shown";
            return false;
        }
        TapAt(panel->PointerScreen());
        return true;
    }

    tests::TempDir dataDir;
};

TEST_F(LevelTutorialTest, TheSconeTutorialWalksTheFirstOrderAndStartsTheLevel)
{
    GameController* flow = Load("Restaurant5_1");
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->isTut);
    ASSERT_NE(Runner(), nullptr);
    const char* handlers[] = {"OnClickOrderTut", "OnClickHolderTut", "OnClickMachineTut", "OnClickIngredientTut",
                              "OnClickFoodTut"};
    // The order of the names is part of the check: a skipped or swapped step shows a different
    // handler.
    for (const char* handler : handlers) {
        SCOPED_TRACE(handler);
        ASSERT_GT(FramesUntilPanel(10.0f), 0);
        EXPECT_EQ(Runner()->ShownHandler(), handler);
        EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
        EXPECT_FALSE(game::UIController::Instance(engine)->CanBack());
        ASSERT_TRUE(TapShown());
        EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    }
    StepFrames(2);
    EXPECT_EQ(Runner(), nullptr);
    EXPECT_TRUE(game::UIController::Instance(engine)->CanBack());
    StepSeconds(2.0f);
    EXPECT_EQ(flow->servedFoods, std::vector<int>{5584});
    StepSeconds(3.0f);
    EXPECT_TRUE(flow->isPlaying);
}

}  // namespace
