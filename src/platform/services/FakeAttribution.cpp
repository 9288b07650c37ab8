#include "platform/services/FakeAttribution.h"

#include "platform/services/LocalAttribution.h"

namespace services {

void FakeAttribution::TrackEvent(std::string_view name, const AttributionParameters& parameters)
{
    // The same record the local service makes, kept in this double's own memory.
    LocalAttribution(m_recorder).TrackEvent(name, parameters);
}

}  // namespace services
