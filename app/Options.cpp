#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {
namespace {

bool ParseCount(std::string_view text, std::uint64_t& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, code] = std::from_chars(text.data(), end, value);
    return !text.empty() && code == std::errc() && ptr == end;
}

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
           "  --screenshot FILE    write the last frame as a PNG file\n"
           "  --tap NAME           tap the object NAME once it exists (repeatable, in order, one a frame)\n"
           "  --help               show this text\n";
}

bool Options::Parse(const std::vector<std::string>& args, Options& out, std::string& error)
{
    out = Options{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (const std::size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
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
            if (!ParseCount(value, frames) || frames == 0) {
                error = "--frames needs a whole number above 0, not '" + value + "'";
                return false;
            }
            out.frames = frames;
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
            out.taps.push_back(value);
        } else {
            error = "unknown option '" + args[i] + "'";
            return false;
        }
    }
    return true;
}

std::optional<std::uint64_t> Options::FrameLimit() const
{
    if (frames) {
        return frames;
    }
    if (headless && !seconds) {
        return kDefaultHeadlessFrames;
    }
    return std::nullopt;
}

}  // namespace app
