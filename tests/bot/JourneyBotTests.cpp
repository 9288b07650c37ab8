#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/HeadlessRunner.h"
#include "app/JourneyRunner.h"
#include "app/Options.h"
#include "game/bot/JourneyBot.h"
#include "game/core/SceneController.h"
#include "game/data/DataController.h"
#include "game/menu/MainMenuController.h"
#include "game/play/GameController.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/UpgradeTabController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UiTree.h"
#include "support/TempDir.h"

// The journey bot plays on from a save as a patient player, through taps only.
namespace {

// One headless launch of the game over a data folder, on the journey's fixed day.
class Launch {
public:
    Launch(const std::filesystem::path& dataDir, std::vector<std::string> taps = {})
        : m_app(MakeOptions(dataDir, std::move(taps)), app::FrontEnd::Headless)
    {
        std::string error;
        EXPECT_TRUE(m_app.Start(error)) << error;
    }

    ~Launch()
    {
        std::ostringstream out;
        std::ostringstream err;
        m_app.Finish(out, err);
    }

    engine::Engine& Engine() { return m_app.GetEngine(); }
    game::DataController* Store() { return game::DataController::Instance(Engine()); }

    bool StepUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& beforeFrame = {})
    {
        for (int frame = 0; frame * engine::Engine::kFixedStep < seconds; ++frame) {
            if (done()) {
                return true;
            }
            m_app.BeforeFrame();
            if (beforeFrame) {
                beforeFrame();
            }
            Engine().Step();
        }
        return done();
    }

    bool MenuSettled()
    {
        const engine::Scene* active = Engine().Scenes().ActiveScene();
        const game::SceneController* loader = game::SceneController::Instance(Engine());
        const auto* menu = Engine().FindObjectOfType<game::MainMenuController>();
        return active && active->Name() == "MainMenu" && !(loader && loader->IsLoading()) && menu &&
               !menu->IsListLocked() && !menu->IsInputBlocked();
    }

    // A tap at the middle of the object reaches it: nothing is drawn over it.
    bool Reachable(const std::string& name)
    {
        const engine::Object* object = Engine().FindObject(name);
        engine::Vec2 screen;
        if (!object || !Engine().GetInput().ScreenPointOf(*object, screen)) {
            return false;
        }
        const engine::Graphic* hit = engine::UiTree::Raycast(Engine(), screen);
        for (const engine::Object* on = hit ? &hit->GetObject() : nullptr; on; on = on->Parent()) {
            if (on == object) {
                return true;
            }
        }
        return false;
    }

    // Taps the object once a tap reaches it, within `seconds`.
    bool TapWhenReachable(const std::string& name, double seconds = 10.0)
    {
        if (!StepUntil([&] { return Reachable(name); }, seconds)) {
            ADD_FAILURE() << name << " never came in reach";
            return false;
        }
        Engine().GetInput().QueueTap(*Engine().FindObject(name));
        StepUntil([] { return false; }, 0.5);
        return true;
    }

private:
    static app::Options MakeOptions(const std::filesystem::path& dataDir, std::vector<std::string> taps)
    {
        app::Options options;
        options.headless = true;
        options.dataDir = dataDir;
        options.taps = std::move(taps);
        options.clock = app::JourneyRunner::kDefaultClock;
        return options;
    }

    app::Application m_app;
};

class JourneyBotTest : public ::testing::Test {
protected:
    std::filesystem::path DataDir() const { return folder.Path() / "data"; }

    // A journey as the executable runs it: its exit code, its lines parsed.
    int Journey(int until, std::vector<nlohmann::json>& lines)
    {
        app::Options options;
        options.headless = options.journey = true;
        options.until = until;
        options.dataDir = DataDir();
        std::ostringstream out;
        std::ostringstream err;
        const int status = app::HeadlessRunner::Run(options, out, err);
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        EXPECT_FALSE(lines.empty()) << err.str();
        return status;
    }

    tests::TempDir folder;
};

// From a fresh save the bot opens restaurant 2 by playing restaurant 1: every level a line, each lost one
// played again later, the summary adding them up; a later launch from that save finds it open at once.
TEST_F(JourneyBotTest, OpensRestaurantTwoFromAFreshSaveAndALaterLaunchFindsItOpen)
{
    std::vector<nlohmann::json> lines;
    ASSERT_EQ(Journey(2, lines), 0) << lines.back().dump();
    const nlohmann::json summary = lines.back();
    lines.pop_back();
    EXPECT_EQ(summary["until"], 2);
    EXPECT_EQ(summary["reached"], true);
    EXPECT_EQ(summary["levels"], lines.size());
    int wins = 0;
    std::set<std::string> lostNotRetried;
    for (const nlohmann::json& level : lines) {
        const std::string name = level["level"];
        EXPECT_EQ(name.rfind("1-", 0), 0u) << name;
        lostNotRetried.erase(name);
        if (level["won"] == true) {
            ++wins;
        } else {
            lostNotRetried.insert(name);
        }
    }
    EXPECT_EQ(summary["wins"], wins);
    EXPECT_TRUE(lostNotRetried.empty()) << *lostNotRetried.begin() << " was lost and never played again";
    ASSERT_FALSE(lines.empty());
    // Restaurant 2 needs ten keys.
    EXPECT_GE(lines.back()["keys"], 10);
    EXPECT_GT(summary["simulated_hours"], 0.0);
    EXPECT_GT(summary["gold"], 0);

    std::vector<nlohmann::json> again;
    ASSERT_EQ(Journey(2, again), 0);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.back()["reached"], true);
    EXPECT_EQ(again.back()["levels"], 0);
}

// Levels won one after the other in one launch are each credited by the menu: the stage of each rises
// and its coins are paid.
TEST_F(JourneyBotTest, EveryLevelWonInOneLaunchIsCreditedByTheMenu)
{
    Launch launch(DataDir());
    auto clock = std::make_unique<game::JourneyClock>(launch.Engine(), app::JourneyRunner::kDefaultClock);
    game::JourneyClock& clockRef = *clock;
    launch.Engine().Services().Add<services::WallClock>(std::move(clock));
    game::JourneyBot::Config config;
    config.levelCap = 3;
    game::JourneyBot bot(launch.Engine(), clockRef, config);
    int levelGold = 0;
    bot.onLevel = [&](const game::JourneyBot::Level& level) { levelGold += level.result.gold; };
    ASSERT_TRUE(launch.StepUntil([&] { return bot.IsFinished(); }, 1200.0, [&] { bot.Update(); }));
    ASSERT_EQ(bot.Levels().size(), 3u);
    game::DataController* store = launch.Store();
    for (int levelId = 1; levelId <= 3; ++levelId) {
        SCOPED_TRACE("level 1-" + std::to_string(levelId));
        ASSERT_TRUE(bot.Levels()[levelId - 1].result.won);
        EXPECT_EQ(bot.Levels()[levelId - 1].result.levelId, levelId);
        EXPECT_EQ(store->GetLevelState(1, levelId), 1);
    }
    // Nothing was bought before level 1-3 opens the upgrades.
    EXPECT_GE(store->Gold(), levelGold - 200);
}

// On a save from an earlier launch holding boosters, the bot ticks every booster it owns before Play: the
// level starts with one of each spent.
TEST_F(JourneyBotTest, TicksTheBoostersItOwnsBeforePlay)
{
    constexpr int kAntiOverCook = 100000;
    constexpr int kDoubleCoin = 110000;
    {
        Launch earlier(DataDir(), {"Play"});
        ASSERT_TRUE(earlier.StepUntil([&] { return earlier.Engine().FindObjectOfType<game::GameController>(); }, 30.0));
        for (int levelId = 1; levelId <= 7; ++levelId) {
            earlier.Store()->SetLevelState(1, levelId, 1);
        }
        earlier.Store()->AddItem(kAntiOverCook, 2);
        earlier.Store()->AddItem(kDoubleCoin, 1);
        earlier.Store()->SaveData(false);
    }
    Launch launch(DataDir());
    auto clock = std::make_unique<game::JourneyClock>(launch.Engine(), app::JourneyRunner::kDefaultClock);
    game::JourneyClock& clockRef = *clock;
    launch.Engine().Services().Add<services::WallClock>(std::move(clock));
    game::JourneyBot bot(launch.Engine(), clockRef, {});
    ASSERT_TRUE(launch.StepUntil([&] { return launch.Engine().FindObjectOfType<game::GameController>(); }, 120.0,
                                 [&] { bot.Update(); }));
    EXPECT_EQ(launch.Store()->GetItemQuantity(kAntiOverCook), 1);
    EXPECT_EQ(launch.Store()->GetItemQuantity(kDoubleCoin), 0);
}

// Restaurant 2 has more ingredients than fit beside the detail: its tiles scroll inside the tab, the tab
// buttons above stay in reach, and the wheel brings the last tile into sight and reach.
TEST_F(JourneyBotTest, AnUpgradeTabWithMoreTilesThanFitScrollsThemAndKeepsItsTabButtonsInReach)
{
    {
        Launch earlier(DataDir(), {"Play"});
        // The first Play opens level 1-1 once the save is loaded.
        ASSERT_TRUE(earlier.StepUntil([&] { return earlier.Engine().FindObjectOfType<game::GameController>(); }, 30.0));
        for (int levelId = 1; levelId <= earlier.Store()->GetTotalLevelsPerRestaurant(1); ++levelId) {
            earlier.Store()->SetLevelState(1, levelId, 3);
        }
        // Restaurant 1's last key box opened: restaurant 2 is open on the map.
        earlier.Store()->SetKeyBoxChapter(2);
        earlier.Store()->SaveData(false);
    }
    Launch launch(DataDir(), {"Play"});
    ASSERT_TRUE(launch.StepUntil([&] { return launch.MenuSettled(); }, 30.0));
    ASSERT_TRUE(launch.TapWhenReachable("RestaurantButton_2"));
    ASSERT_TRUE(launch.TapWhenReachable(std::string(game::DetailPanelTemplates::kIngredientTabButton)));
    auto* panel = launch.Engine().FindObjectOfType<game::DetailPanelController>();
    ASSERT_NE(panel, nullptr);
    game::IngredientUpgradeController* tab = panel->ActiveIngredientUpgrade();
    ASSERT_NE(tab, nullptr);
    const std::vector<game::UpgradeTabController::Tile> tiles = tab->Tiles();
    ASSERT_GT(tiles.size(), 6u) << "restaurant 2 has fewer ingredients than fill two rows";

    for (std::string_view button : {game::DetailPanelTemplates::kMachineTabButton,
                                    game::DetailPanelTemplates::kLevelTabButton,
                                    game::DetailPanelTemplates::kCloseButton}) {
        EXPECT_TRUE(launch.Reachable(std::string(button))) << button << " lies under the tiles";
    }
    const std::string last = "IngredientTile_" + std::to_string(tiles.back().id);
    engine::Object* list = launch.Engine().FindObject(std::string(game::DetailPanelTemplates::kUpgradeTileList));
    ASSERT_NE(list, nullptr);
    const engine::ScreenRect view = engine::UiTree::ScreenRectOf(*list);
    const auto lastRect = [&] { return engine::UiTree::ScreenRectOf(*launch.Engine().FindObject(last)); };
    ASSERT_FALSE(view.Contains(lastRect().Center())) << "the last tile's middle is in sight without scrolling";
    engine::Vec2 pointer;
    ASSERT_TRUE(launch.Engine().GetInput().ScreenPointOf(*list, pointer));
    // Screen y grows downwards: the wheel towards the player brings the last row up into the list.
    ASSERT_TRUE(launch.StepUntil([&] { return view.Contains(lastRect().Center()); }, 10.0,
                                 [&] { launch.Engine().GetInput().QueueScroll(pointer, {0.0f, -1.0f}); }));
    EXPECT_TRUE(launch.StepUntil([&] { return launch.Reachable(last); }, 2.0));
}

}  // namespace
