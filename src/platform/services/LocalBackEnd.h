#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/BackEnd.h"

namespace services {

class AnalyticsRecorder;
class Files;
class SettingsStore;

// The back end on this machine. Remote values are the texts of "remote_config.json" in the data folder, an
// object of key/text pairs a player or a test edits to change the tables without rebuilding; a missing or
// unreadable file is a failed fetch. A fetch ends kFetchDelay after it was asked for, or fails after
// kFetchTimeout while `isReachable` says there is no connection. Analytics go to the recorder ("analytics.jsonl").
//
// The dependency check fails when the setting "backend_dependencies_fail" is 1 or the constructor says so.
class LocalBackEnd : public BackEnd {
public:
    static constexpr std::string_view kRemoteConfigFile = "remote_config.json";
    static constexpr std::string_view kDependenciesFailKey = "backend_dependencies_fail";
    static constexpr double kFetchDelay = 0.2;
    static constexpr double kFetchTimeout = 5.0;

    enum class Dependencies { Check, AlwaysFail };

    LocalBackEnd(const Files& files, const SettingsStore& settings, std::function<bool()> isReachable,
                 AnalyticsRecorder& recorder, Dependencies dependencies = Dependencies::Check);

    std::shared_ptr<const BackEndTask> CheckAndFixDependenciesAsync() override;
    void SetDefaultsAsync(std::map<std::string, std::string> defaults) override;
    std::shared_ptr<const BackEndTask> FetchAsync(double cacheExpirationSeconds) override;
    bool ActivateAsync() override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void Update(double realTime) override;

    // Reads a remote-configuration text: every key with a text value; nullopt when it is not a JSON object.
    static std::optional<std::map<std::string, std::string>> ParseRemoteValues(std::string_view text);

private:
    struct Pending {
        std::shared_ptr<BackEndTask> task;
        enum class Kind { Dependencies, Fetch } kind;
        double dueAt = 0.0;  // real time at which it finishes
        bool timesOut = false;
        bool cached = false;  // a fetch answered from the last one
    };

    void FinishFetch(BackEndTask& task, bool timedOut);

    const Files& m_files;
    const SettingsStore& m_settings;
    std::function<bool()> m_isReachable;
    AnalyticsRecorder& m_recorder;
    Dependencies m_dependencies;
    std::map<std::string, std::string, std::less<>> m_defaults;
    std::map<std::string, std::string, std::less<>> m_active;
    std::optional<std::map<std::string, std::string, std::less<>>> m_fetched;  // fetched, not yet active
    double m_now = 0.0;
    double m_lastFetchAt = -1.0;
    std::vector<Pending> m_pending;
};

}  // namespace services
