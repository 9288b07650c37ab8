#pragma once

#include <string>
#include <vector>

#include "platform/services/NotificationService.h"
#include "platform/services/WallClock.h"

namespace tests {

// Records every call of the notification service; the schedule it keeps reads the clock it is given.
class NotificationRecorder final : public services::NotificationService {
public:
    struct Call {
        enum class Kind { CancelAll, Schedule } kind = Kind::CancelAll;
        int delaySeconds = 0;
        std::string title;
        std::string text;
        services::NotificationStyle style;
    };

    explicit NotificationRecorder(const services::WallClock& clock) : m_clock(clock) {}

    void CancelAll() override
    {
        calls.push_back({Call::Kind::CancelAll, 0, {}, {}, {}});
        m_scheduled.clear();
    }
    int Schedule(int delaySeconds, const std::string& title, const std::string& text,
                 const services::NotificationStyle& style) override
    {
        calls.push_back({Call::Kind::Schedule, delaySeconds, title, text, style});
        m_scheduled.push_back({static_cast<int>(calls.size()), m_clock.UtcNow() + delaySeconds, title, text});
        return m_scheduled.back().id;
    }
    std::vector<services::ScheduledNotification> Scheduled() const override { return m_scheduled; }

    std::vector<Call> calls;

private:
    const services::WallClock& m_clock;
    std::vector<services::ScheduledNotification> m_scheduled;
};

}  // namespace tests
