/*
 * Answers questions about the device and opens links on a Linux desktop. The constructor settles
 * the device identifier, reusing the stored one if it is well formed. OpenUrl filters a link,
 * records it and, unless links are only recorded, has Launch start xdg-open as a child process.
 * The child's id stays in m_launchers until ReapLaunchers collects it, before a later launch or in
 * the destructor.
 */
#include "platform/services/LocalDevice.h"

#include "platform/engine/Log.h"
#include "platform/services/SettingsStore.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace services {
namespace {

// Only lower-case hexadecimal digits pass, the same set NewUniqueId draws from; an identifier with
// an "A" in it would be replaced.
bool IsUniqueId(std::string_view id)
{
    return id.size() == LocalDevice::kUniqueIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string NewUniqueId()
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::random_device entropy;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    id.reserve(LocalDevice::kUniqueIdLength);
    for (std::size_t i = 0; i < LocalDevice::kUniqueIdLength; ++i) {
        id += kHexDigits[digit(entropy)];
    }
    return id;
}

}  // namespace

LocalDevice::LocalDevice(SettingsStore& settings, UrlLaunch launch) : m_settings(settings), m_launch(launch)
{
    m_uniqueId = m_settings.GetString(kUniqueIdKey);
    if (!IsUniqueId(m_uniqueId)) {
        if (m_settings.HasKey(kUniqueIdKey)) {
            LOG_WARNING << "Stored device identifier is malformed; making a new one";
        }
        m_uniqueId = NewUniqueId();
        m_settings.SetString(kUniqueIdKey, m_uniqueId);
        // Saved at once: an identifier that changes after a crash would split the player's records.
        m_settings.Save();
    }
}

LocalDevice::~LocalDevice()
{
    ReapLaunchers();
}

std::string LocalDevice::Model() const
{
    return "Desktop";
}

std::string LocalDevice::ApplicationVersion() const
{
    return GAME_VERSION;
}

std::string LocalDevice::Platform() const
{
    return "Linux";
}

bool LocalDevice::IsInternetReachable() const
{
    // Counts as reachable unless the setting holds 0, so a missing key means online.
    return m_settings.GetInt(kInternetReachableKey, 1) != 0;
}

bool LocalDevice::OpenUrl(const std::string& url)
{
    if (!IsOpenableUrl(url)) {
        LOG_WARNING << "Refused to open a link that is not http, https or mailto: " << LoggableUrl(url);
        return false;
    }
    // Recorded before the launch, so a link stays in the list even when xdg-open cannot be
    // started; refused links never enter it.
    m_openedUrls.push_back(url);
    if (m_launch == UrlLaunch::RecordOnly) {
        LOG_INFO << "Would open " << LoggableUrl(url) << " (links are only recorded in this mode)";
        return true;
    }
    return Launch(url);
}

bool LocalDevice::Launch(const std::string& url)
{
    ReapLaunchers();
    // An argument vector, never a shell: nothing in the link can run as a command.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Success means only that the process was started. Whether xdg-open then managed to open the
    // link is not known here.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        LOG_WARNING << "Could not open " << LoggableUrl(url) << ": starting xdg-open failed (" << std::strerror(error)
                    << ")";
        return false;
    }
    m_launchers.push_back(pid);
    LOG_INFO << "Opened " << LoggableUrl(url);
    return true;
}

// With WNOHANG, waitpid returns 0 for a child that is still running, and its id is kept. The
// child's id (it has ended) or -1 (nothing to wait for) drops the entry.
void LocalDevice::ReapLaunchers()
{
    // xdg-open exits once the browser has the link; reaping without waiting keeps no zombies around.
    std::erase_if(m_launchers, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace services
