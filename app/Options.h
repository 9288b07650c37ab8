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
    // --clock: the wall clock's start, seconds since 1970 (UTC); it runs from there.
    std::optional<double> clock;
    bool help = false;

    // A level by restaurant (chapter) and level id, as "C-L" on the command line.
    struct LevelRef {
        int chapter = 0;
        int levelId = 0;
        bool operator==(const LevelRef&) const = default;
    };
    // The highest stored stage count of a level.
    static constexpr int kMaxStage = 3;
    // The highest restaurant number --until takes.
    static constexpr int kMaxUntil = 99;

    // --bot: play --level headless with the level bot and print its result line instead of the summary.
    bool bot = false;
    std::optional<LevelRef> level;
    // The stored stage count the level is set to before the bot starts it (0 when not given).
    std::optional<int> stage;
    // --upgraded: every machine and ingredient of the level's restaurant at its top level before the start.
    bool upgraded = false;
    // --journey: play on from the save as a patient player with the journey bot until restaurant --until opens.
    bool journey = false;
    std::optional<int> until;

    bool operator==(const Options&) const = default;

    // Parses the arguments after the program name ("--name value" or "--name=value"). False, with `error`
    // saying what is wrong, for an unknown option, a missing value or a value out of range.
    static bool Parse(const std::vector<std::string>& args, Options& out, std::string& error);
    static std::string Usage();

    // --frames, else the headless default when none of --seconds, --bot or --journey is given; none: no frame limit.
    std::optional<std::uint64_t> FrameLimit() const;
};

}  // namespace app
