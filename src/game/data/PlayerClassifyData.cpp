/*
 * Moves the class thresholds and the per-class ad lists between JSON and memory, and tells whether
 * a record has enough entries to serve all classes.
 */
#include "game/data/PlayerClassifyData.h"

namespace game {

void PlayerClassifyData::ReadJson(const json::Json& j)
{
    json::Read(j, "moneyThresholds", moneyThresholds);
    json::Read(j, "keyThresholds", keyThresholds);
    json::Read(j, "adsSettingsCollection", adsSettingsCollection);
    json::Read(j, "adsFullConditions", adsFullConditions);
}

void PlayerClassifyData::WriteJson(json::Json& j) const
{
    json::Write(j, "moneyThresholds", moneyThresholds);
    json::Write(j, "keyThresholds", keyThresholds);
    json::Write(j, "adsSettingsCollection", adsSettingsCollection);
    json::Write(j, "adsFullConditions", adsFullConditions);
}

bool PlayerClassifyData::IsComplete() const
{
    // Longer lists pass; only a short one fails, because classes 0 to 5 serve as indexes into both
    // ad lists.
    return moneyThresholds.size() >= 2 && keyThresholds.size() >= 2 &&
           adsSettingsCollection.size() >= static_cast<std::size_t>(kClassCount) &&
           adsFullConditions.size() >= static_cast<std::size_t>(kClassCount);
}

}  // namespace game
