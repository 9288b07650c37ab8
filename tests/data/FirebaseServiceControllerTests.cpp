/*
 * Checks a start-up that waits, verifies dependencies, installs built-in configuration texts after
 * a version change, fetches remote ones and then opens "Login". Other tests cover the getters,
 * which prefer a usable remote text over the built-in one, and the analytics wrappers; these are
 * static and work from the engine's services without a controller. The fixture registers those
 * services over temporary folders, with a fake back end that counts calls. A test must set up the
 * back end and the stored version before RunStartUp, since the start-up acts on them during that
 * call.
 */
#include "game/data/FirebaseServiceController.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/Object.h"
#include "platform/services/FakeBackEnd.h"
#include "platform/services/FakeDevice.h"
#include "platform/services/Files.h"
#include "platform/services/LocalBackEnd.h"
#include "platform/services/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace game {
namespace {

using Source = FirebaseServiceController::ConfigSource;

// The level count becomes the one entry of levelProgressLock and decides how many level texts are
// looked up: 2 for restaurant 1 leads to level_1_1 and level_1_2. The getter test compares against
// this same text, so it must stay identical from call to call.
std::string RestaurantText(int id, int levels)
{
    return R"({"id":)" + std::to_string(id) + R"(,"sceneName":"Restaurant)" + std::to_string(id) +
           R"(","keyRequired":0,"levelProgressLock":[)" + std::to_string(levels) +
           R"(],"ingredientDeliveredTime":[60,120,180],"machineDeliveredTime":[60,120,180]})";
}

// Services over temporary folders, a small built-in configuration (restaurants 1 and 2, then a text too short
// to be a restaurant, so restaurant 4 is never reached) and stand-ins for the first scene and "Login".
class FirebaseServiceControllerTest : public EngineFixture {
protected:
    // Compared with the version remembered under FB_CACHE; a difference makes the defaults go out
    // again.
    static constexpr const char* kVersion = "2.3.0";

    FirebaseServiceControllerTest()
    {
        // Files comes first because the settings store is built on it.
        auto& files = engine.Services().Add(std::make_unique<services::Files>(dataDir.Path(), resourceDir.Path()));
        settings = &engine.Services().Add(std::make_unique<services::SettingsStore>(files));
        auto device = std::make_unique<services::FakeDevice>();
        device->SetApplicationVersion(kVersion);
        engine.Services().Add<services::Device>(std::move(device));
        auto fake = std::make_unique<services::FakeBackEnd>();
        // The pointer is taken before the move, after which the service registry owns the fake.
        backEnd = fake.get();
        engine.Services().Add<services::BackEnd>(std::move(fake));

        WriteResource("RestaurantsData/res_config_1", RestaurantText(1, 2));
        WriteResource("RestaurantsData/res_config_2", RestaurantText(2, 1));
        WriteResource("RestaurantsData/res_config_3", "{}");
        WriteResource("RestaurantsData/res_config_4", RestaurantText(4, 1));
        WriteResource("LevelsData/level_1_1", R"({"chapter":1,"id":1})");
        WriteResource("LevelsData/level_1_2", R"({"chapter":1,"id":2})");
        WriteResource("LevelsData/level_2_1", R"({"chapter":2,"id":1})");
        // These texts exist for restaurant 4 so that their absence from the defaults comes from
        // the stop at restaurant 3, not from a missing resource.
        WriteResource("LevelsData/level_4_1", R"({"chapter":4,"id":1})");
        // Each text carries its own resource name, so a getter that reads the wrong table is
        // noticed.
        for (const char* name : {"achivement", "item_config", "player_classify_data", "iap_packs", "deviceid_data",
                                 "extrajob_data", "version_data", "free_gift_data", "daily_reward_data"}) {
            WriteResource(name, std::string(R"({"builtIn":")") + name + "\"}");
        }

        engine.Scenes().Register("First", [](engine::Scene&) {});
        // Counting the loads, instead of building a scene, lets a test catch "Login" being opened
        // twice.
        engine.Scenes().Register("Login", [this](engine::Scene&) { ++loginLoads; });
        engine.Scenes().LoadScene("First");
    }

    // Names may contain a folder, so the parent is created first. Binary mode keeps the bytes
    // unchanged for the exact comparisons later.
    void WriteResource(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path path = resourceDir.Path() / (relative + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The engine object owns the component; the reference is valid while that object lives.
    FirebaseServiceController& AddController(const char* name = "FirebaseService")
    {
        return *engine.CreateObject(name)->AddComponent<FirebaseServiceController>();
    }

    // The start wait and a few frames for the answers to arrive and the scene to load.
    void RunStartUp() { StepSeconds(static_cast<float>(FirebaseServiceController::kStartDelay) + 0.1f); }

    tests::TempDir dataDir;
    tests::TempDir resourceDir;
    services::SettingsStore* settings = nullptr;
    // Not owned, and set to null by the test that replaces the fake with another back end.
    services::FakeBackEnd* backEnd = nullptr;
    int loginLoads = 0;
};

TEST_F(FirebaseServiceControllerTest, NewVersionInstallsTheBuiltInTablesFetchesAndOpensLogin)
{
    // Held tasks let the test stop between the stages: the first FinishPending answers the
    // dependency check, the second answers the fetch.
    backEnd->SetHoldTasks(true);
    AddController();
    StepFrames(2);
    EXPECT_EQ(FirebaseServiceController::Instance(engine), nullptr);  // not before the start wait
    EXPECT_EQ(backEnd->DependencyCheckCount(), 0);

    RunStartUp();
    EXPECT_NE(FirebaseServiceController::Instance(engine), nullptr);
    EXPECT_EQ(backEnd->DependencyCheckCount(), 1);
    backEnd->FinishPending();
    StepFrames(2);
    // Defaults and the remembered version are both in place while the fetch is still unanswered.
    ASSERT_EQ(backEnd->DefaultsHandedOver().size(), 1u);
    EXPECT_EQ(settings->GetString(FirebaseServiceController::FB_CACHE), kVersion);
    EXPECT_EQ(loginLoads, 0);  // "Login" waits for the fetch

    backEnd->FinishPending();
    StepFrames(3);
    std::set<std::string> keys;
    for (const auto& [key, text] : backEnd->DefaultsHandedOver().front()) {
        keys.insert(key);
    }
    // The "achivement" resource travels under the key "achivement_datas". The daily_reward_data
    // resource exists but is not handed over, and nothing of restaurants 3 and 4 appears.
    const std::set<std::string> expected{"res_config_1",  "res_config_2",     "level_1_1",     "level_1_2",
                                         "level_2_1",     "achivement_datas", "item_config",   "player_classify_data",
                                         "iap_packs",     "deviceid_data",    "extrajob_data", "version_data",
                                         "free_gift_data"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(backEnd->DefaultsHandedOver().front().at("achivement_datas"), R"({"builtIn":"achivement"})");
    EXPECT_EQ(backEnd->FetchCount(), 1);
    // An expiration of zero asks for fresh values instead of accepting cached ones.
    EXPECT_EQ(backEnd->LastCacheExpiration(), 0.0);
    EXPECT_EQ(backEnd->ActivateCount(), 1);
    EXPECT_EQ(loginLoads, 1);
}

TEST_F(FirebaseServiceControllerTest, SameVersionSkipsTheDefaultsButStillFetches)
{
    // The stored version equals the running one, so the defaults count as already installed.
    settings->SetString(FirebaseServiceController::FB_CACHE, kVersion);
    AddController();
    RunStartUp();

    EXPECT_TRUE(backEnd->DefaultsHandedOver().empty());
    EXPECT_EQ(backEnd->FetchCount(), 1);
    EXPECT_EQ(loginLoads, 1);
}

TEST_F(FirebaseServiceControllerTest, ChangedVersionInstallsTheDefaultsAgain)
{
    // Any differing text would do; the start-up then stores the running version in its place.
    settings->SetString(FirebaseServiceController::FB_CACHE, "2.2.9");
    AddController();
    RunStartUp();

    EXPECT_EQ(backEnd->DefaultsHandedOver().size(), 1u);
    EXPECT_EQ(settings->GetString(FirebaseServiceController::FB_CACHE), kVersion);
    EXPECT_EQ(loginLoads, 1);
}

TEST_F(FirebaseServiceControllerTest, FailedFetchIsLoggedAndStillOpensLoginOnce)
{
    backEnd->SetFetchSucceeds(false);
    AddController();
    RunStartUp();
    // The extra second gives a late second opening of "Login" time to show up in the count.
    StepSeconds(1.0f);

    // An offline start is expected: an info line, not an error.
    EXPECT_TRUE(log.Contains("info: cant fetch remote config"));
    EXPECT_FALSE(log.Contains("error: "));
    // Activation belongs to a successful fetch, so a failed one leaves the active values alone.
    EXPECT_EQ(backEnd->ActivateCount(), 0);
    EXPECT_EQ(loginLoads, 1);
}

TEST_F(FirebaseServiceControllerTest, FailedDependencyCheckIsLoggedAndTheGameStaysInTheFirstScene)
{
    // The check is the gate for all that follows: without it there are no defaults, no fetch and
    // no "Login".
    backEnd->SetDependencyStatus(services::DependencyStatus::UnavailableMissing);
    AddController();
    RunStartUp();
    // Waits longer than the start-up needs, so a delayed fetch or scene load would still be
    // caught.
    StepSeconds(1.0f);

    EXPECT_TRUE(log.Contains("UnavailableMissing"));
    EXPECT_EQ(backEnd->FetchCount(), 0);
    EXPECT_TRUE(backEnd->DefaultsHandedOver().empty());
    EXPECT_EQ(loginLoads, 0);
}

TEST_F(FirebaseServiceControllerTest, SecondControllerStaysPassive)
{
    FirebaseServiceController& first = AddController("First");
    RunStartUp();
    AddController("Second");
    // The second controller gets its full start wait as well; its passivity is not just a matter
    // of too little time.
    RunStartUp();

    EXPECT_EQ(FirebaseServiceController::Instance(engine), &first);
    EXPECT_EQ(backEnd->DependencyCheckCount(), 1);
    EXPECT_EQ(loginLoads, 1);
}

TEST_F(FirebaseServiceControllerTest, GettersFallBackToTheBuiltInTexts)
{
    using Getter = std::function<std::optional<std::string>(Source)>;
    // A row without a remote value leaves the back end untouched; the others set one under
    // remoteKey before calling the getter.
    struct Case {
        const char* name;
        const char* remoteKey;
        std::optional<std::string> remote;
        Getter get;
        std::string expected;
    };
    auto restaurant = [this](Source s) {
        return FirebaseServiceController::GetRestaurantData(engine, "res_config_1", s);
    };
    // The remote key is "achivement_datas" while the built-in resource is named "achivement", so
    // this getter has to map between them.
    auto achivement = [this](Source s) { return FirebaseServiceController::GetAchivement(engine, s); };
    auto level = [this](Source s) { return FirebaseServiceController::GetLevelData(engine, "level_1_2", s); };
    // Missing, empty and unparsable remote texts all lead to the built-in one. The cut-off text
    // {"chapter": stands for a damaged value.
    const Case cases[] = {
        {"no remote value", "res_config_1", std::nullopt, restaurant, RestaurantText(1, 2)},
        {"an empty remote value", "achivement_datas", "", achivement, R"({"builtIn":"achivement"})"},
        {"a remote value that is not JSON", "level_1_2", "{\"chapter\":", level, R"({"chapter":1,"id":2})"},
        {"a remote value", "achivement_datas", R"({"Achivement":[]})", achivement, R"({"Achivement":[]})"},
    };
    // The rows share one back end. The last row replaces the empty "achivement_datas" set by the
    // second, and its readable value stays active for the built-in check after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.remote) {
            backEnd->SetActiveValue(c.remoteKey, *c.remote);
        }
        EXPECT_EQ(c.get(Source::Remote), c.expected);
    }
    // The built-in source ignores a readable remote value.
    EXPECT_EQ(FirebaseServiceController::GetAchivement(engine, Source::BuiltIn), R"({"builtIn":"achivement"})");
    // With neither a remote value nor a resource, the result is empty rather than an empty text.
    EXPECT_EQ(FirebaseServiceController::GetRestaurantData(engine, "res_config_9"), std::nullopt);
}

TEST_F(FirebaseServiceControllerTest, KeysOfAnUnknownFormNeverBecomePaths)
{
    // Two keys try to leave the configuration folder, two have no number where one is required,
    // and "level_1" lacks its second number.
    const char* keys[] = {"../item_config", "res_config_1/../../secret", "res_config_", "res_config_x", "level_1"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // A readable remote value is set for the key, so an empty result means the key was refused
        // and not that nothing was found.
        backEnd->SetActiveValue(key, "{}");
        EXPECT_EQ(FirebaseServiceController::GetRestaurantData(engine, key), std::nullopt);
        EXPECT_EQ(FirebaseServiceController::GetLevelData(engine, key), std::nullopt);
        EXPECT_EQ(FirebaseServiceController::GetItemsData(engine, key), std::nullopt);
    }
    EXPECT_TRUE(log.Contains("Refused configuration key"));
    // A known key still works after the refusals.
    EXPECT_EQ(FirebaseServiceController::GetItemsData(engine, "item_config"), R"({"builtIn":"item_config"})");
}

TEST_F(FirebaseServiceControllerTest, RateConfigPrefersRemoteThenSettingThenOne)
{
    // Nothing is set anywhere yet, so the last fallback answers.
    EXPECT_EQ(FirebaseServiceController::GetRateConfig(engine), "1");
    settings->SetString(FirebaseServiceController::kRateConfigKey, "0");
    EXPECT_EQ(FirebaseServiceController::GetRateConfig(engine), "0");
    // An empty remote text counts as absent, so the setting of "0" still wins until "2" arrives.
    backEnd->SetActiveValue("rate_config", "");
    EXPECT_EQ(FirebaseServiceController::GetRateConfig(engine), "0");
    backEnd->SetActiveValue("rate_config", "2");
    EXPECT_EQ(FirebaseServiceController::GetRateConfig(engine), "2");
}

TEST_F(FirebaseServiceControllerTest, AnalyticsWrappersSendTheirEventsWithTypedParameters)
{
    using F = FirebaseServiceController;
    F::TrackingEarnGold(engine, "win.level", 120);
    F::TrackingSpendGold(engine, "upgrade.machine", 300);
    F::TrackingEarnRuby(engine, "achievement.ruby", 5);
    F::TrackingSpendRuby(engine, "buy.energy", 40);
    // The mixed case is deliberate: the source is expected in lower case, "x2win".
    F::TrackingAdsShow(engine, "x2Win");
    F::TrackingAdsViewed(engine, "FreeGift");

    // The advertisement events carry no amount, which the empty optional stands for.
    struct Expected {
        const char* event;
        const char* source;
        std::optional<std::int64_t> amount;
    };
    const Expected expected[] = {
        {"earn_gold", "win.level", 120},      {"spend_gold", "upgrade.machine", 300},
        {"earn_ruby", "achievement.ruby", 5}, {"spend_ruby", "buy.energy", 40},
        {"ads_show", "x2win", std::nullopt},  {"ads_viewed", "freegift", std::nullopt},
    };
    const auto& records = backEnd->Recorder().Records();
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(expected[i].event);
        EXPECT_EQ(records[i].name, expected[i].event);
        // Find gives null for a missing parameter, and the next line dereferences it.
        ASSERT_NE(records[i].Find("source"), nullptr);
        EXPECT_EQ(std::get<std::string>(records[i].Find("source")->value), expected[i].source);
        const services::AnalyticsParameter* amount = records[i].Find("amount");
        ASSERT_EQ(amount != nullptr, expected[i].amount.has_value());
        if (amount) {
            // std::get throws when the variant holds another type, so this also checks that the
            // amount was sent as a 64-bit integer and not as text.
            EXPECT_EQ(std::get<std::int64_t>(amount->value), *expected[i].amount);
        }
    }
}

TEST_F(FirebaseServiceControllerTest, RemoteTextThatIsNotAStringLeavesTheBuiltInTextInPlace)
{
    // The whole road: a local back end reading the player's remote file, pumped by the frame hook as the app does.
    services::AnalyticsRecorder recorder;
    // Built on the files and settings already registered, so it reads from the same temporary data
    // folder.
    auto local =
        std::make_unique<services::LocalBackEnd>(*engine.Service<services::Files>(), *settings, nullptr, recorder);
    backEnd = nullptr;  // the fake goes with the replacement
    engine.Services().Add<services::BackEnd>(std::move(local));
    // The service is looked up in each frame instead of being captured, so the hook follows
    // whichever back end is registered. Without this pump the local back end would get no time to
    // answer.
    engine.AddFrameHook(engine::FramePhase::BeforeUpdate, [this] {
        if (auto* service = engine.Service<services::BackEnd>()) {
            service->Update(engine.Time().RealTime());
        }
    });
    std::filesystem::create_directories(dataDir.Path());
    // The first entry is a JSON object, the second a string that contains JSON. Only the string
    // form is accepted as a configuration text.
    std::ofstream(dataDir.Path() / "remote_config.json") << R"({"item_config": {"items": []},
        "iap_packs": "{\"packs\":[1]}"})";

    AddController();
    RunStartUp();
    // The local fetch takes its own delay on top of the start wait, so RunStartUp alone is too
    // short here.
    StepSeconds(static_cast<float>(services::LocalBackEnd::kFetchDelay) + 0.1f);

    ASSERT_EQ(loginLoads, 1);
    EXPECT_TRUE(log.Contains("\"item_config\" is not a text"));
    EXPECT_EQ(FirebaseServiceController::GetItemsData(engine, "item_config"), R"({"builtIn":"item_config"})");
    // The quoted text arrives without its escapes, and the rejected neighbour does not spoil it.
    EXPECT_EQ(FirebaseServiceController::GetIAPPacksData(engine), R"({"packs":[1]})");
}

}  // namespace
}  // namespace game
