/*
 * Exercises five batch stations, the wine station, the skewer grill and the grill locks inside a
 * loaded kitchen scene. Each test calls Load, which stores a level for the bread machine and loads
 * the kitchen, and only then looks up its units. Tests that wait for food step a little past the
 * station's own work duration instead of a fixed time, then check its state and where the food
 * ended up.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/JsonFields.h"
#include "game/kitchen/BodyBatchMachine.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/KitchenLayout.h"
#include "game/kitchen/MachineAnimationController.h"
#include "game/kitchen/PlateBatchMachine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/WineMachine.h"
#include "game/kitchen/YakitoriMachineController.h"
#include "game/scenes/kitchen/KitchenFixtureScene.h"
#include "kitchen/KitchenSceneFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/anim/SkeletonAnimation.h"

namespace {

using game::MachineStates;

constexpr int kBreadMachine = 110;
constexpr int kBread = 1100;

// The batch, drink and lock-controller templates as the fixture kitchen places and wires them.
class StationTemplateTest : public tests::KitchenSceneFixture {
protected:
    // The level is stored first so that the kitchen finds it while loading. Tests call this in
    // loops and each call loads the kitchen again, so unit pointers taken before a call must not
    // be used after it.
    void Load(int machineLevel)
    {
        store->SetMachineStage(kBreadMachine, machineLevel, 0, false);
        LoadKitchen(game::KitchenFixtureScene::kName);
    }

    // Compares x and y exactly and leaves z out: the home place built below has a z of 0 that need
    // not match the object's.
    static bool SamePlace(engine::Vec3 a, engine::Vec3 b) { return a.x == b.x && a.y == b.y; }
};

TEST_F(StationTemplateTest, BatchStationsRunABatchOntoTheirOwnPlate)
{
    struct Row {
        const char* station;
        const char* plate;
        // False means the station is already working when Load returns; true means it stays in
        // standby until tapped.
        bool tapToStart;
        bool hasBody;
        // The tea pot brews standing on the plate it fills.
        bool movesOntoPlate;
    };
    const Row rows[] = {
        {"GreenTeaMachine", "OrangePlate", false, false, false},
        {"KachangMachine", "KachangPlate", false, true, false},
        {"KouchaMachineController", "KouchaPlate", false, false, true},
        {"CurryMachine", "CurryPlate", true, true, false},
        {"FrenchFriedMachine", "FriesPlate", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.station);
        Load(2);
        auto* station = Unit<game::PlateBatchMachine>(row.station);
        auto* plate = Unit<game::ServePlateController>(row.plate);
        ASSERT_TRUE(station && plate);
        ASSERT_EQ(station->plates.size(), 1u);
        EXPECT_EQ(station->plates.front().Get(), plate);
        EXPECT_TRUE(Shown(row.plate));
        const game::KitchenLayout layout = game::KitchenLayout::Load(engine, "kitchen_fixture");
        const game::KitchenUnit* placed = layout.FindUnit(row.station);
        ASSERT_NE(placed, nullptr);
        // Home comes from the layout and not from the live object, because the tea pot already
        // stands on its plate once it is working.
        const engine::Vec3 home{placed->position.x, placed->position.y, 0.0f};

        if (row.tapToStart) {
            // A full second without a tap shows that standby really waits and is not just a short
            // delay before the start.
            StepSeconds(1.0f);
            EXPECT_EQ(station->state, MachineStates::Standby) << "waits for a tap";
            ASSERT_TRUE(Tap(row.station));
        }
        ASSERT_EQ(station->state, MachineStates::Working);
        EXPECT_FALSE(plate->HasFood());
        if (row.movesOntoPlate) {
            EXPECT_TRUE(SamePlace(station->GetObject().Position(), plate->GetObject().Position()));
        }
        if (row.hasBody) {
            auto* withBody = dynamic_cast<game::BodyBatchMachine*>(station);
            ASSERT_NE(withBody, nullptr);
            auto* body = withBody->machineBody.Get();
            ASSERT_NE(body, nullptr);
            // Body skins are named after the level, so Load(2) must give "2".
            EXPECT_EQ(body->skeletonAnimation.Get()->Skin(), "2") << "the body wears the machine level";
        }

        // The extra 0.3 seconds leaves room for the food to reach the plate and for the pot to
        // travel home after the work ends.
        StepSeconds(station->WorkDuration() + 0.3f);
        ASSERT_TRUE(plate->HasFood());
        EXPECT_EQ(plate->activeFood.Get()->FoodId(), kBread);
        EXPECT_EQ(station->state, MachineStates::Standby);
        if (row.movesOntoPlate) {
            EXPECT_TRUE(SamePlace(station->GetObject().Position(), home)) << "the pot goes home to its layout place";
        }
    }
}

TEST_F(StationTemplateTest, WineStationKeepsAGlassPerLevelAndServesOneOnATap)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("machine level " + std::to_string(level));
        Load(level);
        auto* wine = Unit<game::WineMachine>("WineMachine");
        ASSERT_NE(wine, nullptr);
        StepSeconds(wine->WorkDuration() + 0.2f);
        // Glasses stay on the station until a tap, so it rests in Completed, while the plate
        // stations above go back to Standby.
        ASSERT_EQ(wine->state, MachineStates::Completed);
        EXPECT_EQ(wine->GlassCount(), level);
        // Each glass stands on its own spot of the station.
        EXPECT_EQ(wine->foods.front().Get()->GetObject().Parent()->Name(), "Spot0");

        game::CustomerController* customer = WaitingCustomer("Guest", {kBread});
        ASSERT_TRUE(Tap("WineMachine"));
        EXPECT_TRUE(customer->foodOrders.empty());
        // Exactly one glass goes per tap. At level 3 the count runs 3, 2, 3; at level 1 it runs 1,
        // 0, 1, so the refill also has to work from an empty station.
        EXPECT_EQ(wine->GlassCount(), level - 1);
        EXPECT_EQ(wine->state, MachineStates::Working) << "the refill restarts";
        StepSeconds(wine->WorkDuration() + 0.2f);
        EXPECT_EQ(wine->GlassCount(), level);
    }
}

// The skewer grill works one grill body per machine level, so no level of a normal kitchen warns.
TEST_F(StationTemplateTest, TheSkewerGrillWorksAGrillBodyForEachMachineLevel)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // Capturing starts before Load because the warning looked for would be logged while the
        // kitchen loads.
        engine::LogCapture log;
        Load(level);
        auto* grill = Unit<game::YakitoriMachineController>("YakitoriMachineController");
        ASSERT_NE(grill, nullptr);
        EXPECT_FALSE(log.Contains("grill bodies"));
        std::vector<std::string> shown;
        for (const auto& body : grill->animationControllers) {
            // Slots without a body are skipped, and inactive bodies do not count as shown.
            if (body.Get() && body->GetObject().ActiveSelf()) {
                shown.push_back(body->GetObject().Name());
            }
        }
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(level));
        ASSERT_TRUE(grill->FillIngredent());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // The same index is used for both lists, so this relies on the shown bodies filling
            // the first slots without a gap.
            EXPECT_EQ(grill->animationControllers[i]->currentAnim, "lv1") << shown[i];
        }
    }
}

TEST_F(StationTemplateTest, GrillLocksCoverOnlyTheGrillsNotOwned)
{
    struct Row {
        const char* name;
        // The steak grill's machine id; one the restaurant lacks counts as locked.
        int steakMachineId;
        bool steakLockShown;
    };
    const Row rows[] = {{"both owned", kBreadMachine, false}, {"steak grill locked", 999, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row parses the shipped layout afresh, so the machine id written by one row does not
        // carry over to the next.
        game::json::Json layout = game::json::Json::parse(Shipped("layouts/kitchen_fixture"));
        for (game::json::Json& unit : layout["units"]) {
            if (unit["name"] == "GrillPorkMachine") {
                unit["machineId"] = row.steakMachineId;
            }
        }
        // The edited layout must be written before Load, which builds the kitchen from it.
        WriteResource("layouts/kitchen_fixture", layout.dump());
        Load(1);
        EXPECT_FALSE(Shown("SausageLock"));
        EXPECT_EQ(Shown("GrillPorkLock"), row.steakLockShown);
    }
}

}  // namespace
