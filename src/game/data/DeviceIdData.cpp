#include "game/data/DeviceIdData.h"

#include <algorithm>

#include "game/data/ConfigLookup.h"

namespace game {

std::optional<DeviceIdData> DeviceIdData::FromJson(std::string_view text, std::string_view source)
{
    return config::ReadRecord<DeviceIdData>(text, source);
}

void DeviceIdData::ReadJson(const json::Json& object)
{
    json::Read(object, "deviceId", deviceId);
}

void DeviceIdData::WriteJson(json::Json& object) const
{
    json::Write(object, "deviceId", deviceId);
}

bool DeviceIdData::CheckDeviceId(std::string_view id) const
{
    // A guest without an id, or a blank entry in the list, must not open the developer tools.
    if (id.empty()) {
        return false;
    }
    return std::find(deviceId.begin(), deviceId.end(), id) != deviceId.end();
}

}  // namespace game
