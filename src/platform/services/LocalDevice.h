#pragma once

#include "platform/services/Device.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace services {

class SettingsStore;

// The device as this desktop machine answers for it. Reachability is a setting ("internet_reachable", default 1)
// so a player or a test can play offline on purpose.
class LocalDevice : public Device {
public:
    // Browser hands links to xdg-open; RecordOnly (headless runs, tests) only records and logs them.
    enum class UrlLaunch { Browser, RecordOnly };

    static constexpr std::string_view kUniqueIdKey = "device_unique_id";
    static constexpr std::string_view kInternetReachableKey = "internet_reachable";
    static constexpr std::size_t kUniqueIdLength = 32;

    LocalDevice(SettingsStore& settings, UrlLaunch launch);
    ~LocalDevice() override;
    LocalDevice(const LocalDevice&) = delete;
    LocalDevice& operator=(const LocalDevice&) = delete;

    std::string UniqueIdentifier() const override { return m_uniqueId; }
    std::string Model() const override;
    std::string ApplicationVersion() const override;
    std::string Platform() const override;
    bool IsInternetReachable() const override;
    bool OpenUrl(const std::string& url) override;
    void Quit() override { m_quitRequested = true; }
    bool QuitRequested() const override { return m_quitRequested; }

    // Every link accepted by OpenUrl, in order.
    const std::vector<std::string>& OpenedUrls() const { return m_openedUrls; }

private:
    bool Launch(const std::string& url);
    void ReapLaunchers();

    SettingsStore& m_settings;
    UrlLaunch m_launch;
    std::string m_uniqueId;
    std::vector<std::string> m_openedUrls;
    std::vector<pid_t> m_launchers;  // xdg-open processes not yet reaped
    bool m_quitRequested = false;
};

}  // namespace services
