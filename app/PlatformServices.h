#pragma once

#include <filesystem>
#include <optional>

namespace engine {
class Engine;
}

namespace app {

enum class FrontEnd { Headless, Window };

// Builds the services every run needs and registers them with the engine, in this order (so they are
// destroyed the other way round): the log file, Files, SettingsStore, Localization, Device, HTTP client and
// audio device. Headless runs get a recording audio device and a device that only records opened links.
// Settings are flushed at the end of every frame and HTTP answers delivered before every frame.
class PlatformServices {
public:
    // With `fixedClock` (seconds since 1970, UTC) the wall clock starts at that moment and runs from there.
    static void Register(engine::Engine& engine, const std::filesystem::path& dataDirectory, FrontEnd frontEnd,
                         std::optional<double> fixedClock = std::nullopt);
};

}  // namespace app
