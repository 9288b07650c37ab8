/*
 * Stores analytics reports in arrival order and mirrors them to an optional JSON-lines file.
 * Record writes the line through ToJsonLine first and then moves the record into memory, so a file
 * failure does not lose it there. Lookups are linear scans over the stored records or parameters.
 */
#include "platform/services/AnalyticsRecorder.h"

#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace services {
namespace {

std::string_view KindName(AnalyticsRecord::Kind kind)
{
    switch (kind) {
    case AnalyticsRecord::Kind::Event: return "event";
    case AnalyticsRecord::Kind::UserProperty: return "user_property";
    case AnalyticsRecord::Kind::Attribution: return "attribution";
    }
    return "event";
}

}  // namespace

const AnalyticsParameter* AnalyticsRecord::Find(std::string_view parameter) const
{
    // The first match wins when a name occurs twice.
    for (const AnalyticsParameter& entry : parameters) {
        if (entry.name == parameter) {
            return &entry;
        }
    }
    return nullptr;
}

AnalyticsRecorder::AnalyticsRecorder(std::filesystem::path logFile) : m_logFile(std::move(logFile)) {}

void AnalyticsRecorder::Record(AnalyticsRecord record)
{
    if (m_logFile) {
        // A log, not a state file: appending is enough, and a torn last line only costs that one report.
        std::ofstream out(*m_logFile, std::ios::app | std::ios::binary);
        if (out) {
            out << ToJsonLine(record) << '\n';
        }
        // Covers both a failed open and a failed write. The flag limits the warning to one, but
        // later records still try the file.
        if (!out && !m_writeFailureLogged) {
            LOG_WARNING << "Could not append to " << m_logFile->filename().string()
                        << "; analytics are kept in memory only";
            m_writeFailureLogged = true;
        }
    }
    m_records.push_back(std::move(record));
}

// Returns copies, so the result stays usable after Clear or further Record calls.
std::vector<AnalyticsRecord> AnalyticsRecorder::Find(AnalyticsRecord::Kind kind, std::string_view name) const
{
    std::vector<AnalyticsRecord> found;
    for (const AnalyticsRecord& record : m_records) {
        if (record.kind == kind && record.name == name) {
            found.push_back(record);
        }
    }
    return found;
}

std::string AnalyticsRecorder::ToJsonLine(const AnalyticsRecord& record)
{
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : record.parameters) {
        // Visiting keeps the JSON type: the integer 3 is written as 3, the double 3.0 as 3.0 and a
        // text in quotes. A repeated name overwrites the earlier value.
        std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
    }
    nlohmann::ordered_json line = {{"kind", KindName(record.kind)}, {"name", record.name}, {"params", params}};
    // Replace keeps a line writable whatever bytes a sender put in a text.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace services
