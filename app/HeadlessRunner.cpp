/*
 * Steps the game without a window until the application says it is finished, or passes the run on
 * to the bot or journey runner. All of these end in Finish, which settles the exit code and the
 * closing output.
 */
#include "app/HeadlessRunner.h"

#include <ostream>

#include "app/Application.h"
#include "app/FrontEndPlugins.h"
#include "app/BotRunner.h"
#include "app/JourneyRunner.h"
#include "platform/engine/Engine.h"

namespace app {

int HeadlessRunner::Run(const Options& options, std::ostream& out, std::ostream& err)
{
    if (options.bot) {
        return BotRunner::Run(options, out, err);
    }
    if (options.journey) {
        return JourneyRunner::Run(options, out, err);
    }
    Application application(options, FrontEnd::Headless);
    if (!application.StartOrReport(err)) {
        return 2;
    }
    engine::Engine& engine = application.GetEngine();
    // The test comes before each frame, so a limit already met runs no further frame.
    while (!application.IsFinished()) {
        application.BeforeFrame();
        engine.Step();
    }
    return Finish(application, 0, out, err);
}

int HeadlessRunner::Finish(Application& application, int status, std::ostream& out, std::ostream& err,
                           const std::optional<std::string>& line)
{
    // Only a screenshot needs drawing at all, and only of the last frame.
    const Options& options = application.GetOptions();
    // The picture is taken before the application's Finish tells the game to quit. Without
    // --screenshot the plugin is not even looked up.
    if (options.screenshot && !plugins::SaveFrame(application.GetEngine(), *options.screenshot, err)) {
        status = 1;
    }
    application.Finish(out, err, line);
    return status;
}

}  // namespace app
