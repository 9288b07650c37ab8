#pragma once

#include <string>
#include <vector>

#include "game/data/JsonFields.h"

namespace game {

// One rewarded placement's quota: views allowed per cooldown window.
struct AdsSetting {
    std::string adsName = "default";
    int adsQuota = 1;
    int adsCooldown = 1800;  // seconds

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

// The placement quotas of one spending class.
struct AdsSettings {
    std::vector<AdsSetting> adsSettings;

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

}  // namespace game
