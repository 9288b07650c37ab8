/*
 * Copies an event's name and its key/value parameters, in iteration order, into an Attribution
 * record and hands that to the recorder it was constructed with.
 */
#include "platform/services/LocalAttribution.h"

#include "platform/services/AnalyticsRecorder.h"

namespace services {

void LocalAttribution::TrackEvent(std::string_view name, const AttributionParameters& parameters)
{
    AnalyticsRecord record;
    record.kind = AnalyticsRecord::Kind::Attribution;
    record.name = std::string(name);
    for (const auto& [key, value] : parameters) {
        record.parameters.push_back(AnalyticsParameter{key, value});
    }
    m_recorder.Record(std::move(record));
}

}  // namespace services
