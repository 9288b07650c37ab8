#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DeviceIdData.h"
#include "game/data/ExtraJobData.h"
#include "game/data/GameData.h"
#include "game/data/ItemsData.h"
#include "game/data/RestaurantData.h"
#include "game/data/SaveFile.h"
#include "game/data/StoreEconomy.h"
#include "game/data/StoreQueries.h"
#include "game/data/VersionApp.h"
#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace services {
class Files;
}

namespace game {

// The progress store: the one long-lived component through which every screen reads and
// changes the player's progress. It holds the live save record with the configuration it
// was built from, loads both when the player presses Play, prepares the other long-lived
// services in a fixed order and writes "data.dat".
//
// The first store to start becomes the instance and survives scene loads; a later copy
// stays passive. Its currency, energy and item operations come from StoreEconomy, its
// restaurant and level questions from StoreQueries.
class DataController : public engine::Component, public StoreEconomy, public StoreQueries {
public:
    static constexpr std::string_view kSaveFileName = "data.dat";
    static constexpr std::string_view kLoginTypeKey = "LOGIN_TYPE";
    static constexpr int kLoginTypeSocial = 1;
    static constexpr int kLoginTypeGuest = 2;
    static constexpr std::string_view kMainMenuScene = "MainMenu";
    static constexpr std::string_view kFirstLevelScene = "Restaurant1_1";
    static constexpr int kCheatRuby = 200;
    static constexpr int kCheatGold = 500;

    // Seconds from 1970-01-01 to 2000-01-01, the start of the game's time base.
    static constexpr double kTimeBaseEpochOffset = 946684800.0;
    // 100 ns ticks from 0001-01-01 to 1970-01-01, for SaveTime.
    static constexpr std::int64_t kTicksAt1970 = 621355968000000000LL;
    static constexpr std::int64_t kTicksPerSecond = 10000000LL;

    using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<double>>;
    // Asks for a scene by name; saveData asks to save (without push) before the change.
    using SceneRequest = std::function<void(const std::string& sceneName, bool saveData)>;

    // Null until the first store has started, and once it is gone.
    static DataController* Instance(engine::Engine& engine);

    int currentChapter = -1;
    // onDataChange() (from StoreEconomy) is raised after changes of gold, rubies,
    // experience and the key-box restaurant.
    GameData gameData;
    std::vector<RestaurantData> restaurantDatas;
    ItemsData itemsData;
    VersionApp version;
    game::ExtraJobData ExtraJobData;
    DeviceIdData deviceIdData;
    bool canAuthen = false;
    std::string dataPath;

    // --- Loading, preparation, saving ---
    // LoadLocalData, then PrepareGameData; the login step's Play button calls it.
    void LoadData();
    // Reads configuration and the save file; never throws: a failure is logged and a
    // sound record (loaded or new) is left in place.
    void LoadLocalData();
    // Prepares the long-lived services in their fixed order and opens the first scene.
    void PrepareGameData();
    // Replaces the record by a new save and writes it.
    void ResetData();
    // Stamps SaveTime, writes the file and, when postData, pushes to the cloud. False
    // when the file could not be written (the live record keeps its changes).
    bool SaveData(bool postData);
    // Adopts a record from the cloud as the live one and writes it; no SaveTime, no push.
    bool SaveData(GameData gameData2);

    GameData& GetGameData() { return gameData; }
    AchivementDatas& GetAchievementData() { return gameData.achivementDatas; }
    std::vector<int>& GetTutorialData() { return gameData.completedTutorials; }
    void SaveUserID(const std::string& UserID);
    bool CanAuthenFirbase() const { return canAuthen; }
    void SetCanAuthenFirbase(bool value) { canAuthen = value; }

    void LoadDeviceIdData();
    void LoadVersiondata();
    void LoadExtraJobData();

    // The full reset of a logged-in player; a guest is left alone.
    void ResetAllData();

    // --- Developer tools ---
    // Whether the developer group may show: the record's user id or the device's id is listed.
    bool CheckDeviceId() const;
    void CheatRuby();
    void CheatGold();

    // --- Version check ---
    // Whether a newer application version is published than the one running.
    bool CheckVersion() const;
    // The comparison alone: parts compared as numbers, a missing part reading as 0.
    static bool IsNewerVersion(std::string_view local, std::string_view remote);

    // --- Time base ---
    // Now, in seconds since 2000-01-01 UTC, from the wall clock service.
    double Now() const;
    // Now as local-clock ticks (100 ns since 0001-01-01), the SaveTime form.
    std::int64_t LocalTicksNow() const;
    static double ConvertToUnixTime(TimePoint dateTime);
    static TimePoint ConvertFromUnixTime(double seconds);
    static int GetHours(float seconds);
    static int GetMinutes(float seconds);
    static int GetSeconds(float seconds);

    // --- Seams ---
    // Where scene changes go; the scene loader connects here. Unset: the engine's scene
    // manager, when the scene is registered.
    void SetSceneRequest(SceneRequest request) { m_sceneRequest = std::move(request); }
    // The save file's path, "" before the start step.
    const std::string& DataPath() const { return dataPath; }

    void OnApplicationQuit() override;

protected:
    void Start() override;

    // StoreEconomy and StoreQueries accessors.
    GameData& Record() override { return gameData; }
    const GameData& Record() const override { return gameData; }
    const ItemsData& Items() const override { return itemsData; }
    engine::Engine& StoreEngine() const override;
    void SaveRecord(bool postData) override { SaveData(postData); }
    double StoreNow() const override { return Now(); }
    const std::vector<RestaurantData>& Restaurants() const override { return restaurantDatas; }
    int CurrentChapter() const override { return currentChapter; }
    int DifficultyTier() const override;

private:
    template <typename Record, typename Getter>
    std::optional<Record> ReadConfig(std::string_view key, Getter getter) const;
    std::vector<RestaurantData> ReadRestaurants() const;
    void ReadItems();
    // Reads the save file into gameData, or starts a new save when it cannot be read.
    void LoadSaveFile();
    // Fills an empty user id after a load: the id the login step handed over, else a guest's device id.
    void GiveUserID();
    bool WriteSaveFile();
    GameData BuildNewSave() const;
    // The built-in level records for a load, kept by the catalogue when one runs.
    std::vector<LevelData> ReadBuiltInLevels(const services::Files& files) const;
    AchivementDatas DefaultAchievements() const;
    void RequestScene(const std::string& sceneName, bool saveData);
    // Runs one step of loading or preparation; a failure is logged and the next step runs.
    static void RunStep(const char* what, const std::function<void()>& step);

    SaveFile m_saveFile{kSaveFileName};
    SceneRequest m_sceneRequest;
    bool m_passive = false;
    // The id handed over by the login step before loading, for a loaded record without one.
    std::string m_handedUserID;
};

}  // namespace game
