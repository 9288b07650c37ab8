/*
 * Plays one level with the level bot and turns the outcome into a result line and an exit code.
 * Application supplies the engine, the taps and the stopping rules, while LevelBotRun boots the
 * game, starts the level and steps the frames in place of a plain engine step. The loop keeps the
 * first result shown, so later frames run for the taps cannot change what is printed.
 */
#include "app/BotRunner.h"

#include <optional>
#include <ostream>

#include "app/Application.h"
#include "app/HeadlessRunner.h"
#include "game/bot/LevelBotRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace app {

int BotRunner::Run(const Options& options, std::ostream& out, std::ostream& err)
{
    Application application(options, FrontEnd::Headless);
    if (!application.StartOrReport(err)) {
        return 2;
    }
    engine::Engine& engine = application.GetEngine();
    game::LevelBotRun run(engine);
    game::LevelBotRequest request;
    request.chapter = options.level ? options.level->chapter : 1;
    request.levelId = options.level ? options.level->levelId : 1;
    request.stage = options.stage.value_or(0);
    request.upgraded = options.upgraded;
    std::string error;
    if (!run.Boot(error) || !run.StartLevel(request, error)) {
        err << "game: " << error << std::endl;
        return 2;
    }
    // The bot's time limit as a number of fixed steps, fractions dropped: at 60 steps a second, 10
    // s come to about 600 frames. It bounds the loop even when no limit was given.
    const std::uint64_t cap = static_cast<std::uint64_t>(request.maxSeconds / engine::Engine::kFixedStep);
    // With --tap the run goes on past the result until every tap is done, then to --frames or --seconds when
    // one is given, so the last frame shows where the taps led (the menu after the win panel's Continue).
    const bool limited = options.frames || options.seconds;
    std::optional<game::LevelBotResult> shown;
    for (std::uint64_t frame = 0; frame < cap && !application.IsFinished(); ++frame) {
        if (!shown && run.IsResultShown()) {
            shown = run.Result();
        }
        // Without taps the run stops at the result. With taps and --frames 900 it goes on until
        // IsFinished sees the limit or the cap is reached.
        if (shown && (options.taps.empty() || (application.TapsDone() && !limited))) {
            break;
        }
        application.BeforeFrame();
        run.StepFrame();
    }
    // A run cut short still gets a result line; its finished flag then decides the exit code.
    if (!shown) {
        shown = run.Result();
    }

    int status = 0;
    const game::LevelBotResult result = *shown;
    const game::LevelBot::Counts& counts = run.Bot().GetCounts();
    LOG_INFO << "Level bot: " << counts.serves << " serves, " << counts.collects << " collects, " << counts.toppings
             << " toppings, " << counts.starts << " starts, " << counts.tosses << " burned tossed, " << counts.throws
             << " plate foods thrown, " << counts.declines << " offers declined";
    if (!result.finished) {
        err << "game: level " << request.chapter << "-" << request.levelId << " was cut short before its result"
            << std::endl;
        status = 1;
    }
    return HeadlessRunner::Finish(application, status, out, err, result.ToJson());
}

}  // namespace app
