#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/bot/LevelBotRun.h"
#include "support/BotSweep.h"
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
    tests::SweepGame sweepGame;
    game::LevelBotRequest request;
    request.chapter = row.chapter;
    request.levelId = row.levelId;
    request.scene = row.scene;
    // The sweep checks that each variant plays through, not the balance of unupgraded kitchens.
    request.upgraded = true;
    request.maxSeconds = kLevelCutoff;
    std::string error;
    const std::optional<game::LevelBotResult> result = sweepGame.run.Play(request, error);
    Outcome outcome;
    outcome.tutorialTaps = sweepGame.run.Bot().GetCounts().tutorialTaps;
    if (!result) {
        outcome.verdict = "error: " + error;
    } else {
        outcome.verdict = result->finished ? (result->won ? "won" : "lost") : "cut off";
        outcome.served = result->served;
    }
    return outcome;
}

TEST(TutorialSweep, TheBotPlaysEveryVariantThroughItsTutorialToTheResult)
{
    const tests::QuietLog quiet;
    constexpr std::size_t kCount = std::size(tests::kVariants);
    std::vector<Outcome> outcomes(kCount);
    tests::RunOnWorkers(kCount, kWorkers, [&](std::size_t i) { outcomes[i] = PlayVariant(tests::kVariants[i]); });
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
