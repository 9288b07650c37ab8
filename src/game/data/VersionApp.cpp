/*
 * Carries the two published version strings between JSON and the record: FromJson parses text
 * through config::ReadRecord, while ReadJson and WriteJson use the same two keys, so both
 * directions must change together.
 */
#include "game/data/VersionApp.h"

#include "game/data/ConfigLookup.h"

namespace game {

std::optional<VersionApp> VersionApp::FromJson(std::string_view text, std::string_view source)
{
    return config::ReadRecord<VersionApp>(text, source);
}

void VersionApp::ReadJson(const json::Json& object)
{
    json::Read(object, "androidVersion", androidVersion);
    json::Read(object, "iosVersion", iosVersion);
}

void VersionApp::WriteJson(json::Json& object) const
{
    json::Write(object, "androidVersion", androidVersion);
    json::Write(object, "iosVersion", iosVersion);
}

}  // namespace game
