/*
 * Times one engine frame over many busy objects, and the same work done by a plain loop over
 * arrays. The gap between the two is what the engine's objects, sequences and tweens cost. Both do
 * their set-up before the timed loop, so only stepping is measured.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Easing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

// A typical busy object: moves every frame, waits in a sequence and runs a tween.
class Busy : public engine::Component {
public:
    float phase = 0.0f;

protected:
    void Start() override { StartSequence(IELoop()); }
    void Update() override { phase += GetEngine().Time().DeltaTime(); }

private:
    // Loops forever, so each object keeps a waiting sequence throughout the measurement.
    engine::Sequence IELoop()
    {
        for (;;) {
            co_await engine::WaitSeconds(0.5);
            phase = 0.0f;
        }
    }
};

void Populate(engine::Engine& world, int count)
{
    // The scene's own builder adds nothing; the load comes from the objects created below.
    world.Scenes().Register("Bench", [](engine::Scene&) {});
    world.Scenes().LoadScene("Bench");
    for (int i = 0; i < count; ++i) {
        engine::Object* object = world.CreateObject("Busy");
        object->AddComponent<Busy>();
        // Long enough to run through the whole measurement.
        world.Tweens().Float(*object, 0.0f, 1.0f, 1.0e6f, [object](float v) {
            object->SetLocalPosition({v, 0.0f, 0.0f});
        });
    }
    world.Step();  // Start calls and the sequences' first step
}

void BM_EngineFrame(benchmark::State& state)
{
    // Keeps messages below warning level out of the measured time.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Engine world;
    Populate(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Step();
    }
    state.SetComplexityN(state.range(0));
    state.counters["objects"] = static_cast<double>(state.range(0));
}

// The lower bound: the same per-object work (a per-frame update, a 0.5 s game-time wait, a float tween
// through its easing into the position) as a plain struct-of-arrays loop.
struct BusyArrays {
    std::vector<float> phase;
    // Game time in seconds at which each entry next wakes; the first wake is at 0.5.
    std::vector<double> wakeAt;
    std::vector<float> elapsed;
    std::vector<float> duration;
    std::vector<float> from;
    std::vector<float> to;
    std::vector<engine::Vec3> position;

    explicit BusyArrays(std::size_t count)
        : phase(count), wakeAt(count, 0.5), elapsed(count), duration(count, 1.0e6f), from(count), to(count, 1.0f),
          position(count)
    {
    }

    // Expects `now` to include `delta` already. Each kind of work has its own pass over the
    // arrays.
    void Step(double now, float delta)
    {
        const std::size_t count = phase.size();
        for (std::size_t i = 0; i < count; ++i) {
            phase[i] += delta;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (now >= wakeAt[i]) {
                // Advances from the planned time, not from `now`: a wake noticed at 0.51 is
                // followed by one at 1.0, so lateness does not add up.
                wakeAt[i] += 0.5;
                phase[i] = 0.0f;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            elapsed[i] += delta;
            // Progress is capped at 1. With a duration of 1,000,000 s, 10 s of game time gives
            // only 0.00001, so the tween stays active.
            const float t = elapsed[i] >= duration[i] ? 1.0f : elapsed[i] / duration[i];
            const float eased = engine::Evaluate(engine::Ease::Linear, t);
            position[i] = {from[i] + (to[i] - from[i]) * eased, 0.0f, 0.0f};
        }
    }
};

void BM_StructOfArraysFrame(benchmark::State& state)
{
    BusyArrays arrays(static_cast<std::size_t>(state.range(0)));
    const float delta = engine::Engine::kFixedStep;
    double now = 0.0;
    for (auto _ : state) {
        now += delta;
        arrays.Step(now, delta);
        // Together with the clobber below, makes the compiler treat the results as used, so it
        // cannot drop the loop's writes.
        benchmark::DoNotOptimize(arrays.position.data());
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.counters["objects"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(BM_StructOfArraysFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// Fits the times to linear growth, using the object count each run reports. The sizes 1000 and
// 10000 match the array runs and compare directly.
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
