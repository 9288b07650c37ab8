/*
 * Drives the local back end with a hand-moved clock and a remote configuration file in a temporary
 * folder. A fetch reads that file and finishes during a later update, and its values answer once
 * they are activated; until then the defaults do. Further tests cover failed fetches, the
 * dependency check and the recorder that analytics and attribution share. The last test does the
 * same for the fake back end, whose tasks finish on request and not by time.
 */
#include "platform/services/LocalBackEnd.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/FakeBackEnd.h"
#include "platform/services/Files.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/SettingsStore.h"
#include "support/TempDir.h"

namespace services {
namespace {

// Builds back ends on real files, settings and a recorder, all below one temporary folder. The
// order of the members matters: the log capture comes first to span the life of the others, and
// the files object needs the folder before the settings and the recorder can use it.
class LocalBackEndTest : public ::testing::Test {
protected:
    // An output stream does not create folders, so without this WriteRemoteConfig would write
    // nothing.
    LocalBackEndTest() { m_files.EnsureDataDirectory(); }

    void WriteRemoteConfig(const std::string& text)
    {
        std::ofstream(m_files.DataPath(LocalBackEnd::kRemoteConfigFile), std::ios::binary) << text;
    }

    // The connectivity callback reads m_online when it is called, so a test can change the flag
    // after the back end is made. The callback captures the fixture, which must outlive the back
    // end.
    std::unique_ptr<LocalBackEnd> Make(LocalBackEnd::Dependencies dependencies = LocalBackEnd::Dependencies::Check)
    {
        return std::make_unique<LocalBackEnd>(
            m_files, m_settings, [this] { return m_online; }, m_recorder, dependencies);
    }

    // Runs the back end's per-frame update until `seconds` of real time have passed.
    void Advance(LocalBackEnd& backEnd, double seconds)
    {
        // Nothing sleeps here. The clock jumps ahead and Update runs once with the new absolute
        // time, so two calls with 1 and 2 seconds give updates at 1 and 3.
        m_now += seconds;
        backEnd.Update(m_now);
    }

    engine::LogCapture m_log;
    tests::TempDir m_dir;
    Files m_files{m_dir / "data", m_dir / "resources"};
    SettingsStore m_settings{m_files};
    AnalyticsRecorder m_recorder{m_files.DataPath(AnalyticsRecorder::kFileName)};
    bool m_online = true;
    double m_now = 0.0;
};

TEST_F(LocalBackEndTest, FetchedValuesAnswerOnlyAfterActivation)
{
    // The value of item_config is a string that itself holds JSON, hence the escaped quotes.
    // GetString must return it with the escapes resolved.
    WriteRemoteConfig(R"({"item_config": "{\"items\":[]}", "rate_config": "0"})");
    auto backEnd = Make();
    backEnd->SetDefaultsAsync({{"rate_config", "1"}, {"version_data", "{}"}});

    auto fetch = backEnd->FetchAsync(0.0);
    // The first step ends at half the delay and the second at one and a half, so the fetch is seen
    // both before and after it is due.
    Advance(*backEnd, LocalBackEnd::kFetchDelay / 2);
    EXPECT_FALSE(fetch->isDone);
    Advance(*backEnd, LocalBackEnd::kFetchDelay);
    ASSERT_TRUE(fetch->isDone);
    EXPECT_FALSE(fetch->isFaulted);
    // The file says "0", but a finished fetch alone must not change the answers.
    EXPECT_EQ(backEnd->GetString("rate_config"), "1");

    EXPECT_TRUE(backEnd->ActivateAsync());
    EXPECT_EQ(backEnd->GetString("rate_config"), "0");
    EXPECT_EQ(backEnd->GetString("item_config"), R"({"items":[]})");
    // The remote file does not have this key, so activation must leave its default in place.
    EXPECT_EQ(backEnd->GetString("version_data"), "{}");
    EXPECT_EQ(backEnd->GetString("unknown"), std::nullopt);
    // Nothing new was fetched since the first activation, so the second reports no change.
    EXPECT_FALSE(backEnd->ActivateAsync());
}

TEST_F(LocalBackEndTest, RemoteValueThatIsNotATextIsIgnoredWithALogLine)
{
    // An object, a number and a string: one bad value must not fail the fetch or drop the good
    // entry beside it.
    WriteRemoteConfig(R"({"iap_packs": {"packs": []}, "rate_config": 0, "free_gift_data": "{}"})");
    auto backEnd = Make();
    backEnd->SetDefaultsAsync({{"iap_packs", "built-in"}});

    auto fetch = backEnd->FetchAsync(0.0);
    Advance(*backEnd, LocalBackEnd::kFetchDelay);
    ASSERT_TRUE(fetch->isDone);
    ASSERT_FALSE(fetch->isFaulted);
    backEnd->ActivateAsync();

    // Both keys are ignored remotely. This one falls back to its default, while rate_config has
    // none and so has no value.
    EXPECT_EQ(backEnd->GetString("iap_packs"), "built-in");
    EXPECT_EQ(backEnd->GetString("rate_config"), std::nullopt);
    EXPECT_EQ(backEnd->GetString("free_gift_data"), "{}");
    EXPECT_TRUE(m_log.Contains("\"iap_packs\" is not a text"));
    EXPECT_TRUE(m_log.Contains("\"rate_config\" is not a text"));
}

TEST_F(LocalBackEndTest, UnreadableRemoteConfigurationIsAFailedFetch)
{
    struct Case {
        const char* name;
        const char* text;  // null: no file
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"not JSON", "{\"item_config\": "},
        {"an array", "[\"item_config\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the row before. Removing a file that does not exist is no error,
        // which the first row relies on.
        std::filesystem::remove(m_files.DataPath(LocalBackEnd::kRemoteConfigFile));
        if (c.text) {
            WriteRemoteConfig(c.text);
        }
        auto backEnd = Make();
        auto fetch = backEnd->FetchAsync(0.0);
        Advance(*backEnd, LocalBackEnd::kFetchDelay);
        ASSERT_TRUE(fetch->isDone);
        EXPECT_TRUE(fetch->isFaulted);
        EXPECT_FALSE(fetch->error.empty());
        // A failed fetch leaves nothing to activate.
        EXPECT_FALSE(backEnd->ActivateAsync());
    }
}

TEST_F(LocalBackEndTest, OfflineFetchFailsOnlyAtTheTimeOut)
{
    // A readable file is in place, so the failure can come only from being offline.
    WriteRemoteConfig(R"({"rate_config": "0"})");
    m_online = false;
    auto backEnd = Make();
    auto fetch = backEnd->FetchAsync(0.0);

    // The two steps add up to the timeout itself, so a fetch counts as timed out at the limit and
    // not just beyond it.
    Advance(*backEnd, LocalBackEnd::kFetchTimeout - 0.5);
    EXPECT_FALSE(fetch->isDone);
    Advance(*backEnd, 0.5);
    ASSERT_TRUE(fetch->isDone);
    EXPECT_TRUE(fetch->isFaulted);
    EXPECT_FALSE(backEnd->ActivateAsync());
}

TEST_F(LocalBackEndTest, DependencyCheckFailsBySettingOrSwitch)
{
    struct Case {
        const char* name;
        int setting;
        LocalBackEnd::Dependencies dependencies;
        DependencyStatus expected;
    };
    const Case cases[] = {
        {"by default", 0, LocalBackEnd::Dependencies::Check, DependencyStatus::Available},
        {"the setting", 1, LocalBackEnd::Dependencies::Check, DependencyStatus::UnavailableOther},
        {"the switch", 0, LocalBackEnd::Dependencies::AlwaysFail, DependencyStatus::UnavailableOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for each row because the settings are shared: the third row needs the 1 of the
        // second back at 0 to show that the switch alone is enough.
        m_settings.SetInt(LocalBackEnd::kDependenciesFailKey, c.setting);
        auto backEnd = Make(c.dependencies);
        auto check = backEnd->CheckAndFixDependenciesAsync();
        EXPECT_FALSE(check->isDone);  // answered on the next update, never inside the call
        // No time passes. The check waits for an update, not for a delay.
        Advance(*backEnd, 0.0);
        ASSERT_TRUE(check->isDone);
        EXPECT_EQ(check->status, c.expected);
    }
}

TEST_F(LocalBackEndTest, EventsPropertiesAndAttributionGoToOneRecorderAndTheLog)
{
    auto backEnd = Make();
    LocalAttribution attribution(m_recorder);

    // The cast picks the 64-bit integer alternative, which std::get below asks for by exact type;
    // it throws if another one is held.
    backEnd->LogEvent("earn_gold", {{"source", std::string("win.level")}, {"amount", std::int64_t{120}}});
    backEnd->SetUserProperty("player_class", "3");
    attribution.TrackEvent("level_achieved", {{"level", "1_4"}});

    ASSERT_EQ(m_recorder.Records().size(), 3u);
    const AnalyticsRecord& event = m_recorder.Records()[0];
    EXPECT_EQ(event.kind, AnalyticsRecord::Kind::Event);
    ASSERT_NE(event.Find("amount"), nullptr);
    EXPECT_EQ(std::get<std::int64_t>(event.Find("amount")->value), 120);
    EXPECT_EQ(m_recorder.Records()[1].kind, AnalyticsRecord::Kind::UserProperty);
    EXPECT_EQ(m_recorder.Records()[2].kind, AnalyticsRecord::Kind::Attribution);

    // The recorder is still alive here, so each record must reach the file as it is made. A line
    // is one JSON document, and parse throws on a damaged one, which fails the test.
    std::ifstream in(m_files.DataPath(AnalyticsRecorder::kFileName));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "earn_gold");
    EXPECT_EQ(lines[0]["params"]["source"], "win.level");
    EXPECT_EQ(lines[0]["params"]["amount"], 120);
    EXPECT_EQ(lines[1]["kind"], "user_property");
    EXPECT_EQ(lines[1]["params"]["value"], "3");
    EXPECT_EQ(lines[2]["kind"], "attribution");
    EXPECT_EQ(lines[2]["params"]["level"], "1_4");
}

TEST(FakeBackEndTest, HeldTasksFinishWhenTheTestSaysSo)
{
    FakeBackEnd backEnd;
    // Holding has to be switched on before the calls, or there would be no open task to look at.
    backEnd.SetHoldTasks(true);
    backEnd.SetFetchSucceeds(false);
    backEnd.SetDependencyStatus(DependencyStatus::UnavailableMissing);

    auto check = backEnd.CheckAndFixDependenciesAsync();
    auto fetch = backEnd.FetchAsync(0.0);
    EXPECT_FALSE(check->isDone);
    EXPECT_FALSE(fetch->isDone);

    // Finishes both held tasks at once, each with the result set above.
    backEnd.FinishPending();
    EXPECT_EQ(check->status, DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(fetch->isDone);
    EXPECT_TRUE(fetch->isFaulted);
    EXPECT_FALSE(backEnd.ActivateAsync());
}

}  // namespace
}  // namespace services
