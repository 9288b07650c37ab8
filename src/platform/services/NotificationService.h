#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace services {

// How a local notification looks besides its texts: the large and small icons by name and the small icon's tint.
struct NotificationStyle {
    std::string largeIcon;
    std::string smallIcon;
    engine::Color smallIconColor = engine::Color::White();
};

// One scheduled local notification; `utcTime` in seconds since 1970-01-01 UTC.
struct ScheduledNotification {
    int id = 0;
    double utcTime = 0.0;
    std::string title;
    std::string text;
};

// The device's local notifications: cancel everything scheduled, or schedule one after a delay. The desktop has no
// notification centre, so NotificationFileService records the schedule in a file instead of showing it.
class NotificationService {
public:
    virtual ~NotificationService() = default;

    virtual void CancelAll() = 0;
    // Schedules a notification `delaySeconds` from now; the id given to it.
    virtual int Schedule(int delaySeconds, const std::string& title, const std::string& text,
                         const NotificationStyle& style) = 0;
    // What is scheduled, in the order it was scheduled.
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

}  // namespace services
