#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace game {

// The kinds of reminder; their names are part of the localisation keys.
enum class PushNotificationType {
    None = 0,
    package = 1,
    Energ = 2,
    IceCream = 3,
    DailyMorning = 4,
    DailyNight = 5,
    DailyLogin = 6,
    Next12hour = 7,
    Next24Hour = 8,
    Next72hour = 9,
    Next48hour = 10,
};

// How a notification is sent; every one goes out as Normal.
enum class LocalNotificationType { None = 0, Simple = 1, Normal = 2, Custom = 3 };

std::string PushNotificationTypeName(PushNotificationType type);

// The local notifications. It sits on the progress store's object; the store calls SetUpNotification at the end
// of every preparation and when the application quits, and only the first call of a run acts: it cancels what
// was scheduled and schedules six slots from local midnight, a slot within half an hour of a reminder's due time
// (starter offer ending, energy full, ice cream ready) carrying that reminder instead, each reminder once.
class PushNotification : public engine::Component {
public:
    static constexpr std::string_view kStarterPackKey = "starter_pack";
    static constexpr std::string_view kBoughtStarterPackKey = "has_buy_starter_pack";
    static constexpr std::string_view kKeyPrefix = "PushNotificationType_";
    static constexpr int kSlotWindowSeconds = 1800;
    static constexpr double kStarterPackSeconds = 259200.0;
    static constexpr int kEnergyUnitSeconds = 1800;
    static constexpr int kMaxEnergy = 5;
    static constexpr int kEnergyReminderBelow = 3;
    static constexpr int kIceCreamItemId = 102000;
    static constexpr int kPackageChapter = 1;
    static constexpr int kPackageLevel = 7;

    // One slot: its default kind, the hour it is due, and its hour offsets from local midnight before and from
    // that hour on.
    struct Slot {
        PushNotificationType kind;
        int pushHour;
        int offsetBefore;
        int offsetFrom;
    };

    void SetUpNotification();
    bool IsSetUp() const { return hasInit; }
    int NotificationCount() const { return m_notificationCount; }

    bool hasInit = false;
    int countID = 0;
    std::vector<PushNotificationType> pushNotificationTypes;

private:
    // Schedules a reminder due within the slot's window; false when none is.
    bool AddPush(double delay);
    // Seconds from now until the reminder is due; nullopt when it does not apply or nothing is left to wait.
    std::optional<double> DueIn(PushNotificationType type) const;
    void Send(PushNotificationType type, double delay);

    int m_notificationCount = 0;
};

}  // namespace game
