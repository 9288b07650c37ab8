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
    std::string error;
    if (!application.Start(error)) {
        err << "game: " << error << std::endl;
        return 2;
    }
    engine::Engine& engine = application.GetEngine();
    while (!application.IsFinished()) {
        application.BeforeFrame();
        engine.Step();
    }

    int status = 0;
    // Only a screenshot needs drawing at all, and only of the last frame.
    if (options.screenshot) {
        if (!plugins::SaveFrame(engine, *options.screenshot, err)) {
            status = 1;
        }
    }
    application.Finish(out, err);
    return status;
}

}  // namespace app
