// The remote configuration: "remote_config.json" as the local back end fetches it, then every service that
// reads a remote table reads it; and the getters alone, which must hand out a remote text only when it is
// one they may.
#include <charconv>
#include <map>
#include <optional>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzWorld.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/JsonFields.h"
#include "game/data/LevelDataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/retention/AchivementController.h"
#include "platform/services/FakeBackEnd.h"
#include "platform/services/LocalBackEnd.h"

namespace fuzz {

namespace {

using Firebase = game::FirebaseServiceController;
using Source = Firebase::ConfigSource;

// "level_<chapter>_<id>" as two numbers, for the levels a remote text names.
std::optional<std::pair<int, int>> LevelOfKey(std::string_view key)
{
    constexpr std::string_view kPrefix = "level_";
    if (!key.starts_with(kPrefix)) {
        return std::nullopt;
    }
    key.remove_prefix(kPrefix.size());
    int chapter = 0;
    int id = 0;
    const char* end = key.data() + key.size();
    auto [afterChapter, chapterError] = std::from_chars(key.data(), end, chapter);
    if (chapterError != std::errc() || afterChapter == end || *afterChapter != '_') {
        return std::nullopt;
    }
    auto [afterId, idError] = std::from_chars(afterChapter + 1, end, id);
    if (idError != std::errc() || afterId != end) {
        return std::nullopt;
    }
    return std::pair{chapter, id};
}

using Getter = std::optional<std::string> (*)(engine::Engine&, Source);

struct FixedTable {
    const char* remoteKey;
    Getter getter;
};

// The tables read by a fixed key; the ones no screen reads yet (packs, daily rewards, free gifts) are only
// handed out by their getters.
constexpr FixedTable kFixedTables[] = {
    {"achivement_datas", Firebase::GetAchivement},
    {"player_classify_data", Firebase::GetPlayerClassifyData},
    {"iap_packs", Firebase::GetIAPPacksData},
    {"version_data", Firebase::GetVersionApp},
    {"extrajob_data", Firebase::GetExtraJobData},
    {"deviceid_data", Firebase::GetDeviceId},
    {"daily_reward_data", Firebase::GetDailyRewardData},
    {"free_gift_data", Firebase::GetFreeGiftData},
};

}  // namespace

void RemoteConfig(std::string_view text)
{
    FuzzWorld& world = FuzzWorld::Get(FuzzWorld::BackEndKind::Local);
    services::LocalBackEnd& backEnd = *world.LocalBackEnd();
    // The back end's clock only moves forward; each input is a later fetch.
    static double realTime = 0.0;
    WriteInputFile(world.DataFile(services::LocalBackEnd::kRemoteConfigFile), text);
    const std::shared_ptr<const services::BackEndTask> fetch = backEnd.FetchAsync(0.0);
    realTime += 2 * services::LocalBackEnd::kFetchTimeout;
    backEnd.Update(realTime);
    Require(fetch->isDone, "a local fetch did not finish in time");
    if (fetch->isFaulted || !backEnd.ActivateAsync()) {
        return;  // nothing new is active: the game plays on the tables it had
    }

    engine::Engine& engine = world.Engine();
    game::DataController& store = world.Store();
    store.LoadDeviceIdData();
    store.LoadVersiondata();
    store.LoadExtraJobData();
    store.CheckVersion();
    store.CheckDeviceId();
    world.Achievements().LoadDefaultAchievement();
    world.Classify().LoadData();
    const std::optional<std::map<std::string, std::string>> values = services::LocalBackEnd::ParseRemoteValues(text);
    Require(values.has_value(), "a remote configuration the back end took cannot be parsed again");
    for (const auto& [key, value] : *values) {
        if (const std::optional<std::pair<int, int>> level = LevelOfKey(key)) {
            world.Levels().LoadLevel(level->first, level->second);
            world.Levels().GetEventLevelData(level->first, level->second);
        }
    }
    Firebase::GetRateConfig(engine);
    for (const FixedTable& table : kFixedTables) {
        table.getter(engine, Source::Remote);
    }
    // The restaurants and items go into the live record through the store's full load, as at Play.
    store.LoadLocalData();
    world.EventStore().LoadData();
    store.gameData = world.StartRecord();
    world.ClearAnalytics();
}

void ConfigGetters(std::string_view text)
{
    FuzzWorld& world = FuzzWorld::Get();
    engine::Engine& engine = world.Engine();
    services::FakeBackEnd& backEnd = *world.FakeBackEnd();
    const std::string remote(text);
    const bool usable = !remote.empty() && game::json::Parse(remote, "fuzz input").has_value();
    for (const FixedTable& table : kFixedTables) {
        backEnd.SetActiveValue(table.remoteKey, remote);
        const std::optional<std::string> got = table.getter(engine, Source::Remote);
        const std::optional<std::string> builtIn = table.getter(engine, Source::BuiltIn);
        Require(builtIn.has_value(), "a built-in table is missing");
        Require(got == (usable ? remote : *builtIn), "a getter handed out the wrong text");
    }
    backEnd.SetActiveValue(std::string(Firebase::kRateConfigKey), remote);
    const std::string rate = Firebase::GetRateConfig(engine);
    Require(remote.empty() ? rate == Firebase::kRateConfigDefault : rate == remote,
            "the rate configuration is not the remote text");

    for (const char* key : {"res_config_1", "res_config_51"}) {
        backEnd.SetActiveValue(key, remote);
        const std::optional<std::string> got = std::string_view(key) == "res_config_1"
                                                   ? Firebase::GetRestaurantData(engine, key)
                                                   : Firebase::GetEventRestaurantData(engine, key);
        Require(got.has_value() && (!usable || *got == remote), "a restaurant getter handed out the wrong text");
    }
    backEnd.SetActiveValue("level_1_1", remote);
    const std::optional<std::string> level = Firebase::GetLevelData(engine, "level_1_1");
    Require(level.has_value() && (!usable || *level == remote), "the level getter handed out the wrong text");
    backEnd.SetActiveValue("item_config", remote);
    const std::optional<std::string> items = Firebase::GetItemsData(engine, "item_config");
    Require(items.has_value() && (!usable || *items == remote), "the item getter handed out the wrong text");

    // An empty remote value reads as none: the other targets of this process see the built-in tables.
    for (const FixedTable& table : kFixedTables) {
        backEnd.SetActiveValue(table.remoteKey, "");
    }
    for (const char* key : {"rate_config", "res_config_1", "res_config_51", "level_1_1", "item_config"}) {
        backEnd.SetActiveValue(key, "");
    }
    world.ClearAnalytics();
}

}  // namespace fuzz
