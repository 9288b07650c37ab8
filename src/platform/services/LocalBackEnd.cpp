/*
 * Plays the part of an online configuration and analytics service, using a local file and a clock
 * passed in by the caller. The dependency check and FetchAsync only queue an entry and return its
 * task; Update finishes the entries that have come due. A successful fetch parks its values in
 * m_fetched, ActivateAsync moves them to m_active, and GetString looks there before falling back
 * to the defaults. Analytics calls bypass the queue and reach the recorder at once.
 */
#include "platform/services/LocalBackEnd.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"

namespace services {

LocalBackEnd::LocalBackEnd(const Files& files, const SettingsStore& settings, std::function<bool()> isReachable,
                           AnalyticsRecorder& recorder, Dependencies dependencies)
    : m_files(files),
      m_settings(settings),
      m_isReachable(std::move(isReachable)),
      m_recorder(recorder),
      m_dependencies(dependencies)
{}

std::shared_ptr<const BackEndTask> LocalBackEnd::CheckAndFixDependenciesAsync()
{
    auto task = std::make_shared<BackEndTask>();
    // Due immediately, yet finished only by the next Update, so the caller always gets a task that
    // is not done.
    m_pending.push_back(Pending{task, Pending::Kind::Dependencies, m_now, false, false});
    return task;
}

void LocalBackEnd::SetDefaultsAsync(std::map<std::string, std::string> defaults)
{
    // The new set replaces the old one entirely. Entries are moved over singly because m_defaults
    // has a different comparator and is therefore a different map type.
    m_defaults.clear();
    for (auto& [key, value] : defaults) {
        m_defaults.emplace(key, std::move(value));
    }
}

std::shared_ptr<const BackEndTask> LocalBackEnd::FetchAsync(double cacheExpirationSeconds)
{
    auto task = std::make_shared<BackEndTask>();
    // A negative m_lastFetchAt means that no fetch has succeeded yet, and an expiration of 0
    // always fetches anew. With the last fetch at 100 and an expiration of 60, a call at 159 is
    // answered from the cache and one at 160 is not.
    const bool cacheFresh =
        cacheExpirationSeconds > 0.0 && m_lastFetchAt >= 0.0 && m_now - m_lastFetchAt < cacheExpirationSeconds;
    if (cacheFresh) {
        // The values of the last fetch still count: nothing new to activate.
        m_pending.push_back(Pending{task, Pending::Kind::Fetch, m_now, false, true});
        return task;
    }
    // Without a connection the request hangs until the service gives up on it.
    const bool offline = m_isReachable && !m_isReachable();
    // The outcome is settled when the fetch is asked for: at time 10 it is due at 10.2, or at 15
    // as a time-out, even if the connection returns meanwhile. Without an isReachable function the
    // connection counts as present.
    m_pending.push_back(
        Pending{task, Pending::Kind::Fetch, m_now + (offline ? kFetchTimeout : kFetchDelay), offline, false});
    return task;
}

bool LocalBackEnd::ActivateAsync()
{
    if (!m_fetched) {
        return false;
    }
    // The active set is replaced as a whole, so a key absent from the new values falls back to its
    // default. The reset matters because a moved-from optional still holds a value, and a second
    // call would activate that.
    m_active = std::move(*m_fetched);
    m_fetched.reset();
    return true;
}

std::optional<std::string> LocalBackEnd::GetString(std::string_view key) const
{
    if (auto it = m_active.find(key); it != m_active.end()) {
        return it->second;
    }
    if (auto it = m_defaults.find(key); it != m_defaults.end()) {
        return it->second;
    }
    return std::nullopt;
}

void LocalBackEnd::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters)
{
    m_recorder.Record(AnalyticsRecord{AnalyticsRecord::Kind::Event, std::string(name), std::move(parameters)});
}

void LocalBackEnd::SetUserProperty(std::string_view name, std::string_view value)
{
    m_recorder.Record(AnalyticsRecord{
        AnalyticsRecord::Kind::UserProperty, std::string(name), {AnalyticsParameter{"value", std::string(value)}}});
}

void LocalBackEnd::Update(double realTime)
{
    m_now = realTime;
    std::vector<Pending> due;
    std::vector<Pending> waiting;
    for (Pending& pending : m_pending) {
        (pending.dueAt <= m_now ? due : waiting).push_back(std::move(pending));
    }
    m_pending = std::move(waiting);
    for (Pending& pending : due) {
        BackEndTask& task = *pending.task;
        if (pending.kind == Pending::Kind::Dependencies) {
            // The setting is read when the check finishes, not when it was requested. Failure
            // shows in status alone; isFaulted is not touched.
            const bool fail =
                m_dependencies == Dependencies::AlwaysFail || m_settings.GetInt(kDependenciesFailKey, 0) == 1;
            task.status = fail ? DependencyStatus::UnavailableOther : DependencyStatus::Available;
        } else if (!pending.cached) {
            FinishFetch(task, pending.timesOut);
        }
        // Set last and on failures too, so a finished task already carries its status or error.
        task.isDone = true;
    }
}

void LocalBackEnd::FinishFetch(BackEndTask& task, bool timedOut)
{
    if (timedOut) {
        task.isFaulted = true;
        task.error = "the fetch timed out: no connection";
        return;
    }
    const std::filesystem::path path = m_files.DataPath(kRemoteConfigFile);
    const std::optional<std::string> text = path.empty() ? std::nullopt : m_files.ReadFile(path);
    if (!text) {
        task.isFaulted = true;
        task.error = "no remote configuration (" + std::string(kRemoteConfigFile) + " is missing)";
        return;
    }
    auto values = ParseRemoteValues(*text);
    if (!values) {
        task.isFaulted = true;
        task.error = std::string(kRemoteConfigFile) + " is not an object of key/text pairs";
        return;
    }
    // Replaces fetched values that were never activated. The fetch time moves only here, on
    // success, so a failed fetch does not start a cache period.
    m_fetched.emplace(values->begin(), values->end());
    m_lastFetchAt = m_now;
}

std::optional<std::map<std::string, std::string>> LocalBackEnd::ParseRemoteValues(std::string_view text)
{
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        LOG_WARNING << "Remote configuration is not a JSON object; nothing is taken from it";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : parsed.items()) {
        // One bad entry does not spoil the rest: {"a":"1","b":2} yields only a. An empty object is
        // valid and yields an empty map.
        if (!value.is_string()) {
            LOG_WARNING << "Remote configuration key \"" << key << "\" is not a text; it is ignored";
            continue;
        }
        values.emplace(key, value.get<std::string>());
    }
    return values;
}

}  // namespace services
