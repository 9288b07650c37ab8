#pragma once

#include <span>
#include <string_view>

// The fuzz targets: each reads one input the way the game reads that file or text from outside, then uses
// what it read as the game would. A broken property (a save that does not survive saving and reloading, a
// getter that hands out a text it should have refused) aborts with a line saying which. The same functions
// run under libFuzzer in the fuzz build and replay the kept inputs in the normal test suite.
namespace fuzz {

struct Target {
    std::string_view name;
    void (*run)(std::string_view input);
};

// Every target, by the name its fuzz program and its folders of kept inputs carry.
std::span<const Target> Targets();
const Target* FindTarget(std::string_view name);

// Aborts with `what` on stderr when `holds` is false.
void Require(bool holds, std::string_view what);

void SaveFile(std::string_view bytes);
void EventSaveFile(std::string_view bytes);
void AdsDataFile(std::string_view bytes);
void SettingsFile(std::string_view text);
void RemoteConfig(std::string_view text);
void ConfigGetters(std::string_view text);
void RestaurantConfig(std::string_view text);
void LevelConfig(std::string_view text);
void ItemConfig(std::string_view text);
void AchievementConfig(std::string_view text);
void PlayerClassifyConfig(std::string_view text);
void DeviceIdConfig(std::string_view text);
void ExtraJobConfig(std::string_view text);
void VersionConfig(std::string_view text);

}  // namespace fuzz
