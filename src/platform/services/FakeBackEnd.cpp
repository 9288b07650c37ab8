/*
 * Plays a back end in memory, with tasks that finish at once or wait in a queue while held. A
 * fetch that succeeds stores its values in m_fetched, and they stay invisible to GetString until
 * ActivateAsync moves them into m_active. Events and user properties go straight to the recorder.
 */
#include "platform/services/FakeBackEnd.h"

#include <utility>

namespace services {

std::shared_ptr<const BackEndTask> FakeBackEnd::CheckAndFixDependenciesAsync()
{
    ++m_dependencyChecks;
    m_pending.push_back(Pending{std::make_shared<BackEndTask>(), false});
    // Shares the task with the caller before FinishPending empties the queue, so the caller sees
    // isDone change later.
    auto task = m_pending.back().task;
    if (!m_hold) {
        FinishPending();
    }
    return task;
}

void FakeBackEnd::SetDefaultsAsync(std::map<std::string, std::string> defaults)
{
    m_defaultsCalls.push_back(defaults);
    m_defaults.clear();
    for (auto& [key, value] : defaults) {
        m_defaults.emplace(key, std::move(value));
    }
}

std::shared_ptr<const BackEndTask> FakeBackEnd::FetchAsync(double cacheExpirationSeconds)
{
    ++m_fetches;
    m_lastCacheExpiration = cacheExpirationSeconds;
    m_pending.push_back(Pending{std::make_shared<BackEndTask>(), true});
    auto task = m_pending.back().task;
    if (!m_hold) {
        FinishPending();
    }
    return task;
}

bool FakeBackEnd::ActivateAsync()
{
    ++m_activations;
    if (!m_fetched) {
        return false;
    }
    // Merges rather than replaces: active {a:1, b:2} and fetched {b:3} give {a:1, b:3}. The reset
    // below makes a second activation without a new fetch return false.
    for (auto& [key, value] : *m_fetched) {
        m_active[key] = std::move(value);
    }
    m_fetched.reset();
    return true;
}

std::optional<std::string> FakeBackEnd::GetString(std::string_view key) const
{
    // Active values win over defaults; a key in neither gives nullopt.
    if (auto it = m_active.find(key); it != m_active.end()) {
        return it->second;
    }
    if (auto it = m_defaults.find(key); it != m_defaults.end()) {
        return it->second;
    }
    return std::nullopt;
}

void FakeBackEnd::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters)
{
    m_recorder.Record(AnalyticsRecord{AnalyticsRecord::Kind::Event, std::string(name), std::move(parameters)});
}

void FakeBackEnd::SetUserProperty(std::string_view name, std::string_view value)
{
    m_recorder.Record(AnalyticsRecord{
        AnalyticsRecord::Kind::UserProperty, std::string(name), {AnalyticsParameter{"value", std::string(value)}}});
}

void FakeBackEnd::FinishPending()
{
    std::vector<Pending> pending = std::move(m_pending);
    m_pending.clear();
    for (Pending& entry : pending) {
        Finish(entry);
    }
}

void FakeBackEnd::Finish(Pending& pending)
{
    BackEndTask& task = *pending.task;
    if (pending.isFetch) {
        if (m_fetchSucceeds) {
            // The remote values are read when the task finishes, so a change made while the fetch
            // was held still counts.
            m_fetched = m_remote;
        } else {
            task.isFaulted = true;
            task.error = "fetch failed";
        }
    } else {
        task.status = m_dependencyStatus;
    }
    task.isDone = true;
}

}  // namespace services
