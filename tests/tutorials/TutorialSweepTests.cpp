#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/PlatformServices.h"
#include "game/bot/LevelBotRun.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

// Every tutorial variant of the level start, played by the bot at its own level from the first panel
// to the result: the bot follows the tutorial's pointer, then plays the level on.
namespace {

struct VariantRow {
    const char* scene;
    int chapter;
    int levelId;
};

// The level start's variants with the levels that open them.
constexpr VariantRow kVariants[] = {
    {"Restaurant1_1", 1, 1},    {"Restaurant1_2", 1, 2},    {"Restaurant1_3", 1, 10},   {"Restaurant2_1", 2, 1},
    {"Restaurant2_2", 2, 5},    {"Restaurant2_3", 2, 25},   {"Restaurant3_1", 3, 1},    {"Restaurant3_2", 3, 8},
    {"Restaurant3_3", 3, 30},   {"Restaurant4_1", 4, 1},    {"Restaurant4_2", 4, 5},    {"Restaurant5_1", 5, 1},
    {"Restaurant5_2", 5, 8},    {"Restaurant6_1", 6, 1},    {"Restaurant7_1", 7, 1},    {"Restaurant7_2", 7, 5},
    {"Restaurant7_3", 7, 15},   {"Restaurant8_1", 8, 1},    {"Restaurant8_2", 8, 3},    {"Restaurant8_3", 8, 10},
    {"Restaurant8_4", 8, 18},   {"Restaurant9_1", 9, 1},    {"Restaurant9_2", 9, 5},    {"Restaurant9_3", 9, 11},
    {"Restaurant10_1", 10, 1},  {"Restaurant10_2", 10, 3},  {"Restaurant10_3", 10, 9},  {"Restaurant11_1", 11, 1},
    {"Restaurant11_2", 11, 3},  {"Restaurant12_1", 12, 1},  {"Restaurant12_2", 12, 5},  {"Restaurant12_3", 12, 18},
};

constexpr double kLevelCutoff = 400.0;
constexpr unsigned kWorkers = 3;

struct Outcome {
    std::string verdict = "not run";
    int tutorialTaps = 0;
    int served = 0;
};

Outcome PlayVariant(const VariantRow& row)
{
    tests::TempDir folder;
    engine::Engine engine;
    app::PlatformServices::Register(engine, folder / "data", app::FrontEnd::Headless);
    game::RegisterScenes(engine);
    game::LevelBotRun run{engine};
    game::LevelBotRequest request;
    request.chapter = row.chapter;
    request.levelId = row.levelId;
    request.scene = row.scene;
    // The sweep checks that each variant plays through, not the balance of unupgraded kitchens.
    request.upgraded = true;
    request.maxSeconds = kLevelCutoff;
    std::string error;
    const std::optional<game::LevelBotResult> result = run.Play(request, error);
    Outcome outcome;
    outcome.tutorialTaps = run.Bot().GetCounts().tutorialTaps;
    if (!result) {
        outcome.verdict = "error: " + error;
    } else {
        outcome.verdict = result->finished ? (result->won ? "won" : "lost") : "cut off";
        outcome.served = result->served;
    }
    return outcome;
}

class QuietLog {
public:
    QuietLog()
    {
        engine::Log::SetStandardErrorEnabled(false);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    }
    ~QuietLog()
    {
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        engine::Log::SetStandardErrorEnabled(true);
    }
};

TEST(TutorialSweep, TheBotPlaysEveryVariantThroughItsTutorialToTheResult)
{
    const QuietLog quiet;
    constexpr std::size_t kCount = std::size(kVariants);
    std::vector<Outcome> outcomes(kCount);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < kCount; i = next++) {
                outcomes[i] = PlayVariant(kVariants[i]);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::ostringstream table;
    bool failed = false;
    for (std::size_t i = 0; i < kCount; ++i) {
        const Outcome& outcome = outcomes[i];
        // Every variant shows its tutorial's panels, then plays to its result and serves on.
        const bool ok = (outcome.verdict == "won" || outcome.verdict == "lost") && outcome.served > 0 &&
                        outcome.tutorialTaps > 0;
        failed = failed || !ok;
        table << "\n" << (ok ? "  " : "* ") << kVariants[i].scene << "\t" << outcome.verdict << "\ttaps "
              << outcome.tutorialTaps << "\tserved " << outcome.served;
    }
    EXPECT_FALSE(failed) << "variants marked * did not play through" << table.str();
}

}  // namespace
