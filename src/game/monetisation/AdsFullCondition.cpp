/*
 * Maps the interstitial pacing record to and from JSON, with one key per field spelled the same in
 * both directions, so a key renamed in the reader must be renamed in the writer too.
 */
#include "game/monetisation/AdsFullCondition.h"

namespace game {

void AdsFullCondition::ReadJson(const json::Json& j)
{
    json::Read(j, "Chap", Chap);
    json::Read(j, "Level", Level);
    json::Read(j, "PauseCount", PauseCount);
    json::Read(j, "FailCount", FailCount);
    json::Read(j, "WinCount", WinCount);
    json::Read(j, "TimeCheck", TimeCheck);
}

void AdsFullCondition::WriteJson(json::Json& j) const
{
    json::Write(j, "Chap", Chap);
    json::Write(j, "Level", Level);
    json::Write(j, "PauseCount", PauseCount);
    json::Write(j, "FailCount", FailCount);
    json::Write(j, "WinCount", WinCount);
    json::Write(j, "TimeCheck", TimeCheck);
}

}  // namespace game
