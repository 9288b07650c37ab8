/*
 * Turns clock readings into local calendar dates and back, and formats and parses such dates.
 * Calendar work goes through a day number counted from 1970-01-01: DaysFromCivil and CivilFromDays
 * undo each other for real dates, and adding days, day differences, today's date and the check of
 * parsed dates rest on that pair. Time readings start from UtcNow plus a zone offset, both
 * supplied by the concrete clocks. Offsets are positive east of UTC, so local time is UTC plus the
 * offset.
 */
#include "platform/services/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace services {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian), after H. Hinnant.
long long DaysFromCivil(int y, int m, int d)
{
    // Years are counted from March so that a leap day comes last; January and February belong to
    // the year before. 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
    // 146097 + 135080 - 719468 is 0.
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

LocalDate CivilFromDays(long long z)
{
    z += 719468;
    // Rounds down for negative z too, which keeps doe within 0..146096; plain division would round
    // towards zero.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last day of an era, doe 146096, gives
    // (146096 - 100 + 4 - 1) / 365 = 399, where the bare division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int y = static_cast<int>(yoe) + static_cast<int>(era) * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {y + (m <= 2 ? 1 : 0), m, d};
}

std::string Pad(int value, int width)
{
    std::string text = std::to_string(value);
    while (static_cast<int>(text.size()) < width) {
        text.insert(text.begin(), '0');
    }
    return text;
}

int ZoneOffsetAt(double utc)
{
    // Rounding down matters before 1970: -0.5 lies in second -1, while a bare cast would give 0.
    const auto moment = static_cast<std::time_t>(std::floor(utc));
    std::tm local{};
    localtime_r(&moment, &local);
    return static_cast<int>(local.tm_gmtoff);
}

constexpr int kSecondsPerDay = 86400;

}  // namespace

int WallClock::LocalSecondsOfDay() const
{
    const long long local = static_cast<long long>(std::floor(UtcNow() + LocalOffsetSeconds()));
    // The remainder keeps the sign of local, so a day is added and the remainder taken again: -1
    // becomes 86399.
    return static_cast<int>(((local % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay);
}

double WallClock::UtcOfLocalTime(const LocalDate& date, int secondsOfDay) const
{
    // The local reading counted as if it were UTC. With a fixed offset of 3600, midnight of
    // 1970-01-02 is 86400 here and 82800 in the result.
    const double local = static_cast<double>(DaysFromCivil(date.year, date.month, date.day)) * kSecondsPerDay +
                         static_cast<double>(secondsOfDay);
    // The offset depends on the moment sought: guess with the offset at the local reading taken as UTC, then
    // take the offset at that guess. Inside a spring gap this keeps the offset from before the change.
    const int offset = LocalOffsetSecondsAt(local - LocalOffsetSecondsAt(local));
    return local - offset;
}

LocalDate WallClock::AddDays(const LocalDate& date, int days)
{
    return CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + days);
}

int WallClock::DayOfYear(const LocalDate& date)
{
    return DaysBetween({date.year, 1, 1}, date) + 1;
}

LocalDate WallClock::Today() const
{
    const double local = UtcNow() + LocalOffsetSeconds();
    return CivilFromDays(static_cast<long long>(std::floor(local / 86400.0)));
}

int WallClock::DaysBetween(const LocalDate& from, const LocalDate& to)
{
    return static_cast<int>(DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day));
}

std::string WallClock::Format(const LocalDate& date, const std::string& pattern)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 4, "yyyy") == 0) {
            out += Pad(date.year, 4);
            i += 4;
        } else if (pattern.compare(i, 2, "MM") == 0) {
            out += Pad(date.month, 2);
            i += 2;
        } else if (pattern.compare(i, 2, "dd") == 0) {
            out += Pad(date.day, 2);
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

bool WallClock::Parse(const std::string& text, const std::string& pattern, LocalDate& out)
{
    // A field whose placeholder is not in the pattern keeps its default, so "29/02" with "dd/MM"
    // is checked against the leap year 2000.
    LocalDate parsed;
    std::size_t t = 0;
    auto number = [&](int digits, int& target) {
        if (t + static_cast<std::size_t>(digits) > text.size()) {
            return false;
        }
        int value = 0;
        for (int k = 0; k < digits; ++k) {
            const char c = text[t + static_cast<std::size_t>(k)];
            if (c < '0' || c > '9') {
                return false;
            }
            value = value * 10 + (c - '0');
        }
        target = value;
        t += static_cast<std::size_t>(digits);
        return true;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        bool ok = true;
        if (pattern.compare(i, 4, "yyyy") == 0) {
            ok = number(4, parsed.year);
            i += 4;
        } else if (pattern.compare(i, 2, "MM") == 0) {
            ok = number(2, parsed.month);
            i += 2;
        } else if (pattern.compare(i, 2, "dd") == 0) {
            ok = number(2, parsed.day);
            i += 2;
        } else {
            ok = t < text.size() && text[t] == pattern[i];
            ++t;
            ++i;
        }
        if (!ok) {
            return false;
        }
    }
    if (t != text.size() || parsed.month < 1 || parsed.month > 12 || parsed.day < 1) {
        return false;
    }
    // A real date survives the round trip through day numbers.
    const LocalDate normalised = CivilFromDays(DaysFromCivil(parsed.year, parsed.month, parsed.day));
    // 30 February 2023 comes back as 2 March, differs from what was read and is rejected.
    if (!(normalised == parsed)) {
        return false;
    }
    // Written on success alone; after a false result the caller's date is unchanged.
    out = parsed;
    return true;
}

double SystemWallClock::UtcNow() const
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int SystemWallClock::LocalOffsetSeconds() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff);
}

int SystemWallClock::LocalOffsetSecondsAt(double utc) const
{
    return ZoneOffsetAt(utc);
}

int FakeWallClock::LocalOffsetSeconds() const
{
    return m_zoneRules ? ZoneOffsetAt(m_now) : m_offset;
}

int FakeWallClock::LocalOffsetSecondsAt(double utc) const
{
    return m_zoneRules ? ZoneOffsetAt(utc) : m_offset;
}

}  // namespace services
