#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Options.h"
#include "game/bot/LevelBot.h"
#include "game/core/ItemMessagePanel.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/menu/ChallengeBoxPanelController.h"
#include "game/menu/EventLevelSelectorController.h"
#include "game/menu/KeyBoxBtnController.h"
#include "game/menu/LevelBtnController.h"
#include "game/menu/LevelSelectorController.h"
#include "game/menu/MainMenuController.h"
#include "game/play/CustomerController.h"
#include "game/play/GameController.h"
#include "game/play/panels/LosePanelController.h"
#include "game/play/panels/WinPanelController.h"
#include "game/retention/QuestController.h"
#include "game/retention/QuestPanelController.h"
#include "game/scenes/BoosterTemplates.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/scenes/EventSelectorTemplates.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/MenuPopupTemplates.h"
#include "game/scenes/QuestTemplates.h"
#include "game/scenes/RewardPopupTemplates.h"
#include "game/scenes/TipTemplates.h"
#include "game/tutorials/BreadMachineUpgradeTutorial.h"
#include "game/tutorials/MysteryBoxTutorialPanel.h"
#include "game/tutorials/TutorialPanel.h"
#include "game/tutorials/TutorialSteps.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/EnergyPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTree.h"
#include "platform/services/AnalyticsRecorder.h"
#include "support/TempDir.h"

// The player's road through the whole game as the executable runs it: the first scene, the login
// screen, the menu and the levels, driven by taps, over one data folder kept from launch to launch.
namespace {

constexpr const char* kMissingRestaurant = "No configured restaurant";
constexpr int kBread = 1100;
constexpr int kBreadWithJam = 1105;

// One launch of the game, headless, over a data folder; the --tap list runs as on the command line.
class GameRun {
public:
    // `clock`: where the launch's wall clock starts, for launches later in the player's life.
    GameRun(const std::filesystem::path& dataDir, std::vector<std::string> taps,
            std::optional<std::string> scene = std::nullopt, double clock = kMidMarch2027)
        : m_app(MakeOptions(dataDir, std::move(taps), std::move(scene), clock), app::FrontEnd::Headless)
    {
        std::string error;
        EXPECT_TRUE(m_app.Start(error)) << error;
    }

    ~GameRun()
    {
        std::ostringstream out;
        std::ostringstream err;
        m_app.Finish(out, err);
    }

    engine::Engine& Engine() { return m_app.GetEngine(); }

    void Frame()
    {
        m_app.BeforeFrame();
        Engine().Step();
    }

    // Steps (calling `beforeFrame` first) until `done` holds or `seconds` of frames have passed.
    bool StepUntil(const std::function<bool()>& done, double seconds,
                   const std::function<void()>& beforeFrame = nullptr)
    {
        const int frames = static_cast<int>(seconds / engine::Engine::kFixedStep);
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return true;
            }
            if (beforeFrame) {
                beforeFrame();
            }
            Frame();
        }
        return done();
    }

    void StepSeconds(double seconds)
    {
        StepUntil([] { return false; }, seconds);
    }

    std::string ActiveScene()
    {
        const engine::Scene* active = Engine().Scenes().ActiveScene();
        return active ? active->Name() : std::string();
    }

    // The scene is `name` and no scene change runs.
    bool SettledIn(const std::string& name)
    {
        const game::SceneController* loader = game::SceneController::Instance(Engine());
        return ActiveScene() == name && !(loader && loader->IsLoading());
    }

    bool Tap(const engine::Object* object)
    {
        if (!object || !Engine().GetInput().QueueTap(*object)) {
            ADD_FAILURE() << "nothing to tap: " << (object ? object->Path() : std::string("(none)"));
            return false;
        }
        Frame();
        return true;
    }

    bool Tap(const std::string& name)
    {
        const engine::Object* object = Engine().FindObject(name);
        EXPECT_NE(object, nullptr) << "no active " << name;
        return Tap(object);
    }

    // A tap at the middle of the object reaches it: nothing is drawn over it.
    bool Reachable(const engine::Object& object)
    {
        engine::Vec2 screen;
        if (!Engine().GetInput().ScreenPointOf(object, screen)) {
            return false;
        }
        const engine::Graphic* hit = engine::UiTree::Raycast(Engine(), screen);
        for (const engine::Object* on = hit ? &hit->GetObject() : nullptr; on; on = on->Parent()) {
            if (on == &object) {
                return true;
            }
        }
        return false;
    }

    // The level selected in the levels tab, or null.
    const game::LevelBtnController* SelectedLevel()
    {
        const auto* selector = Engine().FindObjectOfType<game::LevelSelectorController>();
        return selector ? selector->currentLevelBtn.Get() : nullptr;
    }

    void ScrollListTowards(const engine::Object& button)
    {
        engine::Object* list = Engine().FindObject(std::string(game::MainMenuScene::kRestaurantList));
        engine::Vec2 listPoint;
        engine::Vec2 buttonPoint;
        if (!list || !Engine().GetInput().ScreenPointOf(*list, listPoint) ||
            !Engine().GetInput().ScreenPointOf(button, buttonPoint)) {
            return;
        }
        // The map scrolls sideways: a notch to the right brings later restaurants into sight.
        Engine().GetInput().QueueScroll(listPoint, {buttonPoint.x > listPoint.x ? 1.0f : -1.0f, 0.0f});
    }

    // On another zone's map, by taps: the switch-zone button, then in the chooser the island in sight
    // nearest the zone's (each tap brings an island to the middle, a tap on the middle one enters it), or
    // the next-zone popup's Go. False when none of them is in reach.
    bool TapTowardsZoneOf(int chapter)
    {
        const int zone = game::MainMenuController::ZoneOf(chapter);
        std::vector<std::string> targets;
        for (int step = 0; step < game::MainMenuController::kZoneCount; ++step) {
            for (int island : {zone - step, zone + step}) {
                if (island >= 0 && island < game::MainMenuController::kZoneCount) {
                    targets.push_back("Island_" + std::to_string(island));
                }
            }
        }
        targets.push_back("ZoneGoButton");
        targets.push_back("SwitchZoneButton");
        for (const std::string& name : targets) {
            if (engine::Object* target = Engine().FindObject(name); target && Reachable(*target)) {
                return Engine().GetInput().QueueTap(*target);
            }
        }
        return false;
    }

    // From the menu by taps: the restaurant's button (unless the menu opened its detail panel itself,
    // perhaps on another tab) and then the level's button, unless the tab selected that level itself.
    bool SelectLevel(int chapter, int levelId, bool tapLevel = true)
    {
        const std::string restaurant = "RestaurantButton_" + std::to_string(chapter);
        const std::string level = "LevelButton_" + std::to_string(chapter) + "_" + std::to_string(levelId);
        bool selected = false;
        // A tap opens the panel over 0.1 s: the next one waits a second.
        int wait = 0;
        StepUntil([&] { return selected; }, 20.0, [&] {
            const game::LevelBtnController* chosen = SelectedLevel();
            if (chosen && chosen->chapter == chapter && chosen->index == levelId) {
                selected = true;
                return;
            }
            if (wait > 0) {
                --wait;
                return;
            }
            if (engine::Object* button = Engine().FindObject(level); tapLevel && button && Reachable(*button)) {
                selected = Engine().GetInput().QueueTap(*button);
                return;
            }
            engine::Object* tab = Engine().FindObject(game::DetailPanelTemplates::kLevelTabButton);
            const auto* menu = Engine().FindObjectOfType<game::MainMenuController>();
            engine::Object* button = Engine().FindObject(restaurant);
            if (tab && Reachable(*tab)) {
                if (Engine().FindObject(level)) {
                    return;
                }
                Engine().GetInput().QueueTap(*tab);
            } else if (SettledIn("MainMenu") && menu && !menu->IsListLocked() && button && Reachable(*button)) {
                Engine().GetInput().QueueTap(*button);
            } else if (SettledIn("MainMenu") && menu && button) {
                // Out of the map's sight: the wheel over the map brings it in, a notch a frame (also while
                // the menu holds its taps).
                ScrollListTowards(*button);
                return;
            } else if (SettledIn("MainMenu") && menu && !menu->IsListLocked() && !TapTowardsZoneOf(chapter)) {
                return;
            } else if (!SettledIn("MainMenu") || !menu || menu->IsListLocked()) {
                return;
            }
            wait = static_cast<int>(1.0 / engine::Engine::kFixedStep);
        });
        Frame();
        EXPECT_TRUE(selected) << "level " << chapter << "-" << levelId << " never came in reach";
        return selected;
    }

    // The levels tab once it takes Play (no scroll running), or null.
    game::LevelSelectorController* ReadySelector()
    {
        game::LevelSelectorController* selector = nullptr;
        StepUntil(
            [&] {
                selector = Engine().FindObjectOfType<game::LevelSelectorController>();
                return selector && !selector->isScrollDirty && !selector->isLockUI;
            },
            10.0);
        return selector && !selector->isScrollDirty ? selector : nullptr;
    }

    // The whole way to a level by taps: restaurant, level, Play.
    bool StartLevel(int chapter, int levelId)
    {
        if (!SelectLevel(chapter, levelId) || !ReadySelector()) {
            return false;
        }
        return Tap(std::string(game::DetailPanelTemplates::kPlayButton));
    }

    // The level flow once it plays, after the goals popup; a level tutorial on the way is followed by
    // tapping each of its panels.
    game::GameController* PlayingLevel(double seconds = 20.0)
    {
        game::GameController* flow = nullptr;
        StepUntil(
            [&] {
                flow = Engine().FindObjectOfType<game::GameController>();
                const game::SceneController* loader = game::SceneController::Instance(Engine());
                return flow && flow->isPlaying && !(loader && loader->IsLoading());
            },
            seconds, [&] { TapTutorialPanel(); });
        return flow && flow->isPlaying ? flow : nullptr;
    }

    // Taps the step panel a level tutorial shows; false when none is shown.
    bool TapTutorialPanel()
    {
        const auto* tutorial = Engine().FindObjectOfType<game::TutorialStepRunner>();
        const game::TutorialPanel* panel = tutorial ? tutorial->ShownPanel() : nullptr;
        const engine::Button* tap = panel ? panel->button.Get() : nullptr;
        return tap && Engine().GetInput().QueueTap(tap->GetObject());
    }

    static constexpr double kMidMarch2027 = 1'805'112'000.0;

private:

    static app::Options MakeOptions(const std::filesystem::path& dataDir, std::vector<std::string> taps,
                                    std::optional<std::string> scene, double clock)
    {
        app::Options options;
        options.headless = true;
        options.dataDir = dataDir;
        options.taps = std::move(taps);
        options.scene = std::move(scene);
        // A fixed day out of every seasonal window, so what the menu opens does not depend on the date.
        options.clock = clock;
        return options;
    }

    app::Application m_app;
};

class Journey : public ::testing::Test {
protected:
    std::filesystem::path DataDir() const { return folder.Path() / "data"; }

    // The bot plays the open level until its win panel offers Continue, which is tapped.
    static ::testing::AssertionResult WinAndContinue(GameRun& run)
    {
        game::LevelBot bot;
        game::WinPanelController* win = nullptr;
        const bool shown = run.StepUntil(
            [&] {
                win = run.Engine().FindObjectOfType<game::WinPanelController>();
                const engine::Button* next = win ? win->continueBtn.Get() : nullptr;
                return win && win->IsOpen() && next && next->GetObject().ActiveInHierarchy();
            },
            300.0, [&] { bot.Update(run.Engine()); });
        if (!shown) {
            return ::testing::AssertionFailure() << "the level was not won";
        }
        if (!run.Tap(&win->continueBtn->GetObject())) {
            return ::testing::AssertionFailure() << "its Continue could not be tapped";
        }
        return ::testing::AssertionSuccess();
    }

    // An earlier launch whose save won levels 1-1 to 1-`last` and got the rest of its state from `more`.
    void SaveWonTo(int last, const std::function<void(game::DataController&)>& more)
    {
        GameRun first(DataDir(), {"Play"});
        ASSERT_NE(first.PlayingLevel(), nullptr);
        game::DataController* store = game::DataController::Instance(first.Engine());
        ASSERT_NE(store, nullptr);
        for (int levelId = 1; levelId <= last; ++levelId) {
            store->SetLevelState(1, levelId, 1);
        }
        more(*store);
        store->SaveData(false);
    }

    // A first launch as a new player plays it: Play opens level 1-1, which is won and handed to the
    // menu by the win panel's Continue; the menu credits it and saves.
    void PlayTheFirstLaunch()
    {
        GameRun run(DataDir(), {"Play"});
        game::GameController* flow = run.PlayingLevel();
        ASSERT_NE(flow, nullptr) << "the first run opens no level; scene " << run.ActiveScene();
        ASSERT_EQ(run.ActiveScene(), "Restaurant1_1");
        ASSERT_TRUE(WinAndContinue(run)) << "level 1-1";
        ASSERT_TRUE(run.StepUntil(
            [&] {
                const auto* menu = run.Engine().FindObjectOfType<game::MainMenuController>();
                return run.SettledIn("MainMenu") && menu && !menu->IsCrediting();
            },
            20.0));
    }

    // A save in which every level of every restaurant has its three stages, so every restaurant is open:
    // written by the game's own store in a launch before. Returns the restaurants.
    std::vector<int> SaveEveryLevelWon()
    {
        std::vector<int> restaurants;
        GameRun first(DataDir(), {"Play"});
        EXPECT_NE(first.PlayingLevel(), nullptr);
        game::DataController* store = game::DataController::Instance(first.Engine());
        if (!store) {
            ADD_FAILURE() << "no progress store";
            return restaurants;
        }
        // Every last key box open too.
        store->SetKeyBoxChapter(game::StoreQueries::kLastChapter);
        for (const game::RestaurantData& restaurant : store->restaurantDatas) {
            restaurants.push_back(restaurant.id);
            for (int levelId = 1; levelId <= store->GetTotalLevelsPerRestaurant(restaurant.id); ++levelId) {
                store->SetLevelState(restaurant.id, levelId, 3);
            }
        }
        store->SaveData(false);
        return restaurants;
    }

    // The middle of the object lies inside the masks above it, where a tap can reach it.
    static bool InReach(const engine::Object& object)
    {
        const std::optional<engine::ScreenRect> clip = engine::UiTree::ClipRectOf(object);
        return !clip || clip->Contains(engine::UiTree::ScreenRectOf(object).Center());
    }

    tests::TempDir folder;
    engine::LogCapture log;
};

// A returning player's save, made by an earlier launch, opens the menu; a level picked there plays
// with its kitchen open, and a dish made and served by taps is credited.
TEST_F(Journey, AReturningPlayerPlaysALevelPickedFromTheMenuByTaps)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLaunch());
    log.Clear();

    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.StartLevel(1, 1));
    game::GameController* flow = run.PlayingLevel();
    ASSERT_NE(flow, nullptr) << "no level opened from the menu; scene " << run.ActiveScene();
    EXPECT_EQ(run.ActiveScene(), "Restaurant1");
    EXPECT_EQ(flow->levelData.chapter, 1);
    EXPECT_EQ(flow->levelData.id, 1);

    // The kitchen is open: the bread tray takes taps and the toaster stands uncovered.
    auto* tray = run.Engine().FindObject("BreadHolder");
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(tray->GetComponent<game::IngredientHolder>()->isIngredientUnlocked);
    EXPECT_NE(run.Engine().FindObject("BreadMachine1"), nullptr);
    EXPECT_EQ(run.Engine().FindObject("BreadLock1"), nullptr);

    game::CustomerController* customer = nullptr;
    ASSERT_TRUE(run.StepUntil(
        [&] {
            for (auto* candidate : run.Engine().FindObjectsOfType<game::CustomerController>()) {
                if (candidate->isWaiting && !candidate->foodOrders.empty()) {
                    customer = candidate;
                    return true;
                }
            }
            return false;
        },
        30.0))
        << "no customer sat down to order";
    const int dish = customer->foodOrders.front();
    ASSERT_TRUE(dish == kBread || dish == kBreadWithJam) << dish;

    ASSERT_TRUE(run.Tap("BreadHolder"));
    auto* toaster = run.Engine().FindObject("BreadMachine1")->GetComponent<game::Machine>();
    ASSERT_EQ(toaster->state, game::MachineStates::Working);
    ASSERT_TRUE(run.StepUntil([&] { return toaster->state == game::MachineStates::Completed; }, 30.0));
    ASSERT_TRUE(run.Tap("BreadMachine1"));
    engine::Object* plate = nullptr;
    for (auto* candidate : run.Engine().FindObjectsOfType<game::ServePlateController>()) {
        if (candidate->HasFood()) {
            plate = &candidate->GetObject();
            break;
        }
    }
    ASSERT_NE(plate, nullptr) << "the bread is on no plate";
    if (dish == kBreadWithJam) {
        ASSERT_TRUE(run.Tap("JamTopping"));
    }
    const int gold = flow->totalGold;
    ASSERT_TRUE(run.Tap(plate));
    run.StepSeconds(3.0);
    EXPECT_EQ(flow->servedFoods, std::vector<int>{dish});
    EXPECT_GT(flow->totalGold, gold);
    EXPECT_FALSE(log.Contains(kMissingRestaurant));
}

// On a save from an earlier launch, the whole way by taps from the first scene: restaurant 1's button, its
// detail panel, a level, two boosters, Play; the level plays with one energy less and the boosters in hand.
TEST_F(Journey, ALevelStartedByTapsWithBoostersCostsOneEnergyAndHandsTheBoostersOver)
{
    constexpr int kAntiOverCook = 100000;
    constexpr int kDoubleCoin = 110000;
    ASSERT_NO_FATAL_FAILURE(SaveWonTo(7, [&](game::DataController& store) {
        store.AddItem(kAntiOverCook, 2);
        store.AddItem(kDoubleCoin, 1);
        // The boosters' first pointers were seen on an earlier launch.
        for (int itemId : {100000, 110000, 120000, 130000}) {
            store.GetTutorialData().push_back(itemId);
            store.GetTutorialData().push_back(itemId + 1);
        }
    }));
    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.SelectLevel(1, 8));
    game::DataController* store = game::DataController::Instance(run.Engine());
    ASSERT_TRUE(run.Tap("BoosterToggle" + std::to_string(kAntiOverCook)));
    ASSERT_TRUE(run.Tap("BoosterToggle" + std::to_string(kDoubleCoin)));
    ASSERT_NE(run.ReadySelector(), nullptr);
    const int energy = store->Energy();
    ASSERT_GE(energy, 1);
    ASSERT_TRUE(run.Tap(std::string(game::DetailPanelTemplates::kPlayButton)));

    game::GameController* flow = run.PlayingLevel();
    ASSERT_NE(flow, nullptr) << "no level opened from the detail panel; scene " << run.ActiveScene();
    EXPECT_EQ(run.ActiveScene(), "Restaurant1");
    EXPECT_EQ(flow->levelData.chapter, 1);
    EXPECT_EQ(flow->levelData.id, 8);
    EXPECT_EQ(store->Energy(), energy - 1);
    EXPECT_EQ(store->GetItemQuantity(kAntiOverCook), 1);
    EXPECT_EQ(store->GetItemQuantity(kDoubleCoin), 0);
    const game::LevelDataController* catalogue = game::LevelDataController::Instance(run.Engine());
    ASSERT_NE(catalogue, nullptr);
    EXPECT_TRUE(catalogue->CheckItemActive(kAntiOverCook));
    EXPECT_TRUE(catalogue->CheckItemActive(kDoubleCoin));
}

// Every restaurant's first level, picked from the menu of a save that has them all open, plays in
// that restaurant's kitchen.
TEST_F(Journey, EveryRestaurantsFirstLevelOpensItsKitchenFromTheMenu)
{
    const std::vector<int> restaurants = SaveEveryLevelWon();
    ASSERT_GE(restaurants.size(), 12u);

    GameRun run(DataDir(), {"Play"});
    for (int chapter : restaurants) {
        SCOPED_TRACE("restaurant " + std::to_string(chapter));
        log.Clear();
        ASSERT_TRUE(run.StepUntil([&] { return run.SettledIn("MainMenu"); }, 20.0));
        auto* menu = run.Engine().FindObjectOfType<game::MainMenuController>();
        ASSERT_NE(menu, nullptr);
        // Refilled, so energy never runs out over the sweep.
        game::DataController::Instance(run.Engine())->SetEnergy(game::StoreEconomy::kMaxEnergy);
        // Every level has its three stages, so the detail shows its notice: Play is pressed from code.
        // The tab selects it itself: the list opens scrolled to its key box, far from it.
        ASSERT_TRUE(run.SelectLevel(chapter, 1, false));
        game::LevelSelectorController* selector = run.ReadySelector();
        ASSERT_NE(selector, nullptr);
        selector->OnClickPlay();
        game::GameController* flow = run.PlayingLevel();
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(flow->levelData.chapter, chapter);
        int open = 0;
        for (const auto* holder : run.Engine().FindObjectsOfType<game::IngredientHolder>()) {
            open += holder->isIngredientUnlocked ? 1 : 0;
        }
        EXPECT_GT(open, 0) << "every ingredient tray is locked";
        EXPECT_FALSE(log.Contains(kMissingRestaurant));

        ASSERT_TRUE(run.Tap("PauseButton"));
        ASSERT_TRUE(run.StepUntil([&] { return run.Engine().FindObject("ExitButton") != nullptr; }, 5.0));
        ASSERT_TRUE(run.Tap("ExitButton"));
        ASSERT_TRUE(run.StepUntil([&] { return run.Engine().FindObject("QuitButton") != nullptr; }, 5.0));
        ASSERT_TRUE(run.Tap("QuitButton"));
    }
}

// A booster the player cannot use yet says what it is, what it does and where it unlocks.
TEST_F(Journey, ALockedBoosterSaysWhatItIsWhatItDoesAndWhereItUnlocks)
{
    GameRun run(DataDir(), {"Play"});
    ASSERT_NE(run.PlayingLevel(), nullptr);
    ASSERT_TRUE(run.Tap("PauseButton"));
    // Anti-Overcook unlocks at level 1-4; the first level shows it locked on the pause panel.
    ASSERT_TRUE(run.StepUntil([&] { return run.Engine().FindObject("Toggle100000") != nullptr; }, 5.0));
    ASSERT_TRUE(run.Tap("Toggle100000"));
    auto* toast = run.Engine().FindObjectOfType<game::ItemMessagePanel>();
    ASSERT_TRUE(run.StepUntil([&] { return toast && toast->IsShown(); }, 2.0));
    const std::string message = toast->itemMessage->text;
    for (const char* part : {"Anti-Overcook", "Ready food never burns", "level 4", "Breakfast Cafe"}) {
        EXPECT_NE(message.find(part), std::string::npos) << part << " is not in: " << message;
    }
}

// A restaurant's level list is longer than its window: the wheel over it brings the levels out of
// sight into reach (the list opens scrolled to its key box, at the end).
TEST_F(Journey, TheWheelOverALevelListBringsLevelsOutOfSightIntoReach)
{
    ASSERT_GE(SaveEveryLevelWon().size(), 2u);
    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.SelectLevel(1, 1));
    engine::Object* list = nullptr;
    ASSERT_TRUE(run.StepUntil(
        [&] {
            list = run.Engine().FindObject("LevelList");
            const auto* selector = run.Engine().FindObjectOfType<game::LevelSelectorController>();
            return list && selector && !selector->isScrollDirty && run.Engine().FindObject("LevelButton_1_1");
        },
        20.0));
    engine::Object* row = run.Engine().FindObject("LevelButton_1_1");
    ASSERT_FALSE(InReach(*row)) << "the first level is still in sight at the list's end";

    engine::Vec2 pointer;
    ASSERT_TRUE(run.Engine().GetInput().ScreenPointOf(*list, pointer));
    for (int notch = 0; notch < 500 && !InReach(*row); ++notch) {
        run.Engine().GetInput().QueueScroll(pointer, {0.0f, 1.0f});
        run.Frame();
    }
    ASSERT_TRUE(InReach(*row));
    ASSERT_TRUE(run.Tap(row));
    game::LevelSelectorController* selector = run.ReadySelector();
    ASSERT_NE(selector, nullptr);
    selector->OnClickPlay();
    game::GameController* flow = run.PlayingLevel();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->levelData.chapter, 1);
    EXPECT_EQ(flow->levelData.id, 1);
}

// A level scene opened on its own (--scene) leaves for the menu and replays like a level started
// from the menu.
TEST_F(Journey, ALevelOpenedOnItsOwnLeavesForTheMenuAndReplays)
{
    struct Row {
        const char* name;
        bool win;
        // The way out of the result panel.
        std::function<void(GameRun&, game::GameController&)> leave;
        const char* scene;
    };
    const Row rows[] = {
        {"the win panel's Continue", true,
         [](GameRun& run, game::GameController& flow) {
             auto* win = dynamic_cast<game::WinPanelController*>(flow.winPanel.Get());
             ASSERT_TRUE(run.StepUntil(
                 [&] { return win->continueBtn.Get() && win->continueBtn->GetObject().ActiveInHierarchy(); }, 10.0));
             run.Tap(&win->continueBtn->GetObject());
         },
         "MainMenu"},
        {"the back key on the win panel", true,
         [](GameRun& run, game::GameController&) {
             run.Engine().GetInput().QueueBackKey();
             run.Frame();
         },
         "MainMenu"},
        {"the lose panel's Replay", false,
         [](GameRun& run, game::GameController& flow) {
             auto* lose = dynamic_cast<game::LosePanelController*>(flow.losePanel.Get());
             run.Tap(lose->replayBtn.Get());
         },
         "Restaurant1"},
        {"the lose panel's Menu", false,
         [](GameRun& run, game::GameController& flow) {
             auto* lose = dynamic_cast<game::LosePanelController*>(flow.losePanel.Get());
             run.Tap(lose->upgradeBtn.Get());
         },
         "MainMenu"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tests::TempDir dataDir;
        GameRun run(dataDir.Path(), {}, "Restaurant1");
        game::GameController* flow = run.PlayingLevel();
        ASSERT_NE(flow, nullptr);
        if (row.win) {
            flow->OnClickCompleteLevel();
        }
        // A lost level first offers a continue: declined.
        ASSERT_TRUE(run.StepUntil([&] { return flow->IsResultShown(); }, 200.0, [&] {
            if (engine::Object* close = run.Engine().FindObject("OfferClose")) {
                run.Engine().GetInput().QueueTap(*close);
            }
        }));
        ASSERT_EQ(flow->IsWon(), row.win);
        run.StepSeconds(2.0);
        row.leave(run, *flow);
        ASSERT_TRUE(run.StepUntil([&] { return run.SettledIn(row.scene); }, 20.0)) << "still in " << run.ActiveScene();
        if (std::string(row.scene) == "MainMenu") {
            // The menu works on: once a won level is credited, a level from it plays.
            ASSERT_TRUE(run.StartLevel(1, 1));
        }
        game::GameController* next = run.PlayingLevel();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->levelData.chapter, 1);
        EXPECT_EQ(next->levelData.id, 1);
    }
}

}  // namespace

namespace {

// A returning player wins 1-1 again from the menu and comes back to it: the coins, rubies and
// experience fly in, the stage rises once; reloading the menu, by a second load and by the login's
// preparation, pays nothing more.
TEST_F(Journey, AWinFliesItsRewardsInOnceAndAReloadedMenuPaysNothingMore)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLaunch());
    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.StartLevel(1, 1));
    ASSERT_NE(run.PlayingLevel(), nullptr);
    game::DataController* store = game::DataController::Instance(run.Engine());
    ASSERT_NE(store, nullptr);
    const int stage = store->GetLevelState(1, 1);
    const int gold = store->Gold();
    const int rubies = store->Ruby();
    const int experience = store->Experience();
    ASSERT_TRUE(WinAndContinue(run));

    bool coinsFlew = false;
    ASSERT_TRUE(run.StepUntil(
        [&] {
            for (auto* prop : run.Engine().FindObjectsOfType<game::MenuFlyProp>()) {
                coinsFlew = coinsFlew || prop->kind == game::MenuFlyProp::Kind::Coin;
            }
            const auto* menu = run.Engine().FindObjectOfType<game::MainMenuController>();
            return run.SettledIn("MainMenu") && menu && !menu->IsCrediting();
        },
        20.0));
    EXPECT_TRUE(coinsFlew);
    EXPECT_EQ(store->GetLevelState(1, 1), stage + 1);
    EXPECT_GT(store->Gold(), gold);
    EXPECT_EQ(store->Ruby(), rubies + stage + 1);
    EXPECT_GT(store->Experience(), experience);

    const int paidGold = store->Gold();
    const int paidRubies = store->Ruby();
    const int paidExperience = store->Experience();
    auto settledMenu = [&] {
        const auto* menu = run.Engine().FindObjectOfType<game::MainMenuController>();
        return run.SettledIn("MainMenu") && menu && !menu->IsRewarding() && !menu->IsCrediting();
    };
    ASSERT_TRUE(game::SceneController::Instance(run.Engine())->LoadScene("MainMenu", false));
    run.StepSeconds(4.0);
    ASSERT_TRUE(run.StepUntil(settledMenu, 20.0));
    store->PrepareGameData();
    run.StepSeconds(4.0);
    ASSERT_TRUE(run.StepUntil(settledMenu, 20.0));
    EXPECT_EQ(store->GetLevelState(1, 1), stage + 1);
    EXPECT_EQ(store->Gold(), paidGold);
    EXPECT_EQ(store->Ruby(), paidRubies);
    EXPECT_EQ(store->Experience(), paidExperience);
}

// A returning player out of energy finds the plus button on the menu's energy display; it opens the refill
// popup.
TEST_F(Journey, AReturningPlayerOutOfEnergyOpensTheRefillPopupFromTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLaunch());
    {
        GameRun spend(DataDir(), {"Play"});
        ASSERT_TRUE(spend.StepUntil([&] { return spend.SettledIn("MainMenu"); }, 20.0));
        game::DataController::Instance(spend.Engine())->SetEnergy(0);
    }

    GameRun run(DataDir(), {"Play", "EnergyPlusButton"});
    ASSERT_TRUE(run.StepUntil(
        [&] { return run.Engine().FindObjectOfType<game::EnergyPanelController>() != nullptr; }, 20.0))
        << "no refill popup; scene " << run.ActiveScene();
    EXPECT_EQ(run.ActiveScene(), "MainMenu");
    EXPECT_EQ(game::UIController::Instance(run.Engine())->GetCurrentUi(), game::UIType::EnergyPanel);
    EXPECT_EQ(game::DataController::Instance(run.Engine())->Energy(), 0);
    EXPECT_NE(run.Engine().FindObject("EnergyBuyRuby"), nullptr);
}

// On an earlier save, by taps: restaurant 1's bread station is bought an upgrade; a launch an hour later
// shows the delivery ready, the box opens and the station is a level higher, in the store and in the kitchen.
TEST_F(Journey, ABreadStationUpgradeBoughtByTapsArrivesLaterAndTheBoxRaisesItsLevel)
{
    constexpr int kBreadStation = 110;
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLaunch());
    const auto openMachines = [](GameRun& run) {
        ASSERT_TRUE(run.SelectLevel(1, 1));
        ASSERT_TRUE(run.Tap(std::string(game::DetailPanelTemplates::kMachineTabButton)));
        run.StepSeconds(0.2);
        ASSERT_TRUE(run.Tap("MachineTile_" + std::to_string(kBreadStation)));
        run.StepSeconds(0.1);
    };
    {
        GameRun buy(DataDir(), {"Play"});
        ASSERT_TRUE(buy.StepUntil([&] { return buy.SettledIn("MainMenu"); }, 20.0));
        game::DataController* store = game::DataController::Instance(buy.Engine());
        store->SetGold(1000);
        ASSERT_NO_FATAL_FAILURE(openMachines(buy));
        ASSERT_TRUE(buy.Tap("UpgradeButton"));
        EXPECT_TRUE(store->IsMachineUpgrading(kBreadStation));
        EXPECT_EQ(store->GetMachineLevel(kBreadStation), 1);
        EXPECT_LT(store->Gold(), 1000);
    }

    GameRun later(DataDir(), {"Play"}, std::nullopt, GameRun::kMidMarch2027 + 3600.0);
    ASSERT_TRUE(later.StepUntil([&] { return later.SettledIn("MainMenu"); }, 20.0));
    game::DataController* store = game::DataController::Instance(later.Engine());
    const int experience = store->Experience();
    ASSERT_NO_FATAL_FAILURE(openMachines(later));
    later.StepSeconds(1.1);
    ASSERT_TRUE(later.Tap("ClaimButton"));
    later.StepSeconds(0.2);
    EXPECT_EQ(store->GetMachineLevel(kBreadStation), 1) << "the level waits for the box";
    ASSERT_TRUE(later.Tap(std::string(game::DetailPanelTemplates::kDeliveredBoxButton)));
    later.StepSeconds(2.0);
    EXPECT_EQ(store->GetMachineLevel(kBreadStation), 2);
    EXPECT_FALSE(store->IsMachineUpgrading(kBreadStation));
    EXPECT_GT(store->Experience(), experience);
    // The next level's kitchen stands the second toaster of level 2.
    ASSERT_TRUE(later.StartLevel(1, 2));
    ASSERT_NE(later.PlayingLevel(), nullptr) << "scene " << later.ActiveScene();
    EXPECT_NE(later.Engine().FindObject("BreadMachine2"), nullptr);
}

}  // namespace

// On an earlier save, the menu's shop sells a ruby pack through the store sheet: the rubies are credited
// and the ledger in the data folder holds the transaction as confirmed.
TEST_F(Journey, ARubyPackBoughtInTheMenusShopThroughTheStoreSheetAddsItsRubies)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLaunch());
    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.StepUntil(
        [&] {
            const auto* menu = run.Engine().FindObjectOfType<game::MainMenuController>();
            // Until the start sequence has lifted its tap blocker.
            return run.SettledIn("MainMenu") && menu && !menu->IsCrediting() &&
                   run.Engine().FindObject(game::MainMenuScene::kShopButton) && !run.Engine().FindObject("BlockLayer");
        },
        20.0));
    game::DataController* store = game::DataController::Instance(run.Engine());
    ASSERT_NE(store, nullptr);
    const int rubies = store->Ruby();

    ASSERT_TRUE(run.Tap(std::string(game::MainMenuScene::kShopButton)));
    run.StepSeconds(0.5);
    ASSERT_TRUE(run.Tap("BuyShopRubyPack_ruby1"));
    ASSERT_TRUE(run.Tap("StoreSheetBuy"));
    EXPECT_EQ(store->Ruby(), rubies + 50);
    run.StepSeconds(2.0);
    EXPECT_EQ(store->Ruby(), rubies + 50);
    EXPECT_EQ(run.Engine().FindObject("StoreSheet"), nullptr);
    std::ifstream ledger(DataDir() / "store_ledger.json");
    std::stringstream text;
    text << ledger.rdbuf();
    EXPECT_NE(text.str().find("\"confirmed\""), std::string::npos) << text.str();
}

// On a save where restaurant 1 is played to level 14 but for level 2, a launch draws the day's quests; a level won from the menu
// by taps advances the first one to complete, and the quest button's panel claims its gold.
TEST_F(Journey, ALevelWonByTapsAdvancesADailyQuestThatThePanelThenClaims)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLaunch());
    {
        GameRun earlier(DataDir(), {"Play"});
        ASSERT_TRUE(earlier.StepUntil([&] { return earlier.SettledIn("MainMenu"); }, 20.0));
        game::DataController* store = game::DataController::Instance(earlier.Engine());
        // Level 1-2 is left to play, so the levels tab opens near it.
        for (int level = 3; level <= 14; ++level) {
            store->SetLevelState(1, level, 1);
        }
        store->SaveData(false);
    }

    GameRun run(DataDir(), {"Play"});
    game::QuestController* quests = nullptr;
    ASSERT_TRUE(run.StepUntil(
        [&] {
            quests = game::QuestController::Instance(run.Engine());
            return run.SettledIn("MainMenu") && quests && quests->IsReady();
        },
        20.0));
    ASSERT_EQ(quests->ActiveCount(), 3);
    game::Quest* first = quests->ActiveQuest(0);
    ASSERT_EQ(first->count, 0);
    ASSERT_TRUE(run.StartLevel(1, 2));
    ASSERT_NE(run.PlayingLevel(), nullptr);
    ASSERT_TRUE(WinAndContinue(run));

    // Back in the menu: whatever it opened is closed with the back key until the quest button can be tapped.
    int wait = 0;
    const bool opened = run.StepUntil(
        [&] { return run.Engine().FindObjectOfType<game::QuestPanelController>() != nullptr; }, 60.0, [&] {
            const auto* menu = run.Engine().FindObjectOfType<game::MainMenuController>();
            if (wait-- > 0 || !run.SettledIn("MainMenu") || !menu || menu->IsRewarding() || menu->IsCrediting()) {
                return;
            }
            wait = static_cast<int>(1.0 / engine::Engine::kFixedStep);
            engine::Object* button = run.Engine().FindObject(std::string(game::QuestTemplates::kQuestButton));
            if (button && run.Reachable(*button)) {
                run.Engine().GetInput().QueueTap(*button);
            } else if (game::UIController::Instance(run.Engine())->StackLenght() > 0) {
                run.Engine().GetInput().QueueBackKey();
            }
        });
    ASSERT_TRUE(opened) << "the quest panel never opened";
    run.StepSeconds(0.5);
    first = quests->ActiveQuest(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsCompleted()) << first->Name(run.Engine()) << " " << first->count;
    game::DataController* store = game::DataController::Instance(run.Engine());
    const int gold = store->Gold();
    ASSERT_TRUE(run.Tap(std::string(game::QuestTemplates::kRowClaim) + "0"));
    EXPECT_TRUE(first->isClaimed);
    EXPECT_EQ(store->Gold(), gold + first->coinReward);
}

// On a save that has just won level 1-3 with gold for the first upgrades, the restaurant's machine tab
// opens its guides, which lead, by taps on their pointers alone, through the bread station's first upgrade and
// then the plate's.
TEST_F(Journey, AfterLevelThreeTheMenuGuidesLeadThroughTheFirstUpgradesByTaps)
{
    constexpr int kBreadStation = 110;
    constexpr int kPlate = 100;
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLaunch());
    {
        GameRun won(DataDir(), {"Play"});
        ASSERT_TRUE(won.StepUntil([&] { return won.SettledIn("MainMenu"); }, 20.0));
        game::DataController* store = game::DataController::Instance(won.Engine());
        store->SetLevelState(1, 2, 1);
        store->SetLevelState(1, 3, 1);
        store->SetGold(1000);
        store->SetRuby(std::max(store->Ruby(), 20));
        store->SaveData(false);
    }
    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.StepUntil([&] { return run.SettledIn("MainMenu"); }, 20.0));
    // The restaurant's panel, then its machine tab, where the guide takes over.
    ASSERT_TRUE(run.SelectLevel(1, 4, false));
    ASSERT_TRUE(run.Tap(std::string(game::DetailPanelTemplates::kMachineTabButton)));
    game::DataController* store = nullptr;
    const bool upgraded = run.StepUntil(
        [&] {
            store = game::DataController::Instance(run.Engine());
            return store && store->GetMachineLevel(kBreadStation) == 2 && store->GetMachineLevel(kPlate) == 2;
        },
        60.0, [&] {
            // A pointer's button when one shows, else the delivered-item box the plate guide leaves open.
            engine::Object* pointer = run.Engine().FindObject("GuideButton");
            engine::Object* box = run.Engine().FindObject(game::DetailPanelTemplates::kDeliveredBoxButton);
            engine::Object* target = pointer ? pointer : box;
            if (target && run.Reachable(*target)) {
                run.Tap(target);
            }
        });
    ASSERT_TRUE(upgraded) << "the guides did not lead to both upgrades; scene " << run.ActiveScene();
    run.StepSeconds(2.0);
    EXPECT_EQ(run.Engine().FindObject("GuideButton"), nullptr);
    const auto* registry = game::UIController::Instance(run.Engine());
    ASSERT_NE(registry, nullptr);
    EXPECT_TRUE(registry->CanBack()) << "the back key is given back once the box is open";
    EXPECT_LT(store->Gold(), 1000);
}

// A returning player wins the level that holds the last key of the first five: back in the menu the key
// flies into the box, the box opened by a tap shows the next five levels and its challenge box pays.
TEST_F(Journey, TheKeyWonLastFliesIntoTheBoxAndTheOpenedBoxRevealsTheNextLevels)
{
    {
        // An earlier launch left every key of 1-1 to 1-5 won but that of 1-4.
        GameRun first(DataDir(), {"Play"});
        ASSERT_NE(first.PlayingLevel(), nullptr);
        game::DataController* store = game::DataController::Instance(first.Engine());
        game::LevelDataController* catalogue = game::LevelDataController::Instance(first.Engine());
        ASSERT_TRUE(store && catalogue);
        for (int level : {1, 2, 3, 5}) {
            store->SetLevelState(1, level, std::max(1, catalogue->GetLevelData(1, level).key));
        }
        store->SaveData(false);
    }
    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.StartLevel(1, 4));
    ASSERT_NE(run.PlayingLevel(), nullptr);
    ASSERT_TRUE(WinAndContinue(run));
    game::DataController* store = game::DataController::Instance(run.Engine());
    ASSERT_NE(store, nullptr);

    // Whatever the menu opens first is answered as a player would, then the restaurant's levels.
    game::KeyBoxBtnController* box = nullptr;
    int wait = 0;
    ASSERT_TRUE(run.StepUntil(
        [&] {
            const auto* tab = run.Engine().FindObjectOfType<game::LevelSelectorController>();
            box = tab ? tab->KeyBox() : nullptr;
            return box && !box->isCollectingKey && box->CountText() == "5/5" && !tab->isScrollDirty;
        },
        30.0, [&] {
            if (wait > 0 || !run.SettledIn("MainMenu")) {
                --wait;
                return;
            }
            for (const std::string_view name : {game::MenuPopupTemplates::kClaimButton,
                                                game::BoosterTemplates::kUnlockContinue}) {
                if (engine::Object* button = run.Engine().FindObject(name); button && run.Reachable(*button)) {
                    run.Engine().GetInput().QueueTap(*button);
                    wait = static_cast<int>(1.0 / engine::Engine::kFixedStep);
                    return;
                }
            }
            const auto* menu = run.Engine().FindObjectOfType<game::MainMenuController>();
            engine::Object* restaurant = run.Engine().FindObject("RestaurantButton_1");
            if (menu && !menu->IsListLocked() && restaurant && run.Reachable(*restaurant)) {
                run.Engine().GetInput().QueueTap(*restaurant);
                wait = static_cast<int>(1.0 / engine::Engine::kFixedStep);
            }
        }));
    EXPECT_FALSE(game::LevelDataController::Instance(run.Engine())->lastestPassedLevel.has_value());
    const int rubies = store->Ruby();
    ASSERT_TRUE(run.Reachable(box->GetObject()));
    ASSERT_TRUE(run.Tap(&box->GetObject()));

    engine::Object* surprise = nullptr;
    ASSERT_TRUE(run.StepUntil(
        [&] {
            surprise = run.Engine().FindObject(game::RewardPopupTemplates::kChallengeBoxButton);
            return surprise && run.Reachable(*surprise);
        },
        5.0));
    const auto* tab = run.Engine().FindObjectOfType<game::LevelSelectorController>();
    EXPECT_NE(tab->GetLevelBtn(1, 10), nullptr);
    ASSERT_TRUE(run.Tap(surprise));
    engine::Object* claim = nullptr;
    ASSERT_TRUE(run.StepUntil(
        [&] {
            for (const std::string_view name :
                 {game::RewardPopupTemplates::kClaimButton, game::RewardPopupTemplates::kClaim1Button}) {
                if (engine::Object* button = run.Engine().FindObject(name); button && run.Reachable(*button)) {
                    claim = button;
                }
            }
            return claim != nullptr;
        },
        5.0));
    ASSERT_TRUE(run.Tap(claim));
    run.StepSeconds(3.0);
    EXPECT_EQ(store->Ruby(), rubies + 10);
}

// A player a week into the game comes back: both event introductions open; Play on the one on top opens
// that event's level list, and the other event's button opens its own.
TEST_F(Journey, AWeekInTheEventIntroductionsLeadToTheEventLevelLists)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLaunch());
    GameRun run(DataDir(), {"Play"}, std::nullopt, GameRun::kMidMarch2027 + 8 * 86400.0);
    engine::Object* play = nullptr;
    ASSERT_TRUE(run.StepUntil(
        [&] {
            for (game::EventRewardIntroController* intro :
                 run.Engine().FindObjectsOfType<game::EventRewardIntroController>()) {
                if (intro->eventId == 52) {
                    play = intro->GetObject().FindDeep(game::EventSelectorTemplates::kIntroPlay);
                }
            }
            return run.SettledIn("MainMenu") && play && run.Reachable(*play);
        },
        20.0));
    EXPECT_EQ(run.Engine().FindObjectsOfType<game::EventRewardIntroController>().size(), 2u);
    ASSERT_TRUE(run.Tap(play));
    run.StepSeconds(0.5);
    auto* second = game::EventLevelSelectorController::Find(run.Engine(), 52);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsShown());
    ASSERT_TRUE(run.Tap(std::string(game::EventSelectorTemplates::kIntroClose)));
    run.StepSeconds(0.5);
    ASSERT_TRUE(run.Tap(std::string(game::EventSelectorTemplates::kCloseButton)));
    run.StepSeconds(0.5);
    EXPECT_FALSE(second->IsShown());

    engine::Object* button = run.Engine().FindObject("EventButton_51");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(run.Reachable(*button));
    ASSERT_TRUE(run.Tap(button));
    run.StepSeconds(0.5);
    auto* first = game::EventLevelSelectorController::Find(run.Engine(), 51);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsShown());
    EXPECT_NE(first->GetLevelBtn(1), nullptr);
}

// A new player's first launches: Play opens the first level's tutorial; a player who leaves in the
// middle meets it again at the next launch, whose taps on each panel lead into play with the first dish
// served. The first analytics user properties are set once, the tutorial's begin with every run.
TEST_F(Journey, ANewPlayerIsTaughtTheFirstLevelByItsTutorialAndPlaysOn)
{
    using Kind = services::AnalyticsRecord::Kind;
    const auto count = [](GameRun& run, Kind kind, std::string_view name) {
        const auto* recorder = run.Engine().Service<services::AnalyticsRecorder>();
        return recorder ? static_cast<int>(recorder->Find(kind, name).size()) : -1;
    };
    {
        GameRun run(DataDir(), {"Play"});
        ASSERT_TRUE(run.StepUntil(
            [&] { return run.SettledIn("Restaurant1_1") && run.Engine().FindObject("CharacterTut"); }, 30.0))
            << "scene " << run.ActiveScene();
        EXPECT_EQ(count(run, Kind::Event, "tutorial_begin"), 1);
        EXPECT_EQ(count(run, Kind::UserProperty, "Level"), 1);
    }
    GameRun run(DataDir(), {"Play"});
    for (const char* name : {"CharacterTut", "OrderTut", "BreadTut", "BreadMachineTut", "JamTut", "SandwichJamTut"}) {
        SCOPED_TRACE(name);
        const game::TutorialPanel* panel = nullptr;
        ASSERT_TRUE(run.StepUntil(
            [&] {
                const engine::Object* object = run.Engine().FindObject(name);
                panel = object ? object->GetComponent<game::TutorialPanel>() : nullptr;
                return panel && panel->button.Get();
            },
            15.0))
            << "scene " << run.ActiveScene();
        ASSERT_TRUE(run.Tap(&panel->button->GetObject()));
    }
    game::GameController* flow = run.PlayingLevel();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(run.ActiveScene(), "Restaurant1_1");
    EXPECT_TRUE(run.StepUntil([&] { return flow->totalGold > 0; }, 5.0)) << "the taught sandwich was not served";
    EXPECT_EQ(count(run, Kind::Event, "tutorial_begin"), 1);
    EXPECT_EQ(count(run, Kind::UserProperty, "Level"), 0);
    EXPECT_EQ(count(run, Kind::Event, "tut_level_1"), 1);
}

// A save from an earlier launch that has won level 1-1: level 1-2 picked from the menu by taps opens its
// tutorial variant, which holds the player (clock, back key) until its panels are tapped, then plays on.
TEST_F(Journey, ASaveThatWonTheFirstLevelOpensLevelTwoWithItsTutorial)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLaunch());
    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.StartLevel(1, 2));
    game::GameController* flow = nullptr;
    ASSERT_TRUE(run.StepUntil(
        [&] {
            flow = run.Engine().FindObjectOfType<game::GameController>();
            return run.SettledIn("Restaurant1_2") && flow && run.Engine().Time().TimeScale() == 0.0f;
        },
        20.0))
        << "no tutorial panel froze the level; scene " << run.ActiveScene();
    EXPECT_TRUE(flow->isTut);
    EXPECT_FALSE(flow->isPlaying);
    EXPECT_FALSE(game::UIController::Instance(run.Engine())->CanBack());

    game::LevelBot bot;
    ASSERT_TRUE(run.StepUntil([&] { return flow->isPlaying; }, 60.0, [&] { bot.Update(run.Engine()); }))
        << "the tutorial never started the level";
    EXPECT_GE(bot.GetCounts().tutorialTaps, 1);
    EXPECT_FALSE(flow->servedFoods.empty()) << "the tutorial served nothing";
    EXPECT_TRUE(game::UIController::Instance(run.Engine())->CanBack());
}

// On a save from an earlier launch with restaurant 1 won through but its last key box still shut, by taps
// from the first scene: restaurant 2 on the map tells the keys are in, its Find opens restaurant 1 at the
// box; the switch-zone button's chooser then shows the next zone still locked.
TEST_F(Journey, ARestaurantWhoseKeysAreInWaitsForTheLastKeyBoxAndFindLeadsToIt)
{
    {
        GameRun first(DataDir(), {"Play"});
        ASSERT_NE(first.PlayingLevel(), nullptr);
        game::DataController* store = game::DataController::Instance(first.Engine());
        ASSERT_NE(store, nullptr);
        for (int levelId = 1; levelId <= store->GetTotalLevelsPerRestaurant(1); ++levelId) {
            store->SetLevelState(1, levelId, 1);
        }
        // The boosters' first pointers were seen on an earlier launch.
        for (int itemId : {100000, 110000, 120000, 130000}) {
            store->GetTutorialData().push_back(itemId);
            store->GetTutorialData().push_back(itemId + 1);
        }
        store->SaveData(false);
    }
    GameRun run(DataDir(), {"Play"});
    engine::Object* restaurant = nullptr;
    ASSERT_TRUE(run.StepUntil(
        [&] {
            const auto* menu = run.Engine().FindObjectOfType<game::MainMenuController>();
            return run.SettledIn("MainMenu") && menu && !menu->IsListLocked();
        },
        20.0));
    // The menu reopens the last restaurant's panel: the back key closes it.
    run.StepSeconds(0.5);
    restaurant = run.Engine().FindObject("RestaurantButton_2");
    ASSERT_NE(restaurant, nullptr);
    if (!run.Reachable(*restaurant)) {
        run.Engine().GetInput().QueueBackKey();
        run.StepSeconds(1.0);
    }
    ASSERT_TRUE(run.Reachable(*restaurant));
    game::DataController* store = game::DataController::Instance(run.Engine());
    const int keys = store->GetTotalKeyGranted();
    ASSERT_GE(keys, store->GetRestaurantById(2)->keyRequired);
    ASSERT_TRUE(run.Tap(restaurant));
    engine::Object* find = nullptr;
    ASSERT_TRUE(run.StepUntil([&] { return (find = run.Engine().FindObject("UnlockFindButton")) != nullptr; }, 2.0));
    EXPECT_EQ(run.Engine().FindObject("UnlockCondition")->GetComponent<engine::Text>()->text,
              "You have " + std::to_string(keys) + "/" + std::to_string(store->GetRestaurantById(2)->keyRequired) +
                  " keys.");
    run.StepSeconds(0.5);
    ASSERT_TRUE(run.Tap(find));
    ASSERT_TRUE(run.StepUntil([&] { return run.Engine().FindObject("LevelButton_1_1") != nullptr; }, 5.0));
    EXPECT_EQ(store->currentChapter, 1);
    run.StepSeconds(0.5);
    EXPECT_EQ(run.Engine().FindObject("UnlockFindButton"), nullptr);

    // The back key closes the panel and whatever offer its closing brings up.
    engine::Object* switchZone = run.Engine().FindObject("SwitchZoneButton");
    ASSERT_NE(switchZone, nullptr);
    for (int press = 0; press < 3 && !run.Reachable(*switchZone); ++press) {
        run.Engine().GetInput().QueueBackKey();
        run.StepSeconds(1.0);
    }
    ASSERT_TRUE(run.Tap(switchZone));
    engine::Object* island = nullptr;
    ASSERT_TRUE(run.StepUntil([&] { return (island = run.Engine().FindObject("Island_1")) != nullptr; }, 2.0));
    run.StepSeconds(0.5);
    ASSERT_TRUE(run.Tap(island));
    run.StepSeconds(0.5);
    ASSERT_TRUE(run.Tap(island));
    run.StepSeconds(1.0);
    EXPECT_TRUE(run.SettledIn("MainMenu")) << "the locked zone is not entered";
    EXPECT_NE(run.Engine().FindObject("RestaurantButton_1"), nullptr);
}

// A save that has just unlocked its first booster, with one in hand: the level's detail points at it, and
// the pointer's tap takes it into the level.
TEST_F(Journey, TheFirstUnlockedBoostersPointerLeadsToEquippingItByTaps)
{
    constexpr int kAntiOverCook = 100000;
    ASSERT_NO_FATAL_FAILURE(SaveWonTo(4, [&](game::DataController& store) {
        store.AddItem(kAntiOverCook, 1);
    }));
    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.SelectLevel(1, 5));
    const game::LevelDataController* catalogue = game::LevelDataController::Instance(run.Engine());
    ASSERT_NE(catalogue, nullptr);
    const bool equipped = run.StepUntil([&] { return catalogue->CheckItemActive(kAntiOverCook); }, 10.0, [&] {
        engine::Object* pointer = run.Engine().FindObject("GuideButton");
        if (pointer && run.Reachable(*pointer)) {
            run.Tap(pointer);
        }
    });
    ASSERT_TRUE(equipped) << "the pointer did not lead to the booster; scene " << run.ActiveScene();
    run.StepSeconds(1.5);
    EXPECT_EQ(run.Engine().FindObject("GuideButton"), nullptr);
    EXPECT_TRUE(game::UIController::Instance(run.Engine())->CanBack());
    const std::vector<int>& done = game::DataController::Instance(run.Engine())->GetTutorialData();
    EXPECT_EQ(std::count(done.begin(), done.end(), kAntiOverCook), 1);
}

namespace {

// Taps the pointer that shows (a menu guide's button, else the play tip's) until `done` holds.
bool FollowPointers(GameRun& run, const std::function<bool()>& done, double seconds)
{
    return run.StepUntil(done, seconds, [&] {
        for (const char* name : {"GuideButton", "TipButton"}) {
            if (engine::Object* pointer = run.Engine().FindObject(name); pointer && run.Reachable(*pointer)) {
                run.Tap(pointer);
                return;
            }
        }
    });
}

}  // namespace

// On a save that has just won level 1-3 with gold for the first upgrades, the levels tab points at the
// machine tab; its tap opens the tab, where the bread station's guide takes over.
TEST_F(Journey, AfterLevelThreeTheLevelsTabPointsTheWayToTheMachineTab)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLaunch());
    {
        GameRun won(DataDir(), {"Play"});
        ASSERT_TRUE(won.StepUntil([&] { return won.SettledIn("MainMenu"); }, 20.0));
        game::DataController* store = game::DataController::Instance(won.Engine());
        store->SetLevelState(1, 2, 1);
        store->SetLevelState(1, 3, 1);
        store->SetGold(1000);
        // The booster pointers of level 1-4 were seen before.
        store->GetTutorialData().insert(store->GetTutorialData().end(), {100000, 100001});
        store->SaveData(false);
    }
    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.StepUntil([&] { return run.SettledIn("MainMenu"); }, 20.0));
    ASSERT_TRUE(run.SelectLevel(1, 4, false));
    const auto* panel = run.Engine().FindObjectOfType<game::DetailPanelController>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(FollowPointers(run, [&] { return panel->ActiveMachineUpgrade() != nullptr; }, 10.0))
        << "no pointer led to the machine tab";
    EXPECT_NE(run.Engine().FindObjectOfType<game::BreadMachineUpgradeTutorial>(), nullptr);
    EXPECT_EQ(run.Engine().FindObjectOfType<game::ToolPanelTutorial>(true), nullptr);
}

// On a save that has just unlocked the instant-cook booster: level 1-8's booster points at buying it, the
// shop opened so points at its free batch, and that tap takes three for nothing, once.
TEST_F(Journey, TheFreeBatchOfANewlyUnlockedBoosterIsTakenInTheShopByTaps)
{
    constexpr int kInstantCook = 120000;
    ASSERT_NO_FATAL_FAILURE(SaveWonTo(7, [&](game::DataController& store) {
        // The other boosters' pointers were seen before.
        store.GetTutorialData().insert(store.GetTutorialData().end(), {100000, 100001, 110000, 110001});
    }));
    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.SelectLevel(1, 8));
    game::DataController* store = game::DataController::Instance(run.Engine());
    const int rubies = store->Ruby();
    ASSERT_TRUE(FollowPointers(run, [&] { return store->GetItemQuantity(kInstantCook) == 3; }, 15.0))
        << "the pointers did not lead to the free batch; scene " << run.ActiveScene();
    EXPECT_TRUE(store->HasClaimFree(kInstantCook));
    EXPECT_EQ(store->Ruby(), rubies);
    run.StepSeconds(1.0);
    EXPECT_EQ(store->GetItemQuantity(kInstantCook), 3);
    EXPECT_EQ(run.Engine().FindObjectOfType<game::FreeItemTutorialPanel>(true), nullptr);
}

// On a save that has won the first level, by taps: the first restaurant opens on level 1-2, whose Play the
// play tip points at; its tap opens the level, and the tip is recorded once.
TEST_F(Journey, AfterTheFirstWinThePlayTipLeadsToPlayingLevelTwo)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLaunch());
    GameRun run(DataDir(), {"Play"});
    ASSERT_TRUE(run.SelectLevel(1, 2, false));
    engine::Object* tip = nullptr;
    ASSERT_TRUE(run.StepUntil([&] { return (tip = run.Engine().FindObject("TipButton")) != nullptr; }, 5.0));
    const engine::Object* play = run.Engine().FindObject(std::string(game::DetailPanelTemplates::kPlayButton));
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(engine::UiTree::ScreenRectOf(*play).Contains(engine::UiTree::ScreenRectOf(*tip).Center()))
        << "the tip points at Play";
    ASSERT_TRUE(FollowPointers(run, [&] { return run.SettledIn("Restaurant1_2"); }, 30.0))
        << "scene " << run.ActiveScene();
    const std::vector<int>& done = game::DataController::Instance(run.Engine())->GetTutorialData();
    EXPECT_EQ(std::count(done.begin(), done.end(), game::TipTemplates::kPlayTipId), 1);
}
