#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/Options.h"
#include "game/core/SceneController.h"
#include "game/data/DataController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RewardPanelController.h"
#include "game/retention/DailyRewardController.h"
#include "game/scenes/RetentionTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/services/NotificationFileService.h"
#include "platform/services/WallClock.h"
#include "support/TempDir.h"

// The calendar as a player reaches it: the executable's first scene, Play on the login screen, the menu over a save
// of an earlier launch, and taps; the wall clock is the test's, moved a day on between the two claims.
namespace {

class Launch {
public:
    Launch(const std::filesystem::path& dataDir, std::vector<std::string> taps)
        : m_app(Options(dataDir, std::move(taps)), app::FrontEnd::Headless)
    {
        std::string error;
        EXPECT_TRUE(m_app.Start(error)) << error;
    }
    ~Launch()
    {
        std::ostringstream out;
        m_app.Finish(out, out);
    }

    engine::Engine& Engine() { return m_app.GetEngine(); }

    bool StepUntil(const std::function<bool()>& done, double seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds / engine::Engine::kFixedStep); ++frame) {
            if (done()) {
                return true;
            }
            m_app.BeforeFrame();
            Engine().Step();
        }
        return done();
    }

    void StepSeconds(double seconds)
    {
        StepUntil([] { return false; }, seconds);
    }

    bool InSettledMenu()
    {
        const engine::Scene* active = Engine().Scenes().ActiveScene();
        const auto* loader = game::SceneController::Instance(Engine());
        const auto* menu = Engine().FindObjectOfType<game::MainMenuController>();
        return active && active->Name() == "MainMenu" && !(loader && loader->IsLoading()) && menu &&
               !menu->IsCrediting();
    }

    // The reward popup's claim: alone, or beside the video that doubles it.
    bool TapClaim()
    {
        return Tap(Engine().FindObject("RewardClaimButton") ? "RewardClaimButton" : "RewardClaim1Button");
    }

    bool Tap(std::string_view name)
    {
        const engine::Object* object = Engine().FindObject(name);
        if (!object || !Engine().GetInput().QueueTap(*object)) {
            ADD_FAILURE() << "nothing to tap named " << name;
            return false;
        }
        m_app.BeforeFrame();
        Engine().Step();
        return true;
    }

private:
    static app::Options Options(const std::filesystem::path& dataDir, std::vector<std::string> taps)
    {
        app::Options options;
        options.headless = true;
        options.dataDir = dataDir;
        options.taps = std::move(taps);
        return options;
    }

    app::Application m_app;
};

TEST(RetentionJourney, ThePlayerClaimsTheCalendarOnceADayFromTheMenu)
{
    tests::TempDir folder;
    const std::filesystem::path dataDir = folder.Path() / "data";
    {
        // An earlier launch left restaurant 1 played to level 12, which opens the calendar.
        Launch earlier(dataDir, {"Play"});
        // A new player's Play opens the first level once the save is loaded.
        ASSERT_TRUE(earlier.StepUntil(
            [&] {
                const engine::Scene* active = earlier.Engine().Scenes().ActiveScene();
                return active && active->Name() == "Restaurant1_1";
            },
            30.0));
        game::DataController* store = game::DataController::Instance(earlier.Engine());
        for (int level = 1; level <= 12; ++level) {
            store->SetLevelState(1, level, 2);
        }
        store->SaveData(false);
    }

    Launch run(dataDir, {"Play"});
    auto clock = std::make_unique<services::FakeWallClock>(1'800'000'000.0, 0);
    services::FakeWallClock& wall = *clock;
    run.Engine().Services().Add<services::WallClock>(std::move(clock));
    ASSERT_TRUE(run.StepUntil([&] { return run.InSettledMenu(); }, 30.0));
    run.StepSeconds(game::MainMenuController::kNewPlayerBlockSeconds + 0.5);
    game::DataController* store = game::DataController::Instance(run.Engine());
    ASSERT_NE(store, nullptr);

    // Day 1 of the built-in list pays 100 gold.
    const int gold = store->Gold();
    ASSERT_TRUE(run.Tap(game::RetentionTemplates::kDailyRewardButton));
    run.StepSeconds(0.5);
    ASSERT_TRUE(run.Tap("DailyTile_1"));
    run.StepSeconds(0.5);
    ASSERT_TRUE(run.TapClaim());
    run.StepSeconds(2.0);
    EXPECT_EQ(store->Gold(), gold + 100);

    // Later the same day nothing more; a day on, day 2 pays its booster.
    ASSERT_TRUE(run.Tap(game::RetentionTemplates::kDailyRewardButton));
    run.StepSeconds(0.5);
    ASSERT_TRUE(run.Tap("DailyTile_2"));
    run.StepSeconds(0.5);
    EXPECT_FALSE(run.Engine().FindObject("RewardClaimButton") || run.Engine().FindObject("RewardClaim1Button"));
    ASSERT_TRUE(run.Tap(game::RetentionTemplates::kDailyRewardClose));
    run.StepSeconds(0.5);
    wall.Advance(86400.0);
    const int boosters = store->GetItemQuantity(100000);
    ASSERT_TRUE(run.Tap(game::RetentionTemplates::kDailyRewardButton));
    run.StepSeconds(0.5);
    ASSERT_TRUE(run.Tap("DailyTile_2"));
    run.StepSeconds(0.5);
    ASSERT_TRUE(run.TapClaim());
    run.StepSeconds(2.0);
    EXPECT_EQ(store->GetItemQuantity(100000), boosters + 1);

    // The reminders of this run are on record in the data folder.
    std::ifstream file(dataDir / services::NotificationFileService::kFileName);
    const nlohmann::json schedule = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(schedule.is_object());
    EXPECT_EQ(schedule["notifications"].size(), 6u);
}

}  // namespace
