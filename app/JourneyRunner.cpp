/*
 * Lets the journey bot play on through the restaurants, one bot update and one engine step a
 * frame, until the bot or the application ends the run. The bot, the engine and the game's
 * services share one JourneyClock, and each level is printed through a callback as the bot reports
 * it.
 */
#include "app/JourneyRunner.h"

#include <memory>
#include <ostream>

#include "app/Application.h"
#include "app/HeadlessRunner.h"
#include "game/bot/JourneyBot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace app {

int JourneyRunner::Run(const Options& options, std::ostream& out, std::ostream& err)
{
    Application application(options, FrontEnd::Headless);
    if (!application.StartOrReport(err)) {
        return 2;
    }
    engine::Engine& engine = application.GetEngine();
    // Before the first frame, so every stamp of the run is on the journey's clock.
    auto owned = std::make_unique<game::JourneyClock>(engine, options.clock.value_or(kDefaultClock));
    // Taken before the move below; the registry then owns the clock, and the bot keeps using it
    // through this reference.
    game::JourneyClock& clock = *owned;
    engine.Services().Add<services::WallClock>(std::move(owned));
    game::JourneyBot::Config config;
    config.until = options.until.value_or(2);
    game::JourneyBot bot(engine, clock, config);
    bot.onLevel = [&out](const game::JourneyBot::Level& level) { out << level.ToJson() << std::endl; };
    while (!application.IsFinished() && !bot.IsFinished()) {
        application.BeforeFrame();
        // The bot acts before the step, so the frame that follows already sees what it did.
        bot.Update();
        engine.Step();
    }
    for (const auto& [restaurant, hours] : bot.OpenedAt()) {
        LOG_INFO << "Journey bot: restaurant " << restaurant << " opened at " << hours << " simulated hours";
    }
    if (!bot.Reached()) {
        err << "game: the journey did not reach restaurant " << config.until
            << (bot.Problem().empty() ? std::string() : ": " + bot.Problem()) << std::endl;
    }
    return HeadlessRunner::Finish(application, bot.Reached() ? 0 : 1, out, err, bot.SummaryJson());
}

}  // namespace app
