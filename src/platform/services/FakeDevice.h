/*
 * Answers the Device questions from plain members that a test sets beforehand, and keeps what the
 * game did, its opened links and its quit request, for the test to read afterwards.
 */
#pragma once

#include "platform/services/Device.h"

#include <string>
#include <utility>
#include <vector>

namespace services {

// A device a test steers: every answer is settable, opened links are recorded, nothing leaves the process.
class FakeDevice : public Device {
public:
    std::string UniqueIdentifier() const override { return m_uniqueId; }
    std::string Model() const override { return m_model; }
    std::string ApplicationVersion() const override { return m_version; }
    std::string Platform() const override { return m_platform; }
    bool IsInternetReachable() const override { return m_internetReachable; }
    // Refuses what LocalDevice refuses; otherwise records the link and answers SetOpenUrlSucceeds.
    bool OpenUrl(const std::string& url) override;
    // Raises a flag and nothing more; it stays up until ClearQuitRequest, so one instance can
    // serve several quit checks.
    void Quit() override { m_quitRequested = true; }
    bool QuitRequested() const override { return m_quitRequested; }

    void SetUniqueIdentifier(std::string id) { m_uniqueId = std::move(id); }
    void SetModel(std::string model) { m_model = std::move(model); }
    void SetApplicationVersion(std::string version) { m_version = std::move(version); }
    void SetPlatform(std::string platform) { m_platform = std::move(platform); }
    void SetInternetReachable(bool reachable) { m_internetReachable = reachable; }
    void SetOpenUrlSucceeds(bool succeeds) { m_openUrlSucceeds = succeeds; }
    void ClearQuitRequest() { m_quitRequested = false; }

    // Holds accepted links in call order, duplicates included. The reference shows later calls
    // too.
    const std::vector<std::string>& OpenedUrls() const { return m_openedUrls; }

private:
    std::string m_uniqueId = "0123456789abcdef0123456789abcdef";
    std::string m_model = "Test Device";
    std::string m_version = GAME_VERSION;
    std::string m_platform = "Test";
    bool m_internetReachable = true;
    // Changes just the answer of OpenUrl: with false, an accepted link is still recorded, as an
    // attempt that failed.
    bool m_openUrlSucceeds = true;
    bool m_quitRequested = false;
    std::vector<std::string> m_openedUrls;
};

}  // namespace services
