/*
 * Drives the progress store from start-up through configuration load, first scene choice, saving,
 * reset and quitting. LoadData runs through to a scene request in one call, while LoadLocalData
 * followed by PrepareGameData gets there in two steps, so a test can change the record in between.
 * Results are read from the store's public fields, the captured log, and data.dat decoded from
 * disk, which tells a change in memory apart from one that was saved. Table-driven tests that
 * share one store put back whatever the previous row left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/StoreFixture.h"
#include "game/account/DatabaseController.h"
#include "game/data/LevelDataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/data/SaveFileStream.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/IAPSilentProcesser.h"
#include "game/retention/PushNotification.h"
#include "game/retention/QuestController.h"
#include "game/tutorials/EventManager.h"
#include "platform/engine/Object.h"

namespace {

using game::DataController;
using game::GameData;

// One scene request as the store made it, keeping the save flag so that tests can check it along
// with the name.
struct SceneCall {
    std::string name;
    bool saveData;
};

class DataControllerTest : public tests::StoreFixture {
protected:
    // Neighbours are added before a test body starts its store; DataControllerAloneTest leaves
    // this call out to cover the opposite case.
    DataControllerTest() { AddNeighbours(); }

    // A store whose scene requests are recorded instead of loading scenes.
    DataController& RecordingStore()
    {
        DataController& store = StartStore();
        // The callback writes into this fixture, so it must not run once the fixture is gone. A
        // later SetSceneRequest replaces it, which the preparation test relies on.
        store.SetSceneRequest([this](const std::string& name, bool saveData) { scenes.push_back({name, saveData}); });
        return store;
    }

    // Decodes data.dat from disk rather than asking the store. If decoding fails, the test is
    // marked failed but goes on with the record read from "{}", so the empty optional is never
    // dereferenced.
    GameData SavedRecord()
    {
        std::string error;
        const auto text = game::SaveFileStream::Decode(ReadDataFile("data.dat"), error);
        EXPECT_TRUE(text.has_value()) << error;
        return GameData::FromJsonText(text.value_or("{}"));
    }

    std::vector<SceneCall> scenes;
};

// Both stores start, but only the first becomes the instance, receives a data path and moves to
// the persistent scene. The second keeps its own scene and an empty path.
TEST_F(DataControllerTest, TheFirstStoreWinsAndALaterCopyStaysPassive)
{
    DataController& first = StartStore("First");
    DataController& second = StartStore("Second");

    EXPECT_EQ(DataController::Instance(engine), &first);
    EXPECT_EQ(first.currentChapter, -1);
    EXPECT_EQ(first.dataPath, (dataDir / "data.dat").string());
    EXPECT_TRUE(second.dataPath.empty());
    EXPECT_EQ(first.GetObject().GetScene(), &engine.Scenes().PersistentScene());
    EXPECT_NE(second.GetObject().GetScene(), &engine.Scenes().PersistentScene());
}

TEST_F(DataControllerTest, LoadingReadsTheConfigurationTexts)
{
    DataController& store = StartStore();
    store.LoadLocalData();

    ASSERT_EQ(store.restaurantDatas.size(), 1u);
    EXPECT_EQ(store.restaurantDatas[0].id, 1);
    EXPECT_EQ(store.itemsData.items.size(), 3u);
    EXPECT_EQ(store.version.androidVersion, "1.2.0");
    EXPECT_EQ(store.ExtraJobData.GetRewardExtraJob(1, 3), 5);
    EXPECT_TRUE(store.deviceIdData.CheckDeviceId("dev-device"));
}

TEST_F(DataControllerTest, ARemoteTextThatIsNoRecordFallsBackToTheBuiltInOne)
{
    // Both remote texts are well-formed JSON, so the fallback has to come from checking the
    // content: an id of 0 with an empty scene name, and an item with a negative id and an unlock
    // that is no level.
    BackEnd().SetActiveValue("res_config_1", R"({"id":0,"sceneName":"","levelProgressLock":[]})");
    BackEnd().SetActiveValue("item_config", R"({"items":[{"id":-4,"unlock":"x"}]})");
    DataController& store = StartStore();

    store.LoadLocalData();

    ASSERT_EQ(store.restaurantDatas.size(), 1u);
    EXPECT_EQ(store.restaurantDatas[0].restaurantName, "Test Diner");
    EXPECT_EQ(store.itemsData.items.size(), 3u);
    EXPECT_TRUE(log.Contains("res_config_1 cannot be read as a restaurant"));
}

TEST_F(DataControllerTest, ARemoteRestaurantNamingAnotherNumberIsNotUsed)
{
    std::string asSecond = ReadResource("RestaurantsData/res_config_1");
    // The comma is part of the search so that an id such as 10 cannot match. If the resource text
    // stops containing this exact spelling, find returns npos and replace throws, which fails the
    // test instead of leaving the text unchanged.
    asSecond.replace(asSecond.find("\"id\":1,"), 7, "\"id\":2,");
    BackEnd().SetActiveValue("res_config_1", asSecond);
    std::string asFirstEvent = ReadResource("Events/RestaurantsData/res_config_51");
    asFirstEvent.replace(asFirstEvent.find("\"id\":51,"), 8, "\"id\":52,");
    BackEnd().SetActiveValue("res_config_51", asFirstEvent);
    DataController& store = StartStore();
    game::EventDataController& events = StartEventStore();

    store.LoadLocalData();
    events.LoadData();

    // The built-in copies stand in, so restaurant 1 (and level 1-1) stays playable.
    ASSERT_EQ(store.restaurantDatas.size(), 1u);
    EXPECT_EQ(store.restaurantDatas[0].id, 1);
    ASSERT_NE(store.GetRestaurantById(1), nullptr);
    ASSERT_EQ(events.eventRestaurantDatas.size(), 1u);
    EXPECT_EQ(events.eventRestaurantDatas[0].id, 51);
    EXPECT_TRUE(log.Contains("res_config_1 names restaurant 2"));
    EXPECT_TRUE(log.Contains("res_config_51 names restaurant 52"));
}

TEST_F(DataControllerTest, RestaurantsAreReadUntilAMissingOrShortText)
{
    std::string second = ReadResource("RestaurantsData/res_config_1");
    second.replace(second.find("\"id\":1,"), 7, "\"id\":2,");
    // The object takes eight characters and the two spaces bring it to ten, a length that still
    // counts as too short.
    const std::string tenCharacters = "{\"id\":3}  ";
    struct Row {
        const char* name;
        std::string second;  // empty: no text
        std::string third;
        std::size_t count;
    };
    // In the first and last rows slot 3 holds a full text, yet the count stays 1: reading ends at
    // the gap in slot 2 and does not skip over it.
    const Row rows[] = {
        {"only the first", "", second, 1},
        {"second, no third", second, "", 2},
        {"third of ten characters", second, tenCharacters, 2},
        {"second of ten characters", tenCharacters, second, 1},
    };
    DataController& store = StartStore();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Files written for the previous row would otherwise still be there and fill a slot this
        // row wants empty.
        RemoveResource("RestaurantsData/res_config_2");
        RemoveResource("RestaurantsData/res_config_3");
        if (!row.second.empty()) {
            WriteResource("RestaurantsData/res_config_2", row.second);
        }
        if (!row.third.empty()) {
            WriteResource("RestaurantsData/res_config_3", row.third);
        }
        // The same store loads once per row, so the exact counts also show that a load replaces
        // the restaurant list and does not append to it.
        store.LoadLocalData();
        EXPECT_EQ(store.restaurantDatas.size(), row.count);
    }
}

TEST_F(DataControllerTest, PreparationRunsTheServicesInOrderBeforeTheFirstScene)
{
    engine::Object* services = engine.CreateObject("Services");
    auto* events = services->AddComponent<game::EventDataController>();
    services->AddComponent<game::PlayerClassifyController>();
    auto* ads = services->AddComponent<game::AdsController>();
    auto* manager = services->AddComponent<game::EventManager>();
    services->AddComponent<game::QuestController>();
    auto* processer = services->AddComponent<game::IAPSilentProcesser>();
    // One engine step passes before the store starts, so the services are already running when the
    // load reaches them.
    engine.Step();
    DataController& store = RecordingStore();
    auto* notification = store.GetObject().AddComponent<game::PushNotification>();
    auto* catalogue = game::LevelDataController::Instance(engine);
    ASSERT_NE(catalogue, nullptr);

    // Both flags start at the value that fails the expectations below, so the test cannot pass if
    // the scene callback never runs.
    bool doneBeforeScene = false;
    bool notifiedBeforeScene = true;
    // Takes the place of the plain recorder and samples every service at the moment of the scene
    // request, since their state after LoadData would not show the order.
    store.SetSceneRequest([&](const std::string& name, bool saveData) {
        scenes.push_back({name, saveData});
        doneBeforeScene = !events->eventRestaurantDatas.empty() && !ads->Placements().empty() &&
                          manager->IsInitiated() && processer->canProcessIAP() && catalogue->currentLevel.has_value();
        notifiedBeforeScene = notification->IsSetUp();
    });

    store.LoadData();

    EXPECT_TRUE(doneBeforeScene);
    // Notifications are set up after the scene request but before LoadData returns.
    EXPECT_FALSE(notifiedBeforeScene);
    EXPECT_TRUE(notification->IsSetUp());
    ASSERT_TRUE(catalogue->currentLevel.has_value());
    EXPECT_EQ(catalogue->currentLevel->chapter, 1);
    EXPECT_EQ(catalogue->currentLevel->id, 1);
    ASSERT_EQ(scenes.size(), 1u);
}

TEST_F(DataControllerTest, TheFirstSceneDependsOnLevelOneOne)
{
    struct Row {
        int stageCount;
        const char* scene;
        bool saveData;
        int chapter;
    };
    // Without a stage on level 1-1 the player goes straight into that level, with chapter 1 chosen
    // and the save flag set. One stage is enough for the main menu, which leaves the chapter at
    // -1.
    const Row rows[] = {{0, "Restaurant1_1", true, 1}, {1, "MainMenu", false, -1}, {3, "MainMenu", false, -1}};
    DataController& store = RecordingStore();
    store.LoadLocalData();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scene);
        scenes.clear();
        // The first row sets the chapter to 1; without this reset the menu rows could not show
        // that they leave it alone.
        store.currentChapter = -1;
        store.gameData.SetLevelState(1, 1, row.stageCount);

        store.PrepareGameData();

        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0].name, row.scene);
        EXPECT_EQ(scenes[0].saveData, row.saveData);
        EXPECT_EQ(store.currentChapter, row.chapter);
    }
}

TEST_F(DataControllerTest, WithoutASceneLoaderOnlyRegisteredScenesAreRequested)
{
    // No scene callback is set here, so requests go to the engine's own scene list, where an
    // unregistered name is logged and not loaded.
    DataController& store = StartStore();
    store.LoadLocalData();
    store.PrepareGameData();
    EXPECT_TRUE(log.Contains("Scene Restaurant1_1 is not registered"));

    engine.Scenes().Register("MainMenu", [](engine::Scene&) {});
    store.gameData.SetLevelState(1, 1, 1);
    store.PrepareGameData();
    // The requested scene is not looked up until a few frames have run, giving the load time to
    // finish.
    StepFrames(3);
    EXPECT_NE(engine.Scenes().GetSceneByName("MainMenu"), nullptr);
}

TEST_F(DataControllerTest, TheHandedOverUserIdSurvivesTheFirstLoad)
{
    DataController& store = RecordingStore();
    // The id arrives before any record is loaded, so the first load has to carry it into the new
    // record and write it to the file as well.
    store.SaveUserID("device-123");

    store.LoadData();

    EXPECT_EQ(store.gameData.userID, "device-123");
    EXPECT_EQ(SavedRecord().userID, "device-123");
}

TEST_F(DataControllerTest, SavingStampsLocalTicksAndAdoptingDoesNot)
{
    Clock().SetLocalOffset(3600);
    DataController& store = StartStore();
    store.LoadLocalData();

    ASSERT_TRUE(store.SaveData(false));
    // A tick is a ten-millionth of a second, hence the factor 1e7. The one-hour offset is added
    // before scaling, so the stamp lies 36,000,000,000 ticks ahead of one taken in UTC.
    const std::int64_t expected =
        DataController::kTicksAt1970 + static_cast<std::int64_t>((kNowUtc + 3600.0) * 1e7);
    EXPECT_EQ(store.gameData.SaveTime, expected);
    EXPECT_EQ(SavedRecord().SaveTime, expected);

    GameData cloud = GameData::FromJsonText(R"({"gold":4000,"SaveTime":17})");
    // This overload adopts a whole record and keeps its own SaveTime, so 17 must reach the file
    // instead of the current time.
    ASSERT_TRUE(store.SaveData(cloud));
    EXPECT_EQ(store.gameData.gold, 4000);
    EXPECT_EQ(SavedRecord().SaveTime, 17);
}

// Until a load has succeeded, both SaveData overloads return false and write nothing; otherwise a
// default record would replace the player's progress. After the load the 900 gold is back and
// saving works.
TEST_F(DataControllerTest, ASaveBeforeTheLoadLeavesThePlayersFileAlone)
{
    GameData played;
    played.ReadJson(game::json::Json::parse(R"({"gold":900})"));
    const std::string bytes = game::SaveFileStream::Encode(played.ToJsonText());
    WriteDataFile("data.dat", bytes);
    DataController& store = StartStore();

    // A scene change that saves, before Play loaded anything.
    EXPECT_FALSE(store.SaveData(false));
    EXPECT_FALSE(store.SaveData(GameData()));

    EXPECT_EQ(ReadDataFile("data.dat"), bytes);
    store.LoadLocalData();
    EXPECT_EQ(store.gameData.gold, 900);
    EXPECT_TRUE(store.SaveData(false));
}

TEST_F(DataControllerTest, ClearingAllDataIsForASignedInPlayerOnly)
{
    struct Row {
        const char* name;
        int loginType;  // 0: not stored
        bool resets;
    };
    // Only login type 1 allows the reset; a guest and a player with no stored type keep their
    // record, and no scene is requested.
    const Row rows[] = {{"nothing stored", 0, false}, {"guest", 2, false}, {"social login", 1, true}};
    DataController& store = RecordingStore();
    store.LoadLocalData();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the previous row's login type, and gives the first row its case of a key that
        // does not exist.
        Settings().DeleteKey(DataController::kLoginTypeKey);
        if (row.loginType != 0) {
            Settings().SetInt(DataController::kLoginTypeKey, row.loginType);
        }
        scenes.clear();
        store.gameData.userID = "cloud-user";
        store.gameData.gold = 900;
        // A stage on level 1-1 would lead to the main menu, so the later request for Restaurant1_1
        // shows that the reset cleared level progress too.
        store.gameData.SetLevelState(1, 1, 2);

        store.ResetAllData();

        EXPECT_EQ(store.gameData.gold, row.resets ? 0 : 900);
        EXPECT_EQ(store.gameData.userID, "cloud-user");
        if (row.resets) {
            EXPECT_EQ(SavedRecord().gold, 0);
            EXPECT_EQ(SavedRecord().userID, "cloud-user");
            ASSERT_EQ(scenes.size(), 1u);
            EXPECT_EQ(scenes[0].name, "Restaurant1_1");
        } else {
            EXPECT_TRUE(scenes.empty());
        }
    }
}

TEST_F(DataControllerTest, VersionPartsCompareAsNumbers)
{
    struct Row {
        const char* local;
        const char* remote;
        bool newer;
        bool unparsable;
    };
    // Compared as text, "1.2.10" would sort before "1.2.3" and "10.0" before "2.0". An absent part
    // counts as zero, so "1.2" equals "1.2.0" but is older than "1.2.1". An empty remote version
    // is quietly not newer, while a part that is no number, or is negative, gives false and a log
    // entry.
    const Row rows[] = {
        {"1.2.3", "1.2.10", true, false},  {"1.3", "1.2.9", false, false},  {"1.2", "1.2.1", true, false},
        {"1.2.3", "1.2", false, false},    {"1.2.3", "", false, false},     {"1.2.3", "1.2.x", false, true},
        {"1.2.3", "1.2.3", false, false},  {"1.2", "1.2.0", false, false},  {"2.0", "10.0", true, false},
        {"1.2.3", "1.-2.3", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.local) + " vs " + row.remote);
        // Without clearing, a parse message from an earlier row would satisfy the check in later
        // ones.
        log.Clear();
        EXPECT_EQ(DataController::IsNewerVersion(row.local, row.remote), row.newer);
        EXPECT_EQ(log.Contains("Can't Parse!!!"), row.unparsable);
    }
}

TEST_F(DataControllerTest, CheckVersionComparesTheRunningAndThePublishedVersion)
{
    DataController& store = StartStore();
    store.LoadLocalData();
    // True means the published version, 1.2.0 in the loaded configuration, is newer than the
    // running one; equal versions give false.
    Device().SetApplicationVersion("1.1.9");
    EXPECT_TRUE(store.CheckVersion());
    Device().SetApplicationVersion("1.2.0");
    EXPECT_FALSE(store.CheckVersion());
}

TEST_F(DataControllerTest, DeveloperToolsAreForListedIds)
{
    // Either id is enough: the test matches the user id first, then the device identifier, each
    // time with the other one unlisted.
    DataController& store = StartStore();
    store.LoadLocalData();
    Device().SetUniqueIdentifier("someone");
    store.gameData.userID = "player";
    EXPECT_FALSE(store.CheckDeviceId());
    store.gameData.userID = "dev-device";
    EXPECT_TRUE(store.CheckDeviceId());
    store.gameData.userID = "player";
    Device().SetUniqueIdentifier("dev-device");
    EXPECT_TRUE(store.CheckDeviceId());
}

TEST_F(DataControllerTest, CheatsAddCurrencyAndSave)
{
    DataController& store = StartStore();
    store.LoadLocalData();

    store.CheatRuby();
    store.CheatGold();

    EXPECT_EQ(store.gameData.ruby, 200);
    EXPECT_EQ(store.gameData.gold, 500);
    // Nothing calls SaveData here, so the amounts can reach the file only through the cheats.
    EXPECT_EQ(SavedRecord().ruby, 200);
    EXPECT_EQ(SavedRecord().gold, 500);
}

TEST_F(DataControllerTest, QuittingSchedulesNotificationsWithoutSaving)
{
    DataController& store = StartStore();
    auto* notification = store.GetObject().AddComponent<game::PushNotification>();
    store.LoadLocalData();
    store.gameData.gold = 55;
    // Taken after the gold changed in memory, so a save during quitting would show up as different
    // bytes.
    const std::string before = ReadDataFile("data.dat");

    engine.ApplicationQuit();

    EXPECT_TRUE(notification->IsSetUp());
    EXPECT_EQ(ReadDataFile("data.dat"), before);
}

TEST_F(DataControllerTest, TimeTextsAndTimeBase)
{
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; minutes and seconds are the parts of a
    // clock display, not totals.
    EXPECT_EQ(DataController::GetMinutes(3725.0f), 2);
    EXPECT_EQ(DataController::GetSeconds(3725.0f), 5);
    // Hours do not wrap at a day: 90000 / 3600 gives 25. Infinity saturates at the int limit and
    // NaN becomes 0, because converting either directly to int is undefined.
    EXPECT_EQ(DataController::GetHours(90000.0f), 25);
    EXPECT_EQ(DataController::GetHours(-7200.0f), -2);
    EXPECT_EQ(DataController::GetHours(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ(DataController::GetSeconds(std::numeric_limits<float>::quiet_NaN()), 0);

    EXPECT_DOUBLE_EQ(DataController::ConvertToUnixTime(DataController::ConvertFromUnixTime(1234.5)), 1234.5);
    // Store time runs 946684800 seconds behind Unix time, so store time 0 converts to that many
    // seconds after 1970.
    EXPECT_DOUBLE_EQ(DataController::ConvertFromUnixTime(0.0).time_since_epoch().count(), 946684800.0);

    DataController& store = StartStore();
    EXPECT_DOUBLE_EQ(store.Now(), kNowUtc - 946684800.0);
    Clock().Advance(60.0);
    EXPECT_DOUBLE_EQ(store.Now(), kNowUtc + 60.0 - 946684800.0);
}

// No achievement service, level catalogue or other neighbour is running.
class DataControllerAloneTest : public tests::StoreFixture {};

// With no achievement service the load logs the fact, leaves the achievement list empty, and still
// writes the file and requests the first scene.
TEST_F(DataControllerAloneTest, MissingNeighboursNeverStopTheLoad)
{
    DataController& store = StartStore();
    std::vector<std::string> requested;
    store.SetSceneRequest([&](const std::string& name, bool) { requested.push_back(name); });

    store.LoadData();

    EXPECT_EQ(store.gameData.energy, 5);
    EXPECT_TRUE(store.gameData.achivementDatas.ListAchivementData.empty());
    EXPECT_TRUE(DataFileExists("data.dat"));
    EXPECT_EQ(requested, (std::vector<std::string>{"Restaurant1_1"}));
    EXPECT_TRUE(log.Contains("No achievement service"));
}

}  // namespace
