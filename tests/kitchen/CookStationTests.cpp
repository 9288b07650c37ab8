/*
 * Runs the cooking stations through their cycle of standby, working, completed and burned, mostly
 * with one table row per station so that shared rules and exceptions stand side by side. The
 * fixture builds the kitchen around them, MakeStation creates a station from its template, and
 * CookUntilReady and BurnFrom move it on by stepping game time. Results are read from the
 * station's state, its animations, the plates, the food lists of the level flow and the messages
 * caught by the listener. Level flow, plates and listener are shared by the rows of a test, so
 * rows clean up after themselves.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/StoreFixture.h"
#include "game/core/IMessageHandle.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/CookMachine.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodFactory.h"
#include "game/kitchen/MachineAnimationController.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/TrashBinController.h"
#include "game/play/GameController.h"
#include "game/scenes/kitchen/CookStationTemplates.h"
#include "game/scenes/kitchen/FoodTemplates.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/physics/Collider2D.h"

namespace {

using game::CookMachine;
using game::MachineStates;

constexpr int kMachineId = 5;  // 10 s of work at level 1 in the test restaurant
constexpr float kWorkTime = 10.0f;
constexpr int kDishId = 10;
constexpr int kBaseId = 1;
// What a plate holds once dish 10 has been merged onto base 1.
constexpr int kMergedId = 11;

// Keeps a copy of each message, so a test can look at it after the send has returned.
class Listener : public game::IMessageHandle {
public:
    void Handle(const game::Message& message) override { heard.push_back(message); }
    std::vector<game::Message> heard;
};

// What differs between stations: the animations of ready and burned food, and whether serving adds
// to a food already on the plate instead of filling an empty one.
struct StationRow {
    const char* name;
    const char* readyAnim;
    const char* burnedAnim;
    bool mergesIntoPlate;
};

// The stew pot is one animation ahead of the others, lv3 and lv4, because it already shows lv2
// while it cooks.
const StationRow kStations[] = {
    {"BreadMachine", "lv2", "lv3", false},
    {"SashimiMachineController", "lv2", "lv3", false},
    {"WhippedCreamMachine", "lv2", "lv3", false},
    {"CakeMachine", "lv2", "lv3", false},
    {"WaffleMachine", "lv2", "lv3", false},
    {"StewchickenMachine", "lv3", "lv4", false},
    {"LobsterMachine", "lv2", "lv3", false},
    {"CroissantMachine", "lv2", "lv3", false},
    {"GrillPorkMachine", "lv2", "lv3", true},
    {"SausageMachine", "lv2", "lv3", true},
};

// Level 1-1 of the test restaurant with a bus, level flow, trash bin, food pool, clock template and
// the station templates. Stations are made from their templates with two plates, the first hidden.
class CookStationTest : public tests::StoreFixture {
protected:
    CookStationTest()
    {
        bus = engine.CreateObject("Bus")->AddComponent<game::MessageManager>();
        AddNeighbours();
        game::DataController& store = StartStore();
        store.LoadData();
        store.currentChapter = 1;
        catalogue = game::LevelDataController::Instance(engine);
        catalogue->LoadLevel(1, 1);
        SetCondition(game::GameController::kConditionNone);
        engine.CreateObject("CanvasWorld");
        flow = engine.CreateObject("GameController")->AddComponent<game::GameController>();
        flow->isPlaying = true;
        engine.CreateObject("TrashBin")->AddComponent<game::TrashBinController>();
        game::RegisterMachineClockTemplate(engine.Templates());
        game::RegisterFoodTemplate(engine.Templates(), "Dish", {"\xF0\x9F\x8D\x9E"});
        auto* pool = engine.CreateObject("FoodFactory")->AddComponent<game::FoodFactory>();
        pool->foodTemplates = {{game::FoodBase{kDishId, {kDishId}}, "Dish"},
                               {game::FoodBase{kBaseId, {kBaseId}}, "Dish"},
                               {game::FoodBase{kMergedId, {kBaseId, kDishId}}, "Dish"}};
        game::CookStationTemplates::Register(engine);
        hiddenPlate = engine.CreateObject("HiddenPlate")->AddComponent<game::ServePlateController>();
        // Hidden but still listed first among a station's plates, so a served dish that lands on
        // the second plate shows that hidden ones are passed over.
        hiddenPlate->GetObject().SetActive(false);
        plate = engine.CreateObject("Plate")->AddComponent<game::ServePlateController>();
        // The listener subscribes after this first step, so whatever is sent during start-up does
        // not get into its list.
        engine.Step();
        bus->AddSubcriber(game::PanlarkMessageType::OnConditionViolate, listener);
        bus->AddSubcriber(game::PanlarkMessageType::OnFoodBurned, listener);
    }

    // The listener is a member of this class and dies before the base that holds the engine, so it
    // has to leave the bus first, or the bus would keep a subscriber that no longer exists.
    ~CookStationTest() override
    {
        bus->RemoveSubcriber(game::PanlarkMessageType::OnConditionViolate, listener);
        bus->RemoveSubcriber(game::PanlarkMessageType::OnFoodBurned, listener);
    }

    // Fills all three entries with the same value, so it does not matter which of them is read. It
    // needs a loaded level, as it writes to currentLevel.
    void SetCondition(int condition) { catalogue->currentLevel->conditionType = {condition, condition, condition}; }

    // Id, food and plates are set before the step, so the station has them in its first frame. An
    // unknown template is reported as a failure and gives null, which callers must check before
    // they go on.
    CookMachine* MakeStation(const std::string& templateName)
    {
        engine::Object* object = engine.Instantiate(templateName, engine::Vec3{0.0f, 0.0f, 0.0f});
        if (!object) {
            ADD_FAILURE() << "no template " << templateName;
            return nullptr;
        }
        auto* station = object->GetComponent<CookMachine>();
        station->id = kMachineId;
        station->foodId = kDishId;
        station->plates = {hiddenPlate, plate};
        engine.Step();
        return station;
    }

    // Working until ready, one frame more for the rounding of fixed steps.
    void CookUntilReady(CookMachine& station)
    {
        // A failed ASSERT leaves just this helper, not the test that called it. The duration is
        // read after the start, so a shortened batch is waited for correctly too.
        ASSERT_TRUE(station.FillIngredent());
        StepSeconds(station.WorkDuration());
        StepFrames(1);
    }

    // Waits a full burn window, so it fits right after CookUntilReady. The extra frame again
    // covers the rounding.
    void BurnFrom(CookMachine& station)
    {
        StepSeconds(station.BurnTime());
        StepFrames(1);
    }

    // The plate the grills merge into must already hold a food.
    void PrepareFor(const StationRow& row)
    {
        if (row.mergesIntoPlate) {
            ASSERT_TRUE(plate->StoreCookedFood(kBaseId));
        }
    }

    // Reads the animation on the station's own object; a station without a controller gives an
    // empty string, which fails the comparison instead of crashing.
    static std::string FoodAnim(const CookMachine& station)
    {
        const auto* animation = station.GetObject().GetComponent<game::MachineAnimationController>();
        return animation ? animation->currentAnim : std::string();
    }

    // A missing collider counts as switched off.
    static bool TouchOn(const CookMachine& station)
    {
        const auto* area = station.GetObject().GetComponent<engine::Collider2D>();
        return area && area->Enabled();
    }

    game::MessageManager* bus = nullptr;
    game::LevelDataController* catalogue = nullptr;
    game::GameController* flow = nullptr;
    game::ServePlateController* hiddenPlate = nullptr;
    game::ServePlateController* plate = nullptr;
    Listener listener;
};

TEST_F(CookStationTest, EveryStationCooksWaitsAndBurnsThroughItsStates)
{
    for (const StationRow& row : kStations) {
        SCOPED_TRACE(row.name);
        CookMachine* station = MakeStation(row.name);
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(station->state, MachineStates::Standby);
        EXPECT_FLOAT_EQ(station->WorkDuration(), kWorkTime);

        ASSERT_TRUE(station->FillIngredent());
        EXPECT_EQ(station->state, MachineStates::Working);
        // A start is refused while a batch is running, and further down while ready food is still
        // waiting.
        EXPECT_FALSE(station->FillIngredent());
        // Nine of the ten seconds must leave the station working. The last second and one spare
        // frame then complete it, which pins the work time from both sides.
        StepSeconds(kWorkTime - 1.0f);
        EXPECT_EQ(station->state, MachineStates::Working);

        StepSeconds(1.0f);
        StepFrames(1);
        EXPECT_EQ(station->state, MachineStates::Completed);
        EXPECT_EQ(FoodAnim(*station), row.readyAnim);
        EXPECT_FLOAT_EQ(station->BurnTime(), CookMachine::kBurnWindowNormal);
        EXPECT_FALSE(station->FillIngredent());

        BurnFrom(*station);
        EXPECT_EQ(station->state, MachineStates::Burned);
        EXPECT_EQ(FoodAnim(*station), row.burnedAnim);
        // The level flow must have the dish exactly once, so burning is reported a single time and
        // not on every frame after it.
        EXPECT_EQ(std::count(flow->burnedFoods.begin(), flow->burnedFoods.end(), kDishId), 1);
        station->GetObject().Destroy();
        // The flow is shared by all rows; without this the next station's count would start at 1.
        flow->burnedFoods.clear();
        StepFrames(1);
    }
}

TEST_F(CookStationTest, ReadyFoodGoesToTheFirstShownPlateThatTakesIt)
{
    for (const StationRow& row : kStations) {
        SCOPED_TRACE(row.name);
        CookMachine* station = MakeStation(row.name);
        ASSERT_NE(station, nullptr);
        CookUntilReady(*station);

        // The grills refuse an empty plate; the others refuse a full one.
        if (!row.mergesIntoPlate) {
            ASSERT_TRUE(plate->StoreCookedFood(kBaseId));
        }
        // A refused serve must leave the food in the station, still ready to be collected later.
        EXPECT_FALSE(station->ServeFood());
        EXPECT_EQ(station->state, MachineStates::Completed);

        plate->activeFood.Get()->DisposeFood();
        PrepareFor(row);
        EXPECT_TRUE(station->ServeFood());
        EXPECT_EQ(station->state, MachineStates::Standby);
        ASSERT_NE(plate->activeFood.Get(), nullptr);
        // A grill's dish 10 joins base 1 on the plate and becomes food 11. The other stations put
        // down dish 10 as it is.
        EXPECT_EQ(plate->activeFood.Get()->FoodId(), row.mergesIntoPlate ? kMergedId : kDishId);
        EXPECT_FALSE(hiddenPlate->HasFood());

        plate->activeFood.Get()->DisposeFood();
        station->GetObject().Destroy();
        StepFrames(1);
    }
}

// Asks each station for its window directly, with -1 for easy, 0 for normal and 1 for hard, so
// nothing has to cook. Lobster and croissant are the exceptions: their hard window is 23 seconds,
// as long as the easy one, where the others have 12.
TEST_F(CookStationTest, BurnWindowFollowsTheTier)
{
    struct Row {
        const char* name;
        float easy;
        float normal;
        float hard;
    };
    const Row rows[] = {
        {"BreadMachine", 23.0f, 15.0f, 12.0f},          {"SashimiMachineController", 23.0f, 15.0f, 12.0f},
        {"WhippedCreamMachine", 23.0f, 15.0f, 12.0f},   {"CakeMachine", 23.0f, 15.0f, 12.0f},
        {"WaffleMachine", 23.0f, 15.0f, 12.0f},         {"StewchickenMachine", 23.0f, 15.0f, 12.0f},
        {"LobsterMachine", 23.0f, 15.0f, 23.0f},        {"CroissantMachine", 23.0f, 15.0f, 23.0f},
        {"GrillPorkMachine", 23.0f, 15.0f, 12.0f},      {"SausageMachine", 23.0f, 15.0f, 12.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CookMachine* station = MakeStation(row.name);
        ASSERT_NE(station, nullptr);
        EXPECT_FLOAT_EQ(station->BurnWindowFor(-1), row.easy);
        EXPECT_FLOAT_EQ(station->BurnWindowFor(0), row.normal);
        EXPECT_FLOAT_EQ(station->BurnWindowFor(1), row.hard);
    }
}

TEST_F(CookStationTest, BurningSendsTheMessageOfTheLevelCondition)
{
    // Condition 1 sends OnConditionViolate, while 0 and 2 send OnFoodBurned. The message holds the
    // condition, a position and, when it has three values, the station itself. The two grills
    // differ under condition 1: they add the station and do not raise the position.
    struct Row {
        const char* name;
        int condition;
        game::PanlarkMessageType type;
        std::size_t count;
        float raisedBy;
    };
    const Row rows[] = {
        {"BreadMachine", 1, game::PanlarkMessageType::OnConditionViolate, 2, 1.0f},
        {"BreadMachine", 0, game::PanlarkMessageType::OnFoodBurned, 3, 1.0f},
        {"BreadMachine", 2, game::PanlarkMessageType::OnFoodBurned, 3, 1.0f},
        {"CakeMachine", 1, game::PanlarkMessageType::OnConditionViolate, 2, 1.0f},
        {"GrillPorkMachine", 1, game::PanlarkMessageType::OnConditionViolate, 3, 0.0f},
        {"SausageMachine", 1, game::PanlarkMessageType::OnConditionViolate, 3, 0.0f},
        {"SausageMachine", 0, game::PanlarkMessageType::OnFoodBurned, 3, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " condition " + std::to_string(row.condition));
        SetCondition(row.condition);
        listener.heard.clear();
        CookMachine* station = MakeStation(row.name);
        ASSERT_NE(station, nullptr);
        // A station away from the origin makes the position check mean something: with y at 1, a
        // raised message must say 2 and an unraised one 1.
        station->GetObject().SetPosition({2.0f, 1.0f, 0.0f});
        CookUntilReady(*station);
        BurnFrom(*station);
        // One burned batch makes one message of the two types listened for, so a station that sent
        // both would fail too.
        ASSERT_EQ(listener.heard.size(), 1u);
        const game::Message& message = listener.heard.front();
        EXPECT_EQ(message.type, row.type);
        ASSERT_EQ(message.Count(), row.count);
        EXPECT_EQ(message.GetInt(0), row.condition);
        EXPECT_FLOAT_EQ(message.GetPosition(1).y, 1.0f + row.raisedBy);
        if (row.count == 3) {
            EXPECT_EQ(message.GetSender(2), station);
        }
        station->GetObject().Destroy();
        StepFrames(1);
    }
}

TEST_F(CookStationTest, BurnedFoodIsThrownAwayOnlyByTwoQuickTaps)
{
    struct Row {
        const char* name;
        int framesBetween;
        bool thrown;
    };
    // The two rows close in on the limit from both sides: a gap of 29 frames still counts as a
    // double tap, 31 does not.
    const Row rows[] = {
        {"taps 29 frames apart are a double tap", 29, true},
        {"taps 31 frames apart are two single taps", 31, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared at the start of each row, because the first row leaves a thrown dish in the
        // shared list.
        flow->throwFoods.clear();
        CookMachine* station = MakeStation("BreadMachine");
        ASSERT_NE(station, nullptr);
        CookUntilReady(*station);
        BurnFrom(*station);
        // The first tap on burned food is refused but remembered; the second one is judged by the
        // time since then.
        EXPECT_FALSE(station->ServeFood());
        StepFrames(row.framesBetween);
        // When the second tap comes too late, the food stays burned in the station and nothing is
        // added to the thrown foods.
        EXPECT_EQ(station->ServeFood(), row.thrown);
        EXPECT_EQ(station->state, row.thrown ? MachineStates::Standby : MachineStates::Burned);
        EXPECT_EQ(flow->throwFoods.size(), row.thrown ? 1u : 0u);
        station->GetObject().Destroy();
        StepFrames(1);
    }
}

TEST_F(CookStationTest, TapOnReadyFoodThatThenBurnsCountsTowardsTheDoubleTap)
{
    CookMachine* station = MakeStation("BreadMachine");
    ASSERT_NE(station, nullptr);
    // With the shown plate full, the tap on ready food below can neither serve nor change the
    // state, so all it leaves behind is its time.
    ASSERT_TRUE(plate->StoreCookedFood(kBaseId));
    CookUntilReady(*station);
    StepSeconds(station->BurnTime() - 0.2f);
    EXPECT_FALSE(station->ServeFood());  // every plate is full
    // The food burns 0.2 seconds after the first tap, and 0.25 seconds carry the test just past
    // that. The next tap is then the first on burned food, yet the second within the double tap
    // time.
    StepSeconds(0.25f);
    ASSERT_EQ(station->state, MachineStates::Burned);
    EXPECT_TRUE(station->ServeFood());
    EXPECT_EQ(station->state, MachineStates::Standby);
}

TEST_F(CookStationTest, TossFoodEmptiesTheStationInAnyStateAndTellsTheBin)
{
    CookMachine* station = MakeStation("CakeMachine");
    ASSERT_NE(station, nullptr);
    CookUntilReady(*station);
    // The food is ready and not burned, and one call is enough: the double tap rule belongs to
    // ServeFood, not to TossFood.
    station->TossFood();
    EXPECT_EQ(station->state, MachineStates::Standby);
    EXPECT_EQ(FoodAnim(*station), "idle");
    EXPECT_EQ(flow->throwFoods, std::vector<int>{kDishId});
}

TEST_F(CookStationTest, SecondChanceMakesBurnedFoodReadyWithAFreshWindow)
{
    CookMachine* station = MakeStation("StewchickenMachine");
    ASSERT_NE(station, nullptr);
    CookUntilReady(*station);
    BurnFrom(*station);
    ASSERT_EQ(station->state, MachineStates::Burned);

    // The station goes back to Working first and becomes ready in the next frame, so it passes
    // through the normal completion and gets its window from there.
    game::Machine::SecondChanceAll(engine);
    EXPECT_EQ(station->state, MachineStates::Working);
    StepFrames(1);
    EXPECT_EQ(station->state, MachineStates::Completed);
    // The time left equals the whole normal window, so nothing of the window that had already run
    // out is carried over.
    EXPECT_FLOAT_EQ(station->TimeRemain(), CookMachine::kBurnWindowNormal);
    EXPECT_EQ(FoodAnim(*station), "lv3");
}

TEST_F(CookStationTest, InstantCookShortensEveryBatchOfTheLevel)
{
    // The item is added before the station is made, so it is there from the station's first frame.
    catalogue->AddItem(CookMachine::kInstantCookItem);
    CookMachine* station = MakeStation("SashimiMachineController");
    ASSERT_NE(station, nullptr);
    ASSERT_TRUE(station->FillIngredent());
    EXPECT_FLOAT_EQ(station->WorkDuration(), CookMachine::kInstantCookDuration);
    const auto* skeleton = station->GetObject().Find("Food")->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(skeleton->GetCurrent(0), nullptr);
    // The cooking animation is sped up along with the batch, here to 8 / 0.06, about 133 times its
    // normal speed.
    EXPECT_NEAR(skeleton->GetCurrent(0)->timeScale, 8.0f / 0.06f, 0.01f);
    StepFrames(5);
    EXPECT_EQ(station->state, MachineStates::Completed);

    ASSERT_TRUE(station->ServeFood());
    // A second batch is just as short, so the first one did not use the item up.
    ASSERT_TRUE(station->FillIngredent());
    EXPECT_FLOAT_EQ(station->WorkDuration(), CookMachine::kInstantCookDuration);
}

TEST_F(CookStationTest, AntiOverCookHoldsReadyFoodUnburned)
{
    catalogue->AddItem(CookMachine::kAntiOverCookItem);
    CookMachine* station = MakeStation("LobsterMachine");
    ASSERT_NE(station, nullptr);
    CookUntilReady(*station);
    // Twice the normal window of 15 seconds. The food must still be ready, and neither of the two
    // messages may have been sent.
    StepSeconds(30.0f);
    EXPECT_EQ(station->state, MachineStates::Completed);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(CookStationTest, TouchAreaSwitchesByStationKind)
{
    // The touch area is read at three moments. Bread is off while working and again after
    // collecting; cake and grill pork go off only after collecting; cream and croissant stay on
    // the whole time, as the template left them.
    struct Row {
        const char* name;
        bool onWhileWorking;
        bool onWhenReady;
        bool onAfterCollect;
    };
    // The template leaves every touch area on.
    const Row rows[] = {
        {"BreadMachine", false, true, false},
        {"CakeMachine", true, true, false},
        {"GrillPorkMachine", true, true, false},
        {"WhippedCreamMachine", true, true, true},
        {"CroissantMachine", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CookMachine* station = MakeStation(row.name);
        ASSERT_NE(station, nullptr);
        // Asks the station itself whether it needs a food on the plate first, since this table has
        // no column for it.
        const bool merges = station->GetTraits().mergesIntoPlate;
        if (merges) {
            ASSERT_TRUE(plate->StoreCookedFood(kBaseId));
        }
        ASSERT_TRUE(station->FillIngredent());
        EXPECT_EQ(TouchOn(*station), row.onWhileWorking);
        StepSeconds(kWorkTime);
        StepFrames(1);
        EXPECT_EQ(TouchOn(*station), row.onWhenReady);
        ASSERT_TRUE(station->ServeFood());
        EXPECT_EQ(TouchOn(*station), row.onAfterCollect);
        // Empties the shared plate, or the next station that needs an empty one could not serve.
        plate->activeFood.Get()->DisposeFood();
        station->GetObject().Destroy();
        StepFrames(1);
    }
}

TEST_F(CookStationTest, TapsAreIgnoredAfterTheLevelEnds)
{
    CookMachine* station = MakeStation("BreadMachine");
    ASSERT_NE(station, nullptr);
    CookUntilReady(*station);
    // The end of the level reaches the station during the send, so IsPlaying is already false
    // without another step.
    bus->SendMessage(game::Message(game::PanlarkMessageType::OnGameEnd));
    EXPECT_FALSE(station->IsPlaying());
    station->OnSelect();
    EXPECT_EQ(station->state, MachineStates::Completed);
    EXPECT_FALSE(plate->HasFood());
    // Longer than the 15 second window, so food that is still ready shows that the burn clock
    // stops with the level too.
    StepSeconds(20.0f);
    EXPECT_EQ(station->state, MachineStates::Completed);
}

TEST_F(CookStationTest, ATapPulsesAndCollects)
{
    CookMachine* station = MakeStation("BreadMachine");
    ASSERT_NE(station, nullptr);
    CookUntilReady(*station);
    // Goes through the tap handler rather than ServeFood, so the pulse is covered along with the
    // collecting.
    station->OnSelect();
    EXPECT_EQ(station->state, MachineStates::Standby);
    EXPECT_TRUE(plate->HasFood());
    // By now the pulse has ended, and the station must be back at a scale of exactly 1.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(station->GetObject().LocalScale().x, 1.0f);
}

TEST_F(CookStationTest, QuickTapsOnAStationEndAtItsRestScale)
{
    CookMachine* station = MakeStation("CakeMachine");
    ASSERT_NE(station, nullptr);
    // Tap finds its target by name, so the station gets a short one that is known here.
    station->GetObject().SetName("Cake");
    // The taps follow each other before a pulse can settle. If a new pulse took the scale of the
    // moment as its rest scale, the station would end up at the wrong size.
    for (int tap = 0; tap < 6; ++tap) {
        ASSERT_TRUE(Tap("Cake"));
    }
    StepSeconds(0.5f);
    EXPECT_EQ(station->GetObject().LocalScale(), engine::Vec3::One());
}

TEST_F(CookStationTest, OnlyBreadSashimiAndCreamReadTheEventStoreInEventRestaurants)
{
    constexpr int kEventMachine = 5105;  // 10 s in event restaurant 51, unknown to restaurant 1
    game::EventDataController& events = StartEventStore();
    events.LoadData();
    events.currentChapter = 51;
    struct Row {
        const char* name;
        float workTime;
    };
    // A station that reads the event store finds the machine and its 10 seconds. Cake and sausage
    // ask the normal store, which does not know this id, and get 0.
    const Row rows[] = {
        {"BreadMachine", 10.0f},
        {"SashimiMachineController", 10.0f},
        {"WhippedCreamMachine", 10.0f},
        {"CakeMachine", 0.0f},
        {"SausageMachine", 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Built by hand, because MakeStation would set the id to 5 and step the engine before
        // isEvent could be set.
        engine::Object* object = engine.Instantiate(row.name, engine::Vec3{0.0f, 0.0f, 0.0f});
        ASSERT_NE(object, nullptr);
        auto* station = object->GetComponent<CookMachine>();
        station->id = kEventMachine;
        station->isEvent = true;
        engine.Step();
        EXPECT_FLOAT_EQ(station->WorkDuration(), row.workTime);
        object->Destroy();
        StepFrames(1);
    }
}

TEST_F(CookStationTest, SausagesShowFromAStartUntilCollected)
{
    CookMachine* station = MakeStation("SausageMachine");
    ASSERT_NE(station, nullptr);
    // The sausages are the station's first child, hidden until a batch starts.
    engine::Object* sausages = station->GetObject().Child(0);
    EXPECT_FALSE(sausages->ActiveSelf());
    // A grill serves only onto a plate that already holds a food, so the base has to be there
    // before the collecting below.
    ASSERT_TRUE(plate->StoreCookedFood(kBaseId));
    CookUntilReady(*station);
    EXPECT_TRUE(sausages->ActiveSelf());
    ASSERT_TRUE(station->ServeFood());
    EXPECT_FALSE(sausages->ActiveSelf());
}

}  // namespace

namespace {

// Adds a view of the stations whose body moves separately from the food. BodyAnim reads the
// controller on the "Body" child, FoodAnim the one on the station itself, and a missing child or
// controller gives an empty string.
class CookStationBodyTest : public CookStationTest {
protected:
    static std::string BodyAnim(const CookMachine& station)
    {
        const engine::Object* body = station.GetObject().Find("Body");
        const auto* animation = body ? body->GetComponent<game::MachineAnimationController>() : nullptr;
        return animation ? animation->currentAnim : std::string();
    }
};

// The body goes from "off" to "on" while the food goes from "idle" to "lv2", so the two
// controllers are driven apart from each other.
TEST_F(CookStationBodyTest, WaffleIronClosesAtAStartAndOpensWhenReady)
{
    CookMachine* station = MakeStation("WaffleMachine");
    ASSERT_NE(station, nullptr);
    ASSERT_TRUE(station->FillIngredent());
    EXPECT_EQ(BodyAnim(*station), "off");
    EXPECT_EQ(FoodAnim(*station), "idle");
    StepSeconds(kWorkTime);
    StepFrames(1);
    EXPECT_EQ(BodyAnim(*station), "on");
    EXPECT_EQ(FoodAnim(*station), "lv2");
    ASSERT_TRUE(station->ServeFood());
    EXPECT_EQ(BodyAnim(*station), "on");  // the body keeps its last pose
}

TEST_F(CookStationBodyTest, StewPotSettlesHalfASecondAfterItIsReady)
{
    CookMachine* station = MakeStation("StewchickenMachine");
    ASSERT_NE(station, nullptr);
    ASSERT_TRUE(station->FillIngredent());
    EXPECT_EQ(BodyAnim(*station), "lv1");
    EXPECT_EQ(FoodAnim(*station), "lv2");
    StepSeconds(kWorkTime);
    StepFrames(1);
    // Right after completion the body still plays lv2; the settled pose must not show yet.
    EXPECT_EQ(BodyAnim(*station), "lv2");
    // A tenth of a second more than the half second delay, so that frame rounding cannot leave the
    // pot just short of its change.
    StepSeconds(0.6f);
    EXPECT_EQ(BodyAnim(*station), "idle_2");
}

}  // namespace
