/*
 * Loads level scenes by name into a headless engine and checks that they are wired and can be
 * played. The fixture registers the scenes, loads one and hands back its flow controller, from
 * which the tests reach the display, the panels and the level's data. A parameterised test takes
 * normal, tutorial and event scenes through their start, and the others cover which scenes are
 * registered, a win by the developer button and the pause button.
 */
#include "game/scenes/level/LevelScene.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/data/LevelDataController.h"
#include "game/play/GameController.h"
#include "game/play/ToppanelController.h"
#include "game/play/continue/EndGameItemPanel.h"
#include "game/play/panels/EventLosePanel.h"
#include "game/play/panels/EventWinPanelController.h"
#include "game/play/panels/LosePanelController.h"
#include "game/play/panels/PausePanelController.h"
#include "game/play/panels/WinPanelController.h"
#include "game/scenes/GameScenes.h"
#include "game/tutorials/TutorialPanel.h"
#include "game/tutorials/TutorialSteps.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Files.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using game::GameController;

// A headless engine over the game's own data folder with every scene registered; a level scene
// opened this way brings its own stores, as with --scene.
class LevelSceneTest : public EngineFixture {
protected:
    LevelSceneTest()
    {
        engine.Services().Add(
            std::make_unique<services::Files>(dataDir.Path(), services::Files::DefaultResourcesRoot()));
        game::RegisterScenes(engine);
    }

    // Returns null when the scene has no flow controller, so callers assert the result before
    // using it.
    GameController* Load(const std::string& scene)
    {
        engine.Scenes().LoadScene(scene);
        // The load lands at the end of a frame; the scene's components start on the next.
        StepFrames(3);
        return engine.FindObjectOfType<GameController>();
    }

    // A scene with a level tutorial plays once its step panels have been tapped through.
    void FollowTutorial(const GameController& flow)
    {
        // Taps the shown step's button once per frame until play begins; the flow is a live
        // reference, so its flag changes as frames are stepped. It gives up silently after
        // kTutorialFrames, which leaves it to the caller to check isPlaying. If the level is
        // already playing, nothing happens.
        for (int frame = 0; frame < kTutorialFrames && !flow.isPlaying; ++frame) {
            const auto* tutorial = engine.FindObjectOfType<game::TutorialStepRunner>();
            const game::TutorialPanel* panel = tutorial ? tutorial->ShownPanel() : nullptr;
            // With no runner, no shown panel or no button on it there is nothing to tap, and the
            // loop just lets a frame pass.
            if (const engine::Button* tap = panel ? panel->button.Get() : nullptr) {
                engine.GetInput().QueueTap(tap->GetObject());
            }
            StepFrames(1);
        }
    }

    static constexpr int kTutorialFrames = 60 * 30;
    tests::TempDir dataDir;
};

// A scene name with the chapter it must load and whether it must use the event panels. A tutorial
// variant keeps its restaurant's chapter: Restaurant1_1 still expects 1.
struct SceneRow {
    const char* scene;
    int chapter;
    bool isEvent;
};

// One fresh engine per scene: the stores a stand-alone scene brings outlive it.
class LevelSceneLoads : public LevelSceneTest, public ::testing::WithParamInterface<SceneRow> {};

TEST_P(LevelSceneLoads, LoadsHeadlessAndPlays)
{
    const SceneRow& row = GetParam();
    ASSERT_TRUE(engine.Scenes().IsRegistered(row.scene));
    GameController* flow = Load(row.scene);
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->runsLevel);
    EXPECT_EQ(flow->isEvent, row.isEvent);
    EXPECT_EQ(flow->levelData.chapter, row.chapter);
    // The heads-up display shows the level's rules.
    ASSERT_NE(flow->objectiveProgressText.Get(), nullptr);
    // Compared with the controller's own objective and limit, so changes to the level data do not
    // break the test; what is fixed is the form, such as "0/12" for an objective of 12.
    EXPECT_EQ(flow->objectiveProgressText->text, "0/" + std::to_string(flow->Objective()));
    ASSERT_NE(flow->limitText.Get(), nullptr);
    EXPECT_EQ(flow->limitText->text, std::to_string(flow->Limit()));
    ASSERT_NE(flow->closeIcon.Get(), nullptr);
    auto* animator = flow->closeIcon->GetObject().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasState(GameController::kCloseShopState));
    // The panels are held through a more general type; the casts prove that an event scene got the
    // event versions.
    if (row.isEvent) {
        EXPECT_NE(dynamic_cast<game::EventWinPanelController*>(flow->winPanel.Get()), nullptr);
        EXPECT_NE(dynamic_cast<game::EventLosePanel*>(flow->losePanel.Get()), nullptr);
    }
    EXPECT_NE(engine.FindObject("Seat1"), nullptr);
    EXPECT_NE(engine.FindObject("PauseButton"), nullptr);

    // The start phase is given its time first; a tutorial that still holds back play is then
    // tapped through.
    StepSeconds(5.0f);
    FollowTutorial(*flow);
    EXPECT_TRUE(flow->isPlaying);
}

// The scene name doubles as the test's suffix. That works because gtest accepts letters, digits
// and underscores there, and it needs every row to have a different scene.
INSTANTIATE_TEST_SUITE_P(Scenes, LevelSceneLoads,
                         ::testing::Values(SceneRow{"Restaurant1", 1, false}, SceneRow{"Restaurant1_1", 1, false},
                                           SceneRow{"Restaurant51", 51, true}, SceneRow{"Restaurant52", 52, true}),
                         [](const ::testing::TestParamInfo<SceneRow>& info) { return std::string(info.param.scene); });

// Numbered variants are registered beside their restaurant, while restaurant 13 has neither a
// scene nor a variant. A variant has no variants of its own, so asking for those of Restaurant1_1
// gives an empty list.
TEST_F(LevelSceneTest, OnlyConfiguredRestaurantsWithAKitchenLayoutGetAScene)
{
    EXPECT_TRUE(engine.Scenes().IsRegistered("Restaurant1_2"));
    EXPECT_TRUE(engine.Scenes().IsRegistered("Restaurant1_3"));
    EXPECT_TRUE(engine.Scenes().IsRegistered("Restaurant2"));
    EXPECT_TRUE(engine.Scenes().IsRegistered("Restaurant2_1"));
    EXPECT_FALSE(engine.Scenes().IsRegistered("Restaurant13"));
    EXPECT_FALSE(engine.Scenes().IsRegistered("Restaurant13_1"));
    EXPECT_EQ(game::LevelScene::TutorialVariants("Restaurant1"),
              (std::vector<std::string>{"Restaurant1_1", "Restaurant1_2", "Restaurant1_3"}));
    EXPECT_TRUE(game::LevelScene::TutorialVariants("Restaurant1_1").empty());
}

TEST_F(LevelSceneTest, DeveloperButtonWinsAndHandsTheLevelToTheCatalogue)
{
    GameController* flow = Load("Restaurant1");
    ASSERT_NE(flow, nullptr);
    // After the start phase (and the goals popup, when the scene has one).
    for (int frame = 0; frame < 60 * 10 && !flow->isPlaying; ++frame) {
        engine.Step();
    }
    ASSERT_TRUE(flow->isPlaying);
    flow->OnClickCompleteLevel();
    for (int frame = 0; frame < 60 * 30 && !flow->IsResultShown(); ++frame) {
        engine.Step();
    }
    ASSERT_TRUE(flow->IsResultShown());
    EXPECT_TRUE(flow->IsWon());
    auto* catalogue = game::LevelDataController::Instance(engine);
    ASSERT_NE(catalogue, nullptr);
    // Asserted before the optional is read on the next line.
    ASSERT_TRUE(catalogue->lastestPassedLevel.has_value());
    EXPECT_EQ(catalogue->lastestPassedLevel->chapter, 1);
    // The shop closed on the way.
    auto* animator = flow->closeIcon->GetObject().GetComponent<engine::Animator>();
    EXPECT_EQ(animator->CurrentState(), GameController::kCloseShopState);
}

// Checks the concrete type behind each panel reference, then presses the pause button as a player
// would, which proves that the button reaches the same panel the flow holds.
TEST_F(LevelSceneTest, FlowIsWiredToThePanelsOfTheScene)
{
    GameController* flow = Load("Restaurant1");
    ASSERT_NE(flow, nullptr);
    EXPECT_NE(dynamic_cast<game::PausePanelController*>(flow->pausePanel.Get()), nullptr);
    EXPECT_NE(dynamic_cast<game::WinPanelController*>(flow->winPanel.Get()), nullptr);
    EXPECT_NE(dynamic_cast<game::LosePanelController*>(flow->losePanel.Get()), nullptr);
    EXPECT_NE(flow->itemPanel.Get(), nullptr);

    ASSERT_TRUE(Tap("PauseButton"));
    // Lets the tap be handled before the panel is asked whether it is open.
    StepFrames(2);
    auto* pause = dynamic_cast<game::PausePanelController*>(flow->pausePanel.Get());
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsOpen());
}

}  // namespace
