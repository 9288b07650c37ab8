/*
 * Formats durations for display. Both public methods take the hours, minutes and seconds from
 * Split, so rounding, dropped days and odd input are treated alike, and they differ only in the
 * layout.
 */
#include "game/core/ToolHelper.h"

#include <cmath>
#include <cstdint>

#include "platform/engine/Log.h"

namespace game {
namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kMillisecondsPerDay = 24 * 60 * 60 * kMillisecondsPerSecond;

struct DayParts {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// A duration kept to the millisecond, as the countdowns' timestamps are, then split into its parts within a day.
DayParts Split(double sec)
{
    // Tested first because NaN would pass the comparison below, and neither value can be rounded
    // to an integer.
    if (std::isnan(sec) || std::isinf(sec)) {
        LOG_WARNING << "Time text asked for a duration of " << sec << " seconds; shown as zero";
        return {};
    }
    if (sec <= 0.0) {
        return {};
    }
    // Whole days go before the rounding, which keeps the value small enough for llround however
    // long the duration is.
    const double withinDay = std::fmod(sec, static_cast<double>(kMillisecondsPerDay / kMillisecondsPerSecond));
    // Rounding can reach a full day: 86399.9996 seconds becomes 86400000 ms, which the remainder
    // turns into 0 instead of hour 24.
    const std::int64_t ms = std::llround(withinDay * kMillisecondsPerSecond) % kMillisecondsPerDay;
    const std::int64_t totalSeconds = ms / kMillisecondsPerSecond;
    return {static_cast<int>(totalSeconds / 3600), static_cast<int>(totalSeconds / 60 % 60),
            static_cast<int>(totalSeconds % 60)};
}

std::string TwoDigits(int value)
{
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string ToolHelper::GetTextTime(double sec, bool /*isOfflineReward*/)
{
    // One day, one hour, one minute and one second, 90061 seconds, gives "01:01:01".
    const DayParts clock = Split(sec);
    std::string text = clock.hours < 1 ? "00" : TwoDigits(clock.hours);
    text += clock.minutes < 1 ? ":00" : ":" + TwoDigits(clock.minutes);
    text += clock.seconds < 1 ? ":00" : ":" + TwoDigits(clock.seconds);
    return text;
}

std::string ToolHelper::GetTextTimeLimit(double sec)
{
    const DayParts clock = Split(sec);
    std::string text = std::to_string(clock.hours) + "h";
    text += clock.minutes < 1 ? "00m" : TwoDigits(clock.minutes) + "m";
    return text;
}

}  // namespace game
