/*
 * Tests easing curves, the tween manager and the text builder used for keys. Tweens are started on
 * a target object, advanced by stepping the engine, and observed through callbacks that write to
 * locals of the test, so those locals must outlive the frames stepped. The cases cover a tween's
 * whole life: its first frame, replacement under a key, chaining, its end, and the reuse of its
 * place under a new id. Frame counts follow from 60 frames a second, so a 0.1 s tween takes 6
 * frames and a 1 s tween 60.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/Easing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/KeyText.h"
#include "platform/engine/Log.h"

namespace {

using engine::Ease;
using engine::Engine;
using engine::Object;

// Loads an empty scene first so that the target has one to live in. The target pointer owns
// nothing and is invalid after a test destroys the object.
class TweenTest : public ::testing::Test {
protected:
    TweenTest()
    {
        engine.Scenes().Register("Test", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Test");
        target = engine.CreateObject("Target");
    }
    void Steps(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine.Step();
        }
    }
    Engine engine;
    Object* target;
};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne)
{
    // Walks the enum by number, which relies on its values being consecutive; a curve placed
    // outside Linear to InOutBounce would go unchecked.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        EXPECT_NEAR(engine::Evaluate(ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(engine::Evaluate(ease, 1.0f), 1.0f);
    }
}

TEST(EasingTest, MidpointsFollowTheirCurves)
{
    struct Row {
        Ease ease;
        float t;
        float expected;
    };
    // The quintic rows mirror each other: 0.5 to the fifth power is 0.03125, and the Out form
    // gives 1 - 0.03125 = 0.96875.
    const Row rows[] = {
        {Ease::Linear, 0.25f, 0.25f},   {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuint, 0.5f, 0.03125f}, {Ease::OutQuint, 0.5f, 0.96875f}, {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(engine::EaseName(row.ease)));
        EXPECT_NEAR(engine::Evaluate(row.ease, row.t), row.expected, 1e-4f);
    }
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
}

TEST_F(TweenTest, ReachesItsEndValueAndCompletesOnce)
{
    float value = 0.0f;
    int completions = 0;
    engine.Tweens()
        .Float(*target, 0.0f, 10.0f, 0.5f, [&](float v) { value = v; })
        .SetEase(Ease::OutQuint)
        .OnComplete([&] { ++completions; });
    // Half of the 30 frames that 0.5 s takes, so the value must lie strictly between its ends. The
    // next 30 steps run about 15 frames past the end, where a second completion would show up in
    // the count.
    Steps(15);
    EXPECT_GT(value, 0.0f);
    EXPECT_LT(value, 10.0f);
    Steps(30);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.Tweens().RunningCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndValueOnTheNextFrame)
{
    engine::Vec3 value;
    engine.Tweens().Vector3(*target, {0, 0, 0}, {1, 2, 3}, 0.0f, [&](engine::Vec3 v) { value = v; });
    Steps(1);
    EXPECT_EQ(value, (engine::Vec3{1, 2, 3}));
}

TEST_F(TweenTest, ANewTweenUnderALiveKeyReplacesIt)
{
    float first = 0.0f;
    float second = 0.0f;
    bool firstCompleted = false;
    engine.Tweens()
        .Float(*target, 0, 1, 1.0f, [&](float v) { first = v; })
        .SetKey("Holder")
        .OnComplete([&] { firstCompleted = true; });
    Steps(2);
    // Kept for an exact comparison: a replaced tween must freeze at its last value, neither
    // jumping to its end nor completing.
    const float reached = first;
    engine.Tweens().Float(*target, 5, 6, 0.1f, [&](float v) { second = v; }).SetKey("Holder");
    // Longer than the 60 frames the first tween needed, so it would have finished by now if it
    // were still alive.
    Steps(90);
    EXPECT_EQ(first, reached);
    EXPECT_FALSE(firstCompleted);
    EXPECT_FLOAT_EQ(second, 6.0f);

    // A null step is accepted; the tween then only keeps time and holds its key.
    engine.Tweens().Float(*target, 0, 1, 1.0f, nullptr).SetKey("clock");
    EXPECT_TRUE(engine.Tweens().KillByKey("clock"));
    EXPECT_FALSE(engine.Tweens().IsKeyRunning("clock"));
}

TEST_F(TweenTest, DiesWithItsTargetWithoutCallbacks)
{
    int calls = 0;
    // One counter serves both callbacks: a step adds 1 and a completion adds 100, so a total below
    // 100 proves that completion never ran.
    engine.Tweens().Float(*target, 0, 1, 1.0f, [&](float) { ++calls; }).OnComplete([&] { calls += 100; });
    Steps(1);
    target->Destroy();
    Steps(1);
    // Read one frame after Destroy, so the test doesn't say whether a step may still run in that
    // frame, only that none follows.
    const int afterDestroy = calls;
    Steps(90);
    EXPECT_EQ(calls, afterDestroy);
    EXPECT_LT(calls, 100);
}

TEST_F(TweenTest, ChainsAndDelayedCallsFollowTheirClocks)
{
    std::vector<int> order;
    // Created before its predecessor but expected to finish after it, so the order 1, 2 can come
    // only from the chain.
    auto second = engine.Tweens().Float(*target, 0, 1, 0.1f, nullptr).OnComplete([&] { order.push_back(2); });
    engine.Tweens().Float(*target, 0, 1, 0.1f, nullptr).OnComplete([&] { order.push_back(1); }).Then(second);
    // 0.5 s of real time is 30 frames, which fits in the 40 frozen steps, while the two game-time
    // tweens don't advance.
    engine.Tweens().DelayedCall(*target, 0.5f, [&] { order.push_back(3); }).SetRealTime();
    engine.Time().SetTimeScale(0.0f);
    Steps(40);
    EXPECT_EQ(order, (std::vector<int>{3})) << "only the real-time call runs while frozen";
    engine.Time().SetTimeScale(1.0f);
    Steps(20);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

TEST_F(TweenTest, AChainedTweenStartsTheFrameAfterItsPredecessorEnds)
{
    std::uint64_t firstLastFrame = 0;
    std::uint64_t secondFirstFrame = 0;
    // Overwritten on each step, so it ends up holding the frame of the last one. The second tween
    // records only its first frame, with 0 meaning not yet run.
    auto first =
        engine.Tweens().Float(*target, 0, 1, 0.1f, [&](float) { firstLastFrame = engine.Time().FrameCount(); });
    auto second = engine.Tweens().Float(*target, 0, 1, 0.1f, [&](float) {
        if (secondFirstFrame == 0) {
            secondFirstFrame = engine.Time().FrameCount();
        }
    });
    first.Then(second);
    Steps(20);
    ASSERT_NE(firstLastFrame, 0u);
    EXPECT_EQ(secondFirstFrame, firstLastFrame + 1);
}

TEST_F(TweenTest, SettingItsOwnKeyAgainKeepsTheTween)
{
    float value = 0.0f;
    // Setting a key ends the tween that already holds it, so a tween that meets itself there has
    // to be spared.
    engine.Tweens().Float(*target, 0, 1, 0.1f, [&](float v) { value = v; }).SetKey("Pulse").SetKey("Pulse");
    EXPECT_TRUE(engine.Tweens().IsKeyRunning("Pulse"));
    Steps(10);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, AnIdKeptPastItsTweensEndFindsNothingOnceItsPlaceIsReused)
{
    // Zero duration makes it end in the single step below, freeing its place for the next tween
    // while the test keeps the old id.
    const engine::TweenId ended = engine.Tweens().Float(*target, 0, 1, 0.0f, nullptr).Id();
    Steps(1);
    float value = 0.0f;
    const engine::TweenId running = engine.Tweens().Float(*target, 0, 1, 1.0f, [&](float v) { value = v; }).Id();
    EXPECT_NE(running, ended);
    EXPECT_FALSE(engine.Tweens().IsRunning(ended));
    engine.Tweens().Kill(ended);
    Steps(70);
    EXPECT_FLOAT_EQ(value, 1.0f) << "killing the old id left the new tween alone";
}

TEST_F(TweenTest, TweensStartedByAStepRunFromTheNextFrameWhileTheirStarterGoesOn)
{
    // Enough new tweens in one call to need more room than the manager had.
    constexpr int kStarted = 600;
    std::vector<std::uint64_t> firstFrames(kStarted, 0);
    float starter = 0.0f;
    bool started = false;
    engine.Tweens().Float(*target, 0, 1, 0.1f, [&](float v) {
        starter = v;
        // The starter is called once per frame, but the batch must be created only on its first
        // call; exchange sets the flag and returns its former value.
        if (std::exchange(started, true)) {
            return;
        }
        for (int i = 0; i < kStarted; ++i) {
            // Copies i because the loop variable is gone when the step runs. The other locals are
            // captured by reference and outlive the stepping.
            engine.Tweens().Float(*target, 0, 1, 0.1f, [&, i](float) {
                if (firstFrames[i] == 0) {
                    firstFrames[i] = engine.Time().FrameCount();
                }
            });
        }
    });
    Steps(1);
    // The batch was created during this frame, so the first run of each new tween is expected
    // exactly one frame later.
    const std::uint64_t startFrame = engine.Time().FrameCount();
    Steps(20);
    EXPECT_FLOAT_EQ(starter, 1.0f);
    for (int i = 0; i < kStarted; ++i) {
        ASSERT_EQ(firstFrames[i], startFrame + 1) << "tween " << i;
    }
    EXPECT_EQ(engine.Tweens().RunningCount(), 0u);
}

TEST_F(TweenTest, EveryKindOfStepReachesTheEndValue)
{
    engine::Vec3 value;
    const engine::WeakRef<Object> weak(target);
    const std::array<double, 12> ballast{};  // too big to keep in place: held on the heap
    const std::function<void(engine::Vec3)> held = [&](engine::Vec3 v) { value = v; };
    struct Row {
        const char* name;
        engine::Callback<void(engine::Vec3)> step;
        bool steps;
    };
    // Covers callables of different size and copying cost, plus two that hold nothing. For those
    // two, value must stay at its default and no failure may be logged, so an empty std::function
    // has to count as no step instead of throwing when called.
    Row rows[] = {
        {"a plain lambda", [&](engine::Vec3 v) { value = v; }, true},
        {"a lambda holding weak references",
         [&, weak, again = weak](engine::Vec3 v) {
             if (weak && again) {
                 value = v;
             }
         },
         true},
        {"a big lambda", [&, ballast](engine::Vec3 v) { value = v + engine::Vec3{static_cast<float>(ballast[3]), 0, 0}; },
         true},
        {"a std::function", held, true},
        {"an empty std::function", std::function<void(engine::Vec3)>{}, false},
        {"nothing", nullptr, false},
    };
    // Not const, because each step is moved out of its row into the tween.
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the previous row's end value, which would otherwise let a step that never ran
        // pass.
        value = {};
        engine::LogCapture log;
        engine.Tweens().Vector3(*target, {0, 0, 0}, {1, 2, 3}, 0.1f, std::move(row.step));
        Steps(10);
        const engine::Vec3 expected = row.steps ? engine::Vec3{1, 2, 3} : engine::Vec3{};
        EXPECT_EQ(value, expected);
        EXPECT_FALSE(log.Contains("failed"));
    }
}

TEST_F(TweenTest, AFailingCallbackIsLoggedWithItsOwnersPath)
{
    engine::LogCapture log;
    Object* child = target->CreateChild("Child");
    engine.Tweens().Float(*child, 0, 1, 0.1f, [](float) { throw std::runtime_error("no value"); });
    // With zero delay this fires in the same single step as the failing tween above. The two
    // messages differ in their prefix, and both name the owner by its path from the root.
    engine.Tweens().DelayedCall(*child, 0.0f, [] { throw std::runtime_error("no call"); });
    Steps(1);
    EXPECT_TRUE(log.Contains("Tween step failed on Target/Child: no value"));
    EXPECT_TRUE(log.Contains("Tween completion failed on Target/Child: no call"));
}

TEST(KeyTextTest, MakesTheKeysThatWordsAndStdToStringMake)
{
    const std::string longWord(120, 'w');
    struct Row {
        const char* name;
        engine::KeyText key;
        std::string expected;
    };
    // The expected side uses std::to_string, which prints floating-point numbers with six
    // decimals, so 0.35f becomes 0.350000 and 3.5 becomes 3.500000. The last row is therefore 120
    // + 8 + 120 = 248 characters, and 1.0e300 alone has 301 digits before its point. Keys built
    // either way must match exactly, or a lookup by key would miss.
    const Row rows[] = {
        {"words and whole numbers", engine::KeyText() << "clock" << 7 << "_" << -42,
         std::string("clock") + std::to_string(7) + "_" + std::to_string(-42)},
        {"game times and durations", engine::KeyText() << "ServedProduct" << 201 << "_" << 12.016666 << "_" << 0.35f,
         "ServedProduct" + std::to_string(201) + "_" + std::to_string(12.016666) + "_" + std::to_string(0.35f)},
        {"a huge number", engine::KeyText() << "x" << 1.0e300, "x" + std::to_string(1.0e300)},
        {"a key longer than the buffer", engine::KeyText() << longWord << 3.5 << longWord,
         longWord + std::to_string(3.5) + longWord},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.key.View(), row.expected);
    }
}

}  // namespace
