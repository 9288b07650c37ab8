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
#include "tutorials/TutorialVariants.h"

// Every tutorial variant of the level start, played by the bot at its own level from the first panel
// to the result: the bot follows the tutorial's pointer, then plays the level on.
namespace {

constexpr double kLevelCutoff = 400.0;
constexpr unsigned kWorkers = 3;

struct Outcome {
    std::string verdict = "not run";
    int tutorialTaps = 0;
    int served = 0;
};

Outcome PlayVariant(const tests::VariantRow& row)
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
    constexpr std::size_t kCount = std::size(tests::kVariants);
    std::vector<Outcome> outcomes(kCount);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < kCount; i = next++) {
                outcomes[i] = PlayVariant(tests::kVariants[i]);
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
        table << "\n" << (ok ? "  " : "* ") << tests::kVariants[i].scene << "\t" << outcome.verdict << "\ttaps "
              << outcome.tutorialTaps << "\tserved " << outcome.served;
    }
    EXPECT_FALSE(failed) << "variants marked * did not play through" << table.str();
}

}  // namespace
