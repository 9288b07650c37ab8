/*
 * Plays real levels with the bot in a complete headless game and compares three views of each run:
 * the result it reports, the counters kept by the game flow and the contents of the save. The
 * fixture tests boot a run, start a level through a request and step frames until the result
 * shows. Several of them rewrite the rules of the catalogue's current level between the start and
 * the first stepped frame, so that the outcome depends on the test's numbers and not on the
 * shipped data. The BotRunnerTest cases enter through the command line options and judge only the
 * exit code and the two output streams.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/PlatformServices.h"
#include "game/bot/LevelBotRun.h"
#include "game/core/SceneController.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/kitchen/CookMachine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/menu/MainMenuController.h"
#include "game/play/GameController.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "support/TempDir.h"

namespace {

// Differs from 1000, the food ordered in the throw test, so a plate holding it has no taker there.
constexpr int kBread = 1100;

// The whole game as the executable builds it, with a fresh data folder.
class LevelBotTest : public ::testing::Test {
protected:
    LevelBotTest()
    {
        // GoogleTest builds a new fixture for each test, so neither the engine nor the save in
        // this folder carries over from one test to the next.
        app::PlatformServices::Register(engine, folder / "data", app::FrontEnd::Headless);
        game::RegisterScenes(engine);
    }

    // Steps until `done` or `seconds` of frames have passed; true when `done` came.
    template <typename Done>
    bool StepUntil(Done done, float seconds)
    {
        // The elapsed time is worked out from the frame count instead of being summed, so rounding
        // does not build up. The limit is game time, not wall time. The condition is asked before
        // each step, so one that already holds costs no frame.
        for (int frame = 0; frame * engine::Engine::kFixedStep < seconds; ++frame) {
            if (done()) {
                return true;
            }
            engine.Step();
        }
        // The last step may be the one that met the condition, so it is asked once more after the
        // time is up.
        return done();
    }

    // Starts level 1-`levelId` with its rules changed by `change`, then plays it to its result.
    template <typename Change>
    game::LevelBotResult PlayChanged(game::LevelBotRun& run, int levelId, Change change)
    {
        std::string error;
        game::LevelBotRequest request;
        request.levelId = levelId;
        // The && keeps StartLevel from running when Boot has failed. This is EXPECT and not ASSERT
        // because a fatal assertion returns without a value, which does not compile in a function
        // that returns a result.
        EXPECT_TRUE(run.Boot(error) && run.StartLevel(request, error)) << error;
        // The level is edited in place, after StartLevel has made it current and before the loop
        // below steps a frame, so play runs under the changed rules.
        change(*game::LevelDataController::Instance(engine)->currentLevel);
        // The cap is 36000 frames, ten minutes at 60 frames a second. It turns a level that never
        // ends into a returned result, which is why callers assert `finished` before they read
        // anything else.
        for (int frame = 0; frame < 60 * 600 && !run.IsResultShown(); ++frame) {
            run.StepFrame();
        }
        return run.Result();
    }

    // Members are destroyed in reverse order, so the engine goes first, while its data folder and
    // the log capture still exist.
    engine::LogCapture log;
    tests::TempDir folder;
    engine::Engine engine;
};

TEST_F(LevelBotTest, WinsTheFirstLevelAndTheMenuCreditsIt)
{
    game::LevelBotRun run(engine);
    std::string error;
    game::LevelBotRequest request;
    // The request keeps its defaults, which the checks below show to mean level 1 of restaurant 1.
    // The result is optional: it is asserted before use, and the error text explains an empty one.
    const auto result = run.Play(request, error);
    ASSERT_TRUE(result) << error;
    ASSERT_TRUE(result->finished);
    ASSERT_TRUE(result->won) << result->ToJson();
    EXPECT_GT(result->served, 0);
    EXPECT_GT(result->gold, 0);

    game::DataController* store = game::DataController::Instance(engine);
    game::LevelDataController* catalogue = game::LevelDataController::Instance(engine);
    ASSERT_NE(store, nullptr);
    ASSERT_NE(catalogue, nullptr);
    // The flow hands the win over to the catalogue; nothing is credited yet.
    ASSERT_TRUE(catalogue->lastestPassedLevel);
    EXPECT_EQ(catalogue->lastestPassedLevel->id, 1);
    // The win and the balances are recorded before the menu loads, because crediting changes the
    // store. With 50 gold in the store and 30 collected, for example, the menu must leave exactly
    // 80.
    const int collected = catalogue->collectedGold;
    EXPECT_EQ(collected, run.Flow()->GetGoldsReward());
    EXPECT_EQ(store->GetLevelState(1, 1), 0);
    const int gold = store->Gold();
    const int rubies = store->Ruby();
    const int experience = store->Experience();
    // A first win pays the first stage's entry, as the win panel showed it.
    const int reward = catalogue->lastestPassedLevel->GetRewardExperience(0);

    game::SceneController* loader = game::SceneController::Instance(engine);
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->LoadScene(std::string(game::DataController::kMainMenuScene), true));
    // The menu is looked up on every poll, since it may not exist while its scene is loading. The
    // null test comes first to guard the IsCrediting call, and the wait ends only when both
    // loading and crediting are over.
    const auto credited = [&] {
        const auto* menu = engine.FindObjectOfType<game::MainMenuController>();
        return menu && !loader->IsLoading() && !menu->IsCrediting();
    };
    ASSERT_TRUE(StepUntil(credited, 10.0f));

    // The win moves the stage state from 0 to 1 and adds exactly one ruby. Exact sums, not
    // "greater than", also catch a reward that is paid twice.
    EXPECT_EQ(store->GetLevelState(1, 1), 1);
    EXPECT_EQ(store->Gold(), gold + collected);
    EXPECT_EQ(store->Ruby(), rubies + 1);
    EXPECT_EQ(store->Experience(), experience + reward);
    EXPECT_TRUE(catalogue->lastestPassedCredited);
}

TEST_F(LevelBotTest, SetsTheStageBeforeTheStartAndRefusesUnknownLevels)
{
    game::LevelBotRun run(engine);
    std::string error;
    ASSERT_TRUE(run.Boot(error)) << error;

    // Both refusals and the accepted request further down use the same booted run, so a refused
    // level must leave the run able to start another.
    const struct {
        const char* name;
        int chapter;
        int levelId;
        const char* mentions;
    } refused[] = {
        {"a level past the restaurant's last", 1, 99, "99"},
        {"a restaurant that is not configured", 77, 1, "77"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        game::LevelBotRequest request;
        request.chapter = row.chapter;
        request.levelId = row.levelId;
        // Cleared for each row, so the number searched for can only come from this refusal and not
        // from the message of the row before.
        error.clear();
        EXPECT_FALSE(run.StartLevel(request, error));
        EXPECT_NE(error.find(row.mentions), std::string::npos) << error;
    }

    game::LevelBotRequest request;
    request.levelId = 2;
    request.stage = 2;
    ASSERT_TRUE(run.StartLevel(request, error)) << error;
    // Checked before any frame is stepped here: the requested stage is already in the save when
    // StartLevel returns.
    EXPECT_EQ(game::DataController::Instance(engine)->GetLevelState(1, 2), 2);
    const auto& handed = game::LevelDataController::Instance(engine)->currentLevel;
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->id, 2);
    // Flow() can be null until the level's scene is up, so it is tested before `isPlaying` is
    // read.
    ASSERT_TRUE(StepUntil([&] { return run.Flow() != nullptr && run.Flow()->isPlaying; }, 10.0f));
    // The flow plays the stage-2 rules of the level it was handed.
    EXPECT_EQ(run.Flow()->StageCount(), 2);
    EXPECT_EQ(run.Flow()->Objective(), handed->Objective(2));
    // Guards the comparison above: if stages 0 and 2 had the same objective, a flow playing the
    // wrong stage would pass unnoticed.
    EXPECT_NE(handed->Objective(2), handed->Objective(0));
}

TEST_F(LevelBotTest, AnUpgradedRunStartsWithTheWholeKitchenAtItsTopLevel)
{
    game::LevelBotRun run(engine);
    std::string error;
    ASSERT_TRUE(run.Boot(error)) << error;
    game::DataController* store = game::DataController::Instance(engine);
    const game::RestaurantData* restaurant = store->GetRestaurantById(1);
    ASSERT_NE(restaurant, nullptr);

    // This baseline gives the later checks their meaning: the top levels seen after StartLevel
    // must come from the request, not from the new save.
    for (const game::MachineData& machine : restaurant->machines) {
        ASSERT_EQ(store->GetMachineLevel(machine.id), 1) << "a new save starts with nothing upgraded";
    }

    game::LevelBotRequest request;
    request.upgraded = true;
    ASSERT_TRUE(run.StartLevel(request, error)) << error;
    for (const game::MachineData& machine : restaurant->machines) {
        EXPECT_EQ(store->GetMachineLevel(machine.id), game::MachineData::kMaxLevel) << machine.id;
        // Reaching the top level is not enough; no upgrade may still be in progress when the level
        // starts.
        EXPECT_FALSE(store->IsMachineUpgrading(machine.id)) << machine.id;
    }
    for (const game::IngredientData& ingredient : restaurant->ingredients) {
        EXPECT_EQ(store->GetIngredientLevel(ingredient.id), game::IngredientData::kMaxLevel) << ingredient.id;
    }
}

TEST_F(LevelBotTest, DeclinesTheContinueOfferAndTheLevelEndsLost)
{
    game::LevelBotRun run(engine);
    // Out of reach in ten seconds: the limit ends play and a continue is offered.
    const game::LevelBotResult result = PlayChanged(run, 1, [](game::LevelData& level) {
        // Each list has one entry per stage. All three are filled alike, so the rules hold
        // whichever stage is played.
        level.objective = {100000, 100000, 100000};
        level.limit = {10, 10, 10};
        level.conditionType = {0, 0, 0};
    });
    ASSERT_TRUE(result.finished);
    EXPECT_FALSE(result.won);
    // Exactly one refusal is counted, no item was spent on continuing, and the flow is no longer
    // waiting on the offer.
    EXPECT_EQ(run.Bot().GetCounts().declines, 1);
    EXPECT_EQ(run.Flow()->itemUsed, 0);
    EXPECT_FALSE(run.Flow()->waiting);
}

// Level 1-3 brings seven customers who never run out of patience. Whether the limit is the wave or
// more, the verdict comes after the last customer has been counted and its coins, dish and heart
// have landed: nothing the bot earned arrives after the result.
TEST_F(LevelBotTest, ACustomerLevelIsJudgedOnceItsLastCustomerAndRewardsAreCounted)
{
    constexpr int kWave = 7;
    const struct {
        const char* name;
        int objectiveType;
        int objective;
        int limit;
    } cases[] = {
        {"dishes, the limit is the wave", game::GameController::kObjectiveDish, 8, kWave},
        {"gold, the limit is the wave", game::GameController::kObjectiveGold, 100, kWave},
        {"hearts, the wave is shorter than the limit", game::GameController::kObjectiveHeart, 5, kWave + 2},
    };
    // The last row allows 9 customers but only 7 come, so that level has to end because the wave
    // ran out, not because the limit was reached.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        game::LevelBotRun run(engine);
        // Capturing the row by reference is fine because PlayChanged calls the change before it
        // returns.
        const game::LevelBotResult result = PlayChanged(run, 3, [&row](game::LevelData& level) {
            level.objectiveType = {row.objectiveType, row.objectiveType, row.objectiveType};
            level.objective = {row.objective, row.objective, row.objective};
            level.limit = {row.limit, row.limit, row.limit};
            level.conditionType = {0, 0, 0};
        });
        ASSERT_TRUE(result.finished);
        game::GameController& flow = *run.Flow();
        EXPECT_EQ(flow.totalServerCustomer, kWave);
        EXPECT_EQ(result.served, run.Bot().GetCounts().serves);
        // A win is not demanded. The verdict only has to agree with the objective as the flow sees
        // it once everything is counted.
        EXPECT_EQ(result.won, flow.CheckObjective());

        const int gold = flow.totalGold;
        const int hearts = flow.totalHeart;
        // Another 180 frames are stepped after the result. A coin or heart still on its way would
        // land in that time and raise the totals recorded above.
        for (int frame = 0; frame < 3 * 60; ++frame) {
            engine.Step();
        }
        EXPECT_EQ(flow.totalGold, gold);
        EXPECT_EQ(flow.totalHeart, hearts);
        EXPECT_EQ(static_cast<int>(flow.servedFoods.size()), result.served);
    }
}

TEST_F(LevelBotTest, ThrowsUnwantedPlateFoodOnlyWhereTheLevelAllowsIt)
{
    const struct {
        const char* name;
        int condition;
        bool throws;
    } cases[] = {
        {"no condition: the plates are cleared for the waiting bread", 0, true},
        {"nothing may be thrown away: the plates stay as they are", 2, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        game::LevelBotRun run(engine);
        std::string error;
        game::LevelBotRequest request;
        ASSERT_TRUE(run.Boot(error) && run.StartLevel(request, error)) << error;
        // Customers who only ever order coffee, so bread on a plate is wanted by nobody.
        game::LevelData& level = *game::LevelDataController::Instance(engine)->currentLevel;
        // The orders are replaced before play begins, since the wait for `isPlaying` comes only
        // after these edits.
        level.waves = {"1_1_1_1", "1_1_1_1", "1_1_1_1"};
        level.foodSpawnPercents = {"1000_100", "1000_100", "1000_100"};
        level.conditionType = {row.condition, row.condition, row.condition};
        ASSERT_TRUE(StepUntil([&] { return run.Flow() && run.Flow()->isPlaying; }, 10.0f));
        // Bread goes to every plate found, so the bot meets unwanted food wherever it looks for a
        // place to serve from.
        for (game::ServePlateController* plate : engine.FindObjectsOfType<game::ServePlateController>()) {
            plate->StoreCookedFood(kBread);
        }
        // Only the first station found is filled, and the assertion makes sure that the filling
        // was accepted.
        for (game::CookMachine* station : engine.FindObjectsOfType<game::CookMachine>()) {
            ASSERT_TRUE(station->FillIngredent());
            break;
        }

        for (int frame = 0; frame < 60 * 600 && !run.IsResultShown(); ++frame) {
            run.StepFrame();
        }
        ASSERT_TRUE(run.IsResultShown());
        // The bot's own count and the flow's list of thrown food must tell the same story, so a
        // throw missed by either side fails the row.
        EXPECT_EQ(run.Bot().GetCounts().throws > 0, row.throws);
        EXPECT_EQ(run.Flow()->throwFoods.empty(), !row.throws);
        // Tosses are pinned to zero only where throwing is forbidden; the other row leaves their
        // number open.
        if (!row.throws) {
            EXPECT_EQ(run.Bot().GetCounts().tosses, 0);
        }
        // Bread left on the plates must not bring the level to a halt: customers are still served
        // in both rows.
        EXPECT_GT(run.Result().served, 0);
    }
}

// The executable's --bot run: one JSON line with every field, whatever the verdict.
TEST(BotRunnerTest, PrintsOneResultLineWithEveryField)
{
    tests::TempDir folder;
    app::Options options;
    std::string error;
    ASSERT_TRUE(app::Options::Parse(
        {"--bot", "--level", "1-3", "--stage", "1", "--seed", "7", "--data-dir", (folder / "data").string()}, options,
        error))
        << error;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(app::HeadlessRunner::Run(options, out, err), 0) << err.str();

    const std::string line = out.str();
    // The first newline must also be the last character: for "ab\n" it is found at 2, and the size
    // is 3.
    ASSERT_EQ(line.find('\n'), line.size() - 1) << "exactly one line: " << line;
    const auto result = nlohmann::json::parse(line);
    ASSERT_TRUE(result.is_object());
    // The seven are level, stage, won, gold, served, hearts and seconds. The count is exact, so
    // adding a field to the line means changing this test too.
    EXPECT_EQ(result.size(), 7u) << line;
    EXPECT_EQ(result.value("level", ""), "1-3");
    EXPECT_EQ(result.value("stage", -1), 1);
    EXPECT_TRUE(result["won"].is_boolean());
    for (const char* field : {"gold", "served", "hearts"}) {
        SCOPED_TRACE(field);
        // The parsed result is const, and operator[] on a const JSON object requires the key to
        // exist, so its presence is asserted first.
        ASSERT_TRUE(result.contains(field));
        EXPECT_TRUE(result[field].is_number_integer());
        EXPECT_GE(result[field].get<int>(), 0);
    }
    ASSERT_TRUE(result["seconds"].is_number());
    EXPECT_GT(result["seconds"].get<double>(), 0.0);
}

// With --tap the run goes on through the win panel's Continue into the menu; the line is the level's result.
TEST(BotRunnerTest, TapsCarryTheRunPastTheResultIntoTheMenu)
{
    tests::TempDir folder;
    app::Options options;
    std::string error;
    ASSERT_TRUE(app::Options::Parse({"--bot", "--level", "1-1", "--tap", "ContinueButton", "--seconds", "80",
                                     "--data-dir", (folder / "data").string()},
                                    options, error))
        << error;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(app::HeadlessRunner::Run(options, out, err), 0) << err.str();
    // The exit code alone is not taken as proof of the tap; the error stream must also be free of
    // the message about a tap left undone.
    EXPECT_EQ(err.str().find("tap not done"), std::string::npos) << err.str();
    // The whole output is parsed as one document, so a second line printed after the menu is
    // reached would make the parse fail.
    const auto result = nlohmann::json::parse(out.str());
    EXPECT_EQ(result.value("level", ""), "1-1");
    EXPECT_TRUE(result.value("won", false)) << out.str();
}

TEST(BotRunnerTest, AnUnknownLevelIsAUsageErrorWithNoResultLine)
{
    tests::TempDir folder;
    app::Options options;
    std::string error;
    // Parsing accepts 1-99, because the options do not know which levels exist. The refusal comes
    // later, from the run itself.
    ASSERT_TRUE(
        app::Options::Parse({"--bot", "--level", "1-99", "--data-dir", (folder / "data").string()}, options, error));
    std::ostringstream out;
    std::ostringstream err;
    // Exit code 2 and an empty output stream let a calling script tell a refused level from a lost
    // one, which still prints its line and exits with 0.
    EXPECT_EQ(app::HeadlessRunner::Run(options, out, err), 2);
    EXPECT_TRUE(out.str().empty()) << out.str();
    EXPECT_NE(err.str().find("99"), std::string::npos) << err.str();
}

}  // namespace
