/*
 * Supplies the game's configuration texts, brings up the back end behind them and reports
 * analytics events. One copy of the component runs the start sequence: wait, claim the instance,
 * check the dependencies, install the built-in tables as defaults, fetch the remote ones and open
 * the login scene. The getters are static and need only the engine; they prefer a usable remote
 * text and otherwise read the built-in one. The analytics helpers end in LogEvent, which drops the
 * event when there is no back end.
 */
#include "game/data/FirebaseServiceController.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <utility>

#include "game/core/SceneController.h"
#include "game/data/JsonFields.h"
#include "game/data/RestaurantData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/BackEnd.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

using Source = FirebaseServiceController::ConfigSource;

// The two key prefixes serve both the key checks and the code that builds the default keys, so the
// two sides stay in step. A change here also changes the remote keys and the names of the built-in
// texts.
constexpr std::string_view kRestaurantKeyPrefix = "res_config_";
constexpr std::string_view kLevelKeyPrefix = "level_";
// The folder names are joined to the key without a separator, so each needs its closing slash.
constexpr std::string_view kRestaurantsFolder = "RestaurantsData/";
constexpr std::string_view kEventRestaurantsFolder = "Events/RestaurantsData/";
constexpr std::string_view kLevelsFolder = "LevelsData/";
constexpr std::string_view kEventLevelsFolder = "Events/LevelsData/";
constexpr std::string_view kItemsKey = "item_config";
constexpr std::string_view kAchivementKey = "achivement_datas";
// The built-in achievement text has another name than its remote key, which is why the defaults
// table below holds pairs.
constexpr std::string_view kAchivementText = "achivement";
// Remote numbers beyond this many digits are no restaurant or level of ours.
constexpr std::size_t kMaxKeyDigits = 6;

// The fixed tables installed as defaults, in this order: remote key and built-in text.
constexpr std::pair<std::string_view, std::string_view> kFixedDefaults[] = {
    {kAchivementKey, kAchivementText},
    {kItemsKey, kItemsKey},
    {"player_classify_data", "player_classify_data"},
    {"iap_packs", "iap_packs"},
    {"deviceid_data", "deviceid_data"},
    {"extrajob_data", "extrajob_data"},
    {"version_data", "version_data"},
    {"free_gift_data", "free_gift_data"},
};

// Accepts one to six digits; leading zeros pass, while signs, spaces and an empty text do not. The
// lambda takes an unsigned char because std::isdigit is undefined for negative character values.
bool IsDigits(std::string_view text)
{
    return !text.empty() && text.size() <= kMaxKeyDigits &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// "res_config_" + n.
bool IsRestaurantKey(std::string_view key)
{
    // "res_config_51" passes, "res_config_" and "res_config_5a" do not. The key becomes part of a
    // resource path, so nothing but digits may follow the prefix.
    return key.starts_with(kRestaurantKeyPrefix) && IsDigits(key.substr(kRestaurantKeyPrefix.size()));
}

// "level_" + chapter + "_" + level.
bool IsLevelKey(std::string_view key)
{
    if (!key.starts_with(kLevelKeyPrefix)) {
        return false;
    }
    const std::string_view rest = key.substr(kLevelKeyPrefix.size());
    const std::size_t split = rest.find('_');
    // For "level_3_12" the rest is "3_12", which splits into "3" and "12". The split is at the
    // first underscore, so in "level_3_1_2" the second part is "1_2" and fails the digit test.
    return split != std::string_view::npos && IsDigits(rest.substr(0, split)) && IsDigits(rest.substr(split + 1));
}

std::optional<std::string> LoadBuiltIn(engine::Engine& engine, const std::string& path)
{
    const services::Files* files = engine.Service<services::Files>();
    if (!files) {
        LOG_ERROR << "No files service: the built-in text \"" << path << "\" cannot be read";
        return std::nullopt;
    }
    return files->LoadResourceText(path);
}

// The remote text of `remoteKey` when it is there, not empty and (for tables) JSON; else the built-in text.
std::optional<std::string> ReadConfig(engine::Engine& engine, std::string_view remoteKey,
                                      const std::string& builtInPath, Source source, bool isJsonTable = true)
{
    // With Source::BuiltIn the remote text is not asked for at all. Callers use this for a second
    // try after a remote text proved to be valid JSON but not a valid record.
    if (source == Source::Remote) {
        if (const services::BackEnd* backEnd = engine.Service<services::BackEnd>()) {
            std::optional<std::string> remote = backEnd->GetString(remoteKey);
            if (remote && !remote->empty()) {
                // Parsing is only a test here: the text itself is returned and the caller parses
                // it again into its record. Whether the fields fit that record is not checked at
                // this point.
                if (!isJsonTable || json::Parse(*remote, "remote configuration text")) {
                    return remote;
                }
                LOG_WARNING << "Remote configuration \"" << remoteKey << "\" is not JSON; the built-in text is used";
            }
        }
    }
    // Reached for a built-in request and whenever the remote side has nothing usable: no back end,
    // no text, an empty text or one that is not JSON.
    return LoadBuiltIn(engine, builtInPath);
}

// For the tables whose built-in copy always ships: a missing one is a broken build, worth a line.
std::optional<std::string> ReadFixedConfig(engine::Engine& engine, std::string_view remoteKey,
                                           std::string_view builtInPath, Source source)
{
    std::optional<std::string> text = ReadConfig(engine, remoteKey, std::string(builtInPath), source);
    if (!text) {
        LOG_ERROR << "Neither a remote nor a built-in \"" << builtInPath << "\" text exists";
    }
    return text;
}

// The common path of the getters that take a key. The caller judges the form of the key and passes
// the verdict in validKey; a refused key reaches neither the back end nor a resource path.
std::optional<std::string> ReadKeyedConfig(engine::Engine& engine, std::string_view key, bool validKey,
                                           std::string_view folder, Source source)
{
    if (!validKey) {
        LOG_WARNING << "Refused configuration key \"" << key << "\": not of a known form";
        return std::nullopt;
    }
    // The remote key and the name of the built-in text are the same; only the folder is added for
    // the latter. For "level_3_12" in the regular level folder the path is
    // "LevelsData/level_3_12".
    return ReadConfig(engine, key, std::string(folder) + std::string(key), source);
}

std::string Lowercase(std::string text)
{
    // The unsigned char parameter is needed because std::tolower is undefined for negative
    // character values, which bytes beyond ASCII can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Fixes the parameter names "source" and "amount" in one place, so that the gold and ruby events
// have the same shape. The amount is widened to 64 bits for the parameter list.
void TrackAmount(engine::Engine& engine, std::string_view event, const std::string& source, int value)
{
    FirebaseServiceController::LogEvent(engine, event,
                                        {{"source", source}, {"amount", static_cast<std::int64_t>(value)}});
}

}  // namespace

FirebaseServiceController* FirebaseServiceController::Instance(engine::Engine& engine)
{
    return engine.Instance<FirebaseServiceController>();
}

void FirebaseServiceController::Start()
{
    // An early way out that spares a late copy the wait. It does not claim the instance, so the
    // decision between two copies that start together falls in IEStartUp.
    if (Instance(GetEngine())) {
        LOG_INFO << "A configuration service already runs; the copy on " << DebugName() << " stays passive";
        return;
    }
    // The work continues in a coroutine, so Start returns without waiting for the back end.
    StartSequence(IEStartUp());
}

engine::Sequence FirebaseServiceController::IEStartUp()
{
    co_await engine::WaitRealSeconds(kStartDelay);
    // Two copies may both have waited: only the first to get here goes on.
    if (!GetEngine().ClaimInstance(*this)) {
        LOG_INFO << "A configuration service already runs; the copy on " << DebugName() << " stays passive";
        co_return;
    }
    // Comes after the claim, so that only the copy that runs the service outlives a scene change.
    GetObject().DontDestroyOnLoad();

    services::BackEnd* backEnd = GetEngine().Service<services::BackEnd>();
    if (!backEnd) {
        LOG_ERROR << "No back end is registered; the game stays in the first scene";
        co_return;
    }
    // The waiting condition captures the shared pointer by value. The task thus stays alive for as
    // long as the sequence is suspended on it, and its status can still be read afterwards.
    std::shared_ptr<const services::BackEndTask> check = backEnd->CheckAndFixDependenciesAsync();
    // A named awaiter: a temporary one holding a capture is destroyed twice by this compiler's coroutines.
    engine::WaitUntil checked{[check] { return check->isDone; }};
    co_await checked;
    // A failed check ends the sequence before IEInitialise, so neither the defaults nor the login
    // scene are loaded on this path.
    if (check->status != services::DependencyStatus::Available) {
        LOG_ERROR << "Could not resolve all back-end dependencies: " << services::DependencyStatusName(check->status);
        co_return;
    }
    co_await IEInitialise();
}

engine::Sequence FirebaseServiceController::IEInitialise()
{
    engine::Engine& engine = GetEngine();
    services::SettingsStore* settings = engine.Service<services::SettingsStore>();
    const services::Device* device = engine.Service<services::Device>();
    const std::string version = device ? device->ApplicationVersion() : std::string();
    // FB_CACHE remembers the application version whose defaults were installed last, so the tables
    // are installed once per version. On the first start the entry reads as "null", which differs
    // from the version and triggers the installation. Without a settings store nothing can be
    // remembered, and they are installed at each run.
    if (!settings || settings->GetString(FB_CACHE, "null") != version) {
        InstallDefaults();
        if (settings) {
            // Written after the installation, so an exception in InstallDefaults leaves the old
            // mark and the next start tries again.
            settings->SetString(FB_CACHE, version);
        }
    }

    // From here on a missing back end no longer stops the game: the getters can serve the built-in
    // texts, so the login scene opens anyway.
    services::BackEnd* backEnd = engine.Service<services::BackEnd>();
    if (!backEnd) {
        LOG_ERROR << "The back end went away before the fetch; opening " << kLoginScene;
        LoadLoginScene();
        co_return;
    }
    std::shared_ptr<const services::BackEndTask> fetch = backEnd->FetchAsync(0.0);
    engine::WaitUntil fetched{[fetch] { return fetch->isDone; }};
    co_await fetched;

    if (fetch->isFaulted) {
        // Offline, or no back end set up: the built-in tables are the expected state, not an error.
        LOG_INFO << "cant fetch remote config";
        LOG_INFO << fetch->error;
    } else if (services::BackEnd* current = GetEngine().Service<services::BackEnd>()) {
        // The back end is looked up again after the wait instead of reusing the earlier pointer,
        // because the service may have gone while the sequence was suspended.
        current->ActivateAsync();
    }
    // Reached after a failed fetch as well as a successful one, so the game also starts offline.
    LoadLoginScene();
}

// Collects the built-in texts in one map and hands it to the back end as defaults. The restaurants
// come first because their ids and level counts determine which level texts to look for. Event
// restaurants and event levels are not part of the map.
void FirebaseServiceController::InstallDefaults()
{
    engine::Engine& engine = GetEngine();
    std::map<std::string, std::string> defaults;
    std::vector<RestaurantData> restaurants;
    // The loop has no upper number; it ends at the first built-in text that is missing or too
    // short.
    for (int n = 1;; ++n) {
        const std::string key = std::string(kRestaurantKeyPrefix) + std::to_string(n);
        std::optional<std::string> text = LoadBuiltIn(engine, std::string(kRestaurantsFolder) + key);
        if (!text || text->size() <= kMinRestaurantTextLength) {
            break;
        }
        std::optional<RestaurantData> record = RestaurantData::FromJson(*text, "built-in " + key);
        if (!record) {
            LOG_ERROR << "The built-in " << key << " cannot be read; it is not installed as a default";
            // An unreadable restaurant is skipped and the search goes on with the next number. Its
            // level texts are left out as well, since it does not enter the restaurant list.
            continue;
        }
        // The text is moved only after the record was parsed from it and its length was tested;
        // moved earlier, there would be nothing left to read.
        defaults.emplace(key, std::move(*text));
        restaurants.push_back(std::move(*record));
    }
    for (const RestaurantData& restaurant : restaurants) {
        for (int level = 1; level <= restaurant.TotalLevels(); ++level) {
            // The chapter part comes from the id inside the record, not from the number in the
            // file name. A restaurant with id 3 and 40 levels gives the keys "level_3_1" to
            // "level_3_40".
            const std::string key =
                std::string(kLevelKeyPrefix) + std::to_string(restaurant.id) + "_" + std::to_string(level);
            if (std::optional<std::string> text = LoadBuiltIn(engine, std::string(kLevelsFolder) + key)) {
                defaults.emplace(key, std::move(*text));
            } else {
                // A missing level text is logged and skipped, so the remaining levels are still
                // installed.
                LOG_ERROR << "The built-in level text " << key << " is missing";
            }
        }
    }
    for (const auto& [remoteKey, builtInPath] : kFixedDefaults) {
        if (std::optional<std::string> text = LoadBuiltIn(engine, std::string(builtInPath))) {
            // A key already in the map keeps its first text, because emplace does not overwrite.
            defaults.emplace(std::string(remoteKey), std::move(*text));
        } else {
            LOG_ERROR << "The built-in text " << builtInPath << " is missing";
        }
    }
    // The count is logged before the map is moved into SetDefaultsAsync, after which its size no
    // longer means anything.
    LOG_INFO << "Installing " << defaults.size() << " built-in tables as remote defaults";
    if (services::BackEnd* backEnd = engine.Service<services::BackEnd>()) {
        backEnd->SetDefaultsAsync(std::move(defaults));
    }
}

void FirebaseServiceController::LoadLoginScene()
{
    const std::string name(kLoginScene);
    // Through the loader when one runs, so the first change already shows the loading screen.
    if (SceneController* loader = SceneController::Instance(GetEngine())) {
        loader->LoadScene(name, false);
        return;
    }
    engine::SceneManager& scenes = GetEngine().Scenes();
    // On the direct route the scene name is checked first, so an unregistered scene leads to a log
    // line instead of a load request.
    if (!scenes.IsRegistered(name)) {
        LOG_ERROR << "The scene " << name << " is not registered; the game stays in the first scene";
        return;
    }
    scenes.LoadSceneAsync(name, engine::LoadSceneMode::Single);
}

// --- Getters ---------------------------------------------------------------------------------------------------

std::optional<std::string> FirebaseServiceController::GetRestaurantData(engine::Engine& engine, std::string_view key,
                                                                        ConfigSource source)
{
    // The check covers the form of the key and not its range, so "res_config_51" passes here as
    // well as in the event getter.
    return ReadKeyedConfig(engine, key, IsRestaurantKey(key), kRestaurantsFolder, source);
}

std::optional<std::string> FirebaseServiceController::GetEventRestaurantData(engine::Engine& engine,
                                                                             std::string_view key, ConfigSource source)
{
    // Asks the back end for the same key as GetRestaurantData would; the two getters differ only
    // in the folder of the built-in text. The numbering has to keep regular and event restaurants
    // apart.
    return ReadKeyedConfig(engine, key, IsRestaurantKey(key), kEventRestaurantsFolder, source);
}

std::optional<std::string> FirebaseServiceController::GetItemsData(engine::Engine& engine, std::string_view key,
                                                                   ConfigSource source)
{
    // There is a single item table, so the key is compared as a whole instead of by its form.
    return ReadKeyedConfig(engine, key, key == kItemsKey, "", source);
}

std::optional<std::string> FirebaseServiceController::GetLevelData(engine::Engine& engine, std::string_view key,
                                                                   ConfigSource source)
{
    return ReadKeyedConfig(engine, key, IsLevelKey(key), kLevelsFolder, source);
}

// Tells only whether the back end returns a non-empty text. It tests neither the form of the key
// nor the JSON, so after a true here the getter may still fall back to the built-in text.
bool FirebaseServiceController::HasRemoteText(engine::Engine& engine, std::string_view key)
{
    const services::BackEnd* backEnd = engine.Service<services::BackEnd>();
    const std::optional<std::string> remote = backEnd ? backEnd->GetString(key) : std::nullopt;
    return remote && !remote->empty();
}

std::optional<std::string> FirebaseServiceController::GetEventLevelData(engine::Engine& engine, std::string_view key,
                                                                        ConfigSource source)
{
    // As with the restaurants, event levels share the key form of the regular ones and differ in
    // the built-in folder.
    return ReadKeyedConfig(engine, key, IsLevelKey(key), kEventLevelsFolder, source);
}

std::optional<std::string> FirebaseServiceController::GetIAPPacksData(engine::Engine& engine, ConfigSource source)
{
    return ReadFixedConfig(engine, "iap_packs", "iap_packs", source);
}

std::optional<std::string> FirebaseServiceController::GetAchivement(engine::Engine& engine, ConfigSource source)
{
    // The one fixed table here whose remote key and built-in name differ; swapped, both lookups
    // would ask for the wrong name.
    return ReadFixedConfig(engine, kAchivementKey, kAchivementText, source);
}

std::optional<std::string> FirebaseServiceController::GetPlayerClassifyData(engine::Engine& engine, ConfigSource source)
{
    return ReadFixedConfig(engine, "player_classify_data", "player_classify_data", source);
}

std::optional<std::string> FirebaseServiceController::GetVersionApp(engine::Engine& engine, ConfigSource source)
{
    return ReadFixedConfig(engine, "version_data", "version_data", source);
}

std::optional<std::string> FirebaseServiceController::GetExtraJobData(engine::Engine& engine, ConfigSource source)
{
    return ReadFixedConfig(engine, "extrajob_data", "extrajob_data", source);
}

std::optional<std::string> FirebaseServiceController::GetDeviceId(engine::Engine& engine, ConfigSource source)
{
    return ReadFixedConfig(engine, "deviceid_data", "deviceid_data", source);
}

std::optional<std::string> FirebaseServiceController::GetDailyRewardData(engine::Engine& engine, ConfigSource source)
{
    return ReadFixedConfig(engine, "daily_reward_data", "daily_reward_data", source);
}

std::optional<std::string> FirebaseServiceController::GetFreeGiftData(engine::Engine& engine, ConfigSource source)
{
    return ReadFixedConfig(engine, "free_gift_data", "free_gift_data", source);
}

// Tries the remote text, then the value in the settings store, then the built-in constant, so the
// caller gets a string in any case. The remote text is returned without a JSON test, unlike the
// tables above.
std::string FirebaseServiceController::GetRateConfig(engine::Engine& engine)
{
    if (const services::BackEnd* backEnd = engine.Service<services::BackEnd>()) {
        std::optional<std::string> remote = backEnd->GetString(kRateConfigKey);
        if (remote && !remote->empty()) {
            return *remote;
        }
    }
    const services::SettingsStore* settings = engine.Service<services::SettingsStore>();
    // The constant serves twice: as the default for a missing entry and as the result when there
    // is no settings store.
    return settings ? settings->GetString(kRateConfigKey, kRateConfigDefault) : std::string(kRateConfigDefault);
}

// --- Analytics -------------------------------------------------------------------------------------------------

void FirebaseServiceController::TrackingEarnGold(engine::Engine& engine, const std::string& earnSource, int value)
{
    TrackAmount(engine, "earn_gold", earnSource, value);
}

void FirebaseServiceController::TrackingSpendGold(engine::Engine& engine, const std::string& spentOn, int value)
{
    TrackAmount(engine, "spend_gold", spentOn, value);
}

void FirebaseServiceController::TrackingEarnRuby(engine::Engine& engine, const std::string& earnSource, int value)
{
    TrackAmount(engine, "earn_ruby", earnSource, value);
}

void FirebaseServiceController::TrackingSpendRuby(engine::Engine& engine, const std::string& spentOn, int value)
{
    TrackAmount(engine, "spend_ruby", spentOn, value);
}

void FirebaseServiceController::TrackingAdsShow(engine::Engine& engine, const std::string& source)
{
    // The source is put in lower case so that "Shop" and "shop" are counted as one. The gold and
    // ruby events pass their source on unchanged.
    LogEvent(engine, "ads_show", {{"source", Lowercase(source)}});
}

void FirebaseServiceController::TrackingAdsViewed(engine::Engine& engine, const std::string& source)
{
    LogEvent(engine, "ads_viewed", {{"source", Lowercase(source)}});
}

// The single exit for analytics events in this class. It is static and needs no running instance,
// so events can be reported without the start sequence having finished.
void FirebaseServiceController::LogEvent(engine::Engine& engine, std::string_view name,
                                         std::vector<services::AnalyticsParameter> parameters)
{
    services::BackEnd* backEnd = engine.Service<services::BackEnd>();
    // A missing back end is no error for analytics: the event is dropped with a debug line and is
    // not kept for later.
    if (!backEnd) {
        LOG_DEBUG << "No back end: the analytics event " << name << " is not reported";
        return;
    }
    backEnd->LogEvent(name, std::move(parameters));
}

}  // namespace game
