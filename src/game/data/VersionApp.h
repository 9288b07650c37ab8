#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/data/JsonFields.h"

namespace game {

// The published application versions (remote key "version_data"); the progress store's version
// check compares them with the running one.
struct VersionApp {
    std::string androidVersion;
    std::string iosVersion;

    static std::optional<VersionApp> FromJson(std::string_view text, std::string_view source = "version_data");
    void ReadJson(const json::Json& object);
    void WriteJson(json::Json& object) const;
};

}  // namespace game
