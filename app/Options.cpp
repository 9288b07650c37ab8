/*
 * Turns the command line into an Options value and decides which combinations make sense. Parse
 * walks the arguments once, checking each value as it is read, and tests the options against each
 * other only after the last one, so their order on the command line does not matter for those
 * rules. The first problem ends the parse with its message. FrameLimit later derives the frame cap
 * from the finished options, which is why it depends on the run modes as well as on --frames.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "game/bot/LevelBotRun.h"

namespace app {
namespace {

// Accepts plain decimal digits only. from_chars skips no spaces and takes no sign for an unsigned
// type, so " 5", "+5" and "-1" fail, and a number beyond 64 bits fails through the error code. The
// end check refuses "12x", though value already holds 12 by then, so callers must not use it after
// false.
bool ParseCount(std::string_view text, std::uint64_t& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, code] = std::from_chars(text.data(), end, value);
    return !text.empty() && code == std::errc() && ptr == end;
}

// stod throws when there is no number or it is out of range, as with "" or "1e999". It stops
// quietly at the first character it cannot use: "5s" uses 1 of 2 characters and is refused by the
// length check. It also reads "inf" and "nan", which isfinite turns away.
bool ParseSeconds(const std::string& text, double& value)
{
    std::size_t used = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && std::isfinite(value);
}

}  // namespace

std::string Options::Usage()
{
    return "Usage: game [options]\n"
           "  --data-dir DIR       persistent data folder (default: $GAME_DATA_DIR, else the user's data folder)\n"
           "  --headless           no window and no sound; fixed 1/60 s frames as fast as possible\n"
           "  --seed N             random seed\n"
           "  --scene NAME         start in this scene instead of the first one\n"
           "  --frames N           stop after N frames (headless default: 600)\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --clock T            start the wall clock at T (seconds since 1970, UTC); then it runs\n"
           "  --screenshot FILE    write the last frame as a PNG file\n"
           "  --tap NAME           tap the object NAME once it exists (repeatable, in order, one a frame)\n"
           "  --bot                play --level with the level bot (headless) and print its result as one JSON line\n"
           "  --level C-L          the level the bot plays: restaurant C, level L (with --bot)\n"
           "  --stage S            the level's stored stage count before the start, 0 to 3 (with --bot; default 0)\n"
           "  --upgraded           the bot plays with every machine and ingredient of the restaurant fully upgraded\n"
           "  --journey            play on from the save with the journey bot (headless), one JSON line a level\n"
           "  --until R            the restaurant whose opening ends the journey (with --journey)\n"
           "  --help               show this text\n";
}

bool Options::Parse(const std::vector<std::string>& args, Options& out, std::string& error)
{
    // Starts from the defaults, so nothing of an earlier parse stays behind. After a failure the
    // options read so far remain in out.
    out = Options{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A copy, because the name is cut at the equals sign below while the unknown option
        // message quotes the whole argument.
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign, so "--tap=a=b" gives the name "--tap" and the value
        // "a=b". Arguments that do not begin with two dashes stay whole, which makes "-h=1" an
        // unknown option.
        if (const std::size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        // Takes the inline value if there is one, else the next argument, and moves i past it so
        // the loop does not read it as an option. The next argument is taken whatever it looks
        // like: "--seed --headless" tries "--headless" as the seed, which ParseCount then refuses.
        const auto takeValue = [&](std::string& value) {
            if (inlineValue) {
                value = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // Stops "--headless=no" from being read as a plain "--headless".
        const auto refuseValue = [&] {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            return true;
        };

        std::string value;
        if (name == "--help" || name == "-h") {
            if (!refuseValue()) {
                return false;
            }
            out.help = true;
        } else if (name == "--headless") {
            if (!refuseValue()) {
                return false;
            }
            out.headless = true;
        } else if (name == "--data-dir") {
            if (!takeValue(value)) {
                return false;
            }
            // Reached with "--data-dir=", where the inline value is present but empty.
            if (value.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            out.dataDir = value;
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            if (!takeValue(value)) {
                return false;
            }
            if (!ParseCount(value, seed)) {
                error = "--seed needs a whole number, not '" + value + "'";
                return false;
            }
            out.seed = seed;
        } else if (name == "--scene") {
            if (!takeValue(value)) {
                return false;
            }
            if (value.empty()) {
                error = "--scene needs a scene name";
                return false;
            }
            out.scene = value;
        } else if (name == "--frames") {
            std::uint64_t frames = 0;
            if (!takeValue(value)) {
                return false;
            }
            // Zero is refused as well, since a limit of 0 would count as reached before the first
            // frame.
            if (!ParseCount(value, frames) || frames == 0) {
                error = "--frames needs a whole number above 0, not '" + value + "'";
                return false;
            }
            out.frames = frames;
        } else if (name == "--clock") {
            std::uint64_t clock = 0;
            if (!takeValue(value)) {
                return false;
            }
            if (!ParseCount(value, clock)) {
                error = "--clock needs whole seconds since 1970, not '" + value + "'";
                return false;
            }
            // Stored as a double like the other wall clock times; whole seconds stay exact up to 2
            // to the power of 53.
            out.clock = static_cast<double>(clock);
        } else if (name == "--seconds") {
            double seconds = 0.0;
            if (!takeValue(value)) {
                return false;
            }
            if (!ParseSeconds(value, seconds) || seconds <= 0.0) {
                error = "--seconds needs a number above 0, not '" + value + "'";
                return false;
            }
            out.seconds = seconds;
        } else if (name == "--screenshot") {
            if (!takeValue(value)) {
                return false;
            }
            if (value.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            out.screenshot = value;
        } else if (name == "--tap") {
            if (!takeValue(value)) {
                return false;
            }
            if (value.empty()) {
                error = "--tap needs an object name";
                return false;
            }
            // Repeated taps add up in the order given. For the other options that take a value,
            // the last one given wins.
            out.taps.push_back(value);
        } else if (name == "--bot") {
            if (!refuseValue()) {
                return false;
            }
            out.bot = true;
            // Bot runs are headless by nature, so the flag need not be given as well.
            out.headless = true;
        } else if (name == "--upgraded") {
            if (!refuseValue()) {
                return false;
            }
            out.upgraded = true;
        } else if (name == "--level") {
            LevelRef level;
            if (!takeValue(value)) {
                return false;
            }
            // Parsed into a local first, so out.level is set only when both numbers were read.
            if (!game::LevelBotRequest::ParseLevel(value, level.chapter, level.levelId)) {
                error = "--level needs a restaurant and a level as C-L (for example 1-3), not '" + value + "'";
                return false;
            }
            out.level = level;
        } else if (name == "--stage") {
            std::uint64_t stage = 0;
            if (!takeValue(value)) {
                return false;
            }
            // Compared while still 64 bits wide, so that a huge number is refused here and cannot
            // wrap into the valid range in the cast to int.
            if (!ParseCount(value, stage) || stage > static_cast<std::uint64_t>(kMaxStage)) {
                error = "--stage needs a whole number from 0 to " + std::to_string(kMaxStage) + ", not '" + value + "'";
                return false;
            }
            out.stage = static_cast<int>(stage);
        } else if (name == "--journey") {
            if (!refuseValue()) {
                return false;
            }
            out.journey = true;
            out.headless = true;
        } else if (name == "--until") {
            std::uint64_t until = 0;
            if (!takeValue(value)) {
                return false;
            }
            // The same order as for --stage: the range is checked first, which keeps the cast
            // below exact.
            if (!ParseCount(value, until) || until < 1 || until > static_cast<std::uint64_t>(kMaxUntil)) {
                error = "--until needs a restaurant number from 1 to " + std::to_string(kMaxUntil) + ", not '" +
                        value + "'";
                return false;
            }
            out.until = static_cast<int>(until);
        } else {
            error = "unknown option '" + args[i] + "'";
            return false;
        }
    }
    // Help skips the checks between options, so "--help --bot" passes without a level. An unknown
    // option or a bad value beside it has already failed above.
    if (out.help) {
        return true;
    }
    if (out.bot && !out.level) {
        error = "--bot needs --level C-L";
        return false;
    }
    if (!out.bot && (out.level || out.stage || out.upgraded)) {
        // Names one option only, in the order level, stage, upgraded, even when several were given
        // without --bot.
        error = out.level ? "--level needs --bot" : out.stage ? "--stage needs --bot" : "--upgraded needs --bot";
        return false;
    }
    if (out.journey && out.bot) {
        error = "--journey and --bot are runs of their own; give one of them";
        return false;
    }
    // Both or neither must be given; the values differ when one stands alone, and out.journey
    // tells which one is lacking.
    if (out.journey != out.until.has_value()) {
        error = out.journey ? "--journey needs --until R" : "--until needs --journey";
        return false;
    }
    return true;
}

std::optional<std::uint64_t> Options::FrameLimit() const
{
    if (frames) {
        return frames;
    }
    // A bot run ends with its level and a journey with its goal, so only an explicit limit cuts them short.
    if (headless && !seconds && !bot && !journey) {
        return kDefaultHeadlessFrames;
    }
    // No frame cap here: a window stays open until a quit or --seconds, and a headless run with
    // --seconds is ended by the clock tests in Application::IsFinished.
    return std::nullopt;
}

}  // namespace app
