/*
 * Checks two cooking stations frame by frame: a grill whose batches land as skewers on its plates,
 * and an oven that takes its pizza from a plate when the plate is tapped. Both fixtures wire up
 * the components, fill in ids and links, and step the engine once before a test acts. Tests then
 * start a batch, advance time past its duration, and read the station state, the plates, the
 * customers' orders and the lists the level flow keeps. Catalogue items and the machine level are
 * set through the shared base fixture and change how a station behaves.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/IMessageHandle.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/PizzaMachine.h"
#include "game/kitchen/PizzaPlate.h"
#include "game/kitchen/TrashBinController.h"
#include "game/kitchen/YakitoriMachineController.h"
#include "game/kitchen/YakitoriServePlateController.h"
#include "game/play/GameController.h"
#include "kitchen/BatchStationFixture.h"

namespace {

using game::MachineStates;

class SkewerGrillTest : public tests::BatchStationFixture {
protected:
    game::YakitoriServePlateController* MakeSkewerPlate(const std::string& name)
    {
        engine::Object* object = engine.CreateObject(name);
        auto* plate = object->AddComponent<game::YakitoriServePlateController>();
        plate->foodId = 101;  // an ingredient unlocked from the start
        plate->idMachine = kMachineId;
        // Slots start as empty handles, so AnchorsOf can walk all of them and tests can index a
        // slot before anything is grilled.
        plate->YakiFoods.resize(game::YakitoriServePlateController::kSlotCount);
        for (int i = 0; i < game::YakitoriServePlateController::kAnchorCount; ++i) {
            plate->spawnPosition.emplace_back(object->CreateChild("Anchor" + std::to_string(i)));
        }
        return plate;
    }

    // Builds a grill linked to plateCount new plates and steps one frame, so level, ids and links
    // are in place before the first update. The plates are appended to skewerPlates, so a test
    // that builds a second grill has to clear that list first.
    game::YakitoriMachineController& MakeGrill(int machineLevel, int plateCount)
    {
        SetMachineLevel(machineLevel);
        engine::Object* object = engine.CreateObject("Grill");
        grill = object->AddComponent<game::YakitoriMachineController>();
        grill->id = kMachineId;
        grill->foodId = kSoupId;
        for (int i = 0; i < plateCount; ++i) {
            skewerPlates.emplace_back(MakeSkewerPlate("Skewers" + std::to_string(i)));
            grill->plates.emplace_back(skewerPlates.back());
        }
        engine.Step();
        return *grill;
    }

    // Runs one batch from start to just past its end; the extra 0.1 s keeps frame rounding from
    // leaving it unfinished. A failed ASSERT returns from this helper alone, and the calling test
    // carries on.
    void GrillOneBatch()
    {
        ASSERT_TRUE(grill->FillIngredent());
        StepSeconds(grill->WorkDuration() + 0.1f);
    }

    // Anchor index each filled slot's skewer sits under.
    static std::vector<std::string> AnchorsOf(const game::YakitoriServePlateController& plate)
    {
        // Empty slots are skipped, so the result is in slot order and its length is the number of
        // skewers. Comparing it with a list therefore checks both count and placement.
        std::vector<std::string> anchors;
        for (const auto& skewer : plate.YakiFoods) {
            if (const game::Food* food = skewer.Get()) {
                anchors.push_back(food->GetObject().Parent()->Name());
            }
        }
        return anchors;
    }

    game::YakitoriMachineController* grill = nullptr;
    std::vector<game::YakitoriServePlateController*> skewerPlates;
};

TEST_F(SkewerGrillTest, OneBatchFillsTheSlotsOfEveryActivePlateOnTheirLevelAnchors)
{
    struct Row {
        int level;
        std::vector<std::string> anchors;
    };
    // Level n puts n skewers on a plate, spread evenly around the middle of the five anchors:
    // level 1 uses 2, level 2 uses 1 and 3, level 3 uses 0, 2 and 4.
    const Row rows[] = {
        {1, {"Anchor2"}},
        {2, {"Anchor1", "Anchor3"}},
        {3, {"Anchor0", "Anchor2", "Anchor4"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("machine level " + std::to_string(row.level));
        // Without this, the plates of the previous row would be checked against this row's
        // anchors, for example a level 1 skewer on Anchor2 against Anchor1 and Anchor3.
        skewerPlates.clear();
        MakeGrill(row.level, 2);
        GrillOneBatch();
        EXPECT_EQ(grill->state, MachineStates::Standby);
        for (const auto* plate : skewerPlates) {
            EXPECT_EQ(AnchorsOf(*plate), row.anchors);
        }
    }
}

TEST_F(SkewerGrillTest, AnInactivePlateGetsNothingAndAHeldSkewerIsLeftAlone)
{
    MakeGrill(2, 2);
    skewerPlates[1]->GetObject().SetActive(false);
    GrillOneBatch();
    EXPECT_EQ(skewerPlates[0]->SkewerCount(), 2);
    EXPECT_EQ(skewerPlates[1]->SkewerCount(), 0);

    MakeWaitingCustomer("Eater", {kSoupId});
    // Remembers the skewer in slot 1 before the tap. Finding the same pointer there at the end
    // shows that the customer was served from slot 0 and that the second batch refilled just that
    // gap. The pointer is compared, not dereferenced.
    const game::Food* kept = skewerPlates[0]->YakiFoods[1].Get();
    skewerPlates[0]->OnSelect();
    EXPECT_EQ(skewerPlates[0]->SkewerCount(), 1);
    GrillOneBatch();
    EXPECT_EQ(skewerPlates[0]->SkewerCount(), 2);
    EXPECT_EQ(skewerPlates[0]->YakiFoods[1].Get(), kept);
}

TEST_F(SkewerGrillTest, NeverBurnsAndRefusesAStartWhileWorking)
{
    MakeGrill(1, 1);
    ASSERT_TRUE(grill->FillIngredent());
    EXPECT_FALSE(grill->FillIngredent());
    EXPECT_FALSE(grill->ServeFood());
    // Waits 40 s beyond the batch; the grill has to be resting again, not burned.
    StepSeconds(grill->WorkDuration() + 40.0f);
    EXPECT_EQ(grill->state, MachineStates::Standby);
}

TEST_F(SkewerGrillTest, AutoServeLeavesAnUnwantedSkewerOnItsPlate)
{
    catalogue->items = {130000};
    MakeGrill(2, 1);
    GrillOneBatch();
    MakeWaitingCustomer("Other", {kDrinkId});
    // Nothing taps the plate in this test, so a skewer can leave it only through the frame
    // updates. Two seconds of them with a customer who wants a drink must leave both skewers in
    // place.
    StepSeconds(2.0f);
    EXPECT_EQ(skewerPlates[0]->SkewerCount(), 2) << "frame after frame of auto-serve never throws one away";

    game::CustomerController* eater = MakeWaitingCustomer("Eater", {kSoupId});
    // One frame is enough once somebody orders the grill's food: the order is filled and the count
    // drops from 2 to 1.
    engine.Step();
    EXPECT_TRUE(eater->foodOrders.empty());
    EXPECT_EQ(skewerPlates[0]->SkewerCount(), 1);
}

TEST_F(SkewerGrillTest, InstantCookMakesEveryBatchShort)
{
    catalogue->items = {120000};
    MakeGrill(1, 1);
    GrillOneBatch();
    EXPECT_FLOAT_EQ(grill->WorkDuration(), game::PlateBatchMachine::kInstantCookDuration);
    ASSERT_TRUE(grill->FillIngredent());
    // No frame has run since the start, so the remaining time still equals the whole duration.
    EXPECT_FLOAT_EQ(grill->TimeRemain(), game::PlateBatchMachine::kInstantCookDuration);
}

class PizzaOvenTest : public tests::BatchStationFixture {
protected:
    // The oven accepts kPizzaId by default. kOtherId counts as uncookable unless a test adds it to
    // cookableFoodIds.
    static constexpr int kPizzaId = 7001;
    static constexpr int kOtherId = 7002;

    // The event store, level flow and bin are created ahead of the oven and plate, and the single
    // step comes last, when the ids and the plate's link to the oven are already set.
    PizzaOvenTest()
    {
        game::EventDataController& events = StartEventStore();
        events.LoadData();
        events.currentChapter = 51;
        flow = engine.CreateObject("GameController")->AddComponent<game::GameController>();
        flow->isPlaying = true;
        engine.CreateObject("TrashBin")->AddComponent<game::TrashBinController>();
        oven = engine.CreateObject("Oven")->AddComponent<game::PizzaMachine>();
        oven->id = 5105;
        oven->foodId = kPizzaId;
        oven->cookableFoodIds = {kPizzaId};
        plate = engine.CreateObject("PizzaPlate")->AddComponent<game::PizzaPlate>();
        plate->pizzaMachine = oven;
        engine.Step();
    }

    // Bakes through the plate, the way a player does, and leaves the pizza Completed in the oven.
    // The oven must be able to start, or the Working check fails. From here the pizza goes on to
    // burn unless it is served or an item prevents it.
    void BakeOne()
    {
        ASSERT_TRUE(plate->StoreCookedFood(kPizzaId));
        plate->OnSelect();
        ASSERT_EQ(oven->state, MachineStates::Working);
        StepSeconds(oven->WorkDuration() + 0.1f);
        ASSERT_EQ(oven->state, MachineStates::Completed);
    }

    game::GameController* flow = nullptr;
    game::PizzaMachine* oven = nullptr;
    game::PizzaPlate* plate = nullptr;
};

TEST_F(PizzaOvenTest, ATapOnThePlateMovesThePizzaIntoTheOven)
{
    ASSERT_TRUE(plate->StoreCookedFood(kPizzaId));
    plate->OnSelect();
    EXPECT_FALSE(plate->HasFood());
    EXPECT_EQ(oven->state, MachineStates::Working);
    EXPECT_EQ(oven->activeFoodId, kPizzaId);
}

TEST_F(PizzaOvenTest, AnUncookablePizzaStaysThenGoesToTheBinOnAQuickSecondTap)
{
    ASSERT_TRUE(plate->StoreCookedFood(kOtherId));
    plate->OnSelect();
    EXPECT_TRUE(plate->HasFood());
    EXPECT_EQ(oven->state, MachineStates::Standby);
    // No frame runs between the two taps, so no game time passes and the second one counts as
    // quick. The first tap merely left the pizza where it was.
    plate->OnSelect();
    EXPECT_FALSE(plate->HasFood());
    EXPECT_EQ(flow->throwFoods, std::vector<int>{kOtherId});
}

TEST_F(PizzaOvenTest, ABusyOvenKeepsItsOwnPizza)
{
    // Making the second pizza cookable leaves the occupied oven as the sole reason for it to stay
    // on the plate.
    oven->cookableFoodIds = {kPizzaId, kOtherId};
    BakeOne();
    ASSERT_TRUE(plate->StoreCookedFood(kOtherId));
    plate->OnSelect();
    EXPECT_TRUE(plate->HasFood());
    EXPECT_EQ(oven->activeFoodId, kPizzaId);
}

TEST_F(PizzaOvenTest, TheLastListedPositionOfAPizzaCounts)
{
    // With the pizza listed at positions 0 and 2 the lookup gives 2; an id that is not listed
    // gives -1.
    oven->cookableFoodIds = {kPizzaId, kOtherId, kPizzaId};
    EXPECT_EQ(oven->CookableIndex(kPizzaId), 2);
    EXPECT_EQ(oven->CookableIndex(kOtherId), 1);
    EXPECT_EQ(oven->CookableIndex(42), -1);
}

TEST_F(PizzaOvenTest, ATapHandsTheBakedPizzaStraightToTheWaitingCustomer)
{
    BakeOne();
    EXPECT_FALSE(oven->ServeFood()) << "nobody waits for it yet";
    EXPECT_EQ(oven->state, MachineStates::Completed);
    game::CustomerController* eater = MakeWaitingCustomer("Eater", {kPizzaId});
    oven->OnSelect();
    EXPECT_TRUE(eater->foodOrders.empty());
    EXPECT_EQ(oven->state, MachineStates::Standby);
    // Serving clears the active food as well as the state, so the oven holds no stale id while it
    // rests.
    EXPECT_EQ(oven->activeFoodId, 0);
}

TEST_F(PizzaOvenTest, ALeftPizzaBurnsAndGoesOnlyOnASecondTapWithinHalfASecond)
{
    BakeOne();
    StepSeconds(oven->BurnTime() + 0.1f);
    ASSERT_EQ(oven->state, MachineStates::Burned);
    EXPECT_EQ(flow->burnedFoods, std::vector<int>{kPizzaId});

    StepSeconds(1.0f);
    // The first call on a burned pizza returns false and keeps it; the second, with no time in
    // between, throws it away and frees the oven. The discarded id goes to throwFoods, separate
    // from the earlier entry in burnedFoods.
    EXPECT_FALSE(oven->ServeFood());
    EXPECT_EQ(oven->state, MachineStates::Burned);
    EXPECT_TRUE(oven->ServeFood());
    EXPECT_EQ(oven->state, MachineStates::Standby);
    EXPECT_EQ(flow->throwFoods, std::vector<int>{kPizzaId});
}

// Listeners of the burn (the condition warning, the toss tutorial) hear it before the level flow
// has counted it, as at every other station.
TEST_F(PizzaOvenTest, ABurnIsAnnouncedBeforeTheLevelFlowCountsIt)
{
    // Notes each message type together with how many burns the flow had counted at that moment. It
    // keeps a reference to the flow, which has to outlive it.
    class Listener : public game::IMessageHandle {
    public:
        explicit Listener(const game::GameController& flow) : m_flow(flow) {}
        void Handle(const game::Message& message) override
        {
            heard.push_back(message.type);
            // The size must be read inside the handler, because by the time StepSeconds returns
            // the burn has already been counted.
            countedWhenHeard.push_back(m_flow.burnedFoods.size());
        }
        std::vector<game::PanlarkMessageType> heard;
        std::vector<std::size_t> countedWhenHeard;

    private:
        const game::GameController& m_flow;
    };
    const struct {
        const char* name;
        int condition;
        game::PanlarkMessageType kind;
    } rows[] = {
        {"no food may burn", game::GameController::kConditionNoBurn, game::PanlarkMessageType::OnConditionViolate},
        {"no condition", game::GameController::kConditionNone, game::PanlarkMessageType::OnFoodBurned},
    };
    game::MessageManager* bus = game::MessageManager::Instance(engine);
    ASSERT_NE(bus, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // All three entries get the same condition, so the result does not depend on which of them
        // is consulted.
        catalogue->currentLevel->conditionType = {row.condition, row.condition, row.condition};
        // The previous row leaves a counted burn and a burned oven. Without this reset the list
        // would hold two pizzas and BakeOne could not start.
        flow->burnedFoods.clear();
        oven->state = MachineStates::Standby;
        Listener listener(*flow);
        bus->AddSubcriber(game::PanlarkMessageType::OnConditionViolate, listener);
        bus->AddSubcriber(game::PanlarkMessageType::OnFoodBurned, listener);
        BakeOne();
        StepSeconds(oven->BurnTime() + 0.1f);
        // The listener lives for one pass of the loop, so it is unsubscribed before it goes out of
        // scope and ahead of the ASSERT below, which may leave the test early.
        bus->RemoveSubcriber(game::PanlarkMessageType::OnConditionViolate, listener);
        bus->RemoveSubcriber(game::PanlarkMessageType::OnFoodBurned, listener);
        ASSERT_EQ(oven->state, MachineStates::Burned);
        // Exactly one message is expected: under the no-burn condition the violation is sent in
        // place of OnFoodBurned, not along with it.
        EXPECT_EQ(listener.heard, std::vector<game::PanlarkMessageType>{row.kind});
        EXPECT_EQ(listener.countedWhenHeard, std::vector<std::size_t>{0u});
        EXPECT_EQ(flow->burnedFoods, std::vector<int>{kPizzaId});
    }
}

TEST_F(PizzaOvenTest, AntiOvercookKeepsTheReadyPizzaFromBurning)
{
    // The item is added after the fixture has built and stepped the oven, and it still has to
    // apply to the next bake.
    catalogue->items = {100000};
    BakeOne();
    StepSeconds(40.0f);
    EXPECT_EQ(oven->state, MachineStates::Completed);
}

}  // namespace
