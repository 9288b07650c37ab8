#include <benchmark/benchmark.h>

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
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Engine world;
    Populate(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Step();
    }
    state.SetComplexityN(state.range(0));
    state.counters["objects"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
