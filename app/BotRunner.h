#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace app {

// --bot: starts the game headless as the "Boot" scene does, has the level bot play --level at --stage, and
// prints the bot's one result line on `out` instead of the run summary. --seed, --data-dir, --tap, --frames,
// --seconds (limits that cut the run short) and --screenshot (of the last frame) work as in any headless run.
// With --tap the run goes on past the level's result until the taps are done, then up to --frames or --seconds.
class BotRunner {
public:
    // The process exit code: 0 when the level reached its result, 1 when a limit cut it short or the
    // screenshot could not be written, 2 when the level could not start.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
