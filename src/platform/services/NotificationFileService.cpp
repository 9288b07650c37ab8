/*
 * Keeps a list of scheduled notifications in memory and mirrors it to a JSON file. The constructor
 * loads the earlier schedule, and Schedule and CancelAll change the list and then rewrite the file
 * through Write. The "utc" number is what Load reads back; the "time" text beside it is for people
 * only. Entries leave the list only through CancelAll, not when their time passes.
 */
#include "platform/services/NotificationFileService.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/WallClock.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;

}  // namespace

// The local time a person reads, with its offset: "2026-03-29 08:00:00 +02:00".
std::string NotificationFileService::LocalText(double utc) const
{
    const WallClock* clock = m_clock ? m_clock() : nullptr;
    const int offset = clock ? clock->LocalOffsetSecondsAt(utc) : 0;
    // Adding the offset first lets gmtime_r produce local fields without using the process's own
    // time zone. Without a clock the offset is 0 and the text is in UTC.
    const auto moment = static_cast<std::time_t>(std::floor(utc) + offset);
    std::tm fields{};
    gmtime_r(&moment, &fields);
    std::ostringstream out;
    // The sign is written apart from the digits, since -1800 / 3600 is 0 and would lose it. An
    // offset of -12600 seconds gives "-03:30".
    out << std::put_time(&fields, "%Y-%m-%d %H:%M:%S") << ' ' << (offset < 0 ? '-' : '+') << std::setfill('0')
        << std::setw(2) << std::abs(offset) / 3600 << ':' << std::setw(2) << (std::abs(offset) % 3600) / 60;
    return out.str();
}

double NotificationFileService::Now() const
{
    const WallClock* clock = m_clock ? m_clock() : nullptr;
    if (!clock) {
        LOG_WARNING << "No wall clock; a notification is recorded as due from the start of 1970";
        return 0.0;
    }
    return clock->UtcNow();
}

NotificationFileService::NotificationFileService(const Files& files, ClockLookup clock)
    : m_files(files), m_clock(std::move(clock))
{
    Load();
}

void NotificationFileService::Load()
{
    const auto path = m_files.DataPath(kFileName);
    if (!m_files.Exists(path)) {
        return;
    }
    const std::optional<std::string> text = m_files.ReadFile(path);
    // An unreadable file becomes a null value and bad JSON a discarded one; neither is an object,
    // so both are kept aside below.
    Json parsed = text ? Json::parse(*text, nullptr, false) : Json();
    if (!parsed.is_object() || !parsed.contains("notifications") || !parsed["notifications"].is_array()) {
        LOG_WARNING << "The notification schedule " << kFileName << " is unreadable; it is kept aside and starts empty";
        m_files.KeepAside(path);
        return;
    }
    for (const Json& entry : parsed["notifications"]) {
        if (!entry.is_object() || !entry.value("id", Json()).is_number_integer() ||
            !entry.value("utc", Json()).is_number()) {
            LOG_WARNING << "A notification of " << kFileName << " has no id or time; it is dropped";
            continue;
        }
        ScheduledNotification notification;
        notification.id = entry["id"].get<int>();
        notification.utcTime = entry["utc"].get<double>();
        notification.title = entry.value("title", std::string());
        notification.text = entry.value("text", std::string());
        // Keeps new ids above the loaded ones: after ids 3 and 7 the next is 8. CancelAll leaves
        // the counter alone, so ids are not reused within a run.
        m_nextId = std::max(m_nextId, notification.id + 1);
        m_scheduled.push_back(std::move(notification));
    }
}

void NotificationFileService::CancelAll()
{
    LOG_INFO << "Notifications cancelled (" << m_scheduled.size() << " were scheduled)";
    m_scheduled.clear();
    Write();
}

int NotificationFileService::Schedule(int delaySeconds, const std::string& title, const std::string& text,
                                      const NotificationStyle& /*style*/)
{
    ScheduledNotification notification;
    notification.id = m_nextId++;
    // Times fall on whole seconds and a negative delay counts as 0: at 1000.7 a delay of 60 gives
    // 1060.
    notification.utcTime = std::floor(Now()) + std::max(0, delaySeconds);
    notification.title = title;
    notification.text = text;
    LOG_INFO << "Notification " << notification.id << " scheduled for " << LocalText(notification.utcTime)
             << ": " << title;
    m_scheduled.push_back(std::move(notification));
    Write();
    // The local notification has been moved from, so the id is read from the stored copy.
    return m_scheduled.back().id;
}

void NotificationFileService::Write() const
{
    Json list = Json::array();
    for (const ScheduledNotification& notification : m_scheduled) {
        list.push_back({{"id", notification.id},
                        {"time", LocalText(notification.utcTime)},
                        {"utc", notification.utcTime},
                        {"title", notification.title},
                        {"text", notification.text}});
    }
    const Json document = {{"notifications", list}};
    // The replace handler substitutes invalid UTF-8 in a title or text, where the default one
    // would throw.
    if (!m_files.EnsureDataDirectory() ||
        !m_files.WriteFileAtomic(m_files.DataPath(kFileName),
                                 document.dump(2, ' ', false, Json::error_handler_t::replace))) {
        LOG_WARNING << "The notification schedule could not be written to " << kFileName
                    << "; it is kept in memory for this run";
    }
}

}  // namespace services
