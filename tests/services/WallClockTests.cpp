#include <gtest/gtest.h>

#include "platform/services/WallClock.h"

namespace {

using services::FakeWallClock;
using services::LocalDate;
using services::WallClock;

TEST(WallClockTest, TodayFollowsTheLocalOffset)
{
    FakeWallClock clock(946684800.0 - 1.0);  // one second before 2000-01-01 UTC
    EXPECT_EQ(clock.Today(), (LocalDate{1999, 12, 31}));
    clock.SetLocalOffset(3600);
    EXPECT_EQ(clock.Today(), (LocalDate{2000, 1, 1}));
}

TEST(WallClockTest, FormatsAndParsesDates)
{
    struct Row {
        const char* text;
        const char* pattern;
        bool ok;
        LocalDate date;
    };
    const Row rows[] = {
        {"27/12/2026", "dd/MM/yyyy", true, {2026, 12, 27}},
        {"2024-02-29", "yyyy-MM-dd", true, {2024, 2, 29}},
        {"2023-02-29", "yyyy-MM-dd", false, {}},
        {"27/12/26", "dd/MM/yyyy", false, {}},
        {"aa/12/2026", "dd/MM/yyyy", false, {}},
        {"27/12/2026x", "dd/MM/yyyy", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        LocalDate parsed;
        EXPECT_EQ(WallClock::Parse(row.text, row.pattern, parsed), row.ok);
        if (row.ok) {
            EXPECT_EQ(parsed, row.date);
            EXPECT_EQ(WallClock::Format(parsed, row.pattern), row.text);
        }
    }
    EXPECT_EQ(WallClock::DaysBetween({2026, 12, 27}, {2027, 1, 3}), 7);
}

}  // namespace
