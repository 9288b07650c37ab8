#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/Options.h"

namespace app {

class Application;

// Runs the game without a window or sound: fixed 1/60 s frames as fast as the machine goes, a screenshot of
// the last frame drawn offscreen when asked, and the summary line on `out`.
class HeadlessRunner {
public:
    // The process exit code: 0, 1 when the screenshot could not be written, 2 for an unknown scene. A --bot run
    // goes to BotRunner.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
    // The end of every headless run: the --screenshot of the last frame when one was asked for, then the
    // application's Finish with `line`. Returns `status`, or 1 when the screenshot could not be written.
    static int Finish(Application& application, int status, std::ostream& out, std::ostream& err,
                      const std::optional<std::string>& line = std::nullopt);
};

}  // namespace app
