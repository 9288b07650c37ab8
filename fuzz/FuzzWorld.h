#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/LevelData.h"
#include "game/retention/AchivementDatas.h"
#include "platform/engine/Engine.h"

namespace services {
class AnalyticsRecorder;
class FakeBackEnd;
class Files;
class LocalBackEnd;
class SettingsStore;
}  // namespace services

namespace game {
class AchivementController;
class DataController;
class EventDataController;
class LevelDataController;
class PlayerClassifyController;
}  // namespace game

namespace fuzz {

// One headless engine per fuzz process with the stores and services a player's start-up builds, over the
// built-in content in data/ and a data folder of its own, made once: starting the stores for every input
// would cost more than the reading under test. The stores hold the built-in configuration after Make().
// Which back end it runs: the fake one takes values by key, the local one reads "remote_config.json".
class FuzzWorld {
public:
    enum class BackEndKind { Fake, Local };

    // The world of this process with that back end, made on first use.
    static FuzzWorld& Get(BackEndKind backEnd = BackEndKind::Fake);

    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

    engine::Engine& Engine() { return m_engine; }
    services::Files& Files() { return *m_files; }
    services::SettingsStore& Settings() { return *m_settings; }
    // Null unless made with that back end.
    services::FakeBackEnd* FakeBackEnd() { return m_fakeBackEnd; }
    services::LocalBackEnd* LocalBackEnd() { return m_localBackEnd; }

    game::DataController& Store() { return *m_store; }
    game::EventDataController& EventStore() { return *m_eventStore; }
    game::AchivementController& Achievements() { return *m_achievements; }
    game::LevelDataController& Levels() { return *m_levels; }
    game::PlayerClassifyController& Classify() { return *m_classify; }

    // The built-in level texts the stores merge saves with.
    const std::vector<game::LevelData>& RegularLevels() const { return m_regularLevels; }
    const std::vector<game::LevelData>& EventLevels() const { return m_eventLevels; }
    // The store's record as start-up left it: targets that change the record put it back.
    const game::GameData& StartRecord() const { return m_startRecord; }
    // The achievement list of a new save under the built-in table.
    const game::AchivementDatas& StartAchievements() const { return m_startAchievements; }

    // The data folder's path of `name`.
    std::filesystem::path DataFile(std::string_view name) const;
    // Empties the in-memory analytics of the back end, so a long run does not grow.
    void ClearAnalytics();

private:
    // A fresh folder, removed with everything in it when the world goes (after the engine's last writes).
    struct Folder {
        Folder();
        ~Folder();
        std::filesystem::path path;
    };

    explicit FuzzWorld(BackEndKind backEnd);

    Folder m_dataDirectory;
    // Declared before the engine: the local back end reports into it until the engine's services go.
    std::unique_ptr<services::AnalyticsRecorder> m_recorder;
    engine::Engine m_engine;
    services::Files* m_files = nullptr;
    services::SettingsStore* m_settings = nullptr;
    services::FakeBackEnd* m_fakeBackEnd = nullptr;
    services::LocalBackEnd* m_localBackEnd = nullptr;
    game::DataController* m_store = nullptr;
    game::EventDataController* m_eventStore = nullptr;
    game::AchivementController* m_achievements = nullptr;
    game::LevelDataController* m_levels = nullptr;
    game::PlayerClassifyController* m_classify = nullptr;
    std::vector<game::LevelData> m_regularLevels;
    std::vector<game::LevelData> m_eventLevels;
    game::GameData m_startRecord;
    game::AchivementDatas m_startAchievements;
};

// Writes an input plainly (no sync): it need not survive a power cut.
void WriteInputFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace fuzz
