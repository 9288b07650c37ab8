/*
 * Checks stations that cook a batch and fill their own plates, some starting by themselves when a
 * plate is empty and others waiting for a tap. A batch runs from Standby through Working; several
 * stations then stay Completed for a short hold before the food reaches the plates, while the
 * fries station stores at once. Each test sets the machine level, builds a station with its
 * plates, steps one frame to let it set up, and then advances time. The fixture's own plate list
 * is what the food counts are read from, so tests that build a second station clear it in between.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/kitchen/CurryMachine.h"
#include "game/kitchen/FrenchFriedMachine.h"
#include "game/kitchen/GreenTeaMachine.h"
#include "game/kitchen/IceCreamMachine.h"
#include "game/kitchen/KachangMachine.h"
#include "game/kitchen/KouchaMachineController.h"
#include "game/kitchen/MachineClockController.h"
#include "game/kitchen/SoupMachine.h"
#include "game/scenes/kitchen/StationTemplates.h"
#include "kitchen/BatchStationFixture.h"
#include "platform/engine/physics/Collider2D.h"

namespace {

using game::MachineStates;

class SoupMachineTest : public tests::BatchStationFixture {
protected:
    // Three plates; the machine level decides how many are shown.
    game::SoupMachine& MakeSoup(int machineLevel, int machineId = kMachineId)
    {
        // The level is set before the component exists and takes its first step, since it decides
        // how many of the three plates are shown.
        SetMachineLevel(machineLevel);
        auto* soup = MakeStationObject("Soup")->AddComponent<game::SoupMachine>();
        soup->id = machineId;
        soup->foodId = kSoupId;
        for (int i = 0; i < 3; ++i) {
            soup->plates.emplace_back(MakePlate("Plate" + std::to_string(i)));
        }
        engine.Step();
        return *soup;
    }

    // A customer takes the plate's soup through the plate's own serve.
    void EmptyPlate(int index)
    {
        // The customer has to be waiting first, so that the plate's serve has somebody to give the
        // soup to.
        MakeWaitingCustomer("Eater" + std::to_string(index), {kSoupId});
        plates[static_cast<std::size_t>(index)].Get()->ServeFood();
    }
};

TEST_F(SoupMachineTest, ShowsOnePlatePerUnitOfItsMachineLevel)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("machine level " + std::to_string(level));
        // Starts the list afresh so that it holds just this row's plates.
        plates.clear();
        game::SoupMachine& soup = MakeSoup(level);
        EXPECT_TRUE(soup.isMachineUnlock);
        EXPECT_EQ(soup.ShownPlateCount(), level);
        EXPECT_FLOAT_EQ(soup.WorkDuration(), WorkTime());
    }
}

TEST_F(SoupMachineTest, StartsByItselfAndOneBatchFillsEveryEmptyShownPlate)
{
    game::SoupMachine& soup = MakeSoup(3);
    // The step inside MakeSoup set the station up; this next one starts the batch without a tap.
    engine.Step();
    EXPECT_EQ(soup.state, MachineStates::Working);
    EXPECT_EQ(PlatesWithFood(), 0);

    StepSeconds(WorkTime());
    EXPECT_EQ(soup.state, MachineStates::Completed);
    EXPECT_EQ(PlatesWithFood(), 0) << "the food waits out the hold";

    StepSeconds(game::PlateBatchMachine::kStoreHold);
    EXPECT_EQ(PlatesWithFood(), 3);
    // A few spare frames show that the station settles in Standby and does not begin another batch
    // with nothing to fill.
    StepFrames(3);
    EXPECT_EQ(soup.state, MachineStates::Standby) << "every plate holds soup, so it rests";
}

TEST_F(SoupMachineTest, AnEmptiedPlateRestartsItAndPlatesEmptiedDuringTheBatchAreFilledByIt)
{
    game::SoupMachine& soup = MakeSoup(3);
    // The extra half second covers the frame that starts the batch and the hold before storing.
    StepSeconds(WorkTime() + 0.5f);
    ASSERT_EQ(PlatesWithFood(), 3);

    EmptyPlate(0);
    engine.Step();
    EXPECT_EQ(soup.state, MachineStates::Working);
    // Plate 2 is emptied after the batch began for plate 0, which leaves one of three full. Both
    // are full again after this single batch, so the plates to fill are chosen when the food is
    // stored, not when cooking starts.
    EmptyPlate(2);
    EXPECT_EQ(PlatesWithFood(), 1);

    StepSeconds(WorkTime() + 0.5f);
    EXPECT_EQ(PlatesWithFood(), 3);
    EXPECT_EQ(soup.state, MachineStates::Standby);
}

TEST_F(SoupMachineTest, InstantCookMakesEveryBatchLastSixHundredthsOfASecond)
{
    catalogue->items = {120000};
    game::SoupMachine& soup = MakeSoup(2);
    engine.Step();
    EXPECT_FLOAT_EQ(soup.WorkDuration(), game::PlateBatchMachine::kInstantCookDuration);
    // The sum is the shortened batch, the hold, which the item does not remove, and a small margin
    // for frame rounding.
    StepSeconds(0.06f + game::PlateBatchMachine::kStoreHold + 0.05f);
    EXPECT_EQ(PlatesWithFood(), 2);
}

TEST_F(SoupMachineTest, TheLevelEndFreezesItMidWork)
{
    game::SoupMachine& soup = MakeSoup(1);
    engine.Step();
    ASSERT_EQ(soup.state, MachineStates::Working);
    game::MessageManager::Instance(engine)->SendMessage(game::Message(game::PanlarkMessageType::OnGameEnd));
    // Read after the end message, so any later change would mean the clock still runs. The wait
    // that follows is longer than a whole batch.
    const float left = soup.TimeRemain();
    StepSeconds(WorkTime() + 1.0f);
    EXPECT_EQ(soup.state, MachineStates::Working);
    EXPECT_FLOAT_EQ(soup.TimeRemain(), left);
    EXPECT_EQ(PlatesWithFood(), 0);
}

TEST_F(SoupMachineTest, ALockedStationShowsNoPlatesAndStoresNothing)
{
    // A machine the restaurant does not have counts as locked.
    game::SoupMachine& soup = MakeSoup(3, 77);
    EXPECT_FALSE(soup.isMachineUnlock);
    EXPECT_EQ(soup.ShownPlateCount(), 0);
    // Long enough for an unlocked station to have cooked and stored a batch, so resting with empty
    // plates shows it never started.
    StepSeconds(WorkTime() + 0.5f);
    EXPECT_EQ(soup.state, MachineStates::Standby);
    EXPECT_EQ(PlatesWithFood(), 0);
}

class IceCreamMachineTest : public tests::BatchStationFixture {
protected:
    IceCreamMachineTest()
    {
        SetMachineLevel(2);
        engine::Object* object = MakeStationObject("IceCream");
        // An uneven scale lets the pulse test tell a return to the station's own size from a reset
        // to 1.
        object->SetLocalScale({1.2f, 0.8f, 1.0f});
        iceCream = object->AddComponent<game::IceCreamMachine>();
        iceCream->id = kMachineId;
        iceCream->foodId = kSoupId;
        iceCream->plates = {MakePlate("PlateA"), MakePlate("PlateB")};
        engine.Step();
    }

    game::IceCreamMachine* iceCream = nullptr;
};

TEST_F(IceCreamMachineTest, WaitsForATapThenFillsBothPlates)
{
    // Longer than a full batch, so a station that started by itself would be caught.
    StepSeconds(WorkTime() + 1.0f);
    EXPECT_EQ(iceCream->state, MachineStates::Standby) << "no batch without a tap";
    EXPECT_EQ(PlatesWithFood(), 0);

    iceCream->OnSelect();
    EXPECT_EQ(iceCream->state, MachineStates::Working);
    StepSeconds(WorkTime() + 0.2f);
    EXPECT_EQ(iceCream->state, MachineStates::Standby);
    EXPECT_EQ(PlatesWithFood(), 2);
}

TEST_F(IceCreamMachineTest, ATapWhileWorkingPulsesBackToRestAndChangesNothingElse)
{
    iceCream->OnSelect();
    StepSeconds(0.5f);
    const float left = iceCream->TimeRemain();
    // The second tap arrives while the first pulse is still under way. The station must still
    // return to 1.2 by 0.8, not to a size picked up in the middle of a pulse, and the cooking time
    // must not move.
    iceCream->OnSelect();
    iceCream->OnSelect();
    EXPECT_EQ(iceCream->state, MachineStates::Working);
    EXPECT_FLOAT_EQ(iceCream->TimeRemain(), left);
    StepSeconds(0.5f);
    const engine::Vec3 scale = iceCream->GetObject().LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 1.2f);
    EXPECT_FLOAT_EQ(scale.y, 0.8f);
}

TEST_F(IceCreamMachineTest, ATapAfterTheLevelEndsDoesNothing)
{
    game::MessageManager::Instance(engine)->SendMessage(game::Message(game::PanlarkMessageType::OnGameEnd));
    // This same tap would start a batch during the level; after the end message the station has to
    // stay in Standby.
    iceCream->OnSelect();
    EXPECT_EQ(iceCream->state, MachineStates::Standby);
}

TEST_F(IceCreamMachineTest, SecondChanceFinishesTheBatchAgainWithoutLosingIt)
{
    iceCream->OnSelect();
    StepSeconds(WorkTime());
    ASSERT_EQ(iceCream->state, MachineStates::Completed);
    // Called during the hold, when the food is cooked but not yet on the plates. The station goes
    // back to Working with little time left: 0.3 s is less than a normal batch, yet it is enough
    // to finish again and fill both plates.
    iceCream->SecondChance();
    EXPECT_EQ(iceCream->state, MachineStates::Working);
    StepSeconds(0.3f);
    EXPECT_EQ(PlatesWithFood(), 2);
}

class BatchMemberTest : public tests::BatchStationFixture {
protected:
    // Builds any station type that has id, foodId and plates, at level 2 with two plates, and
    // returns it after its first frame. The new plates also join the fixture's list, so clear that
    // list before a second call in the same test.
    template <typename T>
    T& Make()
    {
        SetMachineLevel(2);
        auto* station = MakeStationObject("Station")->AddComponent<T>();
        station->id = kMachineId;
        station->foodId = kSoupId;
        station->plates = {MakePlate("PlateA"), MakePlate("PlateB")};
        engine.Step();
        return *station;
    }
};

TEST_F(BatchMemberTest, TheTeaStationFillsItsPlatesByItselfAfterTheHold)
{
    game::GreenTeaMachine& tea = Make<game::GreenTeaMachine>();
    engine.Step();
    EXPECT_EQ(tea.state, MachineStates::Working);
    StepSeconds(WorkTime());
    // The batch time alone is not enough; the tea reaches the plates once the hold has passed as
    // well.
    EXPECT_EQ(PlatesWithFood(), 0);
    StepSeconds(game::PlateBatchMachine::kStoreHold);
    EXPECT_EQ(PlatesWithFood(), 2);
}

TEST_F(BatchMemberTest, TheFriesStationWaitsForATapAndFillsWithoutAHold)
{
    game::FrenchFriedMachine& fries = Make<game::FrenchFriedMachine>();
    StepSeconds(WorkTime() + 1.0f);
    EXPECT_EQ(fries.state, MachineStates::Standby);
    fries.OnSelect();
    ASSERT_EQ(fries.state, MachineStates::Working);
    StepSeconds(WorkTime());
    // Already resting with both plates full exactly one batch time after the tap, so there is no
    // Completed pause as at the tea station.
    EXPECT_EQ(fries.state, MachineStates::Standby);
    EXPECT_EQ(PlatesWithFood(), 2);
}

TEST_F(BatchMemberTest, EveryStationTemplateBuildsATappableStationWithItsClockAnchor)
{
    game::StationTemplates::Register(engine);
    for (const char* name : {"SoupMachine", "IceCreamMachine", "WaterMachine", "PizzaMachine",
                             "YakitoriMachineController"}) {
        SCOPED_TRACE(name);
        engine::Object* station = engine.Instantiate(name, {0.0f, 0.0f, 0.0f});
        ASSERT_NE(station, nullptr);
        // Looking up the shared base class finds the station whatever its concrete type, so one
        // loop covers all five templates.
        const auto* machine = station->GetComponent<game::PlateBatchMachine>();
        ASSERT_NE(machine, nullptr);
        EXPECT_NE(station->GetComponent<engine::BoxCollider2D>(), nullptr);
        ASSERT_NE(machine->clockPos.Get(), nullptr);
        EXPECT_EQ(machine->clockPos.Get()->Name(), game::StationTemplates::kClockChild);
    }
    // Runs a frame with all five stations present, straight from their templates and with no
    // further setup.
    engine.Step();
}

TEST_F(BatchMemberTest, TheDessertStationFillsByItselfAndTheCurryStationOnATap)
{
    game::KachangMachine& dessert = Make<game::KachangMachine>();
    StepSeconds(WorkTime() + 0.3f);
    EXPECT_EQ(dessert.state, MachineStates::Standby);
    EXPECT_EQ(PlatesWithFood(), 2);

    // The dessert plates are still full and would otherwise be counted along with the curry
    // plates.
    plates.clear();
    game::CurryMachine& curry = Make<game::CurryMachine>();
    StepSeconds(WorkTime() + 0.3f);
    EXPECT_EQ(PlatesWithFood(), 0);
    curry.OnSelect();
    StepSeconds(WorkTime() + 0.3f);
    EXPECT_EQ(curry.state, MachineStates::Standby);
    EXPECT_EQ(PlatesWithFood(), 2);
}

TEST_F(BatchMemberTest, TheTeaPotBrewsThreeTimesAsFastAtLevelThreeAndFillsOnePlateAtATime)
{
    SetMachineLevel(3);
    auto* pot = MakeStationObject("Pot")->AddComponent<game::KouchaMachineController>();
    pot->id = kMachineId;
    pot->foodId = kSoupId;
    game::ServePlateController* first = MakePlate("PlateA");
    // Moves the first plate away from the origin so that the pot's move to it shows up in its x
    // position.
    first->GetObject().SetPosition({1.0f, 2.0f, 0.0f});
    pot->plates = {first, MakePlate("PlateB")};
    engine.Step();
    // At level 3 the batch takes a third of the normal time; here the level sets the speed, not
    // the number of plates filled per batch.
    EXPECT_FLOAT_EQ(pot->WorkDuration(), WorkTime() / 3.0f);

    engine.Step();
    EXPECT_EQ(pot->plateIndex, 0);
    EXPECT_FLOAT_EQ(pot->GetObject().Position().x, 1.0f) << "the pot stands over its plate";
    // One batch with its hold and a small margin fills a single plate. The next frame moves the
    // pot on to index 1, and a second wait of the same length fills that one.
    StepSeconds(pot->WorkDuration() + game::PlateBatchMachine::kStoreHold + 0.05f);
    EXPECT_EQ(PlatesWithFood(), 1);
    engine.Step();
    EXPECT_EQ(pot->plateIndex, 1);
    StepSeconds(pot->WorkDuration() + game::PlateBatchMachine::kStoreHold + 0.05f);
    EXPECT_EQ(PlatesWithFood(), 2);
    // With both plates full there is nothing left to brew for, so the next frame puts the pot to
    // rest and back at its default position.
    engine.Step();
    EXPECT_EQ(pot->state, MachineStates::Standby);
    EXPECT_FLOAT_EQ(pot->GetObject().Position().x, pot->defaultKouchaPos.x);
}

}  // namespace
