/*
 * Converts the rewarded placement quotas to and from JSON: the outer record hands its list to the
 * field helpers under one key, and an entry holds its name, quota and cooldown.
 */
#include "game/monetisation/AdsSettings.h"

namespace game {

void AdsSetting::ReadJson(const json::Json& j)
{
    json::Read(j, "adsName", adsName);
    json::Read(j, "adsQuota", adsQuota);
    json::Read(j, "adsCooldown", adsCooldown);
}

void AdsSetting::WriteJson(json::Json& j) const
{
    json::Write(j, "adsName", adsName);
    json::Write(j, "adsQuota", adsQuota);
    json::Write(j, "adsCooldown", adsCooldown);
}

void AdsSettings::ReadJson(const json::Json& j)
{
    json::Read(j, "adsSettings", adsSettings);
}

void AdsSettings::WriteJson(json::Json& j) const
{
    json::Write(j, "adsSettings", adsSettings);
}

}  // namespace game
