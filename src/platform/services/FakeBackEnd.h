#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/BackEnd.h"

namespace services {

// A back end a test steers: the dependency answer, whether a fetch succeeds, the remote values, and whether
// tasks finish at once (default) or wait for Finish(). Everything reported is kept in Recorder().
class FakeBackEnd : public BackEnd {
public:
    std::shared_ptr<const BackEndTask> CheckAndFixDependenciesAsync() override;
    void SetDefaultsAsync(std::map<std::string, std::string> defaults) override;
    std::shared_ptr<const BackEndTask> FetchAsync(double cacheExpirationSeconds) override;
    bool ActivateAsync() override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void Update(double /*realTime*/) override {}

    void SetDependencyStatus(DependencyStatus status) { m_dependencyStatus = status; }
    void SetFetchSucceeds(bool succeeds) { m_fetchSucceeds = succeeds; }
    // The values the next successful fetch brings.
    void SetRemoteValues(std::map<std::string, std::string> values) { m_remote = std::move(values); }
    // Active values at once, as if fetched and activated.
    void SetActiveValue(const std::string& key, std::string value) { m_active[key] = std::move(value); }
    // While held, tasks stay unfinished until FinishPending().
    void SetHoldTasks(bool hold) { m_hold = hold; }
    void FinishPending();

    int DependencyCheckCount() const { return m_dependencyChecks; }
    int FetchCount() const { return m_fetches; }
    int ActivateCount() const { return m_activations; }
    double LastCacheExpiration() const { return m_lastCacheExpiration; }
    // Every defaults map handed over, in order.
    const std::vector<std::map<std::string, std::string>>& DefaultsHandedOver() const { return m_defaultsCalls; }

    AnalyticsRecorder& Recorder() { return m_recorder; }
    const AnalyticsRecorder& Recorder() const { return m_recorder; }

private:
    struct Pending {
        std::shared_ptr<BackEndTask> task;
        bool isFetch;
    };

    void Finish(Pending& pending);

    DependencyStatus m_dependencyStatus = DependencyStatus::Available;
    bool m_fetchSucceeds = true;
    bool m_hold = false;
    std::map<std::string, std::string> m_remote;
    std::optional<std::map<std::string, std::string>> m_fetched;
    std::map<std::string, std::string, std::less<>> m_active;
    std::map<std::string, std::string, std::less<>> m_defaults;
    std::vector<std::map<std::string, std::string>> m_defaultsCalls;
    std::vector<Pending> m_pending;
    int m_dependencyChecks = 0;
    int m_fetches = 0;
    int m_activations = 0;
    double m_lastCacheExpiration = -1.0;
    AnalyticsRecorder m_recorder;
};

}  // namespace services
