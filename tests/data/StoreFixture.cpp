/*
 * Builds the small world the store tests run in: an engine with fake services, and configuration
 * files written to a temporary resource folder. The constructor registers the services and writes
 * the files, so both are ready before a test creates a store. Tests may then change resources or
 * data files, add the neighbours, and start a store, which gets one frame but is not loaded,
 * except by StartMenuStore. The engine owns the services and components; the fixture keeps only
 * plain pointers to the fakes.
 */
#include "data/StoreFixture.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "game/core/UIController.h"
#include "game/data/LevelDataController.h"
#include "game/retention/AchivementController.h"
#include "platform/engine/Object.h"
#include "platform/services/Localization.h"
#include "support/AdProviders.h"

namespace tests {

namespace {

// The save tests count on these entries: machines 5 and 100 both begin at level 1, and there are
// two ingredients. Adding or removing one changes the sizes they expect of new and merged records.
constexpr std::string_view kRestaurant1 = R"({"id":1,"restaurantName":"Test Diner","sceneName":"Restaurant1",
"keyRequired":0,"shopUpgradeProgress":"5_2-101_2","levelProgressLock":[3],
"ingredientDeliveredTime":[60,120,180],"machineDeliveredTime":[60,120,180],
"machines":[
 {"id":5,"machineName":"Grill","level":1,"unlock":1,"machineCounts":[1,2,3],"workTimes":[10,8,6],"upgradePrices":[100,200,300],"rewardExps":[10,20,30]},
 {"id":100,"machineName":"Plates","level":1,"unlock":1,"machineCounts":[2,3,4],"workTimes":[1,1,1],"upgradePrices":[100,200,300],"rewardExps":[10,20,30]}],
"ingredients":[
 {"id":101,"ingredientName":"Bun","level":0,"unlock":0,"golds":[3,4,5],"upgradePrices":[50,60,70],"rewardExps":[5,6,7]},
 {"id":102,"ingredientName":"Patty","level":1,"unlock":2,"golds":[4,5,6],"upgradePrices":[50,60,70],"rewardExps":[5,6,7]}]})";

// Its machine and ingredient ids differ from those of restaurant 1, so an entry that ends up in
// the wrong store can be told apart by its id.
constexpr std::string_view kRestaurant51 = R"({"id":51,"restaurantName":"Event Diner","sceneName":"Restaurant51",
"keyRequired":0,"shopUpgradeProgress":"","levelProgressLock":[2],
"ingredientDeliveredTime":[60,120,180],"machineDeliveredTime":[60,120,180],
"machines":[{"id":5105,"machineName":"Oven","level":1,"unlock":1,"machineCounts":[1,2,3],"workTimes":[10,8,6],"upgradePrices":[100,200,300],"rewardExps":[10,20,30]}],
"ingredients":[{"id":5201,"ingredientName":"Dough","level":1,"unlock":1,"golds":[3,4,5],"upgradePrices":[50,60,70],"rewardExps":[5,6,7]}]})";

// The ids are in ascending order, and a merged save is expected to begin with 100000.
constexpr std::string_view kItems = R"({"items":[
 {"id":100000,"itemName":"Anti_OverCook","unlock":"1_1","cost":10},
 {"id":110000,"itemName":"Double_Coin","unlock":"1_2","cost":20},
 {"id":120000,"itemName":"Instant_Cook","unlock":"1_3","cost":30}]})";

constexpr std::string_view kAchievements = R"({"Achivement":[
 {"id":"Achivement_1","AchivementName":"First","AchivementDes":"d","Target":[1,2,3],"Reward":[1,2,3]},
 {"id":"Achivement_2","AchivementName":"Streak","AchivementDes":"d","Target":[1,2,3],"Reward":[1,2,3]}]})";


}  // namespace

std::string LevelText(int chapter, int id, const LevelKinds& kinds)
{
    std::ostringstream text;
    // The three kinds are inserted as raw JSON without quotes, so a caller must pass complete
    // arrays such as "[1,1,2]"; anything else makes the whole level unreadable.
    text << R"({"chapter":)" << chapter << R"(,"id":)" << id << R"(,"key":1,"objectiveType":)" << kinds.objectives
         << R"(,"objective":[10,20,30],"limitType":)" << kinds.limits << R"(,"limit":[60,60,60],)"
         << R"("conditionType":)" << kinds.conditions << R"(,"experiences":[50,50,50],"waves":["1_1","1_2","2_2"],)"
         << R"("foodSpawnPercents":["101_100","101_100","101_100"],"customerSpeed":[1,1,1],)"
         << R"("customerIntervals":[5,5,4],"customerWaitTime":[30,30,30]})";
    return text.str();
}

StoreFixture::StoreFixture()
{
    // Files comes first because the settings store is built over it.
    auto& files = engine.Services().Add(std::make_unique<services::Files>(dataDir.Path(), resourceDir.Path()));
    engine.Services().Add(std::make_unique<services::SettingsStore>(files));
    auto clock = std::make_unique<services::FakeWallClock>(kNowUtc);
    // The plain pointer is taken before the move below empties the unique_ptr. The service is
    // registered under its interface type, while m_clock keeps the fake's own type so that tests
    // can steer it; the device and back end are handled the same way.
    m_clock = clock.get();
    engine.Services().Add<services::WallClock>(std::move(clock));
    auto device = std::make_unique<services::FakeDevice>();
    m_device = device.get();
    engine.Services().Add<services::Device>(std::move(device));
    auto backEnd = std::make_unique<services::FakeBackEnd>();
    m_backEnd = backEnd.get();
    engine.Services().Add<services::BackEnd>(std::move(backEnd));

    WriteResource("RestaurantsData/res_config_1", kRestaurant1);
    for (int id = 1; id <= 3; ++id) {
        WriteResource("LevelsData/level_1_" + std::to_string(id), LevelText(1, id));
    }
    WriteResource("Events/RestaurantsData/res_config_51", kRestaurant51);
    for (int id = 1; id <= 2; ++id) {
        WriteResource("Events/LevelsData/level_51_" + std::to_string(id), LevelText(51, id));
    }
    WriteResource("item_config", kItems);
    WriteResource("achivement", kAchievements);
    WriteResource("deviceid_data", R"({"deviceId":["dev-device"]})");
    WriteResource("version_data", R"({"androidVersion":"1.2.0","iosVersion":"1.2.0"})");
    WriteResource("extrajob_data", R"({"ExtraJobs":[{"chapter":1,"id":3,"reward":5}]})");
    // The classification's table is the shipped one: its six classes are long to repeat here.
    std::error_code ignored;
    // The error_code overload reports a failed copy instead of throwing, so the constructor still
    // completes, only without this table.
    std::filesystem::copy_file(services::Files::DefaultResourcesRoot() / "player_classify_data.json",
                               resourceDir / "player_classify_data.json", ignored);

    // The scene's builder adds nothing, so the scene holds only what a test creates.
    engine.Scenes().Register("Login", [](engine::Scene&) {});
    engine.Scenes().LoadScene("Login");
}

void StoreFixture::WriteResource(std::string_view relative, std::string_view text)
{
    // The suffix is appended here and the folders are made on demand:
    // "Events/LevelsData/level_51_1" becomes Events/LevelsData/level_51_1.json under the resource
    // folder. An existing file is replaced, which lets a test override a built-in configuration.
    const std::filesystem::path path = resourceDir.Path() / (std::string(relative) + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void StoreFixture::RemoveResource(std::string_view relative)
{
    // Removing a resource that does not exist is no error and goes unnoticed, so a mistyped name
    // has no effect.
    std::filesystem::remove(resourceDir.Path() / (std::string(relative) + ".json"));
}

std::string StoreFixture::ReadResource(std::string_view relative) const
{
    // A missing file reads as an empty text, not as a failure.
    std::ifstream in(resourceDir.Path() / (std::string(relative) + ".json"), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void StoreFixture::WriteDataFile(std::string_view name, std::string_view bytes)
{
    // The name is used as given, with no suffix added. Binary mode and the explicit size keep zero
    // bytes and line ends exactly as passed, which the save stream needs.
    std::ofstream(dataDir.Path() / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string StoreFixture::ReadDataFile(std::string_view name) const
{
    // A missing file gives an empty string, just as an empty one does; ask DataFileExists where
    // the difference matters.
    std::ifstream in(dataDir.Path() / name, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool StoreFixture::DataFileExists(std::string_view name) const
{
    // True for a directory of that name as well.
    return std::filesystem::exists(dataDir.Path() / name);
}

double StoreFixture::TimeBaseNow() const
{
    // Reads the clock on each call, so the result follows a test that moves the time.
    return m_clock->UtcNow() - game::DataController::kTimeBaseEpochOffset;
}

void StoreFixture::AddNeighbours()
{
    engine::Object* object = engine.CreateObject("Neighbours");
    object->AddComponent<game::AchivementController>();
    object->AddComponent<game::LevelDataController>();
    // Gives both components a frame, so a store created afterwards meets them already running.
    engine.Step();
}

game::DataController& StoreFixture::StartStore(const char* name)
{
    // The object owns the store, so the returned reference is good only while that object lives.
    // Nothing is loaded yet: the caller decides when to call LoadLocalData.
    auto* store = engine.CreateObject(name)->AddComponent<game::DataController>();
    engine.Step();
    return *store;
}

game::EventDataController& StoreFixture::StartEventStore(const char* name)
{
    auto* store = engine.CreateObject(name)->AddComponent<game::EventDataController>();
    engine.Step();
    return *store;
}

// Adds the neighbours itself, so a fixture that already does so in its constructor, as
// SaveFileTest does, would get a second set. The order matters: text and services first, then the
// neighbours, then the loaded store, and the UI controller last. No frame runs after that one is
// added, so its first step is left to the test.
game::DataController& StoreFixture::StartMenuStore()
{
    WriteResource("localization/en", R"({"energy_full":"Full"})");
    engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
    engine.Services().Add<services::AdProvider>(std::make_unique<InstantAdProvider>());
    AddNeighbours();
    game::DataController& store = StartStore();
    store.LoadLocalData();
    engine.CreateObject("UIController")->AddComponent<game::UIController>();
    return store;
}

}  // namespace tests
