#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace app {

// Runs the game in a resizable SDL window with sound: measured frame times, mouse and touch as the pointer,
// Escape (and the Android back key) as the back key, focus changes as application pauses. It ends when the
// window closes, the game or the device asks to quit, or a --frames/--seconds limit is reached.
class WindowRunner {
public:
    static constexpr int kWindowWidth = 1280;
    static constexpr int kWindowHeight = 720;
    static constexpr const char* kTitle = "Restaurant Rush";

    // The process exit code: 0, 1 when SDL, the window or the screenshot fails, 2 for an unknown scene.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
