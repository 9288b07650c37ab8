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
    // Offset of local time from UTC at the moment `utc`, daylight saving included. A clock that knows no
    // zone rules answers its current offset.
    virtual int LocalOffsetSecondsAt(double /*utc*/) const { return LocalOffsetSeconds(); }

    LocalDate Today() const;
    // Seconds since local midnight now, 0..86399.
    int LocalSecondsOfDay() const;
    // The UTC moment at which the local clock reads `secondsOfDay` on `date`, from the zone's rules at that
    // date, so a daylight-saving change between now and then does not shift it.
    double UtcOfLocalTime(const LocalDate& date, int secondsOfDay) const;
    static LocalDate AddDays(const LocalDate& date, int days);
    // 1..366.
    static int DayOfYear(const LocalDate& date);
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
    int LocalOffsetSecondsAt(double utc) const override;
};

// The machine's clock moved to start at `utcStart`: it runs at the machine's pace from there (--clock).
class ShiftedWallClock final : public WallClock {
public:
    explicit ShiftedWallClock(double utcStart) : m_shift(utcStart - m_system.UtcNow()) {}
    double UtcNow() const override { return m_system.UtcNow() + m_shift; }
    int LocalOffsetSeconds() const override { return m_system.LocalOffsetSecondsAt(UtcNow()); }
    int LocalOffsetSecondsAt(double utc) const override { return m_system.LocalOffsetSecondsAt(utc); }

private:
    SystemWallClock m_system;
    double m_shift;
};

// A clock tests set and advance by hand.
class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(double utcNow = 1'800'000'000.0, int localOffsetSeconds = 0)
        : m_now(utcNow), m_offset(localOffsetSeconds)
    {
    }
    double UtcNow() const override { return m_now; }
    int LocalOffsetSeconds() const override;
    int LocalOffsetSecondsAt(double utc) const override;
    void Set(double utcNow) { m_now = utcNow; }
    void Advance(double seconds) { m_now += seconds; }
    void SetLocalOffset(int seconds) { m_offset = seconds; }
    // Offsets from then on follow the process's time zone (TZ) at the clock's time instead of the fixed one.
    void FollowZoneRules(bool follow) { m_zoneRules = follow; }

private:
    double m_now;
    int m_offset;
    bool m_zoneRules = false;
};

}  // namespace services
