#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/NotificationService.h"

namespace services {

class Files;
class WallClock;

// The desktop's notifications: the schedule (id, time, title, text) is kept in "notifications.json" in the data
// folder, rewritten whole and atomically on every change, and each change is logged. Nothing is shown.
// A schedule file that cannot be read is kept aside and the schedule starts empty.
class NotificationFileService final : public NotificationService {
public:
    static constexpr std::string_view kFileName = "notifications.json";

    // The clock is looked up at every use, so a clock swapped later is the one read.
    using ClockLookup = std::function<const WallClock*()>;

    NotificationFileService(const Files& files, ClockLookup clock);

    void CancelAll() override;
    int Schedule(int delaySeconds, const std::string& title, const std::string& text,
                 const NotificationStyle& style) override;
    std::vector<ScheduledNotification> Scheduled() const override { return m_scheduled; }

private:
    void Load();
    void Write() const;


    const Files& m_files;
    double Now() const;
    std::string LocalText(double utc) const;

    ClockLookup m_clock;
    std::vector<ScheduledNotification> m_scheduled;
    int m_nextId = 1;
};

}  // namespace services
