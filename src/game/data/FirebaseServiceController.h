#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/services/AnalyticsRecorder.h"

namespace engine {
class Engine;
}

namespace game {

// The configuration service and the start of the game. On start it waits 0.1 s of real time, has the back
// end check its dependencies, installs the built-in tables as remote defaults when the application version
// changed, fetches and activates the remote values and opens "Login" (also after a failed fetch). A failed
// dependency check is logged and the game stays in the first scene.
//
// The getters and the analytics wrappers need only the engine's services (back end, files, settings), so
// they are static and answer before the start-up wait is over too. Each getter returns the remote text of
// its key or, when that is missing, empty or not JSON, the built-in copy; ConfigSource::BuiltIn skips the
// remote value, for a caller whose remote text could not be read as its record. Keys are checked against
// their known form before they become a resource path.
class FirebaseServiceController : public engine::Component {
public:
    enum class ConfigSource { Remote, BuiltIn };

    static constexpr std::string_view FB_CACHE = "firebase_cache_ver";
    static constexpr std::string_view kLoginScene = "Login";
    static constexpr double kStartDelay = 0.1;
    // Empty texts and texts this short are not restaurant tables: the defaults stop at the first one.
    static constexpr std::size_t kMinRestaurantTextLength = 10;
    static constexpr std::string_view kRateConfigKey = "rate_config";
    static constexpr std::string_view kRateConfigDefault = "1";

    // Null until the start-up wait is over.
    static FirebaseServiceController* Instance(engine::Engine& engine);

    // --- Configuration getters (nullopt: no remote value and no built-in text) ---
    // key "res_config_" + n; built-in "RestaurantsData/" + key.
    static std::optional<std::string> GetRestaurantData(engine::Engine& engine, std::string_view key,
                                                        ConfigSource source = ConfigSource::Remote);
    // key "res_config_" + n (n from 51); built-in "Events/RestaurantsData/" + key.
    static std::optional<std::string> GetEventRestaurantData(engine::Engine& engine, std::string_view key,
                                                             ConfigSource source = ConfigSource::Remote);
    // key "item_config"; built-in the key itself.
    static std::optional<std::string> GetItemsData(engine::Engine& engine, std::string_view key,
                                                   ConfigSource source = ConfigSource::Remote);
    // key "level_" + chapter + "_" + level; built-in "LevelsData/" + key.
    static std::optional<std::string> GetLevelData(engine::Engine& engine, std::string_view key,
                                                   ConfigSource source = ConfigSource::Remote);
    // Same key form; built-in "Events/LevelsData/" + key.
    // Whether remote configuration holds a text of its own for `key` (a getter may still refuse it).
    static bool HasRemoteText(engine::Engine& engine, std::string_view key);
    static std::optional<std::string> GetEventLevelData(engine::Engine& engine, std::string_view key,
                                                        ConfigSource source = ConfigSource::Remote);
    static std::optional<std::string> GetIAPPacksData(engine::Engine& engine,
                                                      ConfigSource source = ConfigSource::Remote);
    // Remote "achivement_datas"; built-in "achivement".
    static std::optional<std::string> GetAchivement(engine::Engine& engine, ConfigSource source = ConfigSource::Remote);
    static std::optional<std::string> GetPlayerClassifyData(engine::Engine& engine,
                                                            ConfigSource source = ConfigSource::Remote);
    static std::optional<std::string> GetVersionApp(engine::Engine& engine, ConfigSource source = ConfigSource::Remote);
    static std::optional<std::string> GetExtraJobData(engine::Engine& engine,
                                                      ConfigSource source = ConfigSource::Remote);
    static std::optional<std::string> GetDeviceId(engine::Engine& engine, ConfigSource source = ConfigSource::Remote);
    static std::optional<std::string> GetDailyRewardData(engine::Engine& engine,
                                                         ConfigSource source = ConfigSource::Remote);
    static std::optional<std::string> GetFreeGiftData(engine::Engine& engine,
                                                      ConfigSource source = ConfigSource::Remote);
    // Remote "rate_config", else the setting "rate_config", else "1".
    static std::string GetRateConfig(engine::Engine& engine);

    // --- Analytics ("source" text, "amount" 64-bit integer; ad sources in lower case) ---
    static void TrackingEarnGold(engine::Engine& engine, const std::string& earnSource, int value);
    static void TrackingSpendGold(engine::Engine& engine, const std::string& spentOn, int value);
    static void TrackingEarnRuby(engine::Engine& engine, const std::string& earnSource, int value);
    static void TrackingSpendRuby(engine::Engine& engine, const std::string& spentOn, int value);
    static void TrackingAdsShow(engine::Engine& engine, const std::string& source);
    static void TrackingAdsViewed(engine::Engine& engine, const std::string& source);

    // Any other event ("energy" with "click" = 1 and the like) through the back end; logged when none is registered.
    static void LogEvent(engine::Engine& engine, std::string_view name,
                         std::vector<services::AnalyticsParameter> parameters = {});

protected:
    void Start() override;

private:
    engine::Sequence IEStartUp();
    engine::Sequence IEInitialise();
    void InstallDefaults();
    void LoadLoginScene();
};

}  // namespace game
