#include "support/EngineFixture.h"

#include <cmath>

EngineFixture::EngineFixture(std::uint64_t seed) : engine(engine::EngineConfig{seed}) {}

void EngineFixture::StepFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        engine.Step();
    }
}

void EngineFixture::StepSeconds(float seconds)
{
    // The small slack keeps 0.5 s at exactly 30 frames despite float rounding.
    StepFrames(static_cast<int>(std::ceil(seconds / engine::Engine::kFixedStep - 1e-3f)));
}

bool EngineFixture::Tap(std::string_view nameOrPath)
{
    const engine::Object* object = engine.FindObject(nameOrPath);
    if (!object) {
        ADD_FAILURE() << "No active object \"" << nameOrPath << "\" to tap";
        return false;
    }
    if (!engine.GetInput().QueueTap(*object)) {
        ADD_FAILURE() << "Object \"" << nameOrPath << "\" cannot be tapped";
        return false;
    }
    engine.Step();
    return true;
}

void EngineFixture::TapAt(engine::Vec2 screen)
{
    engine.GetInput().QueuePointerDown(screen);
    engine.GetInput().QueuePointerUp(screen);
    engine.Step();
}

void EngineFixture::PressBack()
{
    engine.GetInput().QueueBackKey();
    engine.Step();
}
