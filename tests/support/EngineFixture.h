#pragma once

#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

// A fresh headless engine per test, stepped by hand in fixed frames.
// A fixture that needs another seed passes it up: MyTest() : EngineFixture(7) {}.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr std::uint64_t kSeed = 12345;

    explicit EngineFixture(std::uint64_t seed = kSeed);

    void StepFrames(int frames);
    // Enough fixed frames to cover `seconds` (rounded up).
    void StepSeconds(float seconds);
    // Taps the centre of the active object found by Engine::FindObject (a UI
    // rectangle, a collider or its position) and runs one frame. A missing or
    // untappable object fails the test and returns false.
    bool Tap(std::string_view nameOrPath);
    // Presses and releases at a screen point (pixels, origin top left), then runs one frame.
    void TapAt(engine::Vec2 screen);
    // Queues the back key and runs one frame.
    void PressBack();

    // Declared first so it outlives the engine and also hears its last lines.
    engine::LogCapture log;
    engine::Engine engine;
};
