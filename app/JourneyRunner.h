#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace app {

// --journey: starts the game headless from the save in --data-dir and lets the journey bot play on as a
// patient player until restaurant --until opens. The wall clock starts at --clock (else a fixed day) and
// runs with the frames; waits for energy skip it ahead. Prints one JSON line per level on `out`, then the
// journey's summary line in place of the run summary; --screenshot writes the last frame.
class JourneyRunner {
public:
    // A fixed day out of every seasonal window, so a journey repeats itself.
    static constexpr double kDefaultClock = 1'805'112'000.0;

    // The process exit code: 0 when the restaurant was reached, 1 when the journey ended short of it,
    // 2 when the game could not start.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
