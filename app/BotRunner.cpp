#include "app/BotRunner.h"

#include <ostream>

#include "app/Application.h"
#include "app/Screenshot.h"
#include "game/bot/LevelBotRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace app {

int BotRunner::Run(const Options& options, std::ostream& out, std::ostream& err)
{
    Application application(options, FrontEnd::Headless);
    std::string error;
    if (!application.Start(error)) {
        err << "game: " << error << std::endl;
        return 2;
    }
    engine::Engine& engine = application.GetEngine();
    game::LevelBotRun run(engine);
    game::LevelBotRequest request;
    request.chapter = options.level ? options.level->chapter : 1;
    request.levelId = options.level ? options.level->levelId : 1;
    request.stage = options.stage.value_or(0);
    request.upgraded = options.upgraded;
    if (!run.Boot(error) || !run.StartLevel(request, error)) {
        err << "game: " << error << std::endl;
        return 2;
    }
    const std::uint64_t cap = static_cast<std::uint64_t>(request.maxSeconds / engine::Engine::kFixedStep);
    for (std::uint64_t frame = 0; frame < cap && !run.IsResultShown() && !application.IsFinished(); ++frame) {
        application.BeforeFrame();
        run.StepFrame();
    }

    int status = 0;
    const game::LevelBotResult result = run.Result();
    const game::LevelBot::Counts& counts = run.Bot().GetCounts();
    LOG_INFO << "Level bot: " << counts.serves << " serves, " << counts.collects << " collects, " << counts.toppings
             << " toppings, " << counts.starts << " starts, " << counts.tosses << " burned tossed, " << counts.throws
             << " plate foods thrown, " << counts.declines << " offers declined";
    if (!result.finished) {
        err << "game: level " << request.chapter << "-" << request.levelId << " was cut short before its result"
            << std::endl;
        status = 1;
    }
    if (options.screenshot) {
        if (!Screenshot::SaveFrame(engine, *options.screenshot, err)) {
            status = 1;
        }
    }
    application.Finish(out, err, result.ToJson());
    return status;
}

}  // namespace app
