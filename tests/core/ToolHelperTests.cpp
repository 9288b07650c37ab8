/*
 * Checks the two countdown texts, one with seconds and one without, against a single table of
 * durations.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/core/ToolHelper.h"

namespace {

using game::ToolHelper;

constexpr double kDay = 24 * 3600;

TEST(ToolHelperTest, CountdownTextsShowHoursMinutesAndSecondsOfTheDay)
{
    struct Row {
        const char* name;
        double seconds;
        const char* time;       // GetTextTime
        const char* timeLimit;  // GetTextTimeLimit
    };
    // Whole days are dropped: 86400 + 3661 leaves 3661, which is 1 hour, 1 minute and 1 second.
    // The shorter text leaves out the seconds, so 59 gives 0h00m. Negative, infinite and
    // not-a-number input gives the same text as zero.
    const Row rows[] = {
        {"an hour, two minutes, five seconds", 3725, "01:02:05", "1h02m"},
        {"under a minute", 59, "00:00:59", "0h00m"},
        {"five minutes", 300, "00:05:00", "0h05m"},
        {"ten hours", 36000, "10:00:00", "10h00m"},
        {"two-digit minutes and seconds", 11 * 3600 + 45 * 60 + 30, "11:45:30", "11h45m"},
        {"a day and a bit drops the day", kDay + 3661, "01:01:01", "1h01m"},
        {"exactly a day", kDay, "00:00:00", "0h00m"},
        {"the last second of a day", kDay - 1, "23:59:59", "23h59m"},
        {"a fraction of a second below the next", 59.4, "00:00:59", "0h00m"},
        {"zero", 0, "00:00:00", "0h00m"},
        {"negative", -3725, "00:00:00", "0h00m"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "00:00:00", "0h00m"},
        {"infinite", std::numeric_limits<double>::infinity(), "00:00:00", "0h00m"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both flag values are run on each row, since callers may pass either and must get the
        // same text.
        EXPECT_EQ(ToolHelper::GetTextTime(row.seconds, false), row.time);
        EXPECT_EQ(ToolHelper::GetTextTime(row.seconds, true), row.time) << "the flag does not change the text";
        EXPECT_EQ(ToolHelper::GetTextTimeLimit(row.seconds), row.timeLimit);
    }
}

}  // namespace
