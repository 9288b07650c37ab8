/*
 * Checks the behaviour that stations inherit from Machine, using TestStation, a small subclass
 * with fixed times. FillIngredent takes it from Standby to Working, Update counts down through
 * Completed to Burned and reports the burn, and ServeFood or a double tap brings it back to
 * Standby. MachineBaseTest puts one station with a bus and a clock canvas into a plain engine;
 * BurnReportTest adds the stores, the level and the game flow that decide which message a burn
 * sends; StationGroupTest builds groups of stations under a MultiMachineController. Since Start
 * spawns the clock, the fixtures step the engine once before a test uses it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/StoreFixture.h"
#include "game/core/IMessageHandle.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/MachineAnimationController.h"
#include "game/kitchen/MachineClockController.h"
#include "game/kitchen/MultiMachineController.h"
#include "game/play/GameController.h"
#include "game/scenes/kitchen/FoodTemplates.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/physics/Collider2D.h"
#include "support/EngineFixture.h"

namespace {

using game::MachineClockController;
using game::MachineStates;

// A small burning station built on the shared hooks: 2 s of work, then a 3 s burn window; a tap
// collects ready food, a double tap throws burned food away.
class TestStation : public game::Machine {
public:
    // From filling to burned takes 2 + 3 = 5 s, so tests that want burned food step 5.2 s, a
    // little past the end.
    static constexpr float kWork = 2.0f;
    static constexpr float kBurn = 3.0f;
    static constexpr float kTossWindow = 0.5f;

    // The clock hangs under the world canvas, not under the station, and may go away separately.
    // Hence the weak reference, and a null check at each use in this class.
    engine::WeakRef<MachineClockController> clock;
    // Rises only when ready food is served, not when burned food is tossed, so group tests can
    // tell which unit took a tap.
    int collected = 0;

    // Refuses unless the station is playing and in Standby, so a second call cannot restart a
    // countdown that is already running.
    bool FillIngredent() override
    {
        if (!isPlaying || state != MachineStates::Standby) {
            return false;
        }
        StartWorking(kWork);
        return true;
    }

    // Returns true only if the call brought the station back to Standby. A group relies on such an
    // answer to know whether to try its next unit, and a first tap on burned food therefore
    // returns false.
    bool ServeFood() override
    {
        if (!isPlaying) {
            return false;
        }
        if (state == MachineStates::Completed) {
            state = MachineStates::Standby;
            ++collected;
            HideClock();
            return true;
        }
        if (state == MachineStates::Burned) {
            // The check has to come before the time stamp is renewed; the other way round, each
            // tap would be compared with itself and would count as a double tap.
            const bool second = IsDoubleTap(kTossWindow);
            clickTimeStamp = GameTimeNow();
            if (second) {
                TossFood();
                return true;
            }
        }
        return false;
    }

    void TossFood() override
    {
        state = MachineStates::Standby;
        HideClock();
    }

    void OnSelect() override
    {
        if (!isPlaying) {
            return;
        }
        // The pulse answers each tap during play, whether or not ServeFood finds anything to do.
        // After the level ends, the guard above keeps the scale untouched.
        PlayScalePulse();
        ServeFood();
    }

protected:
    void Start() override { clock = SpawnClock(GetObject().Position()); }

    // Makes at most one state change per frame: food that becomes ready in this frame starts its
    // burn countdown in the next. The clock is drawn only while the countdown goes on.
    void Update() override
    {
        // Checked first, so that neither the countdown nor the clock face moves once the level is
        // over.
        if (HoldWhenEnded()) {
            return;
        }
        // May be null; the countdown then runs on without a face to draw.
        MachineClockController* face = clock.Get();
        if (state == MachineStates::Working) {
            if (CountDown()) {
                state = MachineStates::Completed;
                // Both values are needed: timeRemain is counted down, while burnTime keeps the
                // full length that BurnTime returns.
                timeRemain = burnTime = kBurn;
            } else if (face) {
                face->SetFillAmount(WorkFill(), true);
            }
        } else if (state == MachineStates::Completed) {
            if (CountDown()) {
                state = MachineStates::Burned;
                HideClock();
                // Reported right at the change to Burned. That state has no branch in Update, so a
                // burn is reported once and not in each later frame.
                ReportFoodBurned();
            } else if (face) {
                face->SetFillAmount(BurnFill(), false);
            }
        }
    }

private:
    void HideClock()
    {
        if (auto* face = clock.Get()) {
            face->HideClock(false);
        }
    }
};

// Records every message of the kinds it subscribes to.
class Listener : public game::IMessageHandle {
public:
    // Keeps a copy of each message, so a test can examine it long after the send is over.
    void Handle(const game::Message& message) override { heard.push_back(message); }
    std::vector<game::Message> heard;
};

class MachineBaseTest : public EngineFixture {
protected:
    // The clock template and the canvas must exist before the engine steps, because that step runs
    // the station's Start, which spawns the clock.
    MachineBaseTest()
    {
        game::RegisterMachineClockTemplate(engine.Templates());
        bus = engine.CreateObject("Bus")->AddComponent<game::MessageManager>();
        engine.CreateObject("CanvasWorld");
        engine::Object* object = engine.CreateObject("Station");
        object->SetPosition({1.0f, -2.0f, 0.0f});
        // The uneven scale is deliberate test data: a pulse that came to rest at 1, 1, 1 instead
        // of the station's own scale would be caught.
        object->SetLocalScale({1.2f, 0.8f, 1.0f});
        object->AddComponent<engine::BoxCollider2D>()->size = {1.5f, 1.5f};
        skeleton = object->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonData.animations = {{"idle", 1.0f}, {"lv1", 1.0f}};
        object->AddComponent<game::MachineAnimationController>()->skeletonAnimation = skeleton;
        station = object->AddComponent<TestStation>();
        station->foodId = 101;
        engine.Step();
    }

    // Valid only once Start has run and while the clock exists; the reference is followed without
    // a null check.
    MachineClockController& Clock() { return *station->clock.Get(); }

    game::MessageManager* bus = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
    TestStation* station = nullptr;
};

TEST_F(MachineBaseTest, RunsFromStandbyThroughWorkingAndCompletedToBurned)
{
    ASSERT_NE(station->clock.Get(), nullptr);
    EXPECT_EQ(Clock().GetObject().Parent(), engine.FindObject("CanvasWorld"));
    // The station stands at z 0, while its clock is placed at z -1.
    EXPECT_FLOAT_EQ(Clock().GetObject().Position().z, -1.0f);

    ASSERT_TRUE(station->FillIngredent());
    EXPECT_FALSE(station->FillIngredent());  // only from Standby
    EXPECT_EQ(station->state, MachineStates::Working);
    StepSeconds(1.0f);
    EXPECT_EQ(Clock().currentActiveClock, MachineClockController::kWorkFace);
    // After 1 s of 2 s the face is half full. One frame at 60 per second moves it by about 0.008,
    // which the tolerance of 0.02 covers.
    EXPECT_NEAR(Clock().FillOf(MachineClockController::kWorkFace), 0.5f, 0.02f);

    // 2.1 s have now passed, so the work is done and about 0.1 s of the burn window is used.
    StepSeconds(1.1f);
    EXPECT_EQ(station->state, MachineStates::Completed);
    EXPECT_FLOAT_EQ(station->BurnTime(), TestStation::kBurn);
    StepSeconds(2.0f);
    // At about 2.1 s of 3 s the fill is near 0.7, still below the red face's threshold. The flag
    // is set all the same, since it covers the whole burn phase, warning face included.
    EXPECT_TRUE(Clock().isInRedFire);
    StepSeconds(1.1f);
    EXPECT_EQ(station->state, MachineStates::Burned);
    // An index of -1 means that no face is showing.
    EXPECT_EQ(Clock().currentActiveClock, -1);
}

TEST_F(MachineBaseTest, BurningSendsOnFoodBurnedWithTheRaisedPositionAndTheStation)
{
    Listener listener;
    bus->AddSubcriber(game::PanlarkMessageType::OnFoodBurned, listener);
    station->FillIngredent();
    StepSeconds(TestStation::kWork + TestStation::kBurn + 0.2f);
    // The station stays burned for another 0.2 s after the change, so a report repeated in each
    // frame would give more than one message.
    ASSERT_EQ(listener.heard.size(), 1u);
    const game::Message& message = listener.heard.front();
    ASSERT_EQ(message.Count(), 3u);
    EXPECT_EQ(message.GetInt(0), 0);  // no level flow in this scene: no condition
    // The station stands at y -2; the message carries a point one unit above it, at y -1.
    EXPECT_EQ(message.GetPosition(1), engine::Vec3(1.0f, -1.0f, 0.0f));
    EXPECT_EQ(message.GetSender(2), station);
    bus->RemoveSubcriber(game::PanlarkMessageType::OnFoodBurned, listener);
}

TEST_F(MachineBaseTest, TheLevelEndFreezesTheStationAndItsTaps)
{
    station->FillIngredent();
    StepSeconds(0.5f);
    bus->SendMessage(game::Message(game::PanlarkMessageType::OnGameEnd));
    EXPECT_FALSE(station->IsPlaying());
    // Remaining time and fill are noted after the end message; 3 s is more than the 1.5 s of work
    // left, so a station that kept counting would be Completed by then.
    const float remain = station->TimeRemain();
    const float fill = Clock().FillOf(MachineClockController::kWorkFace);
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(station->TimeRemain(), remain);
    EXPECT_FLOAT_EQ(Clock().FillOf(MachineClockController::kWorkFace), fill);
    EXPECT_EQ(station->state, MachineStates::Working);
    EXPECT_FLOAT_EQ(skeleton->timeScale, 0.0f);
    // The tap still reaches the collider, but OnSelect returns before the pulse, so the scale
    // stays exactly as it was.
    ASSERT_TRUE(Tap("Station"));
    EXPECT_EQ(station->GetObject().LocalScale(), engine::Vec3(1.2f, 0.8f, 1.0f));
}

TEST_F(MachineBaseTest, SubscribesWhileEnabledOnly)
{
    EXPECT_EQ(bus->SubcriberCount(game::PanlarkMessageType::OnGameEnd), 1u);
    station->SetEnabled(false);
    EXPECT_EQ(bus->SubcriberCount(game::PanlarkMessageType::OnGameEnd), 0u);
    // Sent while the station is disabled. It has no subscription at that moment, misses the end
    // and goes on playing; enabling it again must add one subscription, not two.
    bus->SendMessage(game::Message(game::PanlarkMessageType::OnGameEnd));
    EXPECT_TRUE(station->IsPlaying());
    station->SetEnabled(true);
    EXPECT_EQ(bus->SubcriberCount(game::PanlarkMessageType::OnGameEnd), 1u);
}

TEST_F(MachineBaseTest, ThePulseAlwaysReturnsToRestHoweverFastTheTaps)
{
    const engine::Vec3 rest{1.2f, 0.8f, 1.0f};
    struct Row {
        const char* name;
        int taps;
        int framesBetween;
    };
    const Row rows[] = {
        {"one tap", 1, 0},
        {"a tap every frame", 8, 1},
        {"taps at the peak", 5, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The greatest width is tracked through all frames, because a pulse that grew on top of
        // another could shrink back before the final check.
        float largest = 0.0f;
        for (int tap = 0; tap < row.taps; ++tap) {
            ASSERT_TRUE(Tap("Station"));
            for (int frame = 0; frame < row.framesBetween; ++frame) {
                StepFrames(1);
                largest = std::max(largest, station->GetObject().LocalScale().x);
            }
        }
        // Twenty more frames let the last pulse run out. For the single tap, which has no frames
        // of its own, the whole pulse happens here.
        for (int frame = 0; frame < 20; ++frame) {
            StepFrames(1);
            largest = std::max(largest, station->GetObject().LocalScale().x);
        }
        // With a rest width of 1.2 the limit is 1.2 times the pulse scale, however many taps
        // overlap; the small addition allows for float rounding.
        EXPECT_LE(largest, rest.x * game::Machine::kPulseScale + 1e-4f);
        // Compared exactly: even a tiny leftover would add up over many taps.
        EXPECT_EQ(station->GetObject().LocalScale(), rest);
    }
}

TEST_F(MachineBaseTest, SecondChanceGivesReadyAndBurnedStationsAFreshBurnWindow)
{
    station->FillIngredent();
    StepSeconds(TestStation::kWork + TestStation::kBurn + 0.2f);
    ASSERT_EQ(station->state, MachineStates::Burned);

    game::Machine::SecondChanceAll(engine);
    EXPECT_EQ(station->state, MachineStates::Working);
    // A second chance puts the station back to Working with no time left, so the next update's
    // countdown ends at once and the normal change to Completed grants the full 3 s window.
    EXPECT_FLOAT_EQ(station->TimeRemain(), 0.0f);
    StepFrames(1);
    EXPECT_EQ(station->state, MachineStates::Completed);
    EXPECT_FLOAT_EQ(station->TimeRemain(), TestStation::kBurn);

    station->ServeFood();
    ASSERT_EQ(station->state, MachineStates::Standby);
    station->SecondChance();
    EXPECT_EQ(station->state, MachineStates::Standby);  // nothing ready: left alone
}

TEST_F(MachineBaseTest, BurnedFoodGoesOnlyOnASecondTapInsideTheWindow)
{
    station->FillIngredent();
    StepSeconds(TestStation::kWork + TestStation::kBurn + 0.2f);
    ASSERT_EQ(station->state, MachineStates::Burned);
    // The first tap only stores its time. The second comes 0.2 s later, within the 0.5 s window,
    // and throws the food away.
    EXPECT_FALSE(station->ServeFood());
    StepSeconds(0.2f);
    EXPECT_TRUE(station->ServeFood());
    EXPECT_EQ(station->state, MachineStates::Standby);
}

// --- The clock's faces ---

TEST_F(MachineBaseTest, TheClockPicksItsFaceByPhaseAndFill)
{
    struct Row {
        const char* name;
        float fill;
        bool workPhase;
        int face;
        bool redFire;
    };
    // The threshold belongs to the warning side: a fill of exactly 0.75 still shows the warning
    // face, while 0.76 turns red.
    const Row rows[] = {
        {"work phase", 0.3f, true, MachineClockController::kWorkFace, false},
        {"burn phase at the threshold warns", 0.75f, false, MachineClockController::kWarningFace, true},
        {"burn phase above the threshold is red", 0.76f, false, MachineClockController::kRedFireFace, true},
        {"back to work from red", 0.1f, true, MachineClockController::kWorkFace, false},
    };
    // All rows use the same clock, so their order matters: the last one checks that work after a
    // red face clears the flag again.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clock().SetFillAmount(row.fill, row.workPhase);
        EXPECT_EQ(Clock().currentActiveClock, row.face);
        EXPECT_EQ(Clock().isInRedFire, row.redFire);
        EXPECT_FLOAT_EQ(Clock().FillOf(row.face), row.fill);
        for (int face = 0; face < MachineClockController::kFaceCount; ++face) {
            // Besides the wanted face being on, the others must be off, so that two faces never
            // overlap.
            EXPECT_EQ(Clock().clocks[static_cast<std::size_t>(face)]->ActiveSelf(), face == row.face);
        }
    }
    // An index without a face gives a fill of 0 and does not read past the face list.
    EXPECT_FLOAT_EQ(Clock().FillOf(7), 0.0f);
}

TEST_F(MachineBaseTest, TheAntiOvercookIconGoesWithAPopInButStaysForTheRedFace)
{
    engine::Object* icon = Clock().antiClock.Get();
    ASSERT_NE(icon, nullptr);
    // Passing true hides the faces but leaves the icon standing, which is the starting point for
    // both halves of this test.
    Clock().HideClock(true);
    EXPECT_TRUE(icon->ActiveSelf());
    Clock().SetFillAmount(0.9f, false);  // straight to red: no pop-in
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_EQ(Clock().clocks[2]->LocalScale(), engine::Vec3::One());

    Clock().HideClock(true);
    Clock().SetFillAmount(0.2f, true);
    EXPECT_FALSE(icon->ActiveSelf());
    // The work face starts at scale zero and grows from there, and the icon has to be gone as soon
    // as this pop-in begins.
    EXPECT_EQ(Clock().clocks[0]->LocalScale(), engine::Vec3(0.0f, 0.0f, 0.0f));
    // The station is in Standby, where its Update leaves the clock alone, so only the pop-in acts
    // on the face while time passes.
    StepSeconds(MachineClockController::kPopInDuration + 0.05f);
    EXPECT_EQ(Clock().clocks[0]->LocalScale(), engine::Vec3::One());
}

TEST_F(MachineBaseTest, BuyingAntiOvercookHidesOnlyClocksInTheirBurnPhase)
{
    station->FillIngredent();
    // Half a second into a 3 s window the fill is only about 0.17, yet the clock already counts as
    // being in its burn phase.
    StepSeconds(TestStation::kWork + 0.5f);
    ASSERT_TRUE(Clock().isInRedFire);
    MachineClockController::HideAllInRedFire(engine);
    EXPECT_EQ(Clock().currentActiveClock, -1);
    EXPECT_TRUE(Clock().antiClock->ActiveSelf());
}

// --- The burn report follows the level's condition ---

class BurnReportTest : public tests::StoreFixture {
protected:
    // The level is loaded before the game flow is created, and both exist before the station can
    // burn anything, since the flow's condition decides which message goes out.
    BurnReportTest()
    {
        game::RegisterMachineClockTemplate(engine.Templates());
        bus = engine.CreateObject("Bus")->AddComponent<game::MessageManager>();
        AddNeighbours();
        game::DataController& store = StartStore();
        store.LoadData();
        store.currentChapter = 1;
        game::LevelDataController::Instance(engine)->LoadLevel(1, 1);
        flow = engine.CreateObject("GameController")->AddComponent<game::GameController>();
        bus->AddSubcriber(game::PanlarkMessageType::OnConditionViolate, listener);
        bus->AddSubcriber(game::PanlarkMessageType::OnFoodBurned, listener);
        engine::Object* object = engine.CreateObject("Station");
        object->SetPosition({-2.0f, 0.0f, 0.0f});
        station = object->AddComponent<TestStation>();
        station->foodId = 101;
        engine.Step();
    }

    // The listener is a member of this class and is destroyed before the engine in the base
    // fixture, so the bus must let go of it here.
    ~BurnReportTest() override
    {
        bus->RemoveSubcriber(game::PanlarkMessageType::OnConditionViolate, listener);
        bus->RemoveSubcriber(game::PanlarkMessageType::OnFoodBurned, listener);
    }

    game::MessageManager* bus = nullptr;
    game::GameController* flow = nullptr;
    TestStation* station = nullptr;
    Listener listener;
};

TEST_F(BurnReportTest, ANoBurnLevelHearsAViolationOtherLevelsHearTheBurn)
{
    // The number of elements differs by message kind: a violation carries two, the condition and
    // the position, while a burn message adds the station as a third.
    struct Row {
        const char* name;
        int condition;
        game::PanlarkMessageType kind;
        std::size_t elements;
    };
    const Row rows[] = {
        {"no food may burn", game::GameController::kConditionNoBurn, game::PanlarkMessageType::OnConditionViolate, 2},
        {"nothing thrown away", game::GameController::kConditionNoThrow, game::PanlarkMessageType::OnFoodBurned, 3},
        {"no condition", game::GameController::kConditionNone, game::PanlarkMessageType::OnFoodBurned, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All three entries get the same value, so the result does not depend on which of them is
        // consulted.
        game::LevelDataController::Instance(engine)->currentLevel->conditionType = {row.condition, row.condition,
                                                                                    row.condition};
        listener.heard.clear();
        // Earlier rows have already burned food; without clearing this list and the heard
        // messages, the counts below would grow from row to row.
        flow->burnedFoods.clear();
        // The previous row left the station burned, and FillIngredent accepts only a station in
        // Standby.
        station->state = MachineStates::Standby;
        ASSERT_TRUE(station->FillIngredent());
        StepSeconds(TestStation::kWork + TestStation::kBurn + 0.2f);
        ASSERT_EQ(listener.heard.size(), 1u);
        const game::Message& message = listener.heard.front();
        EXPECT_EQ(message.type, row.kind);
        ASSERT_EQ(message.Count(), row.elements);
        EXPECT_EQ(message.GetInt(0), row.condition);
        EXPECT_EQ(message.GetPosition(1), engine::Vec3(-2.0f, 1.0f, 0.0f));
        // The flow records the burned food's id in each row, whichever message the level's
        // condition calls for.
        EXPECT_EQ(flow->burnedFoods, (std::vector<int>{101}));
    }
}

// --- Station groups ---

class StationGroupTest : public tests::StoreFixture {
protected:
    // The group finds its machine count by id in the current restaurant's data, so store, chapter
    // and level must be ready before a group is made.
    StationGroupTest()
    {
        engine.CreateObject("Bus")->AddComponent<game::MessageManager>();
        AddNeighbours();
        game::DataController& store = StartStore();
        store.LoadData();
        store.currentChapter = 1;
        game::LevelDataController::Instance(engine)->LoadLevel(1, 1);
    }

    // The lists are filled before the engine steps, so the group finds its units when it starts.
    // Colliders begin inactive; one that is active afterwards was switched on by the group.
    game::MultiMachineController* MakeGroup(int machineId, int units, int colliders)
    {
        engine::Object* root = engine.CreateObject("Group");
        auto* group = root->AddComponent<game::MultiMachineController>();
        for (int i = 0; i < units; ++i) {
            engine::Object* unit = root->CreateChild("Unit" + std::to_string(i));
            auto* station = unit->AddComponent<TestStation>();
            station->id = machineId;
            group->machines.emplace_back(station);
        }
        for (int i = 0; i < colliders; ++i) {
            engine::Object* collider = root->CreateChild("Collider" + std::to_string(i));
            collider->SetActive(false);
            group->machineColliders.emplace_back(collider);
        }
        engine.Step();
        return group;
    }

    // Counts the unit objects themselves, as a check on ActiveCount that does not rely on the
    // group's own figure.
    static int ActiveUnits(const game::MultiMachineController& group)
    {
        int active = 0;
        for (const auto& unit : group.machines) {
            active += unit->GetObject().ActiveSelf() ? 1 : 0;
        }
        return active;
    }
};

TEST_F(StationGroupTest, ShowsTheMachineCountBoundedByTheUnitsPresent)
{
    struct Row {
        const char* name;
        int machineId;
        int units;
        int expected;
    };
    // The expected value is the smaller of machine count and units: machine 100 grants two at its
    // first level, so three units show 2 and a single unit shows 1. An unknown id grants none.
    const Row rows[] = {
        {"count below the units", 100, 3, 2},
        {"count above the units", 100, 1, 1},
        {"one unit of a single machine", 5, 2, 1},
        {"a machine the restaurant lacks shows none", 77, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game::MultiMachineController* group = MakeGroup(row.machineId, row.units, 0);
        EXPECT_EQ(group->ActiveCount(), row.expected);
        EXPECT_EQ(ActiveUnits(*group), row.expected);
        // The old group is destroyed and the engine stepped before the next row creates another
        // object of the same name.
        group->GetObject().Destroy();
        engine.Step();
    }
}

TEST_F(StationGroupTest, AMachineLevelPastTheTablesNeverReachesPastThem)
{
    // Has to be set before the group is made, which takes over the machine level when it starts.
    game::DataController::Instance(engine)->SetMachineStage(100, 3, 0, false);
    game::MultiMachineController* group = MakeGroup(100, 2, 2);
    EXPECT_EQ(group->machineLevel, 3);
    // Level 3 of machine 100 grants four units, but the group has two and shows those.
    EXPECT_EQ(group->ActiveCount(), 2);
    // Level 3 asks for a third collider where there are two. The group logs this and leaves both
    // inactive; it does not fall back to the last one.
    EXPECT_TRUE(log.Contains("no collider for machine level 3"));
    EXPECT_FALSE(group->machineColliders[0]->ActiveSelf());
    EXPECT_FALSE(group->machineColliders[1]->ActiveSelf());
    group->OnSelect();  // walks both units, nothing ready, no effect
    for (const auto& unit : group->machines) {
        EXPECT_EQ(unit->state, MachineStates::Standby);
    }
}

TEST_F(StationGroupTest, ATapGoesToTheFirstUnitThatTakesIt)
{
    game::MultiMachineController* group = MakeGroup(100, 2, 1);
    // Levels start at 1 and the list at 0, so level 1 switches on the collider at index 0.
    EXPECT_TRUE(group->machineColliders[0]->ActiveSelf());
    // A tap walks as many units as the machine level says, so the level is raised by hand to bring
    // the second unit within reach.
    group->machineLevel = 2;
    // The cast holds because MakeGroup puts nothing but TestStation units into the group.
    auto* first = static_cast<TestStation*>(group->machines[0].Get());
    auto* second = static_cast<TestStation*>(group->machines[1].Get());
    ASSERT_TRUE(first->FillIngredent());
    ASSERT_TRUE(second->FillIngredent());
    // At 2.1 s both units are ready and far from burning, so either could take the tap and the
    // order alone decides.
    StepSeconds(TestStation::kWork + 0.1f);
    group->OnSelect();
    EXPECT_EQ(first->collected, 1);
    EXPECT_EQ(second->collected, 0);
    // The first unit is back in Standby and refuses this time, so the tap moves on to the second.
    group->OnSelect();
    EXPECT_EQ(second->collected, 1);
}

}  // namespace
