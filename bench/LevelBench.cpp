#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "game/bot/LevelBotRun.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/MachineData.h"
#include "game/data/RestaurantData.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/play/CustomerController.h"
#include "game/play/CustomerFactory.h"
#include "game/play/GameController.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/KeyText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/AudioDevice.h"
#include "platform/services/Files.h"
#include "platform/services/HttpClient.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalBackEnd.h"
#include "platform/services/LocalDevice.h"
#include "platform/services/Localization.h"
#include "platform/services/RecordingAudioDevice.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

// Every heap allocation of the process, counted so a frame's allocations can be reported.
namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// None of them inlined: a malloc() or free() the compiler sees through them reads to it as a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size)
{
    return ::operator new(size);
}
[[gnu::noinline]] void operator delete(void* block) noexcept
{
    std::free(block);
}
[[gnu::noinline]] void operator delete[](void* block) noexcept
{
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
[[gnu::noinline]] void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

// Goals: one frame of a busy level (every seat taken, every station working) under 50 us; a whole
// 120-second level played by the bot headless under 0.2 s.
namespace {

// The headless game as the executable starts it, in a temporary data folder, booted up to the stores.
class BenchGame {
public:
    BenchGame() : engine(engine::EngineConfig{7, true})
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "restaurant-rush-level-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_folder = pattern;
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        RegisterServices();
        game::RegisterScenes(engine);
        run = std::make_unique<game::LevelBotRun>(engine);
        std::string error;
        if (!run->Boot(error)) {
            throw std::runtime_error(error);
        }
    }
    ~BenchGame()
    {
        run.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Starts the level and steps until its flow runs; `change` may edit the level's rules first.
    template <typename Change>
    void StartLevel(const game::LevelBotRequest& request, Change change)
    {
        std::string error;
        if (!run->StartLevel(request, error)) {
            throw std::runtime_error(error);
        }
        if (game::LevelDataController* catalogue = game::LevelDataController::Instance(engine);
            catalogue && catalogue->currentLevel) {
            change(*catalogue->currentLevel);
        }
    }

    engine::Engine engine;
    std::unique_ptr<game::LevelBotRun> run;

private:
    // The services of a headless run of the executable, without its log file.
    void RegisterServices()
    {
        engine::ServiceRegistry& registry = engine.Services();
        services::Files& files =
            registry.Add(std::make_unique<services::Files>(m_folder, services::Files::DefaultResourcesRoot()));
        services::SettingsStore& settings = registry.Add(std::make_unique<services::SettingsStore>(files));
        registry.Add(std::make_unique<services::Localization>(files));
        registry.Add<services::Device>(
            std::make_unique<services::LocalDevice>(settings, services::LocalDevice::UrlLaunch::RecordOnly));
        registry.Add<services::IHttpClient>(std::make_unique<services::HttpClient>());
        services::AnalyticsRecorder& recorder = registry.Add(
            std::make_unique<services::AnalyticsRecorder>(files.DataPath(services::AnalyticsRecorder::kFileName)));
        registry.Add<services::BackEnd>(std::make_unique<services::LocalBackEnd>(
            files, settings, [] { return false; }, recorder));
        registry.Add<services::Attribution>(std::make_unique<services::LocalAttribution>(recorder));
        registry.Add<services::WallClock>(std::make_unique<services::SystemWallClock>());
        registry.Add<services::AudioDevice>(std::make_unique<services::RecordingAudioDevice>());
        engine.AddFrameHook(engine::FramePhase::BeforeUpdate, [this] {
            if (auto* backEnd = engine.Service<services::BackEnd>()) {
                backEnd->Update(engine.Time().RealTime());
            }
        });
        engine.AddFrameHook(engine::FramePhase::EndOfFrame, [this] {
            if (auto* store = engine.Service<services::SettingsStore>()) {
                store->Flush();
            }
        });
    }

    std::filesystem::path m_folder;
};

int SeatedCustomers(engine::Engine& engine)
{
    int seated = 0;
    if (game::CustomerFactory* customers = game::CustomerFactory::Instance(engine)) {
        for (const auto& ref : customers->activeCustomers) {
            const game::CustomerController* customer = ref.Get();
            seated += customer && customer->isWaiting ? 1 : 0;
        }
    }
    return seated;
}

// A tip shown over the level stops its clock until tapped (some take two taps): steps, tapping as the bot
// does, until none is shown, so the measured frames are frames of a running level.
void CloseTips(engine::Engine& engine)
{
    constexpr int kTapFrames = 18;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        engine::Object* tip = engine.FindObject("TipButton");
        auto* button = tip ? tip->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            return;
        }
        if (frame % kTapFrames == 0) {
            button->Press();  // refused until the tip enables its button
        }
        engine.Step();
    }
}

// Every station that is empty or burned starts again (drinks refill themselves); returns how many work.
int KeepStationsWorking(engine::Engine& engine)
{
    for (game::Machine* machine : engine.FindObjectsOfType<game::Machine>()) {
        if (machine->state == game::MachineStates::Burned) {
            machine->TossFood();
        }
        if (machine->state == game::MachineStates::Standby) {
            machine->FillIngredent();
        }
    }
    int working = 0;
    for (game::Machine* machine : engine.FindObjectsOfType<game::Machine>()) {
        working += machine->state != game::MachineStates::Standby ? 1 : 0;
    }
    return working;
}

// Every machine of the restaurant at its last level, so the kitchen shows all its stations and plates.
void UpgradeKitchen(engine::Engine& engine, int chapter)
{
    game::DataController* store = game::DataController::Instance(engine);
    const game::RestaurantData* restaurant = store ? store->GetRestaurantById(chapter) : nullptr;
    if (!restaurant) {
        throw std::runtime_error("no restaurant to upgrade");
    }
    store->currentChapter = chapter;
    for (const game::MachineData& machine : restaurant->machines) {
        store->SetMachineStage(machine.id, game::MachineData::kMaxLevel, 0, false);
    }
}

// The last level of restaurant 1 (the busiest) in a fully upgraded kitchen, with no end: its clock and its
// customers' patience stand still (the pudding), so the seats stay taken while the stations work.
void BM_BusyLevelFrame(benchmark::State& state)
{
    BenchGame game;
    UpgradeKitchen(game.engine, 1);
    game::LevelBotRequest request;
    request.levelId = 15;
    game.StartLevel(request, [](game::LevelData&) {});
    engine::Engine& engine = game.engine;
    const int seats = 4;
    for (int frame = 0; frame < 60 * 120 && SeatedCustomers(engine) < seats; ++frame) {
        CloseTips(engine);
        game.engine.Step();
    }
    if (game::CustomerFactory* customers = game::CustomerFactory::Instance(engine)) {
        customers->OnPuddingActive();
    }
    if (game::GameController* flow = game.run->Flow()) {
        flow->isPuddingActive = true;
    }
    CloseTips(engine);
    int working = KeepStationsWorking(engine);
    // Re-armed now and then outside the measurement: a station that burned starts again.
    constexpr int kRearmFrames = 240;
    int frames = 0;
    long long allocations = 0;
    long long stoppedFrames = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        engine.Step();
        stoppedFrames += engine.Time().TimeScale() > 0.0f ? 0 : 1;
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        if (++frames % kRearmFrames == 0) {
            state.PauseTiming();
            CloseTips(engine);
            working = KeepStationsWorking(engine);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["seated"] = SeatedCustomers(engine);
    // Frames measured while the level's clock stood (a tip shown); near none, or the frame is not a busy one.
    state.counters["stopped_share"] = frames > 0 ? static_cast<double>(stoppedFrames) / frames : 0.0;
    // Stations shown at this save's machine levels, and how many of them work.
    state.counters["stations"] = static_cast<double>(engine.FindObjectsOfType<game::Machine>().size());
    state.counters["stations_working"] = working;
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond);

// A tween started as the level's pop-ins and flights start theirs (a step and a completion holding weak
// references, an ease and a key made of a word and numbers), run to its end in the next frame.
// `allocs_per_tween` counts the heap allocations of the start, the frame and the sweep.
void BM_TweenStart(benchmark::State& state)
{
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Engine world;
    world.Scenes().Register("Bench", [](engine::Scene&) {});
    world.Scenes().LoadScene("Bench");
    engine::Object* object = world.CreateObject("Face");
    const engine::WeakRef<engine::Object> target(object);
    world.Step();
    int completed = 0;
    int started = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        world.Tweens()
            .Vector3(*object, {0.0f, 0.0f, 0.0f}, engine::Vec3::One(), 0.0f,
                     [target](engine::Vec3 scale) {
                         if (engine::Object* face = target.Get()) {
                             face->SetLocalScale(scale);
                         }
                     })
            .SetEase(engine::Ease::OutQuint)
            .SetKey(engine::KeyText() << "clock" << started % 1000 << world.Time().Time())
            .OnComplete([target, &completed] { completed += target ? 1 : 0; });
        world.Step();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++started;
    }
    state.counters["allocs_per_tween"] = started > 0 ? static_cast<double>(allocations) / started : 0.0;
    state.counters["completed"] = completed;
}
BENCHMARK(BM_TweenStart)->Unit(benchmark::kMicrosecond);

// Level 1-13 made a plain 120-second level (no condition to end it early), played by the bot from its
// scene load to its result panel.
void BM_BotPlaysWholeLevel(benchmark::State& state)
{
    BenchGame game;
    game::LevelBotRequest request;
    request.levelId = 13;
    double playSeconds = 0.0;
    bool finished = true;
    for (auto _ : state) {
        game.StartLevel(request, [](game::LevelData& level) {
            level.limitType = {1, 1, 1};
            level.limit = {120, 120, 120};
            level.conditionType = {0, 0, 0};
        });
        // Ten minutes of frames is far past any end: a level that never shows its result is reported, not waited for.
        for (int frame = 0; frame < 60 * 600 && !game.run->IsResultShown(); ++frame) {
            game.run->StepFrame();
        }
        const game::LevelBotResult result = game.run->Result();
        playSeconds = result.seconds;
        finished = finished && result.finished;
    }
    state.counters["play_seconds"] = playSeconds;
    state.counters["finished"] = finished ? 1 : 0;
}
BENCHMARK(BM_BotPlaysWholeLevel)->Unit(benchmark::kMillisecond);

}  // namespace
