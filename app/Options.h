#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asks of one run of the game.
struct Options {
    // Headless runs without --frames or --seconds stop after this many frames (ten seconds of play).
    static constexpr std::uint64_t kDefaultHeadlessFrames = 600;

    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> scene;
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> screenshot;
    std::vector<std::string> taps;
    bool help = false;

    bool operator==(const Options&) const = default;

    // Parses the arguments after the program name ("--name value" or "--name=value"). False, with `error`
    // saying what is wrong, for an unknown option, a missing value or a value out of range.
    static bool Parse(const std::vector<std::string>& args, Options& out, std::string& error);
    static std::string Usage();

    // --frames, else the headless default when --seconds is not given either; none: no frame limit.
    std::optional<std::uint64_t> FrameLimit() const;
};

}  // namespace app
