/*
 * Checks that the customer parts of a level scene come out complete and wired together: seats with
 * their boards and bars, a door beyond either end of the row, and a buildable customer for each
 * look. The fixture registers a dining scene whose builder places four seats and then runs the
 * part builder under test, loads it and steps the engine once. The tests find the spawner through
 * the engine and follow its references to seats, doors and templates, so Build has to run before
 * any lookup.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/play/CustomerAnimationController.h"
#include "game/play/CustomerController.h"
#include "game/play/CustomerFactory.h"
#include "game/play/SeatController.h"
#include "game/scenes/level/CustomerSceneParts.h"
#include "game/scenes/level/CustomerTemplates.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "support/EngineFixture.h"

namespace {

using game::CustomerFactory;
using game::SeatController;

class CustomerScenePartsTest : public EngineFixture {
protected:
    // A dining room of four seats, as the kitchen layout makes it, then the customer parts.
    void Build()
    {
        engine.Scenes().Register("Dining", [](engine::Scene& scene) {
            for (int i = 1; i <= 4; ++i) {
                // Seats are created bare at x = -6, -2, 2 and 6 (i = 3 gives -6 + 4 * 2 = 2). The
                // SeatController the tests find on them is added by BuildCustomerParts, which
                // therefore has to run after this loop.
                scene.CreateObject("Seat" + std::to_string(i))
                    ->SetPosition({-6.0f + 4.0f * static_cast<float>(i - 1), 3.3f, 0.0f});
            }
            game::LevelSceneContext context{scene};
            // Set so that the first test can see the flag arrive on the spawner.
            context.isEvent = true;
            game::BuildCustomerParts(context);
        });
        engine.Scenes().LoadScene("Dining");
        engine.Step();
    }
};

TEST_F(CustomerScenePartsTest, EverySeatGetsAnOrderBoardAndThePatienceBar)
{
    Build();
    auto* spawner = CustomerFactory::Instance(engine);
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->isEvent);
    ASSERT_EQ(spawner->seats.size(), 4u);
    EXPECT_EQ(spawner->freeSeats.size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const SeatController* seat = engine.FindObject("Seat" + std::to_string(i))->GetComponent<SeatController>();
        ASSERT_NE(seat, nullptr);
        for (const auto& slot : seat->productsPos) {
            EXPECT_NE(slot.Get(), nullptr);
        }
        // Slots run left to right under the board.
        EXPECT_LT(seat->productsPos[0].Get()->Position().x, seat->productsPos[4].Get()->Position().x);
        // Fatal checks guard the pointers that the following lines dereference; the others let the
        // rest of the seat be checked after a failure.
        ASSERT_NE(seat->orderBoard.Get(), nullptr);
        EXPECT_FALSE(seat->orderBoard.Get()->ActiveSelf());
        EXPECT_NE(seat->heartIcon.Get(), nullptr);
        EXPECT_NE(seat->tickIcon.Get(), nullptr);
        ASSERT_NE(seat->orderAnimator.Get(), nullptr);
        EXPECT_TRUE(seat->orderAnimator.Get()->HasState(SeatController::kAppear));
        EXPECT_TRUE(seat->orderAnimator.Get()->HasState(SeatController::kDisappear));
        EXPECT_NE(seat->frontBar.Get(), nullptr);
        EXPECT_NE(seat->spriteMask.Get(), nullptr);
    }
}

TEST_F(CustomerScenePartsTest, TheDoorsStandOutsideBothEndsOfTheSeatsRow)
{
    Build();
    const auto* spawner = CustomerFactory::Instance(engine);
    ASSERT_EQ(spawner->spawnPos.size(), 2u);
    const engine::Vec3 left = spawner->spawnPos[0].Get()->Position();
    const engine::Vec3 right = spawner->spawnPos[1].Get()->Position();
    // The outer seats stand at -6 and 6, so the strict comparisons put a door beyond both ends,
    // with the left one stored first.
    EXPECT_LT(left.x, -6.0f);
    EXPECT_GT(right.x, 6.0f);
    EXPECT_FLOAT_EQ(left.y, 3.3f);
    EXPECT_FLOAT_EQ(right.y, 3.3f);
}

TEST_F(CustomerScenePartsTest, EveryLookBuildsACustomerWithItsIdAndTheSevenMoods)
{
    Build();
    // A second build (another level scene) registers nothing twice.
    game::CustomerTemplates::Register(engine);
    const auto* spawner = CustomerFactory::Instance(engine);
    ASSERT_EQ(spawner->customerTemplates.size(), static_cast<std::size_t>(game::CustomerTemplates::kLookCount));
    for (const game::CustomerTemplateEntry& entry : spawner->customerTemplates) {
        SCOPED_TRACE(entry.templateName);
        // Instantiating by the entry's name proves that the spawner's list and the registered
        // templates agree, down to the id the built customer carries.
        engine::Object* made = engine.Instantiate(entry.templateName);
        ASSERT_NE(made, nullptr);
        const auto* customer = made->GetComponent<game::CustomerController>();
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(customer->customerId, entry.customerId);
        const auto* anim = made->GetComponent<game::CustomerAnimationController>();
        ASSERT_NE(anim, nullptr);
        const engine::SkeletonAnimation* skeleton = anim->skeletonAnimation.Get();
        ASSERT_NE(skeleton, nullptr);
        for (const char* name : {"move", "idle", "idle_nor", "discomfort", "frustrating", "happy", "happy_out"}) {
            EXPECT_NE(skeleton->skeletonData.FindAnimation(name), nullptr) << name;
        }
    }
}

}  // namespace
