/*
 * Plans the game's local reminders for the coming days, once per run. SetUpNotification clears the
 * earlier schedule, then walks six fixed calendar slots and turns each into a delay in seconds
 * from now. For each slot AddPush asks DueIn whether a pending reminder falls close to that
 * moment; if one does, it goes out at its own time, otherwise the slot's default kind does. Both
 * ways end in Send, which builds the text from localization keys and hands it to the notification
 * service. pushNotificationTypes holds the kinds not used yet, and is refilled before the walk.
 */
#include "game/retention/PushNotification.h"

#include <array>
#include <cmath>

#include "game/data/DataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Localization.h"
#include "platform/services/NotificationService.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

namespace game {
namespace {

using Type = PushNotificationType;

constexpr int kSecondsPerHour = 3600;
constexpr int kHoursPerDay = 24;

// Morning, midday and evening within the coming day, then three more in the following days.
constexpr std::array<PushNotification::Slot, 6> kSlots{{
    {Type::DailyMorning, 8, 8, 32},
    {Type::DailyLogin, 12, 12, 36},
    {Type::DailyNight, 19, 19, 43},
    {Type::Next12hour, 8, 32, 56},
    {Type::Next24Hour, 12, 60, 84},
    {Type::Next48hour, 8, 80, 104},
}};

// Only the first three can take a slot of their own; the daily kinds are struck off as their slots use them.
constexpr std::array<Type, 6> kReminders{Type::package,      Type::Energ,      Type::IceCream,
                                         Type::DailyMorning, Type::DailyNight, Type::DailyLogin};

constexpr engine::Color kSmallIconColor{0.0f, 0.6f, 1.0f, 1.0f};

}  // namespace

// The text returned here ends up inside the localization keys Send builds, so changing a string
// breaks the lookup of that kind's title and text.
std::string PushNotificationTypeName(PushNotificationType type)
{
    switch (type) {
    case Type::None: return "None";
    case Type::package: return "package";
    case Type::Energ: return "Energ";
    case Type::IceCream: return "IceCream";
    case Type::DailyMorning: return "DailyMorning";
    case Type::DailyNight: return "DailyNight";
    case Type::DailyLogin: return "DailyLogin";
    case Type::Next12hour: return "Next12hour";
    case Type::Next24Hour: return "Next24Hour";
    case Type::Next72hour: return "Next72hour";
    case Type::Next48hour: return "Next48hour";
    }
    return {};
}

void PushNotification::SetUpNotification()
{
    // Preparation runs again after every login and reset; the notifications are scheduled once per run.
    if (hasInit) {
        return;
    }
    engine::Engine& engine = GetEngine();
    auto* service = engine.Service<services::NotificationService>();
    const auto* clock = engine.Service<services::WallClock>();
    if (!service || !clock) {
        LOG_WARNING << "No notification service or clock; no reminders are scheduled this run";
        // Marked as done even without the services, so later calls in this run return at once
        // instead of trying again.
        hasInit = true;
        return;
    }
    countID = 0;
    hasInit = true;
    m_notificationCount = 0;
    service->CancelAll();
    pushNotificationTypes.assign(kReminders.begin(), kReminders.end());

    // Slot times are local calendar times, turned into moments by the zone's rules of their own day.
    const services::LocalDate today = clock->Today();
    const int hourNow = clock->LocalSecondsOfDay() / kSecondsPerHour;
    const double now = clock->UtcNow();
    for (const Slot& slot : kSlots) {
        ++countID;
        // At 14:00 the 19 o'clock slot is still ahead and takes offset 19, today at 19:00; the
        // first 8 o'clock slot has passed and takes 32, which is day 32 / 24 = 1 and hour 32 % 24
        // = 8, tomorrow at 8:00. During the push hour itself the slot counts as passed.
        const int offset = hourNow < slot.pushHour ? slot.offsetBefore : slot.offsetFrom;
        const services::LocalDate day = services::WallClock::AddDays(today, offset / kHoursPerDay);
        const double at = clock->UtcOfLocalTime(day, (offset % kHoursPerDay) * kSecondsPerHour);
        const double delay = at - now;
        if (AddPush(delay)) {
            continue;
        }
        Send(slot.kind, delay);
        // Has an effect just for the three daily kinds; the Next kinds are not in the list.
        std::erase(pushNotificationTypes, slot.kind);
    }
    LOG_INFO << "Local notifications set up (" << m_notificationCount << " scheduled)";
}

bool PushNotification::AddPush(double delay)
{
    ++countID;
    for (const Type type : pushNotificationTypes) {
        const std::optional<double> due = DueIn(type);
        // Both values are seconds from now, so they compare directly. A reminder due 1799 seconds
        // before or after the slot takes it, one 1800 seconds away does not.
        if (!due || std::abs(*due - delay) >= kSlotWindowSeconds) {
            continue;
        }
        Send(type, *due);
        // The list changes while it is being walked, which holds only because the function returns
        // right after; type is a copy, so the erase cannot alter it.
        std::erase(pushNotificationTypes, type);
        return true;
    }
    return false;
}

std::optional<double> PushNotification::DueIn(PushNotificationType type) const
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        return std::nullopt;
    }
    // Read straight from the record: asking the store's ice cream clock would start a production.
    const GameData& record = store->GetGameData();
    const double now = store->Now();
    std::optional<double> due;
    switch (type) {
    case Type::IceCream:
        if (store->IsItemUnlocked(kIceCreamItemId) && record.IceCreamTimeStamp != 0.0) {
            due = record.IceCreamTimeDuration - (now - record.IceCreamTimeStamp);
        }
        break;
    case Type::Energ:
        if (record.energy < kEnergyReminderBelow) {
            // With 2 energy stamped 600 seconds ago: (5 - 2) * 1800 - 600 = 4800 seconds until
            // full. At 3 or more no reminder applies.
            due = (kMaxEnergy - record.energy) * kEnergyUnitSeconds - (now - record.energyTimeStamp);
        }
        break;
    case Type::package: {
        const auto* settings = engine.Service<services::SettingsStore>();
        if (!settings || store->GetLevelState(kPackageChapter, kPackageLevel) <= 0 ||
            settings->GetInt(kBoughtStarterPackKey, 0) != 0) {
            break;
        }
        const double elapsed = now - settings->GetFloat(kStarterPackKey, 0.0f);
        if (elapsed < kStarterPackSeconds) {
            due = kStarterPackSeconds - elapsed;
        }
        break;
    }
    default:
        break;
    }
    if (due && *due <= 0.0) {
        return std::nullopt;  // already due: nothing to remind of
    }
    return due;
}

void PushNotification::Send(PushNotificationType type, double delay)
{
    engine::Engine& engine = GetEngine();
    auto* service = engine.Service<services::NotificationService>();
    if (!service) {
        return;
    }
    const std::string name = PushNotificationTypeName(type);
    const auto* localization = engine.Service<services::Localization>();
    const std::string titleKey = std::string(kKeyPrefix) + name + "_title";
    const std::string textKey = std::string(kKeyPrefix) + name + "_des";
    // Without the localization service the raw key becomes the text.
    const std::string title = localization ? localization->Get(titleKey) : titleKey;
    const std::string text = localization ? localization->Get(textKey) : textKey;
    services::NotificationStyle style;
    style.largeIcon = "app_icon";
    style.smallIcon = "ic_stat_message";
    style.smallIconColor = kSmallIconColor;
    service->Schedule(static_cast<int>(delay), title, text, style);
    ++m_notificationCount;
}

}  // namespace game
