/*
 * Opens the pause, win, lose and event result panels of a level scene, presses their buttons and
 * checks the clock, panel stack, stored progress, ads and next scene. The fixture's constructor
 * sets up stores, services and controllers and registers the scenes; LoadLevel then builds the
 * level whose panels Panel<T>() finds, so it has to run first. A test usually opens a panel with
 * Init, steps time until its buttons appear, presses them with Tap or calls the handler directly,
 * and reads the outcome from the shared store, events, catalogue and ads pointers. Handlers are
 * often called twice in a row to show that a second press changes nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "data/StoreFixture.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/LevelDataController.h"
#include "game/monetisation/AdsController.h"
#include "game/play/panels/EventLosePanel.h"
#include "game/play/panels/EventWinPanelController.h"
#include "game/play/panels/LosePanelController.h"
#include "game/play/panels/PausePanelController.h"
#include "game/play/panels/WinPanelController.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/UiKit.h"
#include "game/play/ComboTextController.h"
#include "game/scenes/level/HudEffectParts.h"
#include "game/scenes/level/LevelPanelParts.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "game/scenes/level/OfferParts.h"
#include "game/upgrades/EnergyPanelController.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/AdProvider.h"
#include "platform/services/Localization.h"
#include "platform/services/OverlayAdProvider.h"

namespace {

using game::UIType;
using services::AnalyticsRecord;

// A level scene holding only the panels (and the offer templates the energy popup comes from), over the
// progress store, the catalogue, the panel registry, the scene loader and the ad broker with the
// overlay provider the tests steer.
class PanelTest : public tests::StoreFixture {
protected:
    PanelTest()
    {
        // Written before the Localization service is created below. The pause test builds on this
        // word when it expects "Level 2" for level id 2.
        WriteResource("localization/en", R"({"pause_panel_level":"Level"})");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        events = &StartEventStore();
        events->LoadData();
        catalogue = game::LevelDataController::Instance(engine);
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // The engine's service registry owns the provider from then on.
        auto provider = std::make_unique<services::OverlayAdProvider>(engine);
        ads = provider.get();
        engine.Services().Add<services::AdProvider>(std::move(provider));
        // Each test starts with no ad ready, so one that needs a video or an interstitial has to
        // switch it on itself.
        ads->SetVideoReady(false);
        ads->SetInterstitialReady(false);
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        engine.CreateObject("SceneController")->AddComponent<game::SceneController>();
        engine.CreateObject("AdsController")->AddComponent<game::AdsController>();
        // Runs a frame with the three controllers in place before any level is loaded.
        engine.Step();

        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        engine.Scenes().Register("MainMenu", [](engine::Scene& scene) { scene.CreateObject("Menu"); });
        for (const char* name : {"Restaurant1", "Restaurant51"}) {
            // Computed outside the lambda and captured by value, since the scene builder runs
            // later, at LoadScene, when the loop's own variables are gone. "Restaurant51" gives
            // isEvent true and restaurant id 51; "Restaurant1" gives false and 1.
            const bool isEvent = std::string(name) == "Restaurant51";
            engine.Scenes().Register(name, [isEvent](engine::Scene& scene) {
                game::LevelSceneContext context{scene};
                context.isEvent = isEvent;
                context.restaurantId = isEvent ? 51 : 1;
                context.panelCanvas = game::UiKit::MakeCanvas(scene, "PanelCanvas", 20);
                // The templates are registered with the engine before the panel parts are built.
                game::RegisterOfferTemplates(scene.GetEngine());
                game::HudEffectTemplates::Register(scene.GetEngine());
                game::BuildLevelPanelParts(context);
            });
        }
    }

    // Puts a level into the catalogue and loads the matching restaurant: chapter 51 goes to
    // "Restaurant51", chapter 1 to "Restaurant1". The default key of 1 is the value with which the
    // win panel shows its key reward; tests pass 3 to leave that step out.
    void LoadLevel(int chapter, int levelId, int key = 1)
    {
        game::LevelData level;
        level.chapter = chapter;
        level.id = levelId;
        level.key = key;
        // Set before the scene loads, so that the panels find the right level when they are built
        // and opened.
        catalogue->currentLevel = level;
        engine.Scenes().LoadScene(chapter > 50 ? "Restaurant51" : "Restaurant1");
        engine.Step();
    }

    std::string ActiveScene() { return engine.Scenes().ActiveScene()->Name(); }
    // The target is known as soon as a button asks for a scene, while ActiveScene changes after
    // the loading has run. Tests read this one right after a press and step about two seconds
    // before they read the other.
    std::string LoaderTarget() { return game::SceneController::Instance(engine)->TargetScene(); }
    UIType TopPanel() { return game::UIController::Instance(engine)->GetCurrentUi(); }
    // FindObject passes over inactive objects, so a hidden part and one that does not exist both
    // read as not shown.
    bool Shown(std::string_view name) { return engine.FindObject(name) != nullptr; }
    // The component of an active object, or a test failure.
    template <typename T>
    T& Part(std::string_view name)
    {
        engine::Object* object = engine.FindObject(name);
        T* part = object ? object->GetComponent<T>() : nullptr;
        if (!part) {
            // ADD_FAILURE records the failure without leaving the function. A fatal ASSERT cannot
            // be used here because it needs a void return type, so a fresh component is returned
            // and the test can run to its end.
            ADD_FAILURE() << "No active " << name;
            static_assert(std::is_default_constructible_v<T>);
            return *engine.CreateObject("Missing")->AddComponent<T>();
        }
        return *part;
    }

    // Finds a panel by its component type. This works before Init too, as the controller exists in
    // the level scene while its page is still hidden.
    template <typename T>
    T& Panel()
    {
        T* panel = engine.FindObjectOfType<T>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    // The records are returned by value, so the list is a snapshot: events sent afterwards are not
    // in it.
    std::vector<AnalyticsRecord> Events(std::string_view name)
    {
        return BackEnd().Recorder().Find(AnalyticsRecord::Kind::Event, name);
    }

    // Fixed frames are 1/60 s of real time each, whatever the time scale.
    void StepRealSeconds(float seconds) { StepSeconds(seconds); }

    // None of these pointers owns its object. They are filled by the constructor and stay the same
    // when a test changes scenes.
    game::DataController* store = nullptr;
    game::EventDataController* events = nullptr;
    game::LevelDataController* catalogue = nullptr;
    services::OverlayAdProvider* ads = nullptr;
};

// --- Pause panel ---

TEST_F(PanelTest, PauseStopsTheClockAndContinueRestartsItOnceTheCloseHasPlayed)
{
    LoadLevel(1, 2);
    // An interstitial is ready, so the count of zero at the end comes from the cancelling and not
    // from a lack of ads.
    ads->SetInterstitialReady(true);
    auto& pause = Panel<game::PausePanelController>();
    pause.Init();
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    EXPECT_EQ(TopPanel(), UIType::PauseGamePanel);
    ASSERT_TRUE(Shown("PausePage"));
    EXPECT_TRUE(Shown("BoosterToggles"));
    EXPECT_EQ(pause.message.Get()->text, "Level 2");

    // Half a second keeps the press inside the 1 s in which Continue still cancels the
    // interstitial.
    StepRealSeconds(0.5f);
    ASSERT_TRUE(Tap("ContinueButton"));
    pause.OnClickContinue();  // a second press while closing
    // The panel leaves the stack at the press, before its closing has played. The second press
    // must not pop anything further or start another close.
    EXPECT_EQ(game::UIController::Instance(engine)->StackLenght(), 0);
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f) << "the clock stays stopped while the panel closes";
    // The close has to run on real time: the time scale is still 0 here, so an animation on game
    // time would never finish and the clock would stay stopped.
    StepRealSeconds(0.25f);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_FALSE(Shown("PausePage"));
    // Brings the total since opening to 0.5 + 0.25 + 1.0 = 1.75 s, well past the 1 s mark at which
    // an interstitial still pending would have shown.
    StepRealSeconds(1.0f);
    EXPECT_EQ(ads->InterstitialsShown(), 0) << "Continue within 1 s cancels the pause interstitial";

    // Opening again checks that the first close left no closing state behind; otherwise the back
    // key below would be ignored as a second press.
    pause.Init();  // it opens again later in the level
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    pause.OnHide();  // the back key
    StepRealSeconds(0.25f);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
}

TEST_F(PanelTest, QuittingThroughTheQuestionDropsTheBoostersAndGoesToTheMainMenuOnce)
{
    LoadLevel(1, 2);
    // One booster is picked beforehand so that the empty list after quitting proves it was
    // dropped.
    catalogue->items = {100000};
    catalogue->collectedGold = 0;
    auto& pause = Panel<game::PausePanelController>();
    pause.Init();
    ASSERT_TRUE(Tap("ExitButton"));
    // Exit swaps the pause page for the question but keeps the same stack entry, which is why the
    // top panel is still the pause panel.
    EXPECT_FALSE(Shown("PausePage"));
    EXPECT_TRUE(pause.IsQuestionShown());
    EXPECT_EQ(TopPanel(), UIType::PauseGamePanel) << "the back key still resumes from the question";

    ASSERT_TRUE(Tap("QuitButton"));
    // A second quit in the same frame; the single "pause_panel" event below shows that it was
    // ignored.
    pause.OnClickQuit();
    // Quitting restarts the clock at once, without waiting for a close. The time scale belongs to
    // the engine, not to the scene, so a 0 left here would carry over into the main menu.
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_TRUE(catalogue->items.empty());
    // No passed level may be recorded, because the menu uses it to credit a win and this level was
    // abandoned.
    EXPECT_FALSE(catalogue->lastestPassedLevel.has_value());
    const auto quits = Events("pause_panel");
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(quits[0].Find("quit_level")->value), 1);
    StepRealSeconds(2.0f);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(PanelTest, ResumingFromTheQuestionClosesItWithoutAnInterstitial)
{
    LoadLevel(1, 2);
    ads->SetInterstitialReady(true);
    auto& pause = Panel<game::PausePanelController>();
    pause.Init();
    ASSERT_TRUE(Tap("ExitButton"));
    // Waits on the question beyond the 1 s mark with an interstitial ready, so the zero count at
    // the end shows that going to the question cancelled it.
    StepRealSeconds(1.5f);
    ASSERT_TRUE(Tap("StayButton"));
    StepRealSeconds(0.3f);
    EXPECT_FALSE(pause.IsOpen());
    EXPECT_FALSE(Shown("QuitPage"));
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_EQ(ads->InterstitialsShown(), 0);
}

// --- Win panel ---

TEST_F(PanelTest, WinRevealShowsTheRewardsOneByOneAndTheButtonsWhenTheyAreDue)
{
    // One row per reveal sequence; buttonsAt is the time in seconds after Init at which the
    // buttons are due.
    struct RevealCase {
        const char* name;
        int key;
        int comboGold;
        float buttonsAt;
    };
    // The times add up from a base of 1.6 s: the key step adds 0.3 s (1.9 s) and the combo step
    // adds 0.35 s (1.95 s). A change to one reveal step therefore moves the rows that contain it.
    const RevealCase cases[] = {
        {"no key, no combo", 3, 0, 1.6f},
        {"the key of this win", 1, 0, 1.9f},
        {"a combo bonus", 3, 40, 1.95f},
    };
    for (const RevealCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Loading the level again gives each row a newly built panel, with nothing revealed yet.
        LoadLevel(1, 2, row.key);
        auto& win = Panel<game::WinPanelController>();
        win.Init(1, 120, 20, row.comboGold);
        EXPECT_EQ(TopPanel(), UIType::WinGamePanel);
        EXPECT_FALSE(Shown("GoldText"));
        // Looks 0.1 s before and 0.1 s after the due time. For the key row that is 1.8 s with no
        // button and 2.0 s with the button shown.
        StepSeconds(row.buttonsAt - 0.1f);
        EXPECT_FALSE(Shown("ContinueButton"));
        // Even in the combo row the bonus is still hidden at 1.85 s, so it has to appear in the
        // last 0.2 s, close to the buttons.
        EXPECT_EQ(Shown("ComboBonus"), false);
        StepSeconds(0.2f);
        EXPECT_TRUE(Shown("ContinueButton"));
        EXPECT_TRUE(Shown("GoldText"));
        EXPECT_EQ(Part<engine::Text>("GoldText").text, "120");
        EXPECT_EQ(Shown("KeyText"), row.key == 1);
        EXPECT_EQ(Shown("ComboBonus"), row.comboGold > 0);
        const engine::Vec2 group =
            Part<engine::RectTransform>("RubyExpGold").AnchoredPosition();
        // Compares two conditions: the group sits at x = 0 exactly when no key is shown, and is
        // moved aside when the key takes up room.
        EXPECT_EQ(group.x == 0.0f, row.key != 1) << "without a key the rewards are centred";
        EXPECT_FALSE(Shown("VideoRewardButton")) << "no video is ready";
        EXPECT_EQ(win.continueBtn.Get()->GetObject().GetComponent<engine::RectTransform>()->AnchoredPosition().y,
                  game::WinPanelController::kContinueAloneY);
        // Empties the panel stack so that the next row's top panel check cannot be met by an entry
        // from this row.
        game::UIController::Instance(engine)->ClearStack();
    }
}

TEST_F(PanelTest, TheVideoDoublesTheHandedOverGoldOnceAndReportsIt)
{
    LoadLevel(1, 2, 3);
    ads->SetVideoReady(true);
    // Has to match the 120 given to Init: the panel shows its own number, but the doubling must
    // reach the catalogue, which is what the main menu later credits.
    catalogue->collectedGold = 120;
    auto& win = Panel<game::WinPanelController>();
    win.Init(1, 120, 20, 0);
    // Without a key or combo the buttons are due at 1.6 s, so 2 s is enough for the whole reveal.
    StepSeconds(2.0f);
    ASSERT_TRUE(Shown("VideoRewardButton"));
    // The label shows what the video adds, not the total: 120 collected gives "+120", and the gold
    // text later reads 120 + 120 = 240.
    EXPECT_EQ(Part<engine::Text>("X2CoinText").text, "+120");
    ASSERT_TRUE(Tap("VideoRewardButton"));
    win.OnClickShowRewardedVideo();  // a second press
    EXPECT_EQ(ads->VideosShown(), 1);
    // The argument tells whether the video was watched to the end; the next test passes false for
    // one closed early.
    ASSERT_TRUE(ads->FinishShowing(true));
    StepSeconds(0.2f);
    // The reward is guarded apart from the button. Without that guard this call would add gold a
    // second time and go past 240.
    win.OnEarnReward();  // a stray second reward
    StepSeconds(0.2f);
    EXPECT_EQ(catalogue->collectedGold, 240);
    EXPECT_EQ(Part<engine::Text>("GoldText").text, "240");
    EXPECT_FALSE(Shown("VideoRewardButton"));
    EXPECT_TRUE(Shown("ContinueButton"));
    const auto* floating = engine.FindObjectOfType<game::ComboTextController>();
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->comboText.Get()->text, "+120");
    const auto earned = Events("earn_gold");
    ASSERT_EQ(earned.size(), 1u);
    // Reports just the added 120. Sending the new total of 240 would count the level's own gold as
    // video earnings.
    EXPECT_EQ(std::get<std::int64_t>(earned[0].Find("amount")->value), 120);
    EXPECT_EQ(std::get<std::string>(earned[0].Find("source")->value), "x2Win");
    ASSERT_EQ(Events("win_panel_x2reward").size(), 1u);
}

TEST_F(PanelTest, AVideoClosedEarlyDoublesNothingAndContinueLeavesOnce)
{
    LoadLevel(1, 2, 3);
    ads->SetVideoReady(true);
    catalogue->collectedGold = 120;
    auto& win = Panel<game::WinPanelController>();
    win.Init(1, 120, 20, 0);
    StepSeconds(2.0f);
    ASSERT_TRUE(Tap("VideoRewardButton"));
    ASSERT_TRUE(ads->FinishShowing(false));
    StepSeconds(0.5f);
    EXPECT_EQ(catalogue->collectedGold, 120);
    // Part finds active objects, so the button is still visible here but can no longer be pressed:
    // closing the video early uses up the offer.
    EXPECT_FALSE(Part<engine::Button>("VideoRewardButton").interactable);
    ASSERT_TRUE(Tap("ContinueButton"));
    EXPECT_TRUE(win.isOnClickContinue);
    // The flag set by the first press makes this second call do nothing, and the loader keeps its
    // target.
    win.OnClickContinue();
    EXPECT_EQ(LoaderTarget(), "MainMenu");
    StepRealSeconds(2.0f);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(catalogue->collectedGold, 120);
}

TEST_F(PanelTest, TheMenuCreditsTheDoubledGoldOfAWinLeftThroughContinue)
{
    // Registers the real main menu builder in place of the one-object scene, because the gold is
    // credited when that menu runs.
    engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
    LoadLevel(1, 2, 3);
    ads->SetVideoReady(true);
    // Filled in by hand, since the panel is opened directly without a level being played. The menu
    // needs it to know which level to credit.
    catalogue->lastestPassedLevel = catalogue->currentLevel;
    catalogue->collectedGold = 120;
    const int goldBefore = store->Gold();
    auto& win = Panel<game::WinPanelController>();
    win.Init(1, 120, 20, 0);
    StepSeconds(2.0f);
    ASSERT_TRUE(Tap("VideoRewardButton"));
    ASSERT_TRUE(ads->FinishShowing(true));
    StepSeconds(0.3f);
    ASSERT_TRUE(Tap("ContinueButton"));
    StepRealSeconds(4.0f);
    ASSERT_EQ(ActiveScene(), "MainMenu");
    // The credit is 120 from the level plus 120 from the video. Comparing with the balance read at
    // the start keeps the check independent of the store's initial gold.
    EXPECT_EQ(store->Gold(), goldBefore + 240);
    EXPECT_EQ(store->GetLevelState(1, 2), 1);
    EXPECT_TRUE(catalogue->lastestPassedCredited);
}

// --- Lose panel ---

TEST_F(PanelTest, LoseShowsTheObjectiveAndTheBrokenConditionAndFocusesByLevel)
{
    // The stages value is written to the store as the level's state, where 0 means never won.
    struct FocusCase {
        const char* name;
        int levelId;
        int stages;
        bool violated;
        const char* focused;
    };
    // Replay is focused when the level has never been won and its id is not above 9. Level 2 with
    // state 0 meets both; level 3 fails on its state of 1 and level 10 on its id.
    const FocusCase cases[] = {
        {"an early level never won focuses Replay", 2, 0, true, "ReplayButton"},
        {"a level won before focuses the leave button", 3, 1, false, "UpgradeButton"},
        {"a level above 9 focuses the leave button", 10, 0, false, "UpgradeButton"},
    };
    for (const FocusCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Stored before the panel opens, because the choice of focus depends on whether the level
        // was won earlier.
        store->SetLevelState(1, row.levelId, row.stages);
        LoadLevel(1, row.levelId);
        auto& lose = Panel<game::LosePanelController>();
        lose.Init(3, "37/50", row.violated, 0);
        EXPECT_EQ(TopPanel(), UIType::LoseGamePanel);
        EXPECT_FALSE(Shown("EndPanelFrame"));
        // Splits the reveal in two: at 0.8 s the objective is filled in but the buttons are
        // hidden, and by 1.0 s they are there. The other lose tests wait 1 s before tapping for
        // this reason.
        StepSeconds(0.8f);
        EXPECT_EQ(Part<engine::Text>("ObjectiveProgressText").text, "37/50");
        // The objective passed to Init counts from 1, so 3 picks sprite index 2. The condition,
        // its last argument, counts from 0 and picks index 0.
        EXPECT_EQ(Part<engine::Image>("ObjectiveIcon").sprite, lose.objectiveSprites[2]);
        EXPECT_EQ(Shown("ConditionIcon"), row.violated);
        if (row.violated) {
            EXPECT_EQ(Part<engine::Image>("ConditionIcon").sprite, lose.conditionSprites[0]);
        }
        EXPECT_FALSE(Shown("ReplayButton"));
        StepSeconds(0.2f);
        ASSERT_TRUE(Shown("ReplayButton"));
        EXPECT_TRUE(Shown("UpgradeButton"));
        EXPECT_TRUE(Part<engine::Animator>(row.focused).IsPlaying(game::LosePanelController::kFocusState));
        game::UIController::Instance(engine)->ClearStack();
    }
}

TEST_F(PanelTest, ReplaySpendsOneEnergyOnceAndPlaysTheLevelAgain)
{
    store->SetEnergy(3);
    LoadLevel(1, 2);
    auto& lose = Panel<game::LosePanelController>();
    lose.Init(1, "10/50", false, 0);
    StepSeconds(1.0f);
    ASSERT_TRUE(Tap("ReplayButton"));
    // A second press in the same frame. Without the guard it would take another energy and leave 1
    // instead of 2.
    lose.OnClickReplay();
    lose.OnClickUpgrade();  // leaving is ignored once a replay runs
    EXPECT_EQ(store->Energy(), 2);
    EXPECT_EQ(LoaderTarget(), "Restaurant1");
    StepRealSeconds(2.0f);
    EXPECT_EQ(ActiveScene(), "Restaurant1");
    // Checked again after the scene has loaded, to show that starting the level does not charge
    // for it a second time.
    EXPECT_EQ(store->Energy(), 2);
}

TEST_F(PanelTest, ReplayWithoutEnergyOpensTheEnergyPopupAndStays)
{
    store->SetEnergy(0);
    LoadLevel(1, 2);
    auto& lose = Panel<game::LosePanelController>();
    lose.Init(1, "10/50", false, 0);
    StepSeconds(1.0f);
    ASSERT_TRUE(Tap("ReplayButton"));
    EXPECT_NE(engine.FindObjectOfType<game::EnergyPanelController>(), nullptr);
    EXPECT_EQ(TopPanel(), UIType::EnergyPanel);
    EXPECT_EQ(store->Energy(), 0);
    EXPECT_EQ(LoaderTarget(), "");
    // The replay flag must stay clear when there is no energy, or the button would be dead once
    // the player has refilled.
    EXPECT_FALSE(lose.IsReplaying());
}

TEST_F(PanelTest, UnlimitedEnergyReplaysForFree)
{
    // With a count of 0, the unlimited period alone can let the replay through. The count must
    // also stay at 0 and not drop to -1.
    store->SetEnergy(0);
    store->AddUnlimitedEnergy(30);
    LoadLevel(1, 2);
    auto& lose = Panel<game::LosePanelController>();
    lose.Init(1, "10/50", false, 0);
    // Called straight after Init, before the buttons are revealed: the handler does not depend on
    // the reveal having finished.
    lose.OnClickReplay();
    EXPECT_EQ(store->Energy(), 0);
    EXPECT_EQ(LoaderTarget(), "Restaurant1");
}

TEST_F(PanelTest, TheLeaveButtonGoesToTheMainMenuOnce)
{
    LoadLevel(1, 2);
    auto& lose = Panel<game::LosePanelController>();
    lose.Init(2, "3/10", false, 0);
    StepSeconds(1.0f);
    ASSERT_TRUE(Tap("UpgradeButton"));
    // The first choice wins: neither a second leave nor a replay may replace the loader's
    // "MainMenu" target.
    lose.OnClickUpgrade();
    lose.OnClickReplay();  // ignored: the player is leaving
    EXPECT_EQ(LoaderTarget(), "MainMenu");
    StepRealSeconds(2.0f);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

// --- Event variants ---

TEST_F(PanelTest, EventWinMarksTheLevelPassedAndShowsItsGroupOfFive)
{
    events->currentChapter = 51;
    // Level 6 is already passed, so once this win passes level 7 the first two slots of the group
    // have a tick.
    events->SetLevelState(51, 6, 1);
    LoadLevel(51, 7);
    // Both lookups give the same object because the event controller derives from the plain one.
    // The event scene therefore holds a single win panel, its event variant.
    ASSERT_EQ(engine.FindObjectOfType<game::WinPanelController>(), engine.FindObjectOfType<game::EventWinPanelController>());
    auto& win = Panel<game::EventWinPanelController>();
    win.Init();
    EXPECT_EQ(TopPanel(), UIType::EventWinPanel);
    EXPECT_EQ(events->GetLevelState(51, 7), 1);
    ASSERT_TRUE(catalogue->lastestPassedLevel.has_value());
    EXPECT_EQ(catalogue->lastestPassedLevel->id, 7);
    // Levels are shown in groups of five, 1 to 5, 6 to 10 and so on. Level 7 falls in the second
    // group, so slot i shows 6 + i, and slots 0 and 1 (levels 6 and 7) are ticked.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(win.levelsText[i].Get()->text, std::to_string(6 + i));
        EXPECT_EQ(win.ticks[i].Get()->GetObject().ActiveSelf(), i <= 1);
    }
    EXPECT_EQ(win.levelsIcon[0].Get()->sprite, win.levelIconSprites[0]);
    EXPECT_EQ(win.levelsIcon[4].Get()->sprite, win.levelIconSprites[2]);
    // Unlike the pause panel, where the back key resumes the level, here it leaves for the main
    // menu, as the level is over.
    win.OnHide();  // the back key
    EXPECT_EQ(LoaderTarget(), "MainMenu");
    EXPECT_EQ(game::UIController::Instance(engine)->StackLenght(), 0);
}

TEST_F(PanelTest, EventLoseReplaysTheEventRestaurantScene)
{
    events->currentChapter = 51;
    store->SetEnergy(2);
    LoadLevel(51, 2);
    auto& lose = Panel<game::EventLosePanel>();
    lose.Init();
    EXPECT_EQ(TopPanel(), UIType::EventLosePanel);
    EXPECT_EQ(lose.levelsText[0].Get()->text, "1");
    // GetNextLevel counts from 1 and the frames from 0, hence the subtraction. It fits because the
    // group on show starts at level 1.
    EXPECT_TRUE(lose.focusFrames[events->GetNextLevel(51) - 1].Get()->GetObject().ActiveSelf());
    // Tapped with no time step after Init, so this panel offers its button at once, unlike the
    // plain lose panel.
    ASSERT_TRUE(Tap("ReplayButton"));
    lose.OnClickReplay();
    // Two presses cost one energy: 2 becomes 1.
    EXPECT_EQ(store->Energy(), 1);
    EXPECT_EQ(LoaderTarget(), "Restaurant51");
}

}  // namespace
