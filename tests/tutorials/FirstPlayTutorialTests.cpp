#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/bot/LevelBot.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/MachineStates.h"
#include "game/play/GameController.h"
#include "game/play/panels/PausePanelController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/kitchen/KitchenScene.h"
#include "game/scenes/level/TutorialLevelScenes.h"
#include "game/tutorials/FirstPlayTutorial.h"
#include "game/tutorials/TutorialPanel.h"
#include "game/tutorials/TutorialSteps.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/services/FakeBackEnd.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

// The first-play, combo and asparagus tutorials in their own level scenes, opened stand-alone (the
// scene brings its stores and plays the restaurant's first level), each panel tapped as the player does.
namespace {

using game::GameController;
using game::TutorialPanel;
using Kind = services::AnalyticsRecord::Kind;

constexpr int kInstantCook = 120000;
constexpr double kFrame = engine::Engine::kFixedStep;

class FirstPlayComboAsparagusTest : public EngineFixture {
protected:
    FirstPlayComboAsparagusTest()
    {
        auto& files = engine.Services().Add(
            std::make_unique<services::Files>(dataDir.Path(), services::Files::DefaultResourcesRoot()));
        settings = &engine.Services().Add(std::make_unique<services::SettingsStore>(files));
        auto fake = std::make_unique<services::FakeBackEnd>();
        backEnd = fake.get();
        engine.Services().Add<services::BackEnd>(std::move(fake));
        game::RegisterScenes(engine);
    }

    // `prepare` changes the progress (tier, machine levels) before the level's own load.
    GameController* Load(std::string_view scene, const std::vector<int>& boosters = {},
                         void (*prepare)(game::DataController&) = nullptr)
    {
        engine.Scenes().LoadScene(std::string(scene));
        StepFrames(1);
        if (!boosters.empty() || prepare) {
            // The first load brought the stores, which outlive it; the boosters are chosen before the
            // level's own load, as the level start does, so the stations see them as they start.
            game::LevelDataController* catalogue = game::LevelDataController::Instance(engine);
            game::DataController* store = game::DataController::Instance(engine);
            EXPECT_NE(catalogue, nullptr);
            EXPECT_NE(store, nullptr);
            if (catalogue) {
                catalogue->items = boosters;
            }
            if (store && prepare) {
                prepare(*store);
            }
            engine.Scenes().LoadScene(std::string(scene));
            StepFrames(1);
        }
        return engine.FindObjectOfType<GameController>();
    }

    // The name of the step panel shown, or empty.
    std::string ShownPanel()
    {
        const auto* tutorial = engine.FindObjectOfType<game::TutorialStepRunner>();
        const TutorialPanel* panel = tutorial ? tutorial->ShownPanel() : nullptr;
        return panel ? panel->GetObject().Name() : std::string();
    }

    // The tap area of the shown panel `name` (over what it points at), or null.
    engine::Object* TapArea(const std::string& name)
    {
        const engine::Object* panel = engine.FindObject(name);
        const auto* component = panel ? panel->GetComponent<TutorialPanel>() : nullptr;
        engine::Button* tap = component ? component->button.Get() : nullptr;
        return tap ? &tap->GetObject() : nullptr;
    }

    // Taps the shown panel `name` where its hand points and runs one frame.
    bool TapPanel(const std::string& name)
    {
        engine::Object* area = TapArea(name);
        if (!area || !engine.GetInput().QueueTap(*area)) {
            ADD_FAILURE() << "panel " << name << " cannot be tapped";
            return false;
        }
        StepFrames(1);
        return true;
    }

    // Steps until the panel `name` shows; false after `seconds` of frames.
    bool StepUntilShown(const std::string& name, double seconds = 30.0)
    {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (ShownPanel() == name) {
                return true;
            }
            StepFrames(1);
        }
        return ShownPanel() == name;
    }

    // Steps until the level plays (after the goals popup of its start); false after `seconds`.
    bool StepUntilPlaying(const GameController& flow, double seconds = 10.0)
    {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame) && !flow.isPlaying; ++frame) {
            StepFrames(1);
        }
        return flow.isPlaying;
    }

    // Steps until the served dishes' coins have landed on the gold goal; false after `seconds`.
    bool StepUntilGold(const GameController& flow, double seconds = 5.0)
    {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame) && flow.totalGold <= 0; ++frame) {
            StepFrames(1);
        }
        return flow.totalGold > 0;
    }

    bool BackKeyOn()
    {
        const game::UIController* panels = game::UIController::Instance(engine);
        return panels && panels->CanBack();
    }

    bool PausePanelOpen()
    {
        const auto* pause = engine.FindObjectOfType<game::PausePanelController>(true);
        return pause && pause->IsOpen();
    }

    int Count(Kind kind, std::string_view name) const
    {
        return static_cast<int>(backEnd->Recorder().Find(kind, name).size());
    }

    tests::TempDir dataDir;
    services::SettingsStore* settings = nullptr;
    services::FakeBackEnd* backEnd = nullptr;
};

struct Step {
    const char* panel;
    // Game seconds from the previous tap (from the scene's start for the first panel).
    double wait;
};

struct TutorialRow {
    const char* name;
    std::string_view scene;
    std::vector<int> boosters;
    std::vector<Step> steps;
    // Logged once, at the last tap; empty: none.
    const char* endEvent;
    // What the tutorial's serves earned: the combo's bonus as well.
    bool comboPaid;
    void (*prepare)(game::DataController&) = nullptr;
};

// A harder player (work times x1.15) with the lobster pots at their top level (3 s): the asparagus
// (4.6 s) is still steaming at the topping tap, 4.45 s after its start, and shows 0.3 s after it is done.
void HarderPlayerWithQuickPots(game::DataController& store)
{
    store.gameData.SetPlayerTier(1);
    store.SetMachineStage(710, 3, 0, false);
}

// Lobster 5 s + 0.5; the asparagus (4 s) started 6 s before the topping tap finished 2 s ago.
const TutorialRow kTutorials[] = {
    {"FirstPlay",
     game::TutorialLevelScenes::kFirstPlayScene,
     {},
     {{"CharacterTut", 0.5},
      {"OrderTut", 1.0},
      {"BreadTut", 0.25},
      {"BreadMachineTut", 5.0},
      {"JamTut", 0.25},
      {"SandwichJamTut", 0.25}},
     "tut_level_1",
     false},
    {"FirstPlayInstantCook",
     game::TutorialLevelScenes::kFirstPlayScene,
     {kInstantCook},
     {{"CharacterTut", 0.5},
      {"OrderTut", 1.0},
      {"BreadTut", 0.25},
      {"BreadMachineTut", 5.0},
      {"JamTut", 0.25},
      {"SandwichJamTut", 0.25}},
     "tut_level_1",
     false},
    {"Combo",
     game::TutorialLevelScenes::kComboScene,
     {},
     {{"CharacterTutorial", 1.0},
      {"CoffeTutorial", 4.1},
      {"BreadTutorial", 0.25},
      {"JamTutorial", 0.25},
      {"ComboTutorial", 0.5}},
     "tut_first_combo",
     true},
    {"Asparagus",
     game::TutorialLevelScenes::kAsparagusScene,
     {},
     {{"AsparagusOrderTut", 1.0},
      {"AsparagusMachineTut", 0.1},
      {"LobsterHolderTut", 0.25},
      {"LobsterMachineTut", 5.5},
      {"LemonTut", 0.25},
      {"AsparagusFoodTut", 2.3},
      {"AsparagusServeTut", 0.1}},
     "",
     false},
    {"AsparagusInstantCook",
     game::TutorialLevelScenes::kAsparagusScene,
     {kInstantCook},
     {{"AsparagusOrderTut", 1.0},
      {"AsparagusMachineTut", 0.1},
      {"LobsterHolderTut", 0.25},
      {"LobsterMachineTut", 0.2},
      {"LemonTut", 0.25},
      {"AsparagusFoodTut", 0.2},
      {"AsparagusServeTut", 0.1}},
     "",
     false},
    {"AsparagusStillSteaming",
     game::TutorialLevelScenes::kAsparagusScene,
     {},
     {{"AsparagusOrderTut", 1.0},
      {"AsparagusMachineTut", 0.1},
      {"LobsterHolderTut", 0.25},
      {"LobsterMachineTut", 3.95},
      {"LemonTut", 0.25},
      {"AsparagusFoodTut", 0.45},
      {"AsparagusServeTut", 0.1}},
     "",
     false,
     HarderPlayerWithQuickPots},
};

class FirstPlayComboAsparagus : public FirstPlayComboAsparagusTest,
                                public ::testing::WithParamInterface<TutorialRow> {};

// Each panel shows after its wait with the clock frozen and the back key dead, and its tap runs the
// clock again; the last tap serves, starts the level and hands the back key back.
TEST_P(FirstPlayComboAsparagus, WalkTheirStepsOnTimeAndStartTheLevel)
{
    const TutorialRow& row = GetParam();
    GameController* flow = Load(row.scene, row.boosters, row.prepare);
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->isTut);
    double previous = engine.Time().Time();
    for (std::size_t index = 0; index < row.steps.size(); ++index) {
        const Step& step = row.steps[index];
        SCOPED_TRACE(step.panel);
        ASSERT_TRUE(StepUntilShown(step.panel)) << "shown instead: " << ShownPanel();
        // The first wait counts from the tutorial's start, a frame or two after the load.
        const double slack = (index == 0 ? 3.0 : 1.5) * kFrame;
        EXPECT_NEAR(engine.Time().Time() - previous, step.wait, slack);
        EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
        EXPECT_FALSE(flow->isPlaying);
        PressBack();
        EXPECT_FALSE(PausePanelOpen());
        EXPECT_FALSE(BackKeyOn());
        EXPECT_EQ(Count(Kind::Event, row.endEvent), 0);
        previous = engine.Time().Time();
        ASSERT_TRUE(TapPanel(step.panel));
        EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    }
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    ASSERT_TRUE(StepUntilPlaying(*flow));
    EXPECT_TRUE(BackKeyOn());
    EXPECT_EQ(engine.FindObjectOfType<TutorialPanel>(true), nullptr) << "a panel outlived its tutorial";
    // The scene's data lets the taught road really serve.
    EXPECT_TRUE(StepUntilGold(*flow));
    EXPECT_EQ(flow->comboGold > 0, row.comboPaid);
    if (*row.endEvent) {
        EXPECT_EQ(Count(Kind::Event, row.endEvent), 1);
    }
    PressBack();
    EXPECT_TRUE(PausePanelOpen()) << "the back key works as in any level";
}

INSTANTIATE_TEST_SUITE_P(Scenes, FirstPlayComboAsparagus, ::testing::ValuesIn(kTutorials),
                         [](const auto& info) { return std::string(info.param.name); });

// The level bot taps each panel as it shows and plays the level on.
TEST_P(FirstPlayComboAsparagus, TheLevelBotPlaysThemThrough)
{
    const TutorialRow& row = GetParam();
    GameController* flow = Load(row.scene, row.boosters, row.prepare);
    ASSERT_NE(flow, nullptr);
    game::LevelBot bot;
    for (int frame = 0; frame < static_cast<int>(40.0 / kFrame) && !flow->isPlaying; ++frame) {
        bot.Update(engine);
        StepFrames(1);
    }
    EXPECT_TRUE(flow->isPlaying);
    EXPECT_EQ(bot.GetCounts().tutorialTaps, static_cast<int>(row.steps.size()));
    EXPECT_TRUE(StepUntilGold(*flow));
}

// The tutorial-begin event comes with every run; the first user properties once per installation.
TEST_F(FirstPlayComboAsparagusTest, FirstPlayReportsTheTutorialBeginAndTheFirstUserPropertiesOnce)
{
    struct Row {
        const char* name;
        int storedFlag;
        bool setsProperties;
    };
    const Row rows[] = {{"FreshInstallation", 0, true}, {"SecondAttempt", 1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backEnd->Recorder().Clear();
        // The previous row left its first panel up, with the clock frozen.
        engine.Time().SetTimeScale(1.0f);
        settings->SetInt(game::FirstPlayTutorial::kUserPropertyKey, row.storedFlag);
        ASSERT_NE(Load(game::TutorialLevelScenes::kFirstPlayScene), nullptr);
        StepSeconds(0.4f);
        EXPECT_EQ(Count(Kind::Event, "tutorial_begin"), 0) << "before its half second";
        ASSERT_TRUE(StepUntilShown("CharacterTut", 1.0));
        EXPECT_EQ(Count(Kind::Event, "tutorial_begin"), 1);
        const auto level = backEnd->Recorder().Find(Kind::UserProperty, "Level");
        const auto store = backEnd->Recorder().Find(Kind::UserProperty, "Store");
        if (row.setsProperties) {
            ASSERT_EQ(level.size(), 1u);
            ASSERT_EQ(store.size(), 1u);
            EXPECT_EQ(level[0].parameters.at(0).value,
                      (services::AnalyticsParameter{"value", std::string("0.0")}.value));
            EXPECT_EQ(store[0].parameters.at(0).value, (services::AnalyticsParameter{"value", std::string("0")}.value));
        } else {
            EXPECT_TRUE(level.empty());
            EXPECT_TRUE(store.empty());
        }
        EXPECT_EQ(settings->GetInt(game::FirstPlayTutorial::kUserPropertyKey, 0), 1);
    }
}

TEST_F(FirstPlayComboAsparagusTest, FirstPlayEndsWithItsFirstFoodEvent)
{
    ASSERT_NE(Load(game::TutorialLevelScenes::kFirstPlayScene), nullptr);
    for (const char* panel : {"CharacterTut", "OrderTut", "BreadTut", "BreadMachineTut", "JamTut", "SandwichJamTut"}) {
        ASSERT_TRUE(StepUntilShown(panel)) << panel;
        ASSERT_TRUE(TapPanel(panel));
    }
    const auto events = backEnd->Recorder().Find(Kind::Event, "tut_level_1");
    ASSERT_EQ(events.size(), 1u);
    const services::AnalyticsParameter* food = events[0].Find("first_food");
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->value, (services::AnalyticsParameter{"first_food", std::int64_t{1}}.value));
}

// Two taps landing in one frame run the step once: one bread, one station at work.
TEST_F(FirstPlayComboAsparagusTest, TwoTapsInOneFrameRunAStepOnce)
{
    ASSERT_NE(Load(game::TutorialLevelScenes::kFirstPlayScene), nullptr);
    for (const char* panel : {"CharacterTut", "OrderTut"}) {
        ASSERT_TRUE(StepUntilShown(panel));
        ASSERT_TRUE(TapPanel(panel));
    }
    ASSERT_TRUE(StepUntilShown("BreadTut"));
    engine::Object* bread = TapArea("BreadTut");
    ASSERT_NE(bread, nullptr);
    ASSERT_TRUE(engine.GetInput().QueueTap(*bread));
    ASSERT_TRUE(engine.GetInput().QueueTap(*bread));
    StepFrames(1);
    int working = 0;
    for (const char* name : {"BreadMachine1", "BreadMachine2", "BreadMachine3"}) {
        const engine::Object* object = engine.FindObjectIncludingInactive(name);
        const auto* machine = object ? object->GetComponent<game::Machine>() : nullptr;
        working += machine && machine->state != game::MachineStates::Standby ? 1 : 0;
    }
    EXPECT_EQ(working, 1);
    ASSERT_TRUE(StepUntilShown("BreadMachineTut", 6.0));
}

// A panel gone before its turn leaves its step to run at once: the tutorial still ends in play.
TEST_F(FirstPlayComboAsparagusTest, AMissingPanelIsSkippedAndTheLevelStillStarts)
{
    GameController* flow = Load(game::TutorialLevelScenes::kFirstPlayScene);
    ASSERT_NE(flow, nullptr);
    engine.FindObjectIncludingInactive("JamTut")->Destroy();
    for (const char* panel : {"CharacterTut", "OrderTut", "BreadTut", "BreadMachineTut", "SandwichJamTut"}) {
        ASSERT_TRUE(StepUntilShown(panel)) << panel;
        ASSERT_TRUE(TapPanel(panel));
    }
    EXPECT_TRUE(StepUntilPlaying(*flow));
    EXPECT_TRUE(BackKeyOn());
}

// A tutorial scene left while a panel holds the player (the menu reloaded by a login, say) leaves the
// next scene with its clock running and its back key on.
TEST_F(FirstPlayComboAsparagusTest, LeavingATutorialOnAPanelLetsTheNextSceneRun)
{
    ASSERT_NE(Load(game::TutorialLevelScenes::kFirstPlayScene), nullptr);
    ASSERT_TRUE(StepUntilShown("CharacterTut"));
    ASSERT_EQ(engine.Time().TimeScale(), 0.0f);
    ASSERT_FALSE(BackKeyOn());
    engine.Scenes().LoadScene(std::string(game::KitchenScene::kPreviewName));
    StepFrames(2);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_TRUE(BackKeyOn());
    const double before = engine.Time().Time();
    StepSeconds(1.0f);
    EXPECT_GT(engine.Time().Time(), before + 0.9);
}

}  // namespace
