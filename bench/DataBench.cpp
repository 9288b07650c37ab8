#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/PlatformServices.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/GameData.h"
#include "game/data/ItemsData.h"
#include "game/data/LevelDataController.h"
#include "game/data/SaveFileStream.h"
#include "game/retention/AchivementController.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

// Goals: the whole start-up load under 5 ms (each level text parsed once), one
// save of a full record under 2 ms.
namespace {

// A temporary data folder, removed afterwards; the built-in texts are the shipped ones.
class BenchWorld {
public:
    BenchWorld()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "restaurant-rush-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_folder = pattern;
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        auto& files = engine.Services().Add(
            std::make_unique<services::Files>(m_folder, services::Files::DefaultResourcesRoot()));
        engine.Services().Add(std::make_unique<services::SettingsStore>(files));
        engine.Services().Add<services::WallClock>(std::make_unique<services::FakeWallClock>());
        engine.Scenes().Register("Bench", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Bench");
        engine::Object* object = engine.CreateObject("Stores");
        object->AddComponent<game::AchivementController>();
        object->AddComponent<game::LevelDataController>();
        store = object->AddComponent<game::DataController>();
        events = object->AddComponent<game::EventDataController>();
        engine.Step();
        // A first load writes the new save the measured loads read back.
        store->LoadLocalData();
    }
    ~BenchWorld()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    engine::Engine engine;
    game::DataController* store = nullptr;
    game::EventDataController* events = nullptr;

private:
    std::filesystem::path m_folder;
};

void BM_LoadLocalData(benchmark::State& state)
{
    BenchWorld world;
    for (auto _ : state) {
        world.store->LoadLocalData();
        benchmark::DoNotOptimize(world.store->gameData.levelStates.size());
    }
    state.counters["levels"] = static_cast<double>(world.store->gameData.levelStates.size());
}
BENCHMARK(BM_LoadLocalData)->Unit(benchmark::kMillisecond);

// The whole start-up load as a returning player's game makes it: the first scene's services as the
// executable builds them, then DataController::LoadData (the save, then the event store, the player
// classification and the rest of the preparation). A fresh game each time: nothing an earlier load read
// may help.
class StartUpWorld {
public:
    explicit StartUpWorld(const std::filesystem::path& folder)
    {
        app::PlatformServices::Register(engine, folder, app::FrontEnd::Headless);
        game::RegisterScenes(engine);
        engine.Scenes().LoadScene(std::string(game::kFirstScene));
        engine.Step();
        store = game::DataController::Instance(engine);
        if (!store) {
            throw std::runtime_error("no progress store in the first scene");
        }
    }

    engine::Engine engine;
    game::DataController* store = nullptr;
};

// The measured load alone, out of line, so callgrind can count it apart from the set-up's:
// `valgrind --tool=callgrind --toggle-collect='*MeasuredLoad*' bench_DataBench --benchmark_filter='BM_LoadData$'`.
[[gnu::noinline]] void MeasuredLoad(game::DataController& store)
{
    store.LoadData();
    benchmark::ClobberMemory();  // not a tail call, so the count ends with the load
}

void BM_LoadData(benchmark::State& state)
{
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    std::string pattern = (std::filesystem::temp_directory_path() / "restaurant-rush-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    const std::filesystem::path folder = pattern;
    StartUpWorld(folder).store->LoadData();  // writes the save the measured loads read back
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<StartUpWorld>(folder);
        state.ResumeTiming();
        MeasuredLoad(*world->store);
        benchmark::DoNotOptimize(world->store->gameData.levelStates.size());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond);

// The event restaurants and their file, which the preparation loads after the main store.
void BM_EventLoadData(benchmark::State& state)
{
    BenchWorld world;
    world.events->LoadData();
    for (auto _ : state) {
        world.events->LoadData();
        benchmark::DoNotOptimize(world.events->gameData.levelStates.size());
    }
}
BENCHMARK(BM_EventLoadData)->Unit(benchmark::kMillisecond);

void BM_SaveData(benchmark::State& state)
{
    BenchWorld world;
    state.counters["bytes"] = static_cast<double>(world.store->gameData.ToJsonText().size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.store->SaveData(false));
    }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMillisecond);

// The save without the disk: the record's JSON text in its stream form. The rest of a
// save is the atomic write's flush, which the disk decides.
void BM_SaveDataEncoding(benchmark::State& state)
{
    BenchWorld world;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::SaveFileStream::Encode(world.store->gameData.ToJsonText()));
    }
}
BENCHMARK(BM_SaveDataEncoding)->Unit(benchmark::kMillisecond);

// A record from outside with many level states, half of them repeats: its merge must stay
// linear in the states (100,000 and 200,000 took seconds when repeats were found by scanning).
void BM_MergeManyLevelStates(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    game::GameData saved;
    saved.levelStates.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        saved.levelStates.emplace_back(1 + (i / 2) % 500, i / 2);
    }
    for (auto _ : state) {
        game::GameData record = saved;
        record.UpdateGameData({}, {}, {}, {});
        benchmark::DoNotOptimize(record.levelStates.size());
    }
}
BENCHMARK(BM_MergeManyLevelStates)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
