/*
 * Checks the local device against real settings files and a real child process, and the fake
 * device against the same link rules. One table of links serves both, so a test that uses the fake
 * meets the refusals of the real one. Most tests build the device in record-only mode, which notes
 * links without launching anything; the two browser tests replace PATH to control what is started.
 * Log captures are set up before the call whose lines they check.
 */
#include "platform/services/FakeDevice.h"
#include "platform/services/Files.h"
#include "platform/services/LocalDevice.h"
#include "platform/services/SettingsStore.h"

#include "platform/engine/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace services {
namespace {

namespace fs = std::filesystem;

// One link and whether OpenUrl must accept it.
struct UrlCase {
    const char* url;
    bool openable;
};

// Web and mail links pass, whatever the case of the scheme. Refused are other schemes, text that a
// launched program could take for an option, spaces and line breaks, web links with a user name
// and password, and mail links without an address. A line break in a mail link could otherwise add
// a header such as Bcc.
const UrlCase kUrlCases[] = {
    {"https://example.com/help", true},
    {"http://example.com", true},
    {"mailto:support@example.com?subject=Hi", true},
    {"HTTPS://EXAMPLE.COM/", true},
    {"", false},
    {"ftp://example.com/file", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"-display :1", false},
    {"https://exa mple.com", false},
    {"https://user:pw@example.com/", false},
    {"mailto:", false},
    {"mailto:a@b.c\nBcc:x@y.z", false},
};

// Files takes its paths from the temporary folder and the settings use Files, so the members must
// keep this order.
class LocalDeviceTest : public ::testing::Test {
protected:
    tests::TempDir m_dir;
    Files m_files{m_dir / "data", m_dir / "resources"};
    SettingsStore m_settings{m_files};
};

TEST_F(LocalDeviceTest, MakesAUniqueIdentifierOnceAndKeepsIt)
{
    const LocalDevice first(m_settings, LocalDevice::UrlLaunch::RecordOnly);
    const std::string id = first.UniqueIdentifier();

    // The identifier is 32 lowercase hexadecimal digits.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_FALSE(m_settings.HasUnsavedChanges());

    // A new settings store reads the file, so this proves the identifier was saved, not just kept in memory.
    SettingsStore reloaded(m_files);
    EXPECT_EQ(LocalDevice(reloaded, LocalDevice::UrlLaunch::RecordOnly).UniqueIdentifier(), id);
}

TEST_F(LocalDeviceTest, ReplacesAMalformedIdentifier)
{
    // Set before the device is built, because the constructor is where a stored identifier is
    // checked and replaced.
    m_settings.SetString(LocalDevice::kUniqueIdKey, "not-an-id");
    engine::LogCapture log;

    const LocalDevice device(m_settings, LocalDevice::UrlLaunch::RecordOnly);

    EXPECT_NE(device.UniqueIdentifier(), "not-an-id");
    EXPECT_EQ(device.UniqueIdentifier().size(), 32u);
    EXPECT_EQ(m_settings.GetString(LocalDevice::kUniqueIdKey), device.UniqueIdentifier());
    EXPECT_TRUE(log.Contains("malformed"));
}

TEST_F(LocalDeviceTest, DescribesThisMachine)
{
    const LocalDevice device(m_settings, LocalDevice::UrlLaunch::RecordOnly);
    EXPECT_EQ(device.Model(), "Desktop");
    // Ties this test to a Linux build; GAME_VERSION has to be defined by the build as well.
    EXPECT_EQ(device.Platform(), "Linux");
    EXPECT_EQ(device.ApplicationVersion(), GAME_VERSION);
}

TEST_F(LocalDeviceTest, ReachabilityFollowsTheSetting)
{
    const LocalDevice device(m_settings, LocalDevice::UrlLaunch::RecordOnly);
    // With no setting stored, the device counts as online.
    EXPECT_TRUE(device.IsInternetReachable());

    // The same device object must see the change, so the setting is read at each call and not kept
    // from construction.
    m_settings.SetInt(LocalDevice::kInternetReachableKey, 0);
    EXPECT_FALSE(device.IsInternetReachable());

    m_settings.SetInt(LocalDevice::kInternetReachableKey, 1);
    EXPECT_TRUE(device.IsInternetReachable());
}

TEST_F(LocalDeviceTest, OpensOnlyWebAndMailLinks)
{
    LocalDevice device(m_settings, LocalDevice::UrlLaunch::RecordOnly);
    std::vector<std::string> expected;
    for (const UrlCase& row : kUrlCases) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(device.OpenUrl(row.url), row.openable);
        if (row.openable) {
            expected.push_back(row.url);
        }
    }
    // The list holds accepted links in call order and no trace of the refused ones.
    EXPECT_EQ(device.OpenedUrls(), expected);
}

TEST_F(LocalDeviceTest, LogsLinksWithoutQueriesOrMailAddresses)
{
    LocalDevice device(m_settings, LocalDevice::UrlLaunch::RecordOnly);
    engine::LogCapture log;

    // The log keeps the address up to the question mark. For mail links the player's name must not
    // appear.
    device.OpenUrl("https://example.com/reset?token=s3cret");
    device.OpenUrl("mailto:player.name@example.com");

    EXPECT_TRUE(log.Contains("https://example.com/reset"));
    EXPECT_FALSE(log.Contains("s3cret"));
    EXPECT_FALSE(log.Contains("player.name"));
}

TEST_F(LocalDeviceTest, BrowserLaunchPassesTheLinkAsOneArgumentWithoutAShell)
{
    // A stand-in xdg-open that writes its first argument to a file, found first on PATH.
    const fs::path bin = m_dir / "bin";
    const fs::path out = m_dir / "opened.txt";
    fs::create_directories(bin);
    // The script writes to a .part file and then renames it. The final name thus appears with its
    // full content, and the wait below cannot read half a link.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > \"$LINK_OUT.part\" && mv \"$LINK_OUT.part\" "
                                       "\"$LINK_OUT\"\n";
    // A file made by a stream is not executable, and the launch would fail without this.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* systemPath = std::getenv("PATH");
    // The test folder comes first so that its xdg-open wins. The system folders stay behind it
    // because the script needs mv.
    tests::ScopedEnv path("PATH", bin.string() + ":" + (systemPath ? systemPath : "/usr/bin:/bin"));
    tests::ScopedEnv linkOut("LINK_OUT", out.string());
    const std::string url = "https://example.com/a;echo$(id)`id`|x&y>z";

    LocalDevice device(m_settings, LocalDevice::UrlLaunch::Browser);
    ASSERT_TRUE(device.OpenUrl(url));

    // The script runs in its own process and may finish after OpenUrl returns, so the test polls
    // every 5 ms for up to 10 s. If the file does not appear in that time, the comparison below
    // fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A shell would have cut the link at ; | & > and run the $(...) and `...` parts.
    EXPECT_EQ(m_files.ReadFile(out), url);
}

TEST_F(LocalDeviceTest, BrowserLaunchWithoutXdgOpenFailsWithALogLine)
{
    // This folder is not created, so the search for xdg-open finds nothing.
    tests::ScopedEnv path("PATH", (m_dir / "empty").string());
    LocalDevice device(m_settings, LocalDevice::UrlLaunch::Browser);
    engine::LogCapture log;

    EXPECT_FALSE(device.OpenUrl("https://example.com"));
    EXPECT_TRUE(log.Contains("starting xdg-open failed"));
}

TEST_F(LocalDeviceTest, QuitSetsTheFlagTheAppReads)
{
    LocalDevice device(m_settings, LocalDevice::UrlLaunch::RecordOnly);
    EXPECT_FALSE(device.QuitRequested());
    device.Quit();
    EXPECT_TRUE(device.QuitRequested());
}

TEST(FakeDevice, AnswersWhatTheTestSets)
{
    FakeDevice device;
    device.SetUniqueIdentifier("fixed");
    device.SetModel("Phone");
    device.SetPlatform("Android");
    device.SetApplicationVersion("9.9.9");
    device.SetInternetReachable(false);

    EXPECT_EQ(device.UniqueIdentifier(), "fixed");
    EXPECT_EQ(device.Model(), "Phone");
    EXPECT_EQ(device.Platform(), "Android");
    EXPECT_EQ(device.ApplicationVersion(), "9.9.9");
    EXPECT_FALSE(device.IsInternetReachable());
}

// Runs the shared table on the fake, then makes an acceptable link fail on demand.
TEST(FakeDevice, RecordsLinksAndRefusesWhatTheRealDeviceRefuses)
{
    FakeDevice device;
    std::vector<std::string> expected;
    for (const UrlCase& row : kUrlCases) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(device.OpenUrl(row.url), row.openable);
        if (row.openable) {
            expected.push_back(row.url);
        }
    }
    EXPECT_EQ(device.OpenedUrls(), expected);

    device.SetOpenUrlSucceeds(false);
    EXPECT_FALSE(device.OpenUrl("https://example.com/store"));
    // A link that fails by this switch is still recorded, unlike one refused by the rules, so a
    // test can check what was attempted.
    EXPECT_EQ(device.OpenedUrls().back(), "https://example.com/store");
}

}  // namespace
}  // namespace services
