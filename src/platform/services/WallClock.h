#pragma once

#include <string>

namespace services {

// A calendar date in the player's local time zone.
struct LocalDate {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    bool operator==(const LocalDate&) const = default;
};

// The wall clock: UTC time and the local date. Game code asks this service
// instead of the system, so tests can set the clock.
class WallClock {
public:
    virtual ~WallClock() = default;
    // Seconds since 1970-01-01 00:00:00 UTC, with sub-second precision.
    virtual double UtcNow() const = 0;
    // Offset of local time from UTC in seconds at the current moment.
    virtual int LocalOffsetSeconds() const = 0;

    LocalDate Today() const;
    // Whole days from `from` to `to` (negative when `to` is earlier).
    static int DaysBetween(const LocalDate& from, const LocalDate& to);
    // Formats with "yyyy", "MM", "dd" placeholders (e.g. "dd/MM/yyyy").
    static std::string Format(const LocalDate& date, const std::string& pattern);
    // Parses text made by Format with the same pattern; false when it does not match or is no real date.
    static bool Parse(const std::string& text, const std::string& pattern, LocalDate& out);
};

// The machine's clock.
class SystemWallClock final : public WallClock {
public:
    double UtcNow() const override;
    int LocalOffsetSeconds() const override;
};

// A clock tests set and advance by hand.
class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(double utcNow = 1'800'000'000.0, int localOffsetSeconds = 0)
        : m_now(utcNow), m_offset(localOffsetSeconds)
    {
    }
    double UtcNow() const override { return m_now; }
    int LocalOffsetSeconds() const override { return m_offset; }
    void Set(double utcNow) { m_now = utcNow; }
    void Advance(double seconds) { m_now += seconds; }
    void SetLocalOffset(int seconds) { m_offset = seconds; }

private:
    double m_now;
    int m_offset;
};

}  // namespace services
