/*
 * Maps the configured achievement table to and from JSON, the list handing each element to the
 * entry's own methods; both directions must use the same keys.
 */
#include "game/retention/AchivementDataDefaults.h"

namespace game {

void AchivementDataDefault::ReadJson(const json::Json& j)
{
    json::Read(j, "id", id);
    json::Read(j, "AchivementName", AchivementName);
    json::Read(j, "AchivementDes", AchivementDes);
    // Target and Reward are parallel lists indexed by tier. Their lengths are not checked here, so
    // readers must check the index.
    json::Read(j, "Target", Target);
    json::Read(j, "Reward", Reward);
}

void AchivementDataDefault::WriteJson(json::Json& j) const
{
    json::Write(j, "id", id);
    json::Write(j, "AchivementName", AchivementName);
    json::Write(j, "AchivementDes", AchivementDes);
    json::Write(j, "Target", Target);
    json::Write(j, "Reward", Reward);
}

void AchivementDataDefaults::ReadJson(const json::Json& j)
{
    json::Read(j, "Achivement", Achivement);
}

void AchivementDataDefaults::WriteJson(json::Json& j) const
{
    json::Write(j, "Achivement", Achivement);
}

}  // namespace game
