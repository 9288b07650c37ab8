#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsRecorder.h"

namespace services {

// The answer of the back end's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};

std::string_view DependencyStatusName(DependencyStatus status);

// A back-end task the game waits on from a sequence (WaitUntil isDone). Tasks are finished only on the main
// thread, by the back end's Update, so a waiting sequence always reads a whole answer.
struct BackEndTask {
    bool isDone = false;
    bool isFaulted = false;
    std::string error;                                      // why a faulted task failed
    DependencyStatus status = DependencyStatus::Available;  // dependency checks only
};

// The mobile back end as the game uses it: the dependency check, remote configuration (defaults, fetch,
// activate, string values) and analytics (events with typed parameters, user properties).
//
// Remote values are outside input: a value reaches GetString only when it is a text; anything else is
// dropped with a log line where it enters.
class BackEnd {
public:
    virtual ~BackEnd() = default;

    // --- Dependency check ---
    virtual std::shared_ptr<const BackEndTask> CheckAndFixDependenciesAsync() = 0;

    // --- Remote configuration ---
    // Values GetString answers with while nothing fetched and activated holds the key.
    virtual void SetDefaultsAsync(std::map<std::string, std::string> defaults) = 0;
    // Fetches the remote values; a fetch younger than cacheExpirationSeconds is reused (0: always fetch).
    virtual std::shared_ptr<const BackEndTask> FetchAsync(double cacheExpirationSeconds) = 0;
    // Makes the last fetched values the active ones. False when nothing new was fetched.
    virtual bool ActivateAsync() = 0;
    // The active value, else the default, else nullopt.
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;

    // --- Analytics ---
    virtual void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

    // Finishes the tasks that are due at `realTime` (seconds of real time); the engine calls it every frame.
    virtual void Update(double realTime) = 0;
};

}  // namespace services
