#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

// One analytics parameter: a text, a 64-bit integer or a floating-point number, as the back end accepts them.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    bool operator==(const AnalyticsParameter&) const = default;
};

// What was reported: an analytics event, a user property (its value is the one parameter "value") or an
// install-attribution event (text parameters only).
struct AnalyticsRecord {
    enum class Kind { Event, UserProperty, Attribution };

    Kind kind = Kind::Event;
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    // The parameter of that name, or null.
    const AnalyticsParameter* Find(std::string_view parameter) const;
};

// Keeps every analytics and attribution report in memory and, when given a file, appends each as one JSON
// line ("analytics.jsonl" in the data folder). A line that cannot be written is logged once and the
// in-memory copy is still kept: reporting never stops the game.
class AnalyticsRecorder {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // Memory only (tests).
    AnalyticsRecorder() = default;
    explicit AnalyticsRecorder(std::filesystem::path logFile);

    void Record(AnalyticsRecord record);

    const std::vector<AnalyticsRecord>& Records() const { return m_records; }
    // The records of one kind and name, in order.
    std::vector<AnalyticsRecord> Find(AnalyticsRecord::Kind kind, std::string_view name) const;
    void Clear() { m_records.clear(); }

    // The JSON line a record is written as: {"kind":..., "name":..., "params":{...}}.
    static std::string ToJsonLine(const AnalyticsRecord& record);

private:
    std::optional<std::filesystem::path> m_logFile;
    std::vector<AnalyticsRecord> m_records;
    bool m_writeFailureLogged = false;
};

}  // namespace services
