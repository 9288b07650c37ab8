/*
 * Checks the props that carry a reward from a customer to the objective icon: coins, hearts and
 * dishes credit their value when they land or their wait ends, and not at the spawn. Each prop
 * test loads a level first, since the factory, the flow that keeps the totals and the icon belong
 * to that scene; it then spawns through the factory and steps time to either side of the expected
 * landing. Landed coins return to a pool and are used again. The last test covers a route follower
 * that shares nothing with the props but the fixture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/play/BezierFollow.h"
#include "game/play/CoinPropController.h"
#include "game/play/DishPropController.h"
#include "game/play/HeartPropController.h"
#include "game/play/RewardProp.h"
#include "play/HudEffectFixture.h"
#include "platform/engine/anim/Animator.h"

namespace {

using game::CoinPropController;
using game::RewardProp;

class RewardPropTest : public tests::HudEffectFixture {
protected:
    static constexpr engine::Vec3 kCustomer{2.0f, -1.0f, 0.0f};

    // Looked up on each call because the icon belongs to the loaded level; it needs LoadLevel to
    // have run.
    engine::Object* ObjectiveIcon() { return &Flow().objectiveIcon->GetObject(); }
    engine::Animator& ObjectiveAnimator() { return *ObjectiveIcon()->GetComponent<engine::Animator>(); }
    // Game seconds a coin takes from its start to landing on the objective icon.
    float CoinLandingTime(engine::Vec3 start)
    {
        const engine::Vec3 target = RewardProp::WorldPointOf(*ObjectiveIcon());
        // The flight starts from the drop's end, a random bit beyond 0.35 on x: bound it from both sides.
        const float near = (target - (start + engine::Vec3{0.45f, -0.25f, 0.0f})).Length();
        // The 0.25 s is the drop that comes before the flight. A distance of 6.5 would give 0.25 +
        // 0.5 = 0.75 s. The random drop makes this an estimate, so the caller checks 0.1 s to each
        // side.
        return 0.25f + RewardProp::FlightTime(near);
    }
};

TEST_F(RewardPropTest, FlightTimeIsTheDistanceOverThirteenClampedToItsBounds)
{
    struct Case {
        float distance;
        float seconds;
    };
    // The distances sit on and beyond both limits: 5.2 / 13 = 0.4 and 9.75 / 13 = 0.75 are the
    // exact bounds, 6.5 / 13 = 0.5 lies between them, and 0 and 30 are clamped to 0.4 and 0.75.
    for (const Case& c : {Case{0.0f, 0.4f}, Case{5.2f, 0.4f}, Case{6.5f, 0.5f}, Case{9.75f, 0.75f}, Case{30.0f, 0.75f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(RewardProp::FlightTime(c.distance), c.seconds, 1e-5f);
    }
}

TEST_F(RewardPropTest, CoinCreditsItsGoldOnceWhenItLandsAndPulsesTheObjective)
{
    LoadLevel(kGold);
    CoinPropController* coin = Factory().SpawnCoin(7, kCustomer, ObjectiveIcon(), true);
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->doubleCoin->ActiveSelf());
    EXPECT_EQ(coin->value, 7) << "the prop never doubles what the customer passes";
    // Makes sure the icon is not pulsing yet, so that finding this state after the landing proves
    // the coin caused it.
    ASSERT_NE(ObjectiveAnimator().CurrentState(), "ObjectScale");

    const float landing = CoinLandingTime(kCustomer);
    StepSeconds(landing - 0.1f);
    EXPECT_EQ(Flow().totalGold, 0) << "the gold waits for the landing";
    EXPECT_TRUE(coin->InFlight());
    StepSeconds(0.2f);
    EXPECT_EQ(Flow().totalGold, 7);
    EXPECT_EQ(Flow().comboGold, 0) << "coin gold is plain gold";
    EXPECT_FALSE(coin->GetObject().ActiveSelf());
    EXPECT_EQ(ObjectiveAnimator().CurrentState(), "ObjectScale");

    // Disposing of a coin that has already landed must not credit it again, even with more time to
    // run.
    coin->Dispose();
    StepSeconds(2.0f);
    EXPECT_EQ(Flow().totalGold, 7) << "one flight pays once";
}

TEST_F(RewardPropTest, PropsWithoutTargetCreditAfterTheirWaitWithoutPulse)
{
    LoadLevel(kHearts);
    CoinPropController* coin = Factory().SpawnCoin(4, kCustomer, nullptr, false);
    EXPECT_FALSE(coin->doubleCoin->ActiveSelf());
    game::HeartPropController* heart = Factory().SpawnHeart(1, kCustomer, nullptr);
    ASSERT_NE(heart, nullptr);
    // The heart waits 1 s: nothing at 0.95 s, credited at 1.05 s. The coin needs 0.25 + 1 = 1.25
    // s, so it is still missing at 1.05 s and there at 1.3 s.
    StepSeconds(0.95f);
    EXPECT_EQ(Flow().totalHeart, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(Flow().totalHeart, 1);
    EXPECT_EQ(listener.Count(game::PanlarkMessageType::OnHeartReceived), 1);
    EXPECT_EQ(Flow().totalGold, 0) << "a coin adds its 0.25 s drop to the wait";
    StepSeconds(0.25f);
    EXPECT_EQ(Flow().totalGold, 4);
    // With no target there is no icon to pulse, although gold was credited.
    EXPECT_NE(ObjectiveAnimator().CurrentState(), "ObjectScale");
}

TEST_F(RewardPropTest, DishPropCountsTheDishAndRaisesTheComboWhenItLands)
{
    LoadLevel(kDishes);
    game::DishPropController* dish = Factory().SpawnDish(203, kCustomer, ObjectiveIcon());
    ASSERT_NE(dish, nullptr);
    // A flight lasts at least 0.4 s, so the dish cannot have been counted at 0.3 s; by 0.8 s it
    // has landed.
    StepSeconds(0.3f);
    EXPECT_TRUE(Flow().servedFoods.empty());
    StepSeconds(0.5f);
    EXPECT_EQ(Flow().servedFoods, std::vector<int>{203});
    EXPECT_EQ(Combo().Combo(), 1);
}

TEST_F(RewardPropTest, PoolsReuseLandedPropsLastInFirstOut)
{
    LoadLevel(kGold);
    CoinPropController* first = Factory().SpawnCoin(1, kCustomer, ObjectiveIcon(), false);
    CoinPropController* second = Factory().SpawnCoin(2, kCustomer, ObjectiveIcon(), false);
    EXPECT_NE(first, second) << "two coins in the air are two objects";
    // Longer than the slowest coin, which takes 0.25 s to drop and at most 0.75 s to fly.
    StepSeconds(1.5f);
    EXPECT_EQ(Flow().totalGold, 3);
    EXPECT_EQ(Factory().coinsPool.size(), 2u);

    // Read before the spawn, which takes this entry off the pool. The random drop can change which
    // coin lands first, so the test asks the pool instead of assuming it is the second coin.
    CoinPropController* lastLanded = Factory().coinsPool.back().Get();
    CoinPropController* reused = Factory().SpawnCoin(5, kCustomer, nullptr, false);
    EXPECT_EQ(reused, lastLanded);
    EXPECT_TRUE(reused->GetObject().ActiveSelf());
    EXPECT_EQ(Factory().coinsPool.size(), 1u);
    StepSeconds(1.5f);
    // The reused coin pays its new value and not its old one: 1 + 2 + 5 = 8.
    EXPECT_EQ(Flow().totalGold, 8);
    // Passing true includes inactive objects, so the coins resting in the pool are counted as
    // well.
    EXPECT_EQ(engine.FindObjectsOfType<CoinPropController>(true).size(), 2u) << "the pool grows only as needed";
}

TEST_F(RewardPropTest, PropStillInFlightWhenTheSceneIsLeftPaysNothing)
{
    // A flow kept across the scene change hears any credit paid after it.
    engine::Object* witnessObject = engine.CreateObject("Witness");
    witnessObject->DontDestroyOnLoad();
    auto* witness = witnessObject->AddComponent<game::GameController>();
    LoadLevel(kGold);
    Factory().SpawnCoin(9, kCustomer, ObjectiveIcon(), false);
    Factory().SpawnHeart(1, kCustomer, nullptr);
    // Both props are still pending: the coin is in its 0.25 s drop and the heart in its 1 s wait.
    // The 2 s after the scene change would be enough for either to pay.
    StepSeconds(0.2f);
    engine.Scenes().LoadScene("MainMenu");
    StepSeconds(2.0f);
    EXPECT_EQ(witness->totalGold, 0);
    EXPECT_EQ(witness->totalHeart, 0);
    EXPECT_EQ(game::PropFactory::Instance(engine), nullptr) << "the factory went with its scene";
}

// --- Route follower ---

TEST_F(RewardPropTest, RouteFollowerRunsEachCurveInAboutTwoSecondsAndLoops)
{
    LoadLevel(kGold);
    // Builds a route of four control points at x = 0, 1, 2 and 3 on one height. Even spacing makes
    // the curve a straight line with x = 3t, so half way is x = 1.5.
    auto makeRoute = [this](const char* name, float y) {
        engine::Object* route = engine.CreateObject(name);
        for (int i = 0; i < 4; ++i) {
            route->CreateChild("P" + std::to_string(i))->SetPosition({static_cast<float>(i), y, 0.0f});
        }
        return route;
    };
    engine::Object* first = makeRoute("RouteA", 0.0f);
    // The different height tells the routes apart: y is 0 on the first and 3 on the second.
    engine::Object* second = makeRoute("RouteB", 3.0f);
    auto* follower = engine.CreateObject("Bird")->AddComponent<game::BezierFollow>();
    follower->routes = {first, second};

    StepSeconds(1.0f);
    // Half way along a straight route with evenly spaced points.
    EXPECT_NEAR(follower->GetObject().Position().x, 1.5f, 0.05f);
    EXPECT_NEAR(follower->GetObject().Position().y, 0.0f, 1e-4f);
    // At 2.1 s the first curve is done and the follower is on route index 1. Another 2 s finishes
    // that one too, and the index wraps from 1 to 0.
    StepSeconds(1.1f);
    EXPECT_EQ(follower->routeToGo, 1);
    EXPECT_NEAR(follower->GetObject().Position().y, 3.0f, 1e-4f);
    StepSeconds(2.0f);
    EXPECT_EQ(follower->routeToGo, 0) << "the routes repeat in a loop";
}

}  // namespace
