/*
 * Opens whole kitchen scenes and checks what units, plates, dispensers and customers do in answer
 * to taps and passing time. RestaurantOneKitchen sets the machine levels and loads restaurant 1,
 * whose units and locks depend on them; KitchenFixtureTest loads a smaller scene that holds the
 * station kinds side by side. In both, a test fetches components by object name, drives them with
 * taps, direct calls and time steps, and then reads their state. Food ids tie the steps together:
 * bread 1100 turns into 1105 when jam is added, and serving a food removes its id from the
 * customer's orders.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/AudioController.h"
#include "game/kitchen/AsparagusIngredientPlate.h"
#include "game/kitchen/BunMachine.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/KitchenLayout.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/MachineLock.h"
#include "game/kitchen/MultiMachineController.h"
#include "game/kitchen/PizzaMachine.h"
#include "game/kitchen/PizzaPlate.h"
#include "game/kitchen/PlateLevelController.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/kitchen/TrashBinController.h"
#include "game/kitchen/YakitoriMachineController.h"
#include "game/kitchen/YakitoriServePlateController.h"
#include "game/scenes/kitchen/KitchenFixtureScene.h"
#include "game/scenes/kitchen/KitchenScene.h"
#include "game/data/JsonFields.h"
#include "kitchen/KitchenSceneFixture.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace {

using game::MachineStates;

constexpr int kPlateMachine = 100;
constexpr int kBreadMachine = 110;
constexpr int kCoffeeMachine = 120;
constexpr int kBread = 1100;
constexpr int kBreadWithJam = 1105;
constexpr int kCoffee = 1000;

// ---------------------------------------------------------------------------------------------
// Restaurant 1's kitchen: the units shown follow the player's machines.

class RestaurantOneKitchen : public tests::KitchenSceneFixture {
protected:
    // Puts all three machines on the same level. The stages must be stored before the scene loads,
    // since the units to show are worked out from them.
    void LoadAtLevel(int level)
    {
        for (int machine : {kPlateMachine, kBreadMachine, kCoffeeMachine}) {
            store->SetMachineStage(machine, level, 0, false);
        }
        LoadKitchen(game::KitchenScene::kPreviewName);
    }

    int ShownOf(const std::vector<std::string>& names) const
    {
        int shown = 0;
        for (const std::string& name : names) {
            shown += Shown(name) ? 1 : 0;
        }
        return shown;
    }

    // Numbers start at 1, as in the layout: Named("Plate", 4) gives Plate1 to Plate4.
    static std::vector<std::string> Named(const char* stem, int count)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            names.push_back(stem + std::to_string(i));
        }
        return names;
    }
};

TEST_F(RestaurantOneKitchen, ShownUnitsAndLocksFollowTheMachineCounts)
{
    struct Row {
        int level;
        int plates;
        int breadMachines;
        int coffeeMachines;
    };
    // Machine counts of restaurant 1: plates 2/3/4, toasters and coffee machines 1/2/3.
    const Row rows[] = {{1, 2, 1, 1}, {2, 3, 2, 2}, {3, 4, 3, 3}};
    // The scene is loaded afresh for each row, so that the units are set up again from the new
    // machine level.
    for (const Row& row : rows) {
        SCOPED_TRACE("machine level " + std::to_string(row.level));
        LoadAtLevel(row.level);
        EXPECT_EQ(ShownOf(Named("Plate", 4)), row.plates);
        EXPECT_EQ(ShownOf(Named("BreadMachine", 3)), row.breadMachines);
        EXPECT_EQ(ShownOf(Named("CoffeeMachine", 3)), row.coffeeMachines);
        // Every unit place shows either the unit or its lock, never both.
        for (int i = 1; i <= 3; ++i) {
            const std::string n = std::to_string(i);
            // Comparing the two flags for inequality works as an exclusive or: a place that shows
            // neither the unit nor its lock fails just like one that shows both.
            EXPECT_NE(Shown("BreadMachine" + n), Shown("BreadLock" + n)) << i;
            EXPECT_NE(Shown("CoffeeMachine" + n), Shown("CoffeeLock" + n)) << i;
        }
        // The shown units are the first ones, so dispensers and stations find them in list order.
        EXPECT_TRUE(Shown("BreadMachine1"));
        EXPECT_TRUE(Shown("Plate1"));
    }
}

TEST_F(RestaurantOneKitchen, UnitsShownAreBoundedByTheUnitsPresent)
{
    // A layout that lost its third toaster and fourth plate still meets a level-3 player.
    game::json::Json layout = game::json::Json::parse(Shipped("layouts/restaurant_1"));
    game::json::Json kept = game::json::Json::array();
    // The units to keep are copied into a new array, which then replaces the old one, so nothing
    // is erased from the list during the walk.
    for (const game::json::Json& unit : layout["units"]) {
        if (unit["name"] != "BreadMachine3" && unit["name"] != "Plate4") {
            kept.push_back(unit);
        }
    }
    layout["units"] = kept;
    // Overwrites the copy that the fixture's constructor wrote. It has to come before the load,
    // which reads the layout.
    WriteResource("layouts/restaurant_1", layout.dump());
    LoadAtLevel(3);

    auto* bread = Unit<game::MultiMachineController>("BreadGroup");
    ASSERT_NE(bread, nullptr);
    // The group lists only the two toasters that exist. Its machineLevel still says 3, as the
    // player's level is not cut down to the units; only the active count is.
    EXPECT_EQ(bread->machines.size(), 2u);
    EXPECT_EQ(bread->ActiveCount(), 2);
    EXPECT_EQ(bread->machineLevel, 3);
    EXPECT_TRUE(Shown("BreadMachine2"));
    EXPECT_FALSE(Shown("BreadLock2"));
    auto* plates = Unit<game::PlateLevelController>("PlateGroup");
    ASSERT_NE(plates, nullptr);
    // Level 3 grants four plates, and with Plate4 gone three are left to show.
    EXPECT_EQ(plates->ShownCount(), 3);
    // The lost toaster must be named in the log, so a broken layout can be noticed although the
    // scene still loads.
    EXPECT_TRUE(log.Contains("BreadMachine3"));

    // A group tap walks by machine level but never past its two units.
    bread->OnSelect();
    StepFrames(1);
    EXPECT_EQ(Unit<game::Machine>("BreadMachine1")->state, MachineStates::Standby);
}

TEST_F(RestaurantOneKitchen, ACoffeeStationTapServesTheReadyDrinkToTheCustomerWhoOrderedIt)
{
    LoadAtLevel(1);
    auto* coffee = Unit<game::Machine>("CoffeeMachine1");
    ASSERT_NE(coffee, nullptr);
    // No ingredient is added first: the coffee machine starts brewing by itself. The extra 0.2 s
    // keeps frame rounding from ending the wait just short of completion.
    StepSeconds(coffee->WorkDuration() + 0.2f);
    ASSERT_EQ(coffee->state, MachineStates::Completed);

    // Nobody wants a drink: the tap is refused and the drink stays ready.
    ASSERT_TRUE(Tap("CoffeeMachine1"));
    EXPECT_EQ(coffee->state, MachineStates::Completed);

    game::CustomerController* customer = WaitingCustomer("Guest", {kCoffee, kBread});
    ASSERT_TRUE(Tap("CoffeeMachine1"));
    // Serving sends the coffee machine straight back to Working, not to Standby, because it brews
    // the next drink without being filled. Only the coffee leaves the order list, so the bread is
    // still wanted.
    EXPECT_EQ(coffee->state, MachineStates::Working);
    EXPECT_EQ(customer->foodOrders, std::vector<int>{kBread});
}

// Walks the layout and taps each shown unit once, after giving it something to react to. A
// reaction is a changed snapshot or a recorded sound; locked dispensers must show neither.
TEST_F(RestaurantOneKitchen, EveryUnitRespondsToATap)
{
    LoadAtLevel(1);
    // Some taps may answer with a sound alone, so these two clips get names and the recorded calls
    // can serve as evidence.
    game::AudioController::Instance(engine)->tapNoneClip = "tap_none";
    Unit<game::TrashBinController>("TrashBin")->tapTrash = "tap_trash";
    auto* coffee = Unit<game::Machine>("CoffeeMachine1");
    ASSERT_NE(coffee, nullptr);
    // Lets the coffee finish, so that the later tap on the machine finds a drink to serve.
    StepSeconds(coffee->WorkDuration() + 0.2f);

    game::KitchenLayout layout = game::KitchenLayout::Load(engine, "restaurant_1");
    layout.KeepRegistered(engine.Templates());
    int tapped = 0;
    for (const game::KitchenUnit& unit : layout.Units()) {
        SCOPED_TRACE(unit.name);
        // Seats belong to the dining room; units the player does not own are hidden under locks.
        if (unit.templateName == "KitchenSeat" || !Shown(unit.name)) {
            continue;
        }
        engine::Object* object = engine.FindObject(unit.name);
        ASSERT_NE(object, nullptr);
        // An empty plate would have nothing to give, so each shown plate gets bread just before
        // its own tap.
        if (auto* plate = object->GetComponent<game::ServePlateController>()) {
            ASSERT_TRUE(plate->StoreCookedFood(kBread));
        }
        if (unit.templateName == "WaterMachine") {
            // A ready drink is handed out only when somebody ordered it, hence a guest with a
            // matching order.
            WaitingCustomer("Guest" + unit.name, {kCoffee});
        }
        // At the first level butter, honey and chocolate are locked: their dispensers ignore taps
        // and show their lock instead.
        const auto* topping = object->GetComponent<game::ToppingIngredient>();
        const bool locked = topping && !topping->isIngredientUnlocked;
        // Storing food sets off an animation of its own. One second lets it settle, so that a
        // difference between the snapshots comes from the tap.
        StepSeconds(1.0f);
        const std::string before = tests::KitchenSceneFixture::Snapshot(*object);
        // Drops the sounds of the preparation; whatever is recorded after this belongs to the tap.
        audio->ClearCalls();
        ASSERT_TRUE(Tap(unit.name));
        // Counting guards against units that the skip above drops unnoticed. The expected total is
        // 2 + 1 + 1 + 4 + 1 + 4 + 1 = 14.
        ++tapped;
        const bool reacted = tests::KitchenSceneFixture::Snapshot(*object) != before || !audio->Calls().empty();
        // Checks both directions at once: an unlocked unit has to react, and a locked one must
        // stay still and silent.
        EXPECT_EQ(reacted, !locked) << before << " / " << tests::KitchenSceneFixture::Snapshot(*object);
        if (locked) {
            EXPECT_TRUE(engine.FindObject(unit.name + "/Lock")) << "a locked dispenser shows its lock";
        }
    }
    // Seats aside, the first level shows 2 plates, a toaster, a coffee machine, 4 locks, the bread
    // dispenser, 4 toppings and the bin.
    EXPECT_EQ(tapped, 14);
}

// ---------------------------------------------------------------------------------------------
// The fixture kitchen: one of every station kind with its plates.

class KitchenFixtureTest : public tests::KitchenSceneFixture {
protected:
    // Only the bread machine's level is set, and before the scene loads. Tests that need more
    // units or slots pass a higher level.
    void Load(int breadMachineLevel = 1)
    {
        store->SetMachineStage(kBreadMachine, breadMachineLevel, 0, false);
        LoadKitchen(game::KitchenFixtureScene::kName);
    }
};

// LoadKitchen has already stepped two frames, so the automatic stocking is under way when the tap
// arrives. The tap has to win without disturbing that run.
TEST_F(KitchenFixtureTest, BunTapPutsFoodOnTheFirstFreePlateAtOnce)
{
    Load();
    auto* first = Unit<game::ServePlateController>("BunPlate1");
    auto* second = Unit<game::ServePlateController>("BunPlate2");
    ASSERT_TRUE(first && second);
    ASSERT_FALSE(first->HasFood());
    ASSERT_TRUE(Tap("BunMachine"));
    EXPECT_TRUE(first->HasFood());
    EXPECT_FALSE(second->HasFood());
    EXPECT_EQ(first->activeFood.Get()->FoodId(), kBread);
    // The stocking run that was flying to the first plate finds it taken and leaves it be.
    const game::Food* tapped = first->activeFood.Get();
    StepSeconds(0.45f);
    // Compares the food object itself, not its id: a second bread put in place of the first would
    // carry the same id and go unnoticed.
    EXPECT_EQ(first->activeFood.Get(), tapped);
}

TEST_F(KitchenFixtureTest, BunStocksEmptyPlatesOnlyBelowFoodIdThreeThousand)
{
    struct Row {
        int foodId;
        bool stocks;
    };
    // The limit itself is excluded: 1100 is stocked, 3000 is not, and 3100 shows that ids further
    // up stay out as well.
    const Row rows[] = {{kBread, true}, {3000, false}, {3100, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.foodId);
        // Loads the scene directly and not through Load, which would step two frames: the new food
        // id has to be in place before the machine's first update.
        ASSERT_NE(engine.Scenes().LoadScene(std::string(game::KitchenFixtureScene::kName)), nullptr);
        auto* bun = Unit<game::BunMachine>("BunMachine");
        ASSERT_NE(bun, nullptr);
        bun->foodId = row.foodId;
        bool ran = false;
        // Ninety frames make up the 1.5 s that two runs of about 0.55 s need, with some to spare.
        for (int frame = 0; frame < 90; ++frame) {
            StepFrames(1);
            // The flag is collected over all frames, since it may be down again between runs or
            // once both plates are full.
            ran = ran || bun->isAutoGiveBun;
        }
        EXPECT_EQ(ran, row.stocks);
        // One plate per run of about 0.55 s: both plates are stocked within 1.5 s.
        EXPECT_EQ(Unit<game::ServePlateController>("BunPlate1")->HasFood(), row.stocks);
        EXPECT_EQ(Unit<game::ServePlateController>("BunPlate2")->HasFood(), row.stocks);
    }
}

TEST_F(KitchenFixtureTest, BunKeepsStockingAfterTheLevelEndsButIgnoresTaps)
{
    Load();
    EndLevel();
    auto* bun = Unit<game::BunMachine>("BunMachine");
    ASSERT_NE(bun, nullptr);
    // Tap returning true means that the tap reached the unit, not that it had an effect; the empty
    // plate checked next shows that it had none.
    ASSERT_TRUE(Tap("BunMachine"));
    EXPECT_FALSE(Unit<game::ServePlateController>("BunPlate1")->HasFood()) << "a tap after the end does nothing";
    // The pulse of the first run settles; the later runs add none.
    StepSeconds(0.25f);
    // The largest width over 75 frames is kept because a pulse grows and shrinks again; a look at
    // the last frame alone could miss it.
    float widest = 0.0f;
    for (int frame = 0; frame < 75; ++frame) {
        StepFrames(1);
        widest = std::max(widest, bun->GetObject().LocalScale().x);
    }
    // Both plates are full although the level is over, which shows that stocking, unlike tapping,
    // does not depend on the level still running.
    EXPECT_TRUE(Unit<game::ServePlateController>("BunPlate1")->HasFood());
    EXPECT_TRUE(Unit<game::ServePlateController>("BunPlate2")->HasFood());
    EXPECT_FLOAT_EQ(widest, bun->originScale.x) << "no pulse after the end";
}

TEST_F(KitchenFixtureTest, IntermediatePlateFillsAsManySlotsAsTheMachineLevel)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Load(level);
        auto* pieces = Unit<game::AsparagusIngredientPlate>("AsparagusPlate");
        ASSERT_NE(pieces, nullptr);
        // A single store call fills all open slots: at level 3 one bread becomes three pieces, and
        // the next call finds no room and returns false.
        EXPECT_TRUE(pieces->StoreCookedFood(kBread));
        EXPECT_EQ(pieces->PieceCount(), level);
        EXPECT_FALSE(pieces->StoreCookedFood(kBread)) << "full slots take nothing";
        if (level == 1) {
            // A single piece sits in the middle.
            EXPECT_EQ(pieces->asparagus[0].Get()->GetObject().Parent()->Name(), "Slot1");
        }
    }
}

TEST_F(KitchenFixtureTest, IntermediatePlateTapAddsOnePieceToTheFirstAcceptingPlate)
{
    Load(2);
    auto* pieces = Unit<game::AsparagusIngredientPlate>("AsparagusPlate");
    auto* plate1 = Unit<game::ServePlateController>("Plate1");
    auto* plate2 = Unit<game::ServePlateController>("Plate2");
    auto* plate3 = Unit<game::ServePlateController>("Plate3");
    ASSERT_TRUE(pieces && plate1 && plate2 && plate3);
    // At level 2 this one call puts two pieces on the plate, enough to tell a spent piece from an
    // emptied plate.
    ASSERT_TRUE(pieces->StoreCookedFood(kBread));

    // Nothing to add to: every piece stays.
    ASSERT_TRUE(plate1->StoreCookedFood(kBreadWithJam));
    // Plate1 already has jam and the other plates are empty, so no plate can take a piece and the
    // count has to stay at 2.
    ASSERT_TRUE(Tap("AsparagusPlate"));
    EXPECT_EQ(pieces->PieceCount(), 2);
    EXPECT_EQ(plate1->activeFood.Get()->FoodId(), kBreadWithJam);

    // Plate1's sandwich takes no more jam; the bread on Plate2 does, Plate3's stays plain.
    ASSERT_TRUE(plate2->StoreCookedFood(kBread));
    ASSERT_TRUE(plate3->StoreCookedFood(kBread));
    ASSERT_TRUE(Tap("AsparagusPlate"));
    // Plate2 and Plate3 could both take a piece, but a tap spends just one, on the earlier plate:
    // the count goes from 2 to 1.
    EXPECT_EQ(pieces->PieceCount(), 1);
    EXPECT_EQ(plate2->activeFood.Get()->FoodId(), kBreadWithJam);
    EXPECT_EQ(plate3->activeFood.Get()->FoodId(), kBread);
}

TEST_F(KitchenFixtureTest, PizzaPlateFeedsTheOvenWhichServesAWaitingCustomer)
{
    Load();
    auto* peel = Unit<game::PizzaPlate>("PizzaPlate");
    auto* oven = Unit<game::PizzaMachine>("PizzaMachine");
    ASSERT_TRUE(peel && oven);
    // The later tap on the plate relies on this link to the oven, so the link is checked first;
    // otherwise a wiring error would look like a baking error.
    ASSERT_EQ(peel->pizzaMachine.Get(), oven);

    // The jam dispenser reaches the pizza plate after the six empty serve plates.
    ASSERT_TRUE(peel->StoreCookedFood(kBread));
    ASSERT_TRUE(Tap("JamTopping"));
    ASSERT_EQ(peel->activeFood.Get()->FoodId(), kBreadWithJam);

    ASSERT_TRUE(Tap("PizzaPlate"));
    // The pizza changes hands: the plate is empty after the tap, and the oven remembers the id
    // 1105 that lay on it.
    EXPECT_FALSE(peel->HasFood());
    // The oven bakes by the event store's work time, which may end within the tap's frame.
    EXPECT_NE(oven->state, MachineStates::Standby);
    EXPECT_EQ(oven->activeFoodId, kBreadWithJam);
    StepSeconds(oven->WorkDuration() + 0.1f);
    ASSERT_EQ(oven->state, MachineStates::Completed);

    game::CustomerController* customer = WaitingCustomer("Guest", {kBreadWithJam});
    ASSERT_TRUE(Tap("PizzaMachine"));
    // Unlike the coffee machine, the oven goes back to Standby after serving and waits for the
    // next pizza from the plate.
    EXPECT_EQ(oven->state, MachineStates::Standby);
    EXPECT_TRUE(customer->foodOrders.empty());
}

// One grill run has to supply both skewer plates, and a tap on one of them then hands a single
// skewer to the customer.
TEST_F(KitchenFixtureTest, GrillFillsEverySkewerPlateItIsWiredTo)
{
    Load(2);
    auto* grill = Unit<game::YakitoriMachineController>("YakitoriMachineController");
    auto* first = Unit<game::YakitoriServePlateController>("SkewerPlate1");
    auto* second = Unit<game::YakitoriServePlateController>("SkewerPlate2");
    ASSERT_TRUE(grill && first && second);
    // Level 2 is loaded so that both plates are visible; a hidden second plate would make the
    // wiring check meaningless.
    ASSERT_TRUE(Shown("SkewerPlate1") && Shown("SkewerPlate2"));
    ASSERT_TRUE(grill->FillIngredent());
    StepSeconds(grill->WorkDuration() + 0.1f);
    // Both plates get the full two skewers; the batch is not split between them.
    EXPECT_EQ(first->SkewerCount(), 2);
    EXPECT_EQ(second->SkewerCount(), 2);

    game::CustomerController* customer = WaitingCustomer("Guest", {kBread});
    ASSERT_TRUE(Tap("SkewerPlate1"));
    // Only one skewer goes, for the one order: the count falls from 2 to 1 and the order list ends
    // empty.
    EXPECT_EQ(first->SkewerCount(), 1);
    EXPECT_TRUE(customer->foodOrders.empty());
}

TEST_F(KitchenFixtureTest, BurnedFoodIsDarkAndSmokesUntilThrownAway)
{
    Load();
    // The toaster: its burned look darkens the bread; the smoke comes on top.
    auto* toaster = Unit<game::Machine>("BreadMachine");
    ASSERT_NE(toaster, nullptr);
    EXPECT_FALSE(Shown("BreadMachine/Smoke"));
    // Unlike the coffee machine, the toaster needs an ingredient before it works, and this call
    // starts it.
    ASSERT_TRUE(Unit<game::IngredientHolder>("BreadHolder")->AddIngredient());
    StepSeconds(toaster->WorkDuration() + 0.1f);
    ASSERT_EQ(toaster->state, MachineStates::Completed);
    EXPECT_FALSE(Shown("BreadMachine/Smoke"));
    // The burn wait begins after completion, so the time to the burned state is the work time plus
    // the burn time, each with a 0.1 s margin.
    StepSeconds(toaster->BurnTime() + 0.1f);
    ASSERT_EQ(toaster->state, MachineStates::Burned);
    EXPECT_TRUE(Shown("BreadMachine/Smoke"));
    // The toaster's darkening is read from the sprite's own colour, whereas the oven's below is
    // read from the renderer's colour, since the two stations darken their food in different ways.
    const auto* food = engine.FindObject("BreadMachine/Food")->GetComponent<engine::SpriteRenderer>();
    EXPECT_LT(food->sprite.color.r, 0.5f) << "burned bread is dark";
    // Burned food takes two taps in quick succession to clear. No time is stepped between them, so
    // that the second still counts as part of a double tap.
    ASSERT_TRUE(Tap("BreadMachine"));
    ASSERT_TRUE(Tap("BreadMachine"));
    EXPECT_EQ(toaster->state, MachineStates::Standby);
    EXPECT_FALSE(Shown("BreadMachine/Smoke"));

    // The oven: its pizza is darkened by the smoke's own tint.
    auto* peel = Unit<game::PizzaPlate>("PizzaPlate");
    auto* oven = Unit<game::PizzaMachine>("PizzaMachine");
    ASSERT_TRUE(peel->StoreCookedFood(kBread));
    ASSERT_TRUE(Tap("PizzaPlate"));
    StepSeconds(oven->WorkDuration() + 0.1f);
    StepSeconds(oven->BurnTime() + 0.1f);
    ASSERT_EQ(oven->state, MachineStates::Burned);
    EXPECT_TRUE(Shown("PizzaMachine/Smoke"));
    EXPECT_LT(engine.FindObject("PizzaMachine/Food")->GetComponent<engine::SpriteRenderer>()->color.r, 0.5f);
}

}  // namespace
