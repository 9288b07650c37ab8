#pragma once

#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/Attribution.h"

namespace services {

// Attribution for tests: events are kept in its own memory-only recorder.
class FakeAttribution : public Attribution {
public:
    void TrackEvent(std::string_view name, const AttributionParameters& parameters = {}) override;

    const AnalyticsRecorder& Recorder() const { return m_recorder; }

private:
    AnalyticsRecorder m_recorder;
};

}  // namespace services
