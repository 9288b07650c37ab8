#pragma once

#include "platform/services/Attribution.h"

namespace services {

class AnalyticsRecorder;

// Attribution on this machine: each event goes to the analytics recorder as an Attribution record.
class LocalAttribution : public Attribution {
public:
    explicit LocalAttribution(AnalyticsRecorder& recorder) : m_recorder(recorder) {}
    void TrackEvent(std::string_view name, const AttributionParameters& parameters = {}) override;

private:
    AnalyticsRecorder& m_recorder;
};

}  // namespace services
