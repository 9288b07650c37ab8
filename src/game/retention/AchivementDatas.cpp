/*
 * Maps the saved progress list and its entries to and from JSON, limiting the claimed tiers on
 * reading.
 */
#include "game/retention/AchivementDatas.h"

#include <algorithm>

namespace game {

void AchivementData::ReadJson(const json::Json& j)
{
    json::Read(j, "id", id);
    json::Read(j, "CurrentValue", CurrentValue);
    json::Read(j, "idDone", idDone);
    // A stored 7 becomes 3, meaning all claimed, and -2 becomes 0, so tier lookups get no negative
    // index.
    idDone = std::clamp(idDone, 0, kTierCount);
}

void AchivementData::WriteJson(json::Json& j) const
{
    json::Write(j, "id", id);
    json::Write(j, "CurrentValue", CurrentValue);
    json::Write(j, "idDone", idDone);
}

void AchivementDatas::ReadJson(const json::Json& j)
{
    json::Read(j, "ListAchivementData", ListAchivementData);
}

void AchivementDatas::WriteJson(json::Json& j) const
{
    json::Write(j, "ListAchivementData", ListAchivementData);
}

}  // namespace game
