#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/PlatformServices.h"
#include "game/bot/LevelBotRun.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/MachineStates.h"
#include "game/play/CustomerController.h"
#include "game/play/GameController.h"
#include "game/play/panels/PausePanelController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/level/TutorialScene.h"
#include "game/tutorials/LevelTutorials.h"
#include "game/tutorials/TutorialPanel.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "tutorials/TutorialVariants.h"

namespace {

using game::GameController;
using game::TutorialPanel;
using game::TutorialStepRunner;

constexpr int kInstantCook = 120000;
constexpr int kPudding = 101000;
constexpr int kIceCream = 102000;

// A step as the player meets it: the handler its panel runs, and the game time before the panel shows
// (a fixed wait, or the work time of `station` plus the margin).
struct StepRow {
    const char* handler;
    float seconds;
    int station = 0;
};

struct TutorialRow {
    const char* scene;
    int chapter;
    int levelId;
    std::vector<StepRow> steps;
    // Dishes served by the tutorial's own taps.
    std::vector<int> served;
};

// The whole game on a save of its own, a level started at its level through the bot's run (the bot
// itself stays idle: the test taps).
class StationTutorialTest : public EngineFixture {
protected:
    StationTutorialTest()
    {
        app::PlatformServices::Register(engine, folder / "data", app::FrontEnd::Headless);
        game::RegisterScenes(engine);
        std::string error;
        booted = run.Boot(error);
        EXPECT_TRUE(booted) << error;
    }

    game::DataController& Store() { return *game::DataController::Instance(engine); }

    // Starts the level in `scene` on a save that has won the restaurant's levels before it; `items` are
    // the level's boosters. The tutorial's first frame has run.
    void Start(const std::string& scene, int chapter, int levelId, std::vector<int> items = {})
    {
        for (int before = 1; before < levelId; ++before) {
            Store().SetLevelState(chapter, before, 1);
        }
        game::LevelBotRequest request;
        request.chapter = chapter;
        request.levelId = levelId;
        request.scene = scene;
        std::string error;
        ASSERT_TRUE(run.StartLevel(request, error)) << error;
        game::LevelDataController::Instance(engine)->items = std::move(items);
        const auto started = [&] {
            const TutorialStepRunner* runner = Runner();
            return runner && runner->GetObject().GetScene() && runner->GetObject().GetScene()->Name() == scene;
        };
        for (int frame = 0; frame < 120 && !started(); ++frame) {
            engine.Step();
        }
        ASSERT_TRUE(started()) << scene << " holds no tutorial";
    }

    TutorialStepRunner* Runner() const { return engine.FindObjectOfType<TutorialStepRunner>(); }
    GameController* Flow() const { return engine.FindObjectOfType<GameController>(); }
    bool CanBack() { return game::UIController::Instance(engine)->CanBack(); }

    // Frames until a panel shows, at most `seconds` of them; -1 when none shows.
    int FramesUntilPanel(float seconds)
    {
        const int limit = static_cast<int>(seconds * 60.0f) + 5;
        for (int frame = 1; frame <= limit; ++frame) {
            if (TutorialStepRunner* runner = Runner(); runner && runner->ShownPanel()) {
                return frame - 1;
            }
            engine.Step();
        }
        return -1;
    }

    // Taps where the shown panel points, as a player would.
    void TapPointer()
    {
        TutorialStepRunner* runner = Runner();
        TutorialPanel* panel = runner ? runner->ShownPanel() : nullptr;
        ASSERT_NE(panel, nullptr) << "no tutorial panel is shown";
        TapAt(panel->PointerScreen());
    }

    float WorkTime(int machineId) { return Store().GetMachineWorkTime(machineId, false); }

    tests::TempDir folder;
    game::LevelBotRun run{engine};
    bool booted = false;
};

// Each controller's panels in order, each after its exact wait, with the clock frozen while it shows
// and the back key off from the first frame to the last tap; the last tap starts the level.
class ControllerSteps : public StationTutorialTest, public ::testing::WithParamInterface<TutorialRow> {};

TEST_P(ControllerSteps, ShowsEachPanelAfterItsWaitAndStartsTheLevelAtTheLastTap)
{
    const TutorialRow& row = GetParam();
    ASSERT_TRUE(booted);
    Store().AddItem(kPudding, 3);
    Store().AddItem(kIceCream, 3);
    Start(row.scene, row.chapter, row.levelId);
    GameController* flow = Flow();
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->isTut);
    for (const StepRow& step : row.steps) {
        SCOPED_TRACE(step.handler);
        const float wait = step.seconds + (step.station != 0 ? WorkTime(step.station) : 0.0f);
        const int frames = FramesUntilPanel(wait + 1.0f);
        ASSERT_GE(frames, 0) << "no panel within " << wait + 1.0f << " s";
        EXPECT_LE(std::abs(frames - wait * 60.0f), 2.0f) << frames << " frames for a wait of " << wait << " s";
        EXPECT_EQ(Runner()->ShownHandler(), step.handler);
        EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
        EXPECT_FALSE(CanBack());
        EXPECT_FALSE(flow->isPlaying);
        TapPointer();
    }
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    StepFrames(1);
    EXPECT_EQ(Runner(), nullptr);
    EXPECT_TRUE(CanBack());
    StepSeconds(4.0f);
    EXPECT_EQ(flow->servedFoods, row.served);
    EXPECT_TRUE(flow->isPlaying);
}

const TutorialRow kControllerRows[] = {
    {"Restaurant5_1", 5, 1,
     {{"OnClickOrderTut", 1.0f},
      {"OnClickHolderTut", 0.25f},
      {"OnClickMachineTut", 0.1f, 540},
      {"OnClickIngredientTut", 0.25f},
      {"OnClickFoodTut", 0.1f}},
     {5584}},
    // No topping dispenser: four panels, the serve panel 0.1 s after the station.
    {"Restaurant3_3", 3, 30,
     {{"OnClickOrderTut", 1.0f}, {"OnClickHolderTut", 0.25f}, {"OnClickMachineTut", 0.1f, 350}, {"OnClickFoodTut", 0.1f}},
     {3300}},
    {"Restaurant6_1", 6, 1,
     {{"OnClickOrderTut", 1.0f},
      {"OnClickHolderTut", 0.25f},
      {"OnClickMachineTut", 0.1f, 610},
      {"OnClickFoodTut", 0.1f},
      {"OnClickOrderTut_2", 4.0f},
      {"OnClickMachineTut_2", 0.2f},
      {"OnClickFoodTut_2", 0.3f, 610}},
     {6100}},
    {"Restaurant8_4", 8, 18,
     {{"OnClickOrderTut", 1.0f}, {"OnClickHolderTut", 0.25f}, {"OnClickMachineTut", 0.1f, 810}, {"OnClickFoodTut", 0.2f}},
     {8000}},
    {"Restaurant10_1", 10, 1,
     {{"OnClickOrderTut", 1.0f}, {"OnClickHolderTut", 0.1f}, {"OnClickFoodTut", 0.25f, 1010}},
     {10010}},
    {"Restaurant4_2", 4, 5,
     {{"OnClickOrderTut", 1.0f}, {"OnClickMachineTut", 0.1f}, {"OnClickFoodTut", 0.25f, 420}},
     {4000}},
    {"Restaurant3_1", 3, 1,
     {{"OnClickOrderTut", 1.0f}, {"OnClickIceCreamMachineTut", 0.1f}, {"OnClickIceCreamTut", 0.25f, 310}},
     {3112}},
    {"Restaurant2_1", 2, 1,
     {{"OnClickOrderTut", 1.0f},
      {"OnClickSteakTut", 0.25f},
      {"OnClickSteakMachineTut", 0.1f, 220},
      {"OnClickBurgerTut", 0.25f}},
     {2106}},
    {"Restaurant2_3", 2, 25, {{"OnClickUsePudding", 1.0f}}, {}},
    // The clock stays frozen across the three panels: each follows the last tap at once.
    {"Restaurant1_3", 1, 10, {{"OnClickTut1", 1.0f}, {"OnClickTut2", 0.0f}, {"OnClickTut3", 0.0f}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Tutorials, ControllerSteps, ::testing::ValuesIn(kControllerRows),
                         [](const ::testing::TestParamInfo<TutorialRow>& info) {
                             return std::string(info.param.scene);
                         });

// With instant cook among the level's boosters a station wait lasts 0.2 s, except the burger's steak
// wait, which keeps the full work time.
struct InstantCookRow {
    const char* scene;
    int chapter;
    int levelId;
    const char* stationStep;
    float expected;
    int station;
};

class InstantCookWaits : public StationTutorialTest, public ::testing::WithParamInterface<InstantCookRow> {};

TEST_P(InstantCookWaits, StationStepsWaitForTheBoostedStation)
{
    const InstantCookRow& row = GetParam();
    ASSERT_TRUE(booted);
    Start(row.scene, row.chapter, row.levelId, {kInstantCook});
    for (int taps = 0; taps < 4 && Runner(); ++taps) {
        ASSERT_GE(FramesUntilPanel(10.0f), 0);
        if (Runner()->ShownHandler() == row.stationStep) {
            FAIL() << "the station step came before its dispenser";
        }
        const bool dispenserNext = Runner()->ShownHandler() != "OnClickOrderTut";
        TapPointer();
        if (!dispenserNext) {
            continue;
        }
        const float wait = row.expected + (row.station != 0 ? WorkTime(row.station) : 0.0f);
        const int frames = FramesUntilPanel(wait + 1.0f);
        ASSERT_GE(frames, 0);
        EXPECT_EQ(Runner()->ShownHandler(), row.stationStep);
        EXPECT_LE(std::abs(frames - wait * 60.0f), 2.0f) << frames << " frames for a wait of " << wait << " s";
        return;
    }
    FAIL() << "no station step";
}

INSTANTIATE_TEST_SUITE_P(Tutorials, InstantCookWaits,
                         ::testing::Values(InstantCookRow{"Restaurant5_1", 5, 1, "OnClickMachineTut", 0.2f, 0},
                                           InstantCookRow{"Restaurant8_4", 8, 18, "OnClickMachineTut", 0.2f, 0},
                                           InstantCookRow{"Restaurant2_1", 2, 1, "OnClickSteakMachineTut", 0.1f, 220}),
                         [](const ::testing::TestParamInfo<InstantCookRow>& info) {
                             return std::string(info.param.scene);
                         });

// The back key and an application pause open nothing while a panel holds the player; a pause during a
// wait opens the pause panel and the wait stands still until the player continues; after the last tap
// the back key opens the pause panel as in any level.
TEST_F(StationTutorialTest, BackKeyAndApplicationPauseAroundThePanels)
{
    ASSERT_TRUE(booted);
    Start("Restaurant5_1", 5, 1);
    auto* pause = engine.FindObjectOfType<game::PausePanelController>(true);
    ASSERT_NE(pause, nullptr);
    ASSERT_GE(FramesUntilPanel(2.0f), 0);
    PressBack();
    engine.ApplicationPause(true);
    engine.ApplicationPause(false);
    StepFrames(2);
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    ASSERT_EQ(Runner()->ShownHandler(), "OnClickOrderTut");

    TapPointer();
    engine.ApplicationPause(true);
    engine.ApplicationPause(false);
    StepFrames(2);
    EXPECT_TRUE(pause->IsOpen());
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(Runner()->ShownPanel(), nullptr);
    pause->OnClickContinue();
    const int frames = FramesUntilPanel(2.0f);
    ASSERT_GE(frames, 0);
    // The continue waits 0.2 s of real time, then the rest of the 0.25 s wait runs.
    EXPECT_LE(frames, static_cast<int>((0.2f + 0.25f) * 60.0f) + 2);
    EXPECT_EQ(Runner()->ShownHandler(), "OnClickHolderTut");

    while (Runner()) {
        ASSERT_GE(FramesUntilPanel(10.0f), 0);
        TapPointer();
        StepFrames(1);
    }
    EXPECT_TRUE(CanBack());
    PressBack();
    StepFrames(2);
    EXPECT_TRUE(pause->IsOpen());
}

// Two taps in one frame run a step once: one station starts and the tutorial waits for it.
TEST_F(StationTutorialTest, TwoTapsInOneFrameRunTheStepOnce)
{
    ASSERT_TRUE(booted);
    Start("Restaurant5_1", 5, 1);
    ASSERT_GE(FramesUntilPanel(2.0f), 0);
    TapPointer();
    ASSERT_GE(FramesUntilPanel(2.0f), 0);
    ASSERT_EQ(Runner()->ShownHandler(), "OnClickHolderTut");
    const engine::Vec2 pointer = Runner()->ShownPanel()->PointerScreen();
    for (int tap = 0; tap < 2; ++tap) {
        engine.GetInput().QueuePointerDown(pointer);
        engine.GetInput().QueuePointerUp(pointer);
    }
    engine.Step();
    int working = 0;
    for (const char* oven : {"SconeOven1", "SconeOven2", "SconeOven3"}) {
        const engine::Object* object = engine.FindObject(oven);
        working += object && object->GetComponent<game::Machine>()->state == game::MachineStates::Working;
    }
    EXPECT_EQ(working, 1);
    EXPECT_EQ(Runner()->ShownPanel(), nullptr);
    ASSERT_GE(FramesUntilPanel(WorkTime(540) + 1.0f), 0);
    EXPECT_EQ(Runner()->ShownHandler(), "OnClickMachineTut");
}

// A scene field that names nothing is logged once at load and its step skipped; the tutorial goes on
// and the level still starts.
TEST_F(StationTutorialTest, AMissingSceneFieldSkipsItsStepAndTheLevelStillStarts)
{
    ASSERT_TRUE(booted);
    game::TutorialOverlay overlay;
    for (const auto& [name, candidate] : game::TutorialScene::Overlays()) {
        if (name == "Restaurant5_1") {
            overlay = candidate;
        }
    }
    ASSERT_TRUE(overlay.bind);
    for (auto& [field, object] : overlay.fields) {
        if (field == "machine") {
            object = "NoSuchOven";
        }
    }
    ASSERT_TRUE(game::TutorialScene::RegisterVariant(engine, "Restaurant5_9", overlay));
    Start("Restaurant5_9", 5, 1);
    std::vector<std::string> shown;
    while (Runner()) {
        ASSERT_GE(FramesUntilPanel(10.0f), 0);
        shown.push_back(Runner()->ShownHandler());
        TapPointer();
        StepFrames(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"OnClickOrderTut", "OnClickHolderTut", "OnClickIngredientTut",
                                               "OnClickFoodTut"}));
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("has no machine in its scene") != std::string::npos; }),
              1);
    StepSeconds(4.0f);
    EXPECT_TRUE(Flow()->isPlaying);
}

// The booster tutorials use their booster as the level begins: the pudding freezes the customers'
// patience; the ice cream goes to the least patient customer, whom the automatic ice cream may then
// serve; with no customer to serve the ice cream stays in the box.
TEST_F(StationTutorialTest, ThePuddingTutorialUsesOnePuddingAsTheLevelBegins)
{
    ASSERT_TRUE(booted);
    Store().AddItem(kPudding, 3);
    Start("Restaurant2_3", 2, 25);
    ASSERT_GE(FramesUntilPanel(2.0f), 0);
    TapPointer();
    StepFrames(2);
    EXPECT_EQ(Store().GetItemQuantity(kPudding), 2);
    auto* customer = engine.FindObjectOfType<game::CustomerController>();
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(customer->isUnderPuddingEffect);
    EXPECT_TRUE(Flow()->isPuddingActive);
}

struct IceCreamRow {
    const char* name;
    bool customerStays;
    int iceCreamsLeft;
};

class IceCreamUse : public StationTutorialTest, public ::testing::WithParamInterface<IceCreamRow> {};

TEST_P(IceCreamUse, TheLastPanelGivesTheIceCreamToTheCustomerOrKeepsIt)
{
    const IceCreamRow& row = GetParam();
    ASSERT_TRUE(booted);
    Store().AddItem(kIceCream, 3);
    Start("Restaurant1_3", 1, 10);
    for (int panel = 0; panel < 3; ++panel) {
        ASSERT_GE(FramesUntilPanel(2.0f), 0);
        if (panel == 2 && !row.customerStays) {
            for (auto* customer : engine.FindObjectsOfType<game::CustomerController>()) {
                customer->GetObject().Destroy();
            }
            StepFrames(1);
        }
        TapPointer();
    }
    StepSeconds(1.0f);
    EXPECT_EQ(Store().GetItemQuantity(kIceCream), row.iceCreamsLeft);
    EXPECT_EQ(Runner(), nullptr);
    EXPECT_TRUE(CanBack());
    if (row.customerStays) {
        auto* customer = engine.FindObjectOfType<game::CustomerController>();
        ASSERT_NE(customer, nullptr);
        EXPECT_FALSE(customer->IsTut);
        EXPECT_GT(customer->PatienceShare(), 0.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Tutorials, IceCreamUse,
                         ::testing::Values(IceCreamRow{"ToTheWaitingCustomer", true, 2},
                                           IceCreamRow{"NoCustomerKeepsIt", false, 3}),
                         [](const ::testing::TestParamInfo<IceCreamRow>& info) { return std::string(info.param.name); });

// The station waits follow the work time of the player's difficulty tier, as the station itself does:
// the station panel shows just after the station has finished.
struct TierRow {
    const char* name;
    int tier;
    float factor;
};

class TierWaits : public StationTutorialTest, public ::testing::WithParamInterface<TierRow> {};

TEST_P(TierWaits, TheStationPanelFollowsTheStationsOwnWorkTime)
{
    const TierRow& row = GetParam();
    ASSERT_TRUE(booted);
    Store().gameData.SetPlayerTier(row.tier);
    Start("Restaurant5_1", 5, 1);
    ASSERT_GE(FramesUntilPanel(2.0f), 0);
    TapPointer();
    ASSERT_GE(FramesUntilPanel(1.0f), 0);
    ASSERT_EQ(Runner()->ShownHandler(), "OnClickHolderTut");
    TapPointer();
    const float wait = Store().GetMachineWorkTime(540, true) * row.factor + 0.1f;
    const int frames = FramesUntilPanel(wait + 1.0f);
    ASSERT_GE(frames, 0);
    EXPECT_EQ(Runner()->ShownHandler(), "OnClickMachineTut");
    EXPECT_LE(std::abs(frames - wait * 60.0f), 2.0f) << frames << " frames for a wait of " << wait << " s";
    const engine::Object* oven = engine.FindObject("SconeOven1");
    ASSERT_NE(oven, nullptr);
    EXPECT_EQ(oven->GetComponent<game::Machine>()->state, game::MachineStates::Completed);
}

INSTANTIATE_TEST_SUITE_P(Tutorials, TierWaits,
                         ::testing::Values(TierRow{"Easier", -1, 0.7f}, TierRow{"Normal", 0, 1.0f},
                                           TierRow{"Harder", 1, 1.15f}),
                         [](const ::testing::TestParamInfo<TierRow>& info) { return std::string(info.param.name); });

// In every station and booster variant the tutorial customers are seated with their order shown
// within a second of the start, before the first panel.
class VariantCustomers : public StationTutorialTest, public ::testing::WithParamInterface<tests::VariantRow> {};

TEST_P(VariantCustomers, AreSeatedWithinASecond)
{
    const tests::VariantRow& row = GetParam();
    ASSERT_TRUE(booted);
    const game::TutorialOverlay* overlay = nullptr;
    for (const auto& [scene, candidate] : game::TutorialScene::Overlays()) {
        if (scene == row.scene) {
            overlay = &candidate;
        }
    }
    ASSERT_NE(overlay, nullptr);
    Start(row.scene, row.chapter, row.levelId);
    StepSeconds(0.95f);
    int seated = 0;
    for (const game::TutorialCustomerData& data : overlay->customers) {
        const engine::Object* object = engine.FindObject(data.name);
        if (data.hidden) {
            EXPECT_EQ(object, nullptr) << data.name << " walks in before its step";
            continue;
        }
        ASSERT_NE(object, nullptr) << data.name;
        const auto* customer = object->GetComponent<game::CustomerController>();
        EXPECT_TRUE(customer->isWaiting) << data.name;
        EXPECT_EQ(customer->foodOrders, data.order) << data.name;
        seated += customer->isWaiting;
    }
    EXPECT_GE(seated, 1);
}

// The variants this overlay table holds (the first-play, combo and asparagus scenes have their own tests).
std::vector<tests::VariantRow> OverlayVariants()
{
    std::vector<tests::VariantRow> rows;
    for (const tests::VariantRow& row : tests::kVariants) {
        for (const auto& [scene, overlay] : game::TutorialScene::Overlays()) {
            if (scene == row.scene) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Tutorials, VariantCustomers, ::testing::ValuesIn(OverlayVariants()),
                         [](const ::testing::TestParamInfo<tests::VariantRow>& info) {
                             return std::string(info.param.scene);
                         });

// Quitting from the pause panel opened during a wait leaves for the menu with the clock running: the
// tutorial's next panel must not freeze the clock while the scene changes.
TEST_F(StationTutorialTest, QuittingDuringAWaitLeavesTheClockRunning)
{
    ASSERT_TRUE(booted);
    Start("Restaurant5_1", 5, 1);
    ASSERT_GE(FramesUntilPanel(2.0f), 0);
    TapPointer();
    engine.ApplicationPause(true);
    engine.ApplicationPause(false);
    StepFrames(2);
    auto* pause = engine.FindObjectOfType<game::PausePanelController>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->IsOpen());
    pause->OnClickQuit();
    for (int frame = 0; frame < 600 && !(engine.Scenes().ActiveScene() &&
                                          engine.Scenes().ActiveScene()->Name() == "MainMenu");
         ++frame) {
        engine.Step();
    }
    ASSERT_EQ(engine.Scenes().ActiveScene()->Name(), "MainMenu");
    StepFrames(2);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
}

}  // namespace
