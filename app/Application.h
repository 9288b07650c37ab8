#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/PlatformServices.h"
#include "app/TapScript.h"

namespace engine {
class Engine;
}

namespace app {

// One run of the game, whatever the front end: the engine with its services and scenes, the --tap script and
// the stopping rules. A front end calls Start, then for each frame BeforeFrame and a Step of the engine until
// IsFinished, then Finish.
class Application {
public:
    // With --seconds and the clock frozen (time scale 0), game time would never get there; a run also ends once
    // real time passes this many times the seconds asked.
    static constexpr double kFrozenClockFactor = 10.0;

    Application(Options options, FrontEnd frontEnd);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Registers services and scenes and loads the first scene (or --scene). False, with `error` set, when the
    // data folder is not a folder or the scene asked for is unknown; nothing has started then.
    bool Start(std::string& error);
    // Start for a front end: on failure the reason goes to `err` as "game: <reason>".
    bool StartOrReport(std::ostream& err);

    engine::Engine& GetEngine() { return *m_engine; }
    const Options& GetOptions() const { return m_options; }

    void BeforeFrame();
    // Every --tap has been done.
    bool TapsDone() const { return m_taps.Done(); }
    // A limit reached, or a quit asked for by the game or the device.
    bool IsFinished() const;

    // The one summary line: {"frames":N,"seconds":S,"scene":"NAME"}.
    std::string Summary() const;
    // Tells the game it is quitting, prints the summary line (or `line` in its place) on `out` and every tap
    // that never happened on `err`.
    void Finish(std::ostream& out, std::ostream& err, const std::optional<std::string>& line = std::nullopt);

    // --data-dir, else the default data folder ($GAME_DATA_DIR when set).
    static std::filesystem::path DataDirectory(const Options& options);
    // A data folder is a folder or not there yet (it is made on demand); anything else is refused with `error`.
    static bool CheckDataDirectory(const std::filesystem::path& directory, std::string& error);

private:
    Options m_options;
    FrontEnd m_frontEnd;
    std::uint64_t m_seed = 0;
    std::unique_ptr<engine::Engine> m_engine;
    TapScript m_taps;
};

}  // namespace app
