/*
 * Runs two self-brewing stations through brewing, holding and serving in a headless engine: one
 * hands out single drinks, the other holds up to three glasses. Both fixtures build the station,
 * give it its ids and step once before a test begins. Tests then move game time just past
 * WorkTime(), so the brew is finished, and compare the station's state with the orders customers
 * still have open. A serve succeeds when a waiting customer wants the station's food; otherwise
 * the stock stays.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/kitchen/WaterMachine.h"
#include "game/kitchen/WineMachine.h"
#include "kitchen/BatchStationFixture.h"

namespace {

using game::MachineStates;

class WaterMachineTest : public tests::BatchStationFixture {
protected:
    WaterMachineTest()
    {
        engine::Object* object = MakeStationObject("Water");
        // An uneven rest scale, so a serve pulse that ended at 1 on both axes would fail the last
        // test of this fixture.
        object->SetLocalScale({0.9f, 1.1f, 1.0f});
        water = object->AddComponent<game::WaterMachine>();
        // Both ids are set before the first step, so the first frame already runs with them.
        water->id = kMachineId;
        water->foodId = kDrinkId;
        engine.Step();
    }

    // The extra 0.1 s carries the clock past the end of the brew, so frame rounding cannot leave
    // it just short.
    void BrewFirstDrink() { StepSeconds(WorkTime() + 0.1f); }

    game::WaterMachine* water = nullptr;
};

TEST_F(WaterMachineTest, BrewsItsFirstDrinkByItselfAndHoldsItReady)
{
    engine.Step();
    EXPECT_EQ(water->state, MachineStates::Working);
    EXPECT_FLOAT_EQ(water->WorkDuration(), WorkTime());
    BrewFirstDrink();
    EXPECT_EQ(water->state, MachineStates::Completed);
    StepSeconds(60.0f);
    EXPECT_EQ(water->state, MachineStates::Completed) << "a drink never burns";
}

TEST_F(WaterMachineTest, AServeHandsTheDrinkStraightToTheLeastPatientCustomerAndBrewsTheNext)
{
    BrewFirstDrink();
    game::CustomerController* patient = MakeWaitingCustomer("Patient", {kDrinkId}, 9.0f);
    // Made second but with less patience, 3 against 9, so creation order cannot explain why this
    // customer is served.
    game::CustomerController* hurried = MakeWaitingCustomer("Hurried", {kDrinkId}, 3.0f);

    EXPECT_TRUE(water->ServeFood());
    EXPECT_TRUE(hurried->foodOrders.empty());
    EXPECT_EQ(patient->foodOrders.size(), 1u);
    EXPECT_EQ(water->state, MachineStates::Working);
    EXPECT_FALSE(water->ServeFood()) << "the next drink is still brewing";
}

TEST_F(WaterMachineTest, ADrinkNobodyOrderedStaysReady)
{
    BrewFirstDrink();
    MakeWaitingCustomer("Hungry", {kSoupId});
    EXPECT_FALSE(water->ServeFood());
    EXPECT_EQ(water->state, MachineStates::Completed);
}

TEST_F(WaterMachineTest, AutoServeHandsTheReadyDrinkOverOnTheFirstFrameSomeoneWaits)
{
    catalogue->items = {130000};
    BrewFirstDrink();
    // Five frames with nobody waiting show that the finished drink is held.
    StepFrames(5);
    EXPECT_EQ(water->state, MachineStates::Completed);
    game::CustomerController* thirsty = MakeWaitingCustomer("Thirsty", {kDrinkId});
    // ServeFood is not called here: one step must hand the drink over.
    engine.Step();
    EXPECT_TRUE(thirsty->foodOrders.empty());
    EXPECT_EQ(water->state, MachineStates::Working);
}

TEST_F(WaterMachineTest, AfterTheLevelEndsTheReadyDrinkStays)
{
    BrewFirstDrink();
    MakeWaitingCustomer("Late", {kDrinkId});
    game::MessageManager::Instance(engine)->SendMessage(game::Message(game::PanlarkMessageType::OnGameEnd));
    EXPECT_FALSE(water->ServeFood());
    EXPECT_EQ(water->state, MachineStates::Completed);
}

TEST_F(WaterMachineTest, ServePulsesReturnToTheRestScale)
{
    BrewFirstDrink();
    // Two orders of the same drink let one customer take both serves.
    MakeWaitingCustomer("A", {kDrinkId, kDrinkId});
    ASSERT_TRUE(water->ServeFood());
    StepFrames(2);
    water->SecondChance();
    ASSERT_EQ(water->state, MachineStates::Working);
    StepSeconds(WorkTime() + 0.1f);
    ASSERT_TRUE(water->ServeFood());
    // Gives the last pulse time to end before the scale is read.
    StepSeconds(0.5f);
    const engine::Vec3 scale = water->GetObject().LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 0.9f);
    EXPECT_FLOAT_EQ(scale.y, 1.1f);
}

class WineMachineTest : public tests::BatchStationFixture {
protected:
    // The machine level is set before the station exists, while the three glass slots and spots
    // are made at any level. A second call leaves the earlier station in the scene and moves the
    // wine pointer to the new one.
    game::WineMachine& MakeWine(int machineLevel)
    {
        SetMachineLevel(machineLevel);
        engine::Object* object = MakeStationObject("Wine");
        wine = object->AddComponent<game::WineMachine>();
        wine->id = kMachineId;
        wine->foodId = kSoupId;
        wine->foods.resize(3);
        for (int i = 0; i < 3; ++i) {
            wine->foodSpawnPos.emplace_back(object->CreateChild("Spot" + std::to_string(i)));
        }
        engine.Step();
        return *wine;
    }

    game::WineMachine* wine = nullptr;
};

TEST_F(WineMachineTest, ShowsOneGlassPerMachineLevelAfterItsFirstRefill)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("machine level " + std::to_string(level));
        MakeWine(level);
        StepSeconds(WorkTime() + 0.1f);
        EXPECT_EQ(wine->GlassCount(), level);
    }
}

TEST_F(WineMachineTest, QuickTapsServeEveryGlassAndTheRefillPutsThemBackTogether)
{
    MakeWine(3);
    StepSeconds(WorkTime() + 0.1f);
    ASSERT_EQ(wine->GlassCount(), 3);
    std::vector<game::CustomerController*> guests;
    for (int i = 0; i < 3; ++i) {
        guests.push_back(MakeWaitingCustomer("Guest" + std::to_string(i), {kSoupId}, 5.0f + static_cast<float>(i)));
    }
    // No frame runs between the taps, so each must take a glass at once, and the new brew still
    // has its full duration left afterwards.
    for (int i = 0; i < 3; ++i) {
        wine->OnSelect();
    }
    EXPECT_EQ(wine->GlassCount(), 0);
    for (const auto* guest : guests) {
        EXPECT_TRUE(guest->foodOrders.empty());
    }
    EXPECT_EQ(wine->state, MachineStates::Working);
    EXPECT_FLOAT_EQ(wine->TimeRemain(), wine->WorkDuration());
    StepSeconds(WorkTime() + 0.1f);
    EXPECT_EQ(wine->GlassCount(), 3);
}

TEST_F(WineMachineTest, ATapWithNobodyWaitingServesNothing)
{
    MakeWine(2);
    StepSeconds(WorkTime() + 0.1f);
    EXPECT_FALSE(wine->ServeFood());
    EXPECT_EQ(wine->GlassCount(), 2);
}

}  // namespace
