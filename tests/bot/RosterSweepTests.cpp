#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/bot/LevelBotRun.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/RestaurantData.h"
#include "support/BotSweep.h"

// The balance promise of the roster: with a fully upgraded kitchen the bot wins every level of every
// shipped restaurant at stage 0, and with nothing upgraded it wins the first levels of each.
namespace {

constexpr int kFirstLevelsWithoutUpgrades = 5;
// Game seconds a level may run before it counts as lost: above any level's limit and end phase.
constexpr double kLevelCutoff = 400.0;
// Restaurants are swept side by side, each in an engine of its own; more would crowd a shared machine.
constexpr unsigned kWorkers = 3;
#if defined(__SANITIZE_ADDRESS__)
// Sanitized frames are several times slower: every third level (and the last) keeps the sweep bounded.
constexpr int kUpgradedLevelStep = 3;
#else
constexpr int kUpgradedLevelStep = 1;
#endif

struct LevelOutcome {
    int levelId = 0;
    std::string upgraded = "-";
    std::string plain = "-";

    bool Failed() const
    {
        return (upgraded != "won" && upgraded != "-") || (plain != "won" && plain != "-");
    }
};

struct RestaurantSweep {
    RestaurantSweep(int chapterId, int levelCount) : chapter(chapterId), levels(levelCount) {}

    int chapter = 0;
    int levels = 0;
    std::vector<LevelOutcome> outcomes;
};

std::string Verdict(const std::optional<game::LevelBotResult>& result, const std::string& error)
{
    if (!result) {
        return "error: " + error;
    }
    if (!result->finished) {
        return "cut off";
    }
    return result->won ? "won"
                       : "lost " + std::to_string(result->gold) + "g " + std::to_string(result->served) + "d " +
                             std::to_string(result->hearts) + "h";
}

std::string Play(tests::SweepGame& sweepGame, int chapter, int levelId, bool upgraded)
{
    game::LevelBotRequest request;
    request.chapter = chapter;
    request.levelId = levelId;
    request.upgraded = upgraded;
    request.maxSeconds = kLevelCutoff;
    std::string error;
    return Verdict(sweepGame.run.Play(request, error), error);
}

// Every run has a fresh game of its own: a save that has won many levels plays with shorter patience,
// and upgrades written into a save would stay for the runs after it.
struct Job {
    RestaurantSweep* sweep = nullptr;
    int levelId = 0;
    bool upgraded = false;
};

void RunJob(const Job& job)
{
    tests::SweepGame sweepGame;
    LevelOutcome& outcome = job.sweep->outcomes[job.levelId - 1];
    (job.upgraded ? outcome.upgraded : outcome.plain) = Play(sweepGame, job.sweep->chapter, job.levelId, job.upgraded);
}

TEST(RosterSweep, TheBotWinsEveryLevelUpgradedAndTheFirstLevelsWithoutUpgrades)
{
    const tests::QuietLog quiet;
    std::vector<RestaurantSweep> sweeps;
    {
        tests::SweepGame scout;
        std::string error;
        ASSERT_TRUE(scout.run.Boot(error)) << error;
        for (const game::RestaurantData& restaurant : game::DataController::Instance(scout.engine)->restaurantDatas) {
            sweeps.emplace_back(restaurant.id, restaurant.TotalLevels());
        }
        if (const auto* events = game::EventDataController::Instance(scout.engine)) {
            for (const game::RestaurantData& restaurant : events->eventRestaurantDatas) {
                sweeps.emplace_back(restaurant.id, restaurant.TotalLevels());
            }
        }
    }
    ASSERT_FALSE(sweeps.empty());

    std::vector<Job> jobs;
    for (RestaurantSweep& sweep : sweeps) {
        sweep.outcomes.resize(sweep.levels);
        for (int level = 1; level <= sweep.levels; ++level) {
            sweep.outcomes[level - 1].levelId = level;
            if (level <= kFirstLevelsWithoutUpgrades) {
                jobs.push_back({&sweep, level, false});
            }
            if ((level - 1) % kUpgradedLevelStep == 0 || level == sweep.levels) {
                jobs.push_back({&sweep, level, true});
            }
        }
    }
    // Each job writes only its own outcome, so the table needs no lock.
    tests::RunOnWorkers(jobs.size(), kWorkers, [&](std::size_t i) { RunJob(jobs[i]); });

    std::ostringstream table;
    bool failed = false;
    int levels = 0;
    table << "\n  level\tupgraded\tno upgrades";
    for (const RestaurantSweep& sweep : sweeps) {
        for (const LevelOutcome& outcome : sweep.outcomes) {
            ++levels;
            failed = failed || outcome.Failed();
            table << "\n" << (outcome.Failed() ? "* " : "  ") << sweep.chapter << "-" << outcome.levelId << "\t"
                  << outcome.upgraded << "\t" << outcome.plain;
        }
    }
    EXPECT_FALSE(failed) << "levels the bot does not win are marked *" << table.str();
    std::cout << "[ sweep    ] " << sweeps.size() << " restaurants, " << levels << " levels" << std::endl;
}

}  // namespace
