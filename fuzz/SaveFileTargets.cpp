// The save files: "data.dat" and "event_data.dat" are read back, merged with the configuration, saved and
// read again; the second reading must give the very record that was saved. "ads_data.dat" is read as the ad
// broker starts.
#include <optional>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzWorld.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/GameData.h"
#include "game/data/SaveFileStream.h"
#include "game/monetisation/AdsController.h"
#include "game/retention/AchivementController.h"
#include "platform/engine/Object.h"

namespace fuzz {

namespace {

struct MergeConfig {
    const game::ItemsData& items;
    const std::vector<game::RestaurantData>& restaurants;
    const std::vector<game::LevelData>& levels;
    game::AchivementDatas achievements;
};

// What a store does with the file's text: the record as the file has it, completed by the configuration.
std::optional<game::GameData> ReadRecord(std::string_view bytes, const MergeConfig& config)
{
    std::string error;
    std::optional<std::string> text = game::SaveFileStream::Decode(bytes, error);
    if (!text) {
        return std::nullopt;
    }
    game::GameData record;
    try {
        record = game::GameData::FromJsonText(*text);
    } catch (const std::runtime_error&) {
        return std::nullopt;  // the store moves such a file aside
    }
    record.UpdateGameData(config.items, config.restaurants, config.levels, config.achievements);
    return record;
}

// Decode, read, merge, save, reload: the saved text must read back to itself.
game::GameData RoundTrip(std::string_view bytes, const MergeConfig& config, bool& read)
{
    std::optional<game::GameData> record = ReadRecord(bytes, config);
    read = record.has_value();
    if (!record) {
        return {};
    }
    const std::string saved = record->ToJsonText();
    const std::string file = game::SaveFileStream::Encode(saved);
    std::string error;
    const std::optional<std::string> text = game::SaveFileStream::Decode(file, error);
    Require(text && *text == saved, "a written save file does not decode to the text written");
    std::optional<game::GameData> reloaded = ReadRecord(file, config);
    Require(reloaded.has_value(), "a written save file cannot be read back");
    Require(reloaded->ToJsonText() == saved, "a save read back differs from the one written");
    return *record;
}

// The record in use: the queries a menu and a level ask of the progress store.
void UseRecord(game::DataController& store, game::GameData record)
{
    store.gameData = std::move(record);
    game::GameData& data = store.gameData;
    data.Level();
    data.GetLevelUpExperience();
    data.GetLevelRemainExperience();
    data.GetPlayerTier();
    for (const game::RestaurantData& restaurant : store.restaurantDatas) {
        store.currentChapter = restaurant.id;
        store.IsRestaurantUnlocked(restaurant.id);
        store.HasRestaurantRewarded(restaurant.id);
        store.GetHighestLevel(restaurant.id);
        store.GetNextLevel(restaurant.id);
        for (const game::MachineData& machine : restaurant.machines) {
            store.GetMachineWorkTime(machine.id, false);
            store.GetMachineCount(machine.id);
            store.GetMachineUpgradeCost(machine.id);
            store.GetMachineDeliveredTime(machine.id);
        }
        for (const game::IngredientData& ingredient : restaurant.ingredients) {
            store.GetIngredientValue(ingredient.id);
            store.GetIngredientUpgradeCost(ingredient.id);
            store.GetIngredientDeliveredTime(ingredient.id);
        }
        store.GetRecommendUpgradeId();
    }
    store.GetLastestChapter();
    store.GetTotalKeyGranted();
    store.IsUnlimitedEnergy();
    store.IceCreamDuration();
    store.GetRemainExperience();
    store.currentChapter = -1;
}

}  // namespace

void SaveFile(std::string_view bytes)
{
    FuzzWorld& world = FuzzWorld::Get();
    game::DataController& store = world.Store();
    const MergeConfig config{store.itemsData, store.restaurantDatas, world.RegularLevels(), world.StartAchievements()};
    bool read = false;
    game::GameData record = RoundTrip(bytes, config, read);
    if (read) {
        UseRecord(store, std::move(record));
        store.gameData = world.StartRecord();
    }
    world.ClearAnalytics();
}

void EventSaveFile(std::string_view bytes)
{
    FuzzWorld& world = FuzzWorld::Get();
    game::EventDataController& store = world.EventStore();
    // The event record holds no items and no achievements.
    const MergeConfig config{store.itemsData, store.eventRestaurantDatas, world.EventLevels(), {}};
    bool read = false;
    const game::GameData record = RoundTrip(bytes, config, read);
    if (!read) {
        return;
    }
    const game::GameData before = store.gameData;
    store.gameData = record;
    for (const game::RestaurantData& restaurant : store.eventRestaurantDatas) {
        store.currentChapter = restaurant.id;
        store.GetNextLevel(restaurant.id);
        store.GetTotalKeyGranted();
        for (const game::MachineData& machine : restaurant.machines) {
            store.GetMachineWorkTime(machine.id, false);
            store.GetMachineUpgradeCost(machine.id);
        }
        for (const game::IngredientData& ingredient : restaurant.ingredients) {
            store.GetIngredientValue(ingredient.id);
        }
    }
    store.currentChapter = -1;
    store.gameData = before;
}

void AdsDataFile(std::string_view bytes)
{
    FuzzWorld& world = FuzzWorld::Get();
    WriteInputFile(world.DataFile(game::AdsController::kAdsDataFile), bytes);
    engine::Engine& engine = world.Engine();
    // The broker reads its file as it starts; one broker per input, gone before the next.
    engine::Object* object = engine.CreateObject("AdsController");
    game::AdsController* ads = object->AddComponent<game::AdsController>();
    engine.Step();
    ads->InitAds();
    for (const auto& [name, record] : ads->Placements()) {
        ads->CanShowAds(name);
    }
    object->Destroy();
    engine.Step();
    world.ClearAnalytics();
}

}  // namespace fuzz
