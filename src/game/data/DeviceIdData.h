#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/JsonFields.h"

namespace game {

// The device and user ids for which the developer tools are shown (remote key "deviceid_data").
struct DeviceIdData {
    std::vector<std::string> deviceId;

    static std::optional<DeviceIdData> FromJson(std::string_view text, std::string_view source = "deviceid_data");
    void ReadJson(const json::Json& object);
    void WriteJson(json::Json& object) const;

    // Exact, case-sensitive match; an empty id never matches.
    bool CheckDeviceId(std::string_view id) const;
};

}  // namespace game
