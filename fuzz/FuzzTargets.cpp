/*
 * Pairs each target's name with its function and gives the targets their one way to report a
 * broken property. A caller looks a name up once, then calls the function for each input; a failed
 * check ends the process, so code after it may rely on the condition.
 */
#include "fuzz/FuzzTargets.h"

#include <cstdlib>
#include <iostream>

namespace fuzz {

namespace {

constexpr Target kTargets[] = {
    {"save_file", SaveFile},
    {"event_save_file", EventSaveFile},
    {"ads_data_file", AdsDataFile},
    {"settings_file", SettingsFile},
    {"remote_config", RemoteConfig},
    {"config_getters", ConfigGetters},
    {"restaurant_config", RestaurantConfig},
    {"level_config", LevelConfig},
    {"item_config", ItemConfig},
    {"achievement_config", AchievementConfig},
    {"player_classify_config", PlayerClassifyConfig},
    {"deviceid_config", DeviceIdConfig},
    {"extrajob_config", ExtraJobConfig},
    {"version_config", VersionConfig},
};

}  // namespace

std::span<const Target> Targets()
{
    return kTargets;
}

const Target* FindTarget(std::string_view name)
{
    for (const Target& target : kTargets) {
        if (target.name == name) {
            // Points into constant static storage, so callers may keep it.
            return &target;
        }
    }
    return nullptr;
}

void Require(bool holds, std::string_view what)
{
    if (!holds) {
        std::cerr << "Fuzz property broken: " << what << std::endl;
        std::abort();
    }
}

}  // namespace fuzz
