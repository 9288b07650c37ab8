/*
 * Builds and keeps the engine, services and stores that fuzz inputs run against. The first Get()
 * for a back end makes a temporary data folder, registers the services, adds the components, steps
 * the engine once and loads the built-in content; later calls return the same world. State
 * therefore carries over between inputs, and a target that changes the store must restore it from
 * the copies taken at the end of construction.
 */
#include "fuzz/FuzzWorld.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "fuzz/FuzzTargets.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/retention/AchivementController.h"
#include "platform/engine/Object.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/FakeBackEnd.h"
#include "platform/services/FakeDevice.h"
#include "platform/services/Files.h"
#include "platform/services/LocalBackEnd.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

namespace fuzz {

namespace {

// 2027-01-15 08:00 UTC, as the store tests use: a fixed clock keeps every run of an input the same.
constexpr double kNowUtc = 1'800'000'000.0;

// The returned pointer is borrowed: the object and its component belong to the engine.
template <typename T>
T* Component(engine::Engine& engine, const char* objectName)
{
    return engine.CreateObject(objectName)->AddComponent<T>();
}

}  // namespace

// In memory where the system has a place for it: the settings target syncs a file per input.
FuzzWorld::Folder::Folder()
{
    std::error_code error;
    std::filesystem::path base = "/dev/shm";
    // The overload with an error code reports a missing folder as false instead of throwing.
    if (!std::filesystem::is_directory(base, error)) {
        base = std::filesystem::temp_directory_path();
    }
    std::string pattern = (base / "game-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X characters in the buffer itself, so the pattern must be a
    // writable string and becomes the path only after the call.
    Require(::mkdtemp(pattern.data()) != nullptr, "the fuzz data folder cannot be made");
    path = pattern;
}

FuzzWorld::Folder::~Folder()
{
    std::error_code error;
    // The error is ignored because a destructor must not throw; at worst the folder is left
    // behind.
    std::filesystem::remove_all(path, error);
}

FuzzWorld& FuzzWorld::Get(BackEndKind backEnd)
{
    // One slot for each back end, so both kinds can live side by side in a process, each with its
    // own folder.
    static std::unique_ptr<FuzzWorld> worlds[2];
    std::unique_ptr<FuzzWorld>& world = worlds[backEnd == BackEndKind::Local ? 1 : 0];
    if (!world) {
        // The constructor is private, so std::make_unique could not call it.
        world.reset(new FuzzWorld(backEnd));
    }
    return *world;
}

FuzzWorld::FuzzWorld(BackEndKind backEnd)
    : m_recorder(std::make_unique<services::AnalyticsRecorder>()), m_engine(engine::EngineConfig{1})
{
    // Order matters: the settings store is built on the files, and the local back end on both.
    m_files = &m_engine.Services().Add(std::make_unique<services::Files>(m_dataDirectory.path, services::Files::DefaultResourcesRoot()));
    m_settings = &m_engine.Services().Add(std::make_unique<services::SettingsStore>(*m_files));
    m_engine.Services().Add<services::WallClock>(std::make_unique<services::FakeWallClock>(kNowUtc));
    m_engine.Services().Add<services::Device>(std::make_unique<services::FakeDevice>());
    if (backEnd == BackEndKind::Local) {
        auto local = std::make_unique<services::LocalBackEnd>(
            *m_files, *m_settings, [] { return true; }, *m_recorder);
        // The plain pointer is taken before the move, which leaves `local` empty.
        m_localBackEnd = local.get();
        m_engine.Services().Add<services::BackEnd>(std::move(local));
    } else {
        auto fake = std::make_unique<services::FakeBackEnd>();
        m_fakeBackEnd = fake.get();
        m_engine.Services().Add<services::BackEnd>(std::move(fake));
    }

    engine::Object* neighbours = m_engine.CreateObject("Neighbours");
    m_achievements = neighbours->AddComponent<game::AchivementController>();
    m_levels = neighbours->AddComponent<game::LevelDataController>();
    m_store = Component<game::DataController>(m_engine, "DataController");
    m_eventStore = Component<game::EventDataController>(m_engine, "EventDataController");
    m_classify = Component<game::PlayerClassifyController>(m_engine, "PlayerClassifyController");
    m_engine.Step();

    m_store->LoadLocalData();
    m_eventStore->LoadData();
    m_classify->LoadData();
    m_regularLevels = game::LevelDataController::ReadLevelFolder(*m_files, game::LevelDataController::kLevelsFolder);
    m_eventLevels = game::LevelDataController::ReadLevelFolder(*m_files, game::LevelDataController::kEventLevelsFolder);
    // Copied by value once the loads are done, so later changes to the live record do not reach
    // it.
    m_startRecord = m_store->gameData;
    m_startAchievements = m_achievements->GetDefaultAchievement();
    // Without this check a wrong resources folder would leave the targets running over empty lists
    // and finding nothing.
    Require(!m_store->restaurantDatas.empty() && !m_regularLevels.empty() && !m_eventLevels.empty(),
            "the built-in content did not load");
}

std::filesystem::path FuzzWorld::DataFile(std::string_view name) const
{
    return m_dataDirectory.path / name;
}

void WriteInputFile(const std::filesystem::path& path, std::string_view bytes)
{
    // Truncating keeps the tail of a longer earlier input out of a shorter one, and binary mode
    // keeps the bytes unchanged.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(out.good(), "an input could not be written to the fuzz data folder");
}

void FuzzWorld::ClearAnalytics()
{
    m_recorder->Clear();
    // The fake back end has a recorder of its own, separate from the one handed to the local back
    // end.
    if (m_fakeBackEnd) {
        m_fakeBackEnd->Recorder().Clear();
    }
}

}  // namespace fuzz
