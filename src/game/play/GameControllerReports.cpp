/*
 * Builds and sends the level's reports. A level start goes out as an analytics event and, when the
 * device is online, also as an event-log record. Losses are counted in the settings store under a
 * key for the level name, and a reported win reads that count before the key is deleted. Event-log
 * records start from the same device fields, get their own name and value, and leave through one
 * function that finds the address.
 */
#include "game/play/GameController.h"

#include <algorithm>
#include <cctype>

#include "game/account/APIController.h"
#include "game/account/DatabaseController.h"
#include "game/account/OnlineAddress.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/JsonFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Device.h"
#include "platform/services/SettingsStore.h"

// The level flow's reports: the level-start event, the event-log records and the first-win report.
namespace game {
namespace {

constexpr std::string_view kLevelStartEvent = "level_start";

// A missing device service counts as offline.
bool IsOnline(engine::Engine& engine)
{
    const services::Device* device = engine.Service<services::Device>();
    return device && device->IsInternetReachable();
}

// The device fields every event-log record starts with.
json::Json DeviceRecord(engine::Engine& engine)
{
    // A missing service leaves its fields as empty strings instead of dropping the record.
    const services::Device* device = engine.Service<services::Device>();
    const services::SettingsStore* settings = engine.Service<services::SettingsStore>();
    json::Json record = json::Json::object();
    record["appId"] = settings ? settings->GetString(GameController::kEventLogAppIdKey) : std::string();
    record["deviceId"] = device ? device->UniqueIdentifier() : std::string();
    record["version"] = device ? device->ApplicationVersion() : std::string();
    std::string platform = device ? device->Platform() : std::string();
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(platform.begin(), platform.end(), platform.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The lowercasing above makes "Android" match too. Any other platform gives "2", including the
    // empty text left by a missing device service.
    record["os"] = platform == "android" ? "1" : "2";
    record["deviceName"] = device ? device->Model() : std::string();
    std::string userId;
    if (const DataController* store = DataController::Instance(engine)) {
        userId = store->gameData.userID;
    }
    // This is the text "null", not a JSON null; TrackingFirstWinStage compares against the same
    // text.
    record["facebookId"] = userId.empty() ? std::string("null") : userId;
    const DatabaseController* database = DatabaseController::Instance(engine);
    record["firebaseId"] =
        database && !database->SignedInUserId().empty() ? database->SignedInUserId() : std::string("null");
    return record;
}

// Posts a record when an event-log address is set; the body is never logged (it carries the ids).
void PostRecord(engine::Engine& engine, const json::Json& record)
{
    const services::SettingsStore* settings = engine.Service<services::SettingsStore>();
    // The online address comes first, and the settings store is asked only when that one is absent
    // or empty.
    std::string address = OnlineAddress::Service(engine).value_or(std::string());
    if (address.empty() && settings) {
        address = settings->GetString(GameController::kEventLogAddressKey);
    }
    if (address.empty()) {
        LOG_DEBUG << "No event-log address is set; the record is not posted";
        return;
    }
    APIController* api = APIController::Instance(engine);
    if (!api) {
        LOG_WARNING << "No web-request controller; the event-log record is dropped";
        return;
    }
    // The path is appended with no separator added in between.
    api->PostData(record.dump(), address + std::string(APIController::kEventPath));
}

}  // namespace

// Reads levelData directly, so the level's record must be in place before this call. Both reports
// carry the same tag.
void GameController::ReportLevelStart()
{
    engine::Engine& engine = GetEngine();
    const std::string tag = LevelTag();
    FirebaseServiceController::LogEvent(engine, kLevelStartEvent,
                                        {{"restarant", std::to_string(levelData.chapter)},
                                         {"level", tag},
                                         {"star", std::to_string(StageCount())}});
    if (IsOnline(engine)) {
        PostLevelTracking(engine, tag, "start");
    }
}

// The caller decides that a win is the first one, since nothing here checks it: without a stored
// key the count reads 0 and the win is still reported, with num 1.
void GameController::TrackingFirstWinStage(const std::string& levelName, bool isWin)
{
    engine::Engine& engine = GetEngine();
    services::SettingsStore* settings = engine.Service<services::SettingsStore>();
    if (!settings) {
        LOG_WARNING << "No settings store; the first-win report of " << levelName << " is skipped";
        return;
    }
    const std::string key = std::string(kFirstWinKey) + levelName;
    const int losses = settings->GetInt(key, 0);
    if (!isWin) {
        // Losses are counted offline as well, because this branch returns before the reachability
        // check.
        settings->SetInt(key, losses + 1);
        return;
    }
    if (IsOnline(engine)) {
        json::Json record = DeviceRecord(engine);
        // A first win names the account by the cloud record's owner.
        const DatabaseController* database = DatabaseController::Instance(engine);
        // Replaces the id only when the player has one; otherwise the field keeps the text "null".
        if (database && record["facebookId"] != "null") {
            record["facebookId"] = database->data.ClientID;
        }
        record["name"] = "fw_" + levelName;
        record["value"] = "firstwin";
        // Counts the winning try as well: two losses store 1 and then 2, so the win that follows
        // reports 3.
        record["num"] = losses + 1;
        PostRecord(engine, record);
    }
    // Also offline, so an offline first win is not reported later.
    if (settings->HasKey(key)) {
        settings->DeleteKey(key);
    }
}

void GameController::PostLevelTracking(engine::Engine& engine, const std::string& name, const std::string& value)
{
    json::Json record = DeviceRecord(engine);
    record["name"] = name;
    record["value"] = value;
    PostRecord(engine, record);
}

}  // namespace game
