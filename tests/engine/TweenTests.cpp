#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/engine/Easing.h"
#include "platform/engine/Engine.h"

namespace {

using engine::Ease;
using engine::Engine;
using engine::Object;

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
    const float reached = first;
    engine.Tweens().Float(*target, 5, 6, 0.1f, [&](float v) { second = v; }).SetKey("Holder");
    Steps(90);
    EXPECT_EQ(first, reached);
    EXPECT_FALSE(firstCompleted);
    EXPECT_FLOAT_EQ(second, 6.0f);

    engine.Tweens().Float(*target, 0, 1, 1.0f, nullptr).SetKey("clock");
    EXPECT_TRUE(engine.Tweens().KillByKey("clock"));
    EXPECT_FALSE(engine.Tweens().IsKeyRunning("clock"));
}

TEST_F(TweenTest, DiesWithItsTargetWithoutCallbacks)
{
    int calls = 0;
    engine.Tweens().Float(*target, 0, 1, 1.0f, [&](float) { ++calls; }).OnComplete([&] { calls += 100; });
    Steps(1);
    target->Destroy();
    Steps(1);
    const int afterDestroy = calls;
    Steps(90);
    EXPECT_EQ(calls, afterDestroy);
    EXPECT_LT(calls, 100);
}

TEST_F(TweenTest, ChainsAndDelayedCallsFollowTheirClocks)
{
    std::vector<int> order;
    auto second = engine.Tweens().Float(*target, 0, 1, 0.1f, nullptr).OnComplete([&] { order.push_back(2); });
    engine.Tweens().Float(*target, 0, 1, 0.1f, nullptr).OnComplete([&] { order.push_back(1); }).Then(second);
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
    engine.Tweens().Float(*target, 0, 1, 0.1f, [&](float v) { value = v; }).SetKey("Pulse").SetKey("Pulse");
    EXPECT_TRUE(engine.Tweens().IsKeyRunning("Pulse"));
    Steps(10);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

}  // namespace
