// Loading and saving of the progress store: configuration texts, the save file, new saves.
#include "game/data/DataController.h"

#include <exception>
#include <string>

#include "game/account/DatabaseController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/retention/AchivementController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"

namespace game {

namespace {

using Source = FirebaseServiceController::ConfigSource;

// Regular restaurants are numbered from 1; event restaurants start at 51, so a remote
// table can never make this loop run away.
constexpr int kMaxRestaurants = 50;

// RestaurantKey(7) gives "res_config_7". The same string serves as the remote key, as the name of
// the built-in text and as the source name handed to the parser.
std::string RestaurantKey(int n)
{
    return "res_config_" + std::to_string(n);
}

}  // namespace

// The record from the remote text of `key`; a remote text that cannot be read as its
// record falls back to the built-in copy. nullopt (logged) when neither can be read.
template <typename Record, typename Getter>
std::optional<Record> DataController::ReadConfig(std::string_view key, Getter getter) const
{
    // The getter has a fallback of its own: asked for the remote text, it hands back the built-in
    // one when the remote text is missing, empty or not JSON. The check below therefore catches
    // the remaining case, a text that is valid JSON but does not fit the record.
    if (std::optional<std::string> text = getter(Source::Remote)) {
        if (std::optional<Record> record = Record::FromJson(*text, key)) {
            return record;
        }
        LOG_WARNING << "Configuration " << key << " cannot be read as its record; reading the built-in text";
    }
    if (std::optional<std::string> builtIn = getter(Source::BuiltIn)) {
        if (std::optional<Record> record = Record::FromJson(*builtIn, key)) {
            return record;
        }
    }
    LOG_ERROR << "No readable configuration " << key << "; keeping what the store held";
    return std::nullopt;
}

// The member is replaced only when a record was read. On nullopt it keeps its earlier value, and
// the other loaders built on ReadConfig follow the same rule.
void DataController::LoadDeviceIdData()
{
    engine::Engine& engine = GetEngine();
    if (auto record = ReadConfig<DeviceIdData>(
            "deviceid_data", [&](Source s) { return FirebaseServiceController::GetDeviceId(engine, s); })) {
        deviceIdData = std::move(*record);
    }
}

void DataController::LoadVersiondata()
{
    engine::Engine& engine = GetEngine();
    if (auto record = ReadConfig<VersionApp>(
            "version_data", [&](Source s) { return FirebaseServiceController::GetVersionApp(engine, s); })) {
        version = std::move(*record);
    }
}

void DataController::LoadExtraJobData()
{
    engine::Engine& engine = GetEngine();
    if (auto record = ReadConfig<game::ExtraJobData>(
            "extrajob_data", [&](Source s) { return FirebaseServiceController::GetExtraJobData(engine, s); })) {
        ExtraJobData = std::move(*record);
    }
}

void DataController::ReadItems()
{
    engine::Engine& engine = GetEngine();
    // GetItemsData takes the key as an argument but accepts "item_config" only; another key is
    // refused and would end here as nullopt.
    if (auto record = ReadConfig<ItemsData>(
            "item_config", [&](Source s) { return FirebaseServiceController::GetItemsData(engine, "item_config", s); })) {
        itemsData = std::move(*record);
    }
}

// Builds the list from consecutive keys, so the entry at index i was read under the key number i +
// 1 and the list has no gaps. If the texts 1 to 3 are readable and 4 is absent, the result has
// three entries, even when a text 5 exists.
std::vector<RestaurantData> DataController::ReadRestaurants() const
{
    engine::Engine& engine = GetEngine();
    std::vector<RestaurantData> result;
    for (int n = 1; n <= kMaxRestaurants; ++n) {
        const std::string key = RestaurantKey(n);
        const std::optional<std::string> text = FirebaseServiceController::GetRestaurantData(engine, key);
        // A missing or near-empty text closes the list.
        if (!text || text->size() <= FirebaseServiceController::kMinRestaurantTextLength) {
            break;
        }
        std::optional<RestaurantData> record = RestaurantData::FromJsonForKey(*text, key, n);
        if (!record) {
            LOG_WARNING << "Configuration " << key << " cannot be read as a restaurant; reading the built-in text";
            const std::optional<std::string> builtIn =
                FirebaseServiceController::GetRestaurantData(engine, key, Source::BuiltIn);
            // The built-in text must pass the same length test as the first one, so a near-empty
            // stub is not parsed as a restaurant.
            if (builtIn && builtIn->size() > FirebaseServiceController::kMinRestaurantTextLength) {
                record = RestaurantData::FromJsonForKey(*builtIn, key, n);
            }
        }
        if (!record) {
            LOG_ERROR << "No readable restaurant " << key << "; the restaurant list ends before it";
            break;
        }
        result.push_back(std::move(*record));
    }
    return result;
}

// The order matters. The default achievements, the item list and the restaurants are what
// LoadSaveFile passes to BuildNewSave and UpdateGameData, so the save file has to come last; moved
// up, it would be merged with stale or empty tables.
void DataController::LoadLocalData()
{
    RunStep("reading the developer ids", [&] { LoadDeviceIdData(); });
    RunStep("reading the versions", [&] { LoadVersiondata(); });
    RunStep("reading the extra jobs", [&] { LoadExtraJobData(); });
    RunStep("loading the achievements", [&] {
        if (auto* achievements = AchivementController::Instance(GetEngine())) {
            achievements->LoadDefaultAchievement();
        } else {
            LOG_WARNING << "No achievement service; saves start without achievements";
        }
    });
    RunStep("reading the item list", [&] { ReadItems(); });
    // The list is built completely before it is assigned, so an exception during the reading
    // leaves the previous restaurants in place.
    RunStep("reading the restaurants", [&] { restaurantDatas = ReadRestaurants(); });
    RunStep("reading the save file", [&] { LoadSaveFile(); });
}

AchivementDatas DataController::DefaultAchievements() const
{
    if (const auto* achievements = AchivementController::Instance(GetEngine())) {
        return achievements->GetDefaultAchievement();
    }
    return {};
}

// Only builds and returns a record; gameData is untouched and nothing is written, which is left to
// the caller. It works from itemsData and restaurantDatas as they stand at the time of the call,
// and without a file service the level list is empty.
GameData DataController::BuildNewSave() const
{
    std::vector<LevelData> levels;
    if (const auto* files = GetEngine().Service<services::Files>()) {
        levels = ReadBuiltInLevels(*files);
    }
    return GameData(itemsData, restaurantDatas, levels, Now(), DefaultAchievements());
}

std::vector<LevelData> DataController::ReadBuiltInLevels(const services::Files& files) const
{
    // Through the catalogue when one runs, so the level lookups after the load reuse these records.
    if (LevelDataController* catalogue = LevelDataController::Instance(GetEngine())) {
        return catalogue->ReadBuiltInLevels(files);
    }
    return LevelDataController::ReadLevelFolder(files, LevelDataController::kLevelsFolder);
}

// Ends in one of three ways: the file's record updated to the current tables, a new record that is
// written at once, or a new record kept in memory. Where a file place exists, each of them also
// passes through GiveUserID.
void DataController::LoadSaveFile()
{
    const auto* files = GetEngine().Service<services::Files>();
    if (!files || !m_saveFile.IsBound()) {
        LOG_ERROR << "The save file has no place; starting a new save in memory";
        gameData = BuildNewSave();
        return;
    }

    const SaveFile::LoadOutcome outcome = m_saveFile.Load(*files, [&](const std::string& text) {
        // The text is parsed and updated in a local record, and gameData is assigned as the last
        // step. An exception on the way therefore leaves the store without a half-updated record.
        GameData loaded = GameData::FromJsonText(text);
        const std::vector<LevelData> levels = ReadBuiltInLevels(*files);
        loaded.UpdateGameData(itemsData, restaurantDatas, levels, DefaultAchievements());
        gameData = std::move(loaded);
    });
    if (outcome == SaveFile::LoadOutcome::NewSave) {
        // ResetData gives the user id and saves by itself, so the call at the end of this method
        // is not needed on this path.
        ResetData();
        return;
    }
    if (outcome == SaveFile::LoadOutcome::NewSaveInMemory) {
        // Unlike the NewSave case, this branch does not write the new record.
        gameData = BuildNewSave();
    }
    GiveUserID();
}

// Fills an empty user id from the first source that has one: the id handed over by the login step,
// then the device id for guests. An id already in the record is not replaced. A player with
// another login type and no handed id keeps the empty one.
void DataController::GiveUserID()
{
    if (!gameData.userID.empty()) {
        return;
    }
    // The login step hands a guest's device id over before loading; keep it when the record has none.
    if (!m_handedUserID.empty()) {
        gameData.userID = m_handedUserID;
        return;
    }
    // A guest is known by the device's id, also after a new save replaced a damaged one.
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    // A missing settings service and a missing entry both count as a guest login.
    const int loginType = settings ? settings->GetInt(kLoginTypeKey, kLoginTypeGuest) : kLoginTypeGuest;
    if (loginType != kLoginTypeGuest) {
        return;
    }
    if (const auto* device = GetEngine().Service<services::Device>()) {
        gameData.userID = device->UniqueIdentifier();
    } else {
        LOG_WARNING << "No device service; the guest's record keeps an empty user id";
    }
}

// The user id has to be set before the save, or the new file would be written without it. The
// false keeps the new record from being pushed to the cloud.
void DataController::ResetData()
{
    gameData = BuildNewSave();
    GiveUserID();
    SaveData(false);
}

bool DataController::WriteSaveFile()
{
    if (!gameData.IsLoadedOrMade()) {
        // Before Play the store holds only a placeholder; writing it would wipe the player's save.
        LOG_WARNING << "Not saving " << kSaveFileName << ": no record was loaded or made yet; the file is kept";
        return false;
    }
    const auto* files = GetEngine().Service<services::Files>();
    if (!files) {
        LOG_ERROR << "No file service; " << kSaveFileName << " is not written";
        return false;
    }
    // The record is written as it stands; stamping SaveTime is up to the caller.
    return m_saveFile.Write(*files, gameData.ToJsonText());
}

bool DataController::SaveData(bool postData)
{
    // Stamped before the write so that the text in the file carries the new time. The stamp
    // changes in memory even when the write is then refused or fails.
    gameData.SaveTime = LocalTicksNow();
    const bool written = WriteSaveFile();
    if (postData) {
        // The cloud gets the sound record in memory even when the local write failed.
        if (auto* database = DatabaseController::Instance(GetEngine())) {
            database->PostData();
        } else {
            LOG_DEBUG << "No cloud save service; the record is not pushed";
        }
    }
    // Reports the local write only; the cloud push has no influence on it.
    return written;
}

// Replaces the whole record and writes it. Unlike the other overload it keeps the SaveTime that
// came with the record and does not push to the cloud. The record in memory is replaced even when
// the write then fails.
bool DataController::SaveData(GameData gameData2)
{
    gameData = std::move(gameData2);
    return WriteSaveFile();
}

}  // namespace game
