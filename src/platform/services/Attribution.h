#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

using AttributionParameters = std::vector<std::pair<std::string, std::string>>;

// The install-attribution service: events with text parameters.
class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void TrackEvent(std::string_view name, const AttributionParameters& parameters = {}) = 0;
};

}  // namespace services
