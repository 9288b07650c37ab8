/*
 * Checks reminders from the choice of their times down to the file that keeps them. The first
 * fixture sets the process's zone to one with summer time, starts the clock at a local date and
 * hour, lets PushNotification schedule into a recorder and turns each UTC moment back into a local
 * day offset, hour and minute, so expectations read like a wall clock. A test without a fixture
 * looks for the texts of the notification kinds in the game's resources. The last fixture works on
 * the file-backed service, reopening it to prove that the schedule survives outside the object.
 */
#include "game/retention/PushNotification.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "platform/services/Files.h"
#include "platform/services/Localization.h"
#include "platform/services/NotificationFileService.h"
#include "support/NotificationRecorder.h"
#include "support/ScopedEnv.h"

namespace game {
namespace {

// Central European rules in POSIX form, so no zone database is needed: summer time from the last Sunday of
// March 02:00 to the last Sunday of October 03:00.
constexpr const char* kZoneWithSummerTime = "CET-1CEST,M3.5.0,M10.5.0/3";

// The process's zone for one test; the C library re-reads it on both ends.
class ScopedZone {
public:
    // The member sets TZ before the constructor body runs, so tzset already reads the new zone.
    explicit ScopedZone(const char* zone) : m_env("TZ", zone) { ::tzset(); }
    ~ScopedZone() { ::tzset(); }

private:
    tests::ScopedEnv m_env;
};

// Declared ahead because Readings names the type before its definition; an alias does not need the
// complete type.
struct LocalReading;
using Readings = std::vector<std::pair<std::string, struct LocalReading>>;

struct LocalReading {
    int dayOffset = 0;  // days after the start day
    int hour = 0;
    int minute = 0;
    // Lets whole Readings vectors be compared with one EXPECT_EQ.
    bool operator==(const LocalReading&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints a mismatch as "day+1 8:0"
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const LocalReading& r)
{
    return out << "day+" << r.dayOffset << " " << r.hour << ":" << r.minute;
}

class PushNotificationTest : public tests::StoreFixture {
protected:
    PushNotificationTest()
    {
        Clock().FollowZoneRules(true);
        auto recorder = std::make_unique<tests::NotificationRecorder>(Clock());
        // The plain pointer is taken before ownership moves to the engine's services; it stays
        // usable only as long as the service is registered there.
        notifications = recorder.get();
        engine.Services().Add<services::NotificationService>(std::move(recorder));
        // The ice cream truck is open from the first level.
        WriteResource("item_config", R"({"items":[
 {"id":100000,"itemName":"Anti_OverCook","unlock":"1_1","cost":10},
 {"id":102000,"itemName":"Ice_Cream","unlock":"1_1","cost":10}]})");
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        // Level 1-1 is the unlock level given for the ice cream truck in the item list above, so
        // its reminder can take part.
        store->SetLevelState(1, 1, 1);
        push = store->GetObject().AddComponent<PushNotification>();
        engine.Step();
    }

    // Sets the clock to a local time of the test's zone, read by the C library as an independent check.
    void StartAtLocal(int year, int month, int day, int hour, int minute)
    {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        // A negative value makes mktime work out by itself whether summer time applies on that
        // date.
        fields.tm_isdst = -1;
        start = fields;
        Clock().Set(static_cast<double>(std::mktime(&fields)));
        // The day of the year is filled in by mktime, so it can be read only after the call.
        startDay = fields.tm_yday;
    }

    LocalReading Reading(double utc) const
    {
        const auto moment = static_cast<std::time_t>(utc);
        std::tm local{};
        localtime_r(&moment, &local);
        // The offset is a difference of days of the year, so it holds only while the start and the
        // reminders lie in the same calendar year, as they do for the January and March starts
        // used here.
        return {local.tm_yday - startDay, local.tm_hour, local.tm_min};
    }

    // (kind name, local reading) of every scheduled notification, in order.
    Readings ScheduledReadings() const
    {
        Readings out;
        for (const auto& n : notifications->Scheduled()) {
            std::string kind = n.title;
            // The title here is the text key itself. Cutting the prefix and then "_title" leaves
            // the kind's name, such as DailyMorning.
            kind = kind.substr(std::string(PushNotification::kKeyPrefix).size());
            kind = kind.substr(0, kind.size() - std::string("_title").size());
            out.emplace_back(kind, Reading(n.utcTime));
        }
        return out;
    }

    // Members are initialised before the constructor body, so the zone is in force when the clock
    // is told to follow zone rules and when the engine takes its first step.
    ScopedZone zone{kZoneWithSummerTime};
    tests::NotificationRecorder* notifications = nullptr;
    DataController* store = nullptr;
    PushNotification* push = nullptr;
    std::tm start{};
    int startDay = 0;
};

TEST_F(PushNotificationTest, SixSlotsFollowTheLocalHourAndCarryDueReminders)
{
    // A row gives the local start time and the state of energy and truck, then the six readings in
    // the order they are scheduled. The last two fields have defaults, so rows that are not about
    // the truck leave them out.
    struct Case {
        const char* name;
        int hour;
        int minute;
        int energy;
        double energyStampAgo;  // seconds before the start
        Readings expected;
        // The truck's wait and when it started (seconds before the start); no stamp: never started.
        int iceCreamWait = 0;
        double iceCreamStampAgo = -1.0;
    };
    // Energy gains a unit in 30 minutes and is full at 5. From 1 at 10:00 that takes 4 * 30
    // minutes, which ends at 12:00; from 0 it ends at 12:30, already too far from the slot. A
    // stamp 7300 s old lies past the 7200 s needed, so nothing is left to announce. The truck's
    // 9000 s wait, begun 1800 s ago, has 7200 s to go and also ends at 12:00.
    const Case cases[] = {
        {"at 07:30 every slot of today is still ahead",
         7, 30, 5, 0.0,
         {{"DailyMorning", {0, 8, 0}},
          {"DailyLogin", {0, 12, 0}},
          {"DailyNight", {0, 19, 0}},
          {"Next12hour", {1, 8, 0}},
          {"Next24Hour", {2, 12, 0}},
          {"Next48hour", {3, 8, 0}}}},
        {"at 08:30 every slot whose hour has begun moves a day on",
         8, 30, 5, 0.0,
         {{"DailyMorning", {1, 8, 0}},
          {"DailyLogin", {0, 12, 0}},
          {"DailyNight", {0, 19, 0}},
          {"Next12hour", {2, 8, 0}},
          {"Next24Hour", {2, 12, 0}},
          {"Next48hour", {4, 8, 0}}}},
        {"energy 1 full again at 12:00 takes the midday slot",
         10, 0, 1, 0.0,
         {{"DailyMorning", {1, 8, 0}},
          {"Energ", {0, 12, 0}},
          {"DailyNight", {0, 19, 0}},
          {"Next12hour", {2, 8, 0}},
          {"Next24Hour", {2, 12, 0}},
          {"Next48hour", {4, 8, 0}}}},
        {"energy 0 full at 12:30 is half an hour off and leaves the slot",
         10, 0, 0, 0.0,
         {{"DailyMorning", {1, 8, 0}},
          {"DailyLogin", {0, 12, 0}},
          {"DailyNight", {0, 19, 0}},
          {"Next12hour", {2, 8, 0}},
          {"Next24Hour", {2, 12, 0}},
          {"Next48hour", {4, 8, 0}}}},
        {"the refill already running counts: energy 1 stamped at 10:00, started at 11:00",
         11, 0, 1, 3600.0,
         {{"DailyMorning", {1, 8, 0}},
          {"Energ", {0, 12, 0}},
          {"DailyNight", {0, 19, 0}},
          {"Next12hour", {2, 8, 0}},
          {"Next24Hour", {2, 12, 0}},
          {"Next48hour", {4, 8, 0}}}},
        {"energy whose refill is already over reminds of nothing",
         10, 0, 1, 7300.0,
         {{"DailyMorning", {1, 8, 0}},
          {"DailyLogin", {0, 12, 0}},
          {"DailyNight", {0, 19, 0}},
          {"Next12hour", {2, 8, 0}},
          {"Next24Hour", {2, 12, 0}},
          {"Next48hour", {4, 8, 0}}}},
        {"the ice cream truck ready at 12:00 takes the midday slot",
         10, 0, 5, 0.0,
         {{"DailyMorning", {1, 8, 0}},
          {"IceCream", {0, 12, 0}},
          {"DailyNight", {0, 19, 0}},
          {"Next12hour", {2, 8, 0}},
          {"Next24Hour", {2, 12, 0}},
          {"Next48hour", {4, 8, 0}}},
         9000, 1800.0},
        {"a truck never started reminds of nothing and is not started",
         10, 0, 5, 0.0,
         {{"DailyMorning", {1, 8, 0}},
          {"DailyLogin", {0, 12, 0}},
          {"DailyNight", {0, 19, 0}},
          {"Next12hour", {2, 8, 0}},
          {"Next24Hour", {2, 12, 0}},
          {"Next48hour", {4, 8, 0}}},
         7200, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock must be set before the stamps below, which are counted back from its current
        // time. No clock change falls within the days after 15 January, so the rows differ only in
        // hour and state.
        StartAtLocal(2027, 1, 15, c.hour, c.minute);
        store->gameData.energy = c.energy;
        store->gameData.energyTimeStamp = TimeBaseNow() - c.energyStampAgo;
        store->gameData.IceCreamTimeDuration = c.iceCreamWait;
        // A stamp of 0 means the truck was never started. That row has a wait of 7200 s, which
        // would hit 12:00 if scheduling started it by mistake.
        store->gameData.IceCreamTimeStamp = c.iceCreamStampAgo < 0.0 ? 0.0 : TimeBaseNow() - c.iceCreamStampAgo;
        // SetUpNotification works once per run; without clearing the flag the rows after the first
        // would schedule nothing new.
        push->hasInit = false;
        push->SetUpNotification();
        // An exact match, so reminders left from the row before would show up as extra entries.
        EXPECT_EQ(ScheduledReadings(), c.expected);
        if (c.iceCreamStampAgo < 0.0) {
            EXPECT_EQ(store->gameData.IceCreamTimeStamp, 0.0);
        }
        ASSERT_FALSE(notifications->calls.empty());
        EXPECT_EQ(notifications->calls.front().kind, tests::NotificationRecorder::Call::Kind::CancelAll);
    }
}

TEST_F(PushNotificationTest, SummerTimeStartingTomorrowKeepsTheLocalHours)
{
    // Saturday 2027-03-27, 07:30 winter time; the clocks go forward in the night to Sunday.
    StartAtLocal(2027, 3, 27, 7, 30);
    push->SetUpNotification();
    const Readings expected = {{"DailyMorning", {0, 8, 0}}, {"DailyLogin", {0, 12, 0}},
                               {"DailyNight", {0, 19, 0}},  {"Next12hour", {1, 8, 0}},
                               {"Next24Hour", {2, 12, 0}},  {"Next48hour", {3, 8, 0}}};
    EXPECT_EQ(ScheduledReadings(), expected);
    const auto scheduled = notifications->Scheduled();
    ASSERT_EQ(scheduled.size(), 6u);
    // Tomorrow's 08:00 comes 23 hours after today's: the lost hour is not added to the wait.
    EXPECT_DOUBLE_EQ(scheduled[3].utcTime - scheduled[0].utcTime, 23.0 * 3600.0);
}

TEST_F(PushNotificationTest, SchedulesOncePerRun)
{
    StartAtLocal(2027, 1, 15, 7, 30);
    push->SetUpNotification();
    const std::size_t calls = notifications->calls.size();
    // One CancelAll and six schedules. The count runs from the start of the fixture, so it also
    // shows that the engine step in the constructor scheduled nothing.
    EXPECT_EQ(calls, 7u);
    push->SetUpNotification();
    EXPECT_EQ(notifications->calls.size(), calls);
}

TEST(PushNotificationTextTest, EveryKindThatIsSentHasAnEnglishText)
{
    // The data folder is a temporary one, but the resources come from the default root, so the
    // game's own English texts are checked and not a test's copy.
    const services::Files files(std::filesystem::temp_directory_path(), services::Files::DefaultResourcesRoot());
    const services::Localization english(files);
    for (const PushNotificationType type :
         {PushNotificationType::package, PushNotificationType::Energ, PushNotificationType::IceCream,
          PushNotificationType::DailyMorning, PushNotificationType::DailyLogin, PushNotificationType::DailyNight,
          PushNotificationType::Next12hour, PushNotificationType::Next24Hour, PushNotificationType::Next48hour}) {
        const std::string name = PushNotificationTypeName(type);
        SCOPED_TRACE(name);
        EXPECT_TRUE(english.HasKey(std::string(PushNotification::kKeyPrefix) + name + "_title"));
        EXPECT_TRUE(english.HasKey(std::string(PushNotification::kKeyPrefix) + name + "_des"));
    }
}

class NotificationFileServiceTest : public tests::StoreFixture {
protected:
    services::NotificationFileService MakeService()
    {
        // The clock is fetched through the fixture at the time of use, so the service must not
        // outlive the fixture.
        return services::NotificationFileService(FilesService(), [this] { return &Clock(); });
    }
};

TEST_F(NotificationFileServiceTest, ScheduleIsKeptInTheDataFolderAndReadBack)
{
    {
        // The inner scope destroys the service, so whatever the reopened one knows must come from
        // the file.
        auto service = MakeService();
        service.Schedule(3600, "Lunch", "Come back", {});
        service.Schedule(7200, "Dinner", "Come back", {});
    }
    const std::string text = ReadDataFile(services::NotificationFileService::kFileName);
    EXPECT_NE(text.find("\"Lunch\""), std::string::npos);
    auto reopened = MakeService();
    const auto scheduled = reopened.Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[1].title, "Dinner");
    // The delay is stored as a moment: 7200 s after the fixture's unmoved clock.
    EXPECT_DOUBLE_EQ(scheduled[1].utcTime, kNowUtc + 7200.0);
    // Numbering goes on after the two entries read back, so a new id cannot collide with a stored
    // one.
    EXPECT_EQ(reopened.Schedule(60, "Next", "", {}), 3);
    reopened.CancelAll();
    // Yet another service reads the file, which shows that cancelling reached the disk and not
    // just the object in memory.
    EXPECT_TRUE(MakeService().Scheduled().empty());
    EXPECT_TRUE(log.Contains("Notification 1 scheduled"));
}

TEST_F(NotificationFileServiceTest, DamagedScheduleIsKeptAsideAndStartsEmpty)
{
    WriteDataFile(services::NotificationFileService::kFileName, "{not json");
    auto service = MakeService();
    // Damage must not stop the service: it starts with no entries, and the bad file is kept under
    // a second name.
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_TRUE(DataFileExists(std::string(services::NotificationFileService::kFileName) + ".bad"));
}

}  // namespace
}  // namespace game
