/*
 * Exercises the customer side of a level: a spawner brings customers through two doors to free
 * seats, where they order, wait with shrinking patience, get served or give up, and then walk out
 * to a pool. The fixture sets up a store, a hand-written level, product icons, three dressed seats
 * and a message bus with a recording listener. A test either lets the spawner run a wave or brings
 * in one customer with Seated, steps the engine, and then reads the flow's counters, the spawner's
 * lists and the recorded messages. The stepped durations have to cover both walking and waiting.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/StoreFixture.h"
#include "game/core/IMessageHandle.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/Product.h"
#include "game/kitchen/ProductFactory.h"
#include "game/play/CustomerAnimationController.h"
#include "game/play/CustomerController.h"
#include "game/play/CustomerFactory.h"
#include "game/play/GameController.h"
#include "game/play/SeatController.h"
#include "game/scenes/kitchen/FoodTemplates.h"
#include "game/scenes/level/CustomerTemplates.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace {

using game::CustomerController;
using game::CustomerFactory;
using game::FoodBase;
using game::PanlarkMessageType;

constexpr int kBun = 101;
constexpr int kBurger = 201;  // bun and patty
// Has to equal the level's customerWaitTime set in the fixture, because the tests use it to turn
// shares of patience into seconds: 0.45 becomes 9 seconds.
constexpr float kWaitTime = 20.0f;

// Keeps a copy of each message it is handed, in order of arrival, so a test can count by type and
// read the arguments later.
class Listener : public game::IMessageHandle {
public:
    void Handle(const game::Message& message) override { heard.push_back(message); }
    // Counts since the last clear of heard; tests that loop over rows empty the list themselves
    // when they need counts per row.
    int Count(PanlarkMessageType type) const
    {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(),
                                              [type](const game::Message& m) { return m.type == type; }));
    }
    std::vector<game::Message> heard;
};

// Three seats in a row between two doors, the customer looks, an icon pool for a bun and a burger,
// and a level flow that does not run its loop (the tests set isPlaying).
class CustomerTest : public tests::StoreFixture {
protected:
    CustomerTest()
    {
        bus = engine.CreateObject("Bus")->AddComponent<game::MessageManager>();
        AddNeighbours();
        store = &StartStore();
        store->LoadData();
        store->currentChapter = 1;
        catalogue = game::LevelDataController::Instance(engine);
        catalogue->LoadLevel(1, 1);
        // The loaded level is overwritten in place through this reference, so the customer tests
        // do not depend on the waves and rules in the stored data.
        game::LevelData& level = *catalogue->currentLevel;
        // Past the first levels, whose customers never run out of patience.
        level.id = 6;
        // Each string brings four customers with one dish each, one customer more than there are
        // seats, so a full room makes the run wait. The lists repeat one value three times, so a
        // test meets the same level whichever entry is read.
        level.waves = {"1_1_1_1", "1_1_1_1", "1_1_1_1"};
        level.foodSpawnPercents = {"", "", ""};
        level.customerSpeed = {5.0f, 5.0f, 5.0f};
        level.customerIntervals = {2, 2, 2};
        level.customerWaitTime = {20, 20, 20};
        level.objectiveType = {1, 1, 1};
        level.conditionType = {0, 0, 0};

        game::RegisterProductTemplate(engine.Templates(), "Product_Bun", "\xF0\x9F\x8D\x9E");
        game::RegisterProductTemplate(engine.Templates(), "Product_Burger", "\xF0\x9F\x8D\x94");
        icons = engine.CreateObject("ProductFactory")->AddComponent<game::ProductFactory>();
        icons->productTemplates = {{FoodBase{kBun, {kBun}}, "Product_Bun"},
                                   {FoodBase{kBurger, {kBun, 102}}, "Product_Burger"}};

        game::CustomerTemplates::Register(engine);
        flow = engine.CreateObject("GameController")->AddComponent<game::GameController>();
        engine::Object* spawnerObject = engine.CreateObject("CustomerFactory");
        spawner = spawnerObject->AddComponent<CustomerFactory>();
        for (int i = 0; i < 3; ++i) {
            engine::Object* seat = engine.CreateObject("Seat" + std::to_string(i + 1));
            // Seats stand at x = -4, 0 and 4, well inside the doors at -10 and 10, so the sign of
            // a door's x tells its side.
            seat->SetPosition({-4.0f + 4.0f * static_cast<float>(i), 3.0f, 0.0f});
            game::CustomerTemplates::DressSeat(*seat);
            spawner->seats.emplace_back(seat);
        }
        left = engine.CreateObject("DoorLeft");
        left->SetPosition({-10.0f, 3.0f, 0.0f});
        right = engine.CreateObject("DoorRight");
        right->SetPosition({10.0f, 3.0f, 0.0f});
        spawner->spawnPos = {engine::WeakRef<engine::Object>(left), engine::WeakRef<engine::Object>(right)};
        for (int id : game::CustomerTemplates::CustomerIds()) {
            spawner->customerTemplates.push_back({id, game::CustomerTemplates::TemplateName(id)});
        }
        for (PanlarkMessageType type : kHeard) {
            bus->AddSubcriber(type, listener);
        }
        // The spawner's seats, doors and looks are filled in after AddComponent and before this
        // first step. The fixture never fills freeSeats: the spawner derives it from seats, and
        // the tests rely on that list holding all three at the start.
        engine.Step();
    }

    ~CustomerTest() override
    {
        // The listener is a member of this fixture and is destroyed before the engine in the base
        // fixture. Unsubscribing here keeps the bus from holding a reference to a dead listener.
        for (PanlarkMessageType type : kHeard) {
            bus->RemoveSubcriber(type, listener);
        }
    }

    engine::Object* Seat(int number) { return engine.FindObject("Seat" + std::to_string(number)); }

    // One customer brought in by hand, walked to its seat and waiting.
    CustomerController* Seated(std::vector<int> order, int seatNumber = 2, bool fromLeft = true)
    {
        // SpawnCustomer is called here without a wave run, so the helper does the bookkeeping
        // around it: the spawner is marked as working for the length of the call, and the seat is
        // taken off the free list by hand.
        spawner->isWorking = true;
        std::erase_if(spawner->freeSeats, [&](const auto& ref) { return ref.Get() == Seat(seatNumber); });
        // The opposite door is passed as the exit, so a customer from the left door crosses the
        // room and walks out on the right.
        spawner->SpawnCustomer(fromLeft ? *left : *right, fromLeft ? *right : *left, *Seat(seatNumber), order);
        spawner->isWorking = false;
        // The newcomer is the last entry of activeCustomers, which holds also when others are
        // already seated.
        CustomerController* customer = spawner->activeCustomers.back().Get();
        // Stops as soon as the customer waits, so hardly any patience is used up. The cap of 600
        // frames turns a customer who never arrives into a failed check instead of an endless
        // loop.
        for (int frame = 0; frame < 600 && !customer->isWaiting; ++frame) {
            engine.Step();
        }
        EXPECT_TRUE(customer->isWaiting);
        return customer;
    }

    std::vector<CustomerController*> AllCustomers() const
    {
        // The argument includes inactive objects, so customers resting in the pool are counted
        // too.
        return engine.FindObjectsOfType<CustomerController>(true);
    }

    static std::string SlotOf(const game::Product& icon)
    {
        // An icon is a child of the slot it sits in, so the parent's name tells its place under
        // the board.
        const engine::Object* parent = icon.GetObject().Parent();
        return parent ? parent->Name() : "none";
    }

    static constexpr PanlarkMessageType kHeard[] = {
        PanlarkMessageType::OnFoodServed, PanlarkMessageType::OnFoodOrder, PanlarkMessageType::OnOrderCompleted,
        PanlarkMessageType::OnConditionViolate, PanlarkMessageType::HeartGoal};

    Listener listener;
    game::MessageManager* bus = nullptr;
    game::DataController* store = nullptr;
    game::LevelDataController* catalogue = nullptr;
    game::ProductFactory* icons = nullptr;
    game::GameController* flow = nullptr;
    CustomerFactory* spawner = nullptr;
    engine::Object* left = nullptr;
    engine::Object* right = nullptr;
};

TEST_F(CustomerTest, AWaveFillsRandomFreeSeatsFromBothDoorsAndWaitsForASeatToFreeUp)
{
    spawner->SpawnWave();
    EXPECT_TRUE(spawner->isWorking);
    // Long enough for three arrivals and short of the 20 seconds of patience, so nobody has left
    // yet and the fourth customer still lacks a seat.
    StepSeconds(12.0f);
    // Three seats, four customers: the fourth is not in yet.
    ASSERT_EQ(spawner->activeCustomers.size(), 3u);
    std::set<const engine::Object*> seats;
    for (const auto& ref : spawner->activeCustomers) {
        const CustomerController* customer = ref.Get();
        EXPECT_TRUE(customer->isWaiting);
        seats.insert(customer->seatTarget.Get());
        // It faces the way it will walk out.
        const bool exitsLeft = customer->exitTarget.Get()->Position().x < 0.0f;
        // A negative x scale mirrors the customer to face left, so it has to go together with an
        // exit on the left side.
        EXPECT_EQ(customer->GetObject().LocalScale().x < 0.0f, exitsLeft);
        EXPECT_NE(customer->exitTarget.Get(), nullptr);
        // The walk may end a little short of the seat's exact position, hence the tolerance.
        EXPECT_NEAR(customer->GetObject().Position().x, customer->seatTarget.Get()->Position().x, 0.11f);
    }
    EXPECT_EQ(seats.size(), 3u);
    EXPECT_TRUE(spawner->freeSeats.empty());
    EXPECT_TRUE(spawner->isWorking);
    EXPECT_FALSE(spawner->IsIdle());

    // Patience runs out: the seats free up and the fourth customer sits in one of them.
    StepSeconds(kWaitTime + 8.0f);
    // The 28 seconds just stepped outlast the 20 of patience plus the walk in for the customer who
    // took over a seat. That one sat down later than the rest and must still be waiting, with the
    // run finished.
    EXPECT_FALSE(spawner->isWorking);
    int seated = 0;
    for (const auto& ref : spawner->activeCustomers) {
        // Counts waiting customers instead of the list's size, so one who is on the way out would
        // not be taken for the seated one.
        seated += ref.Get()->isWaiting ? 1 : 0;
    }
    EXPECT_EQ(seated, 1);
}

TEST_F(CustomerTest, MoodsAndThePatienceBarFollowThePatienceShare)
{
    struct Row {
        float share;
        const char* anim;
        engine::Color bar;
    };
    // Mood and bar colour change at different shares: 0.45 and 0.22 share a colour but not a mood,
    // while 0.22 and 0.15 share a mood but not a colour. With 20 seconds of patience the rows
    // stand for 19, 9, 4.4 and 3 seconds.
    const std::vector<Row> rows{
        {0.95f, "idle", engine::Color::Hex(0x66BB6A)},
        {0.45f, "discomfort", engine::Color::Hex(0xFFCA28)},
        {0.22f, "frustrating", engine::Color::Hex(0xFFCA28)},
        {0.15f, "frustrating", engine::Color::Hex(0xE53935)},
    };
    CustomerController* customer = Seated({kBun});
    // Patience held still, so each row keeps its share.
    customer->isUnderPuddingEffect = true;
    auto* anim = customer->GetObject().GetComponent<game::CustomerAnimationController>();
    auto* seat = Seat(2)->GetComponent<game::SeatController>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.anim);
        customer->remainTime = row.share * kWaitTime;
        // The mood takes over once the current animation has finished a cycle.
        StepSeconds(1.7f);
        const std::string current = anim->currentAnim;
        // A prefix match: rfind from position 0 succeeds just at the start of the string, so the
        // idle row also accepts a variant such as idle_nor.
        EXPECT_EQ(current.rfind(row.anim, 0), 0u) << current;
        EXPECT_EQ(seat->frontBar.Get()->sprite.color, row.bar);
        EXPECT_NEAR(seat->spriteMask.Get()->LocalScale().y, customer->PatienceShare(), 0.01f);
        // The face shows the animation's look.
        const auto* skeleton = anim->skeletonAnimation.Get();
        EXPECT_FALSE(skeleton->CurrentLook().IsNone());
    }
}

TEST_F(CustomerTest, AnAnimationControllerRemovedBeforeItsSkeletonLeavesItNoCallback)
{
    CustomerController* customer = Seated({kBun});
    customer->isUnderPuddingEffect = true;
    auto* anim = customer->GetObject().GetComponent<game::CustomerAnimationController>();
    // Copied before the controller is destroyed, because the skeleton can no longer be reached
    // through anim afterwards. The weak reference also lets the test prove that the skeleton
    // itself survived.
    const engine::WeakRef<engine::SkeletonAnimation> skeleton = anim->skeletonAnimation;
    anim->PlayAnimation(game::CustomerAnimationController::Idle_Hash);
    anim->Destroy();
    StepSeconds(0.1f);
    ASSERT_NE(skeleton.Get(), nullptr);
    const engine::TrackEntry* entry = skeleton->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    // The skeleton plays on after its controller is gone. A callback left on the track entry would
    // run into the destroyed controller when the loop next completes, so both have to be empty.
    EXPECT_FALSE(entry->onStart);
    EXPECT_FALSE(entry->onComplete);
    StepSeconds(3.0f);  // loops complete with nobody to hear them
}

TEST_F(CustomerTest, TheFirstLevelsNeverRunOutOfPatienceBeforeTheirFirstWin)
{
    catalogue->currentLevel->id = 2;
    CustomerController* customer = Seated({kBun});
    // 23 seconds outlast the 20 of patience. At level id 2 the countdown stops at 0.1 instead of
    // reaching zero, so the customer keeps waiting in its worst mood; at the fixture's id 6 it
    // would leave.
    StepSeconds(kWaitTime + 3.0f);
    EXPECT_TRUE(customer->isWaiting);
    EXPECT_FLOAT_EQ(customer->remainTime, 0.1f);
    EXPECT_EQ(customer->GetObject().GetComponent<game::CustomerAnimationController>()->currentAnim, "frustrating");
}

TEST_F(CustomerTest, AHeartNeedsAFullyServedCustomerWithMoreThanHalfThePatienceLeft)
{
    struct Row {
        const char* label;
        float remainAtLastDish;  // < 0: never served
        int hearts;
    };
    // Half of 20 seconds is 10, and the second row pins the comparison as strict: 12 left earns
    // the heart, exactly 10 does not.
    const std::vector<Row> rows{
        {"0.6 of the patience", 12.0f, 1},
        {"exactly half", 10.0f, 0},
        {"0.3 of the patience", 6.0f, 0},
        {"patience ran out", -1.0f, 0},
    };
    int seatNumber = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        flow->totalHeart = 0;
        CustomerController* customer = Seated({kBun}, seatNumber);
        // Walks through the seats as 1, 2, 3, 1, so the test does not hang on one particular seat.
        seatNumber = seatNumber % 3 + 1;
        if (row.remainAtLastDish >= 0.0f) {
            customer->remainTime = row.remainAtLastDish;
            ASSERT_TRUE(spawner->ServeFoodId(kBun));
        }
        // A served customer needs a moment for the dish to land before it leaves; an unserved one
        // has to sit out its whole patience, 21 seconds with the margin.
        StepSeconds(row.remainAtLastDish >= 0.0f ? 1.0f : kWaitTime + 1.0f);
        EXPECT_TRUE(customer->isLeaving);
        EXPECT_EQ(flow->totalHeart, row.hearts);
        StepSeconds(8.0f);
    }
}

TEST_F(CustomerTest, ServingFliesIntoTheIconPaysGivesPatienceBackAndClosesTheGaps)
{
    struct Row {
        const char* label;
        bool doubleCoin;
    };
    // The burger's ingredients, bun and patty, give its price, which is compared below with the
    // gold the flow receives. It has to be above zero, or single and double pay could not be told
    // apart.
    const int value = store->GetFoodValue({kBun, 102});
    ASSERT_GT(value, 0);
    for (const Row& row : std::vector<Row>{{"plain", false}, {"double coin", true}}) {
        SCOPED_TRACE(row.label);
        // Item 110000 is the one that doubles the pay. The list is replaced in both rows, so the
        // setting cannot leak from one into the next.
        catalogue->items = row.doubleCoin ? std::vector<int>{110000} : std::vector<int>{};
        flow->totalGold = 0;
        flow->servedFoods.clear();
        listener.heard.clear();
        CustomerController* customer = Seated({kBun, kBurger, kBun}, row.doubleCoin ? 3 : 1);
        ASSERT_EQ(customer->activeProducts.size(), 3u);
        EXPECT_EQ(listener.Count(PanlarkMessageType::OnFoodOrder), 3);
        std::vector<std::string> slots;
        for (const auto& icon : customer->activeProducts) {
            slots.push_back(SlotOf(*icon.Get()));
        }
        // Three dishes spread over the five slots as 0, 2 and 4. When one is served the remaining
        // two move to 1 and 3, which the second slot check below expects.
        EXPECT_EQ(slots, (std::vector<std::string>{"Slot0", "Slot2", "Slot4"}));

        // Low enough to see the refill without a cap: 5 plus a fifth of 20 gives 9, and the 0.4
        // seconds stepped below bring it to about 8.6.
        customer->remainTime = 5.0f;
        ASSERT_TRUE(spawner->ServeFoodId(kBurger));
        // Reported at the hand-over, before any animation.
        EXPECT_EQ(listener.Count(PanlarkMessageType::OnFoodServed), 1);
        // Serving the burger takes out the middle order and keeps the two buns, so the list
        // changes at the hand-over, ahead of the pay.
        EXPECT_EQ(customer->foodOrders, (std::vector<int>{kBun, kBun}));
        StepSeconds(0.4f);
        EXPECT_EQ(flow->totalGold, row.doubleCoin ? 2 * value : value);
        EXPECT_EQ(flow->servedFoods, (std::vector<int>{kBurger}));
        // A fifth of the patience back (less what ran down meanwhile).
        EXPECT_NEAR(customer->remainTime, 9.0f - 0.4f, 0.1f);
        slots.clear();
        for (const auto& icon : customer->activeProducts) {
            slots.push_back(SlotOf(*icon.Get()));
        }
        EXPECT_EQ(slots, (std::vector<std::string>{"Slot1", "Slot3"}));
        EXPECT_TRUE(customer->CheckFood(kBun));

        // The last dish: no patience back, and the customer leaves content.
        ASSERT_TRUE(spawner->ServeFoodId(kBun));
        // The two buns are handed over without a step in between, so the second must find its
        // order while the first dish is still on its way.
        ASSERT_TRUE(spawner->ServeFoodId(kBun));
        const float before = customer->remainTime;
        StepSeconds(0.4f);
        // A refill would add 4 seconds, so a margin of 1 is enough to show that none was given
        // after the last dish.
        EXPECT_LT(customer->remainTime, before + 1.0f);
        EXPECT_TRUE(customer->isLeaving);
        EXPECT_TRUE(customer->isCustomerHappy);
        EXPECT_EQ(listener.Count(PanlarkMessageType::OnOrderCompleted), 1);
        StepSeconds(8.0f);
        EXPECT_FALSE(customer->GetObject().ActiveSelf());
        EXPECT_EQ(flow->totalUnservedCustomer, 0);
    }
    // Gold and served dishes are reset for each row but these counters are not, so they add up one
    // customer from each of the two rows.
    EXPECT_EQ(flow->totalServerCustomer, 2);
    EXPECT_EQ(flow->totalCustomerVisited, 2);
    EXPECT_EQ(spawner->customersPool.size(), 2u);
}

TEST_F(CustomerTest, AnUnservedDepartureIsReportedOnlyWhilePlayingAndNotCheating)
{
    struct Row {
        const char* label;
        bool playing;
        bool cheat;
        int condition;
        int unserved;
        int warnings;
    };
    // Separates the count from the warning: an unserved departure counts whenever the level is
    // playing without the cheat, while the message also needs condition 3. The last two rows keep
    // condition 3 and must still report nothing.
    const std::vector<Row> rows{
        {"no-unserved condition", true, false, 3, 1, 1},
        {"another condition", true, false, 1, 1, 0},
        {"not playing", false, false, 3, 0, 0},
        {"cheat mode", true, true, 3, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        catalogue->currentLevel->conditionType = {row.condition, row.condition, row.condition};
        flow->isPlaying = row.playing;
        flow->isCheat = row.cheat;
        flow->totalUnservedCustomer = 0;
        flow->totalServerCustomer = 0;
        listener.heard.clear();
        CustomerController* customer = Seated({kBun});
        StepSeconds(kWaitTime + 0.5f);
        EXPECT_TRUE(customer->isLeaving);
        EXPECT_FALSE(customer->isCustomerHappy);
        EXPECT_EQ(flow->totalUnservedCustomer, row.unserved);
        // Goes up by one in all four rows, though nobody was served: it counts departures,
        // whatever the outcome and whether or not the level is playing.
        EXPECT_EQ(flow->totalServerCustomer, 1);
        // Fatal, because the search below dereferences its result and must not run when no warning
        // arrived.
        ASSERT_EQ(listener.Count(PanlarkMessageType::OnConditionViolate), row.warnings);
        if (row.warnings > 0) {
            const auto warning = std::find_if(listener.heard.begin(), listener.heard.end(), [](const auto& m) {
                return m.type == PanlarkMessageType::OnConditionViolate;
            });
            EXPECT_EQ(warning->GetInt(0), 3);
            // The warning carries a point 2 units above the customer as its second argument. Just
            // y is compared, as the customer is already walking sideways.
            EXPECT_NEAR(warning->GetPosition(1).y, customer->GetObject().Position().y + 2.0f, 0.01f);
        }
        // The seat is free at once, the icons go, the customer walks out to the pool.
        EXPECT_TRUE(std::any_of(spawner->freeSeats.begin(), spawner->freeSeats.end(),
                                [&](const auto& ref) { return ref.Get() == Seat(2); }));
        EXPECT_TRUE(customer->activeProducts.empty());
        StepSeconds(8.0f);
        EXPECT_FALSE(customer->GetObject().ActiveSelf());
    }
}

TEST_F(CustomerTest, ACustomerWhoLeavesUnservedWalksOutSourAndAServedOneHappy)
{
    struct Row {
        const char* label;
        bool served;
        bool sentAway;  // the level ended while it waited
    };
    // The first row learns the frustrated face of the last quarter of patience.
    const std::vector<Row> rows{
        {"patience ran out", false, false},
        {"sent away at the end", false, true},
        {"served", true, false},
    };
    // Filled by the first row and compared in all three, so that row has to stay first in the
    // table.
    engine::Sprite sour;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CustomerController* customer = Seated({kBun}, 1);
        auto* anim = customer->GetObject().GetComponent<game::CustomerAnimationController>();
        const engine::SkeletonAnimation* face = anim->skeletonAnimation.Get();
        if (row.served) {
            ASSERT_TRUE(spawner->ServeFoodId(kBun));
            StepSeconds(2.5f);
        } else if (row.sentAway) {
            spawner->StopSpawn();
            StepSeconds(1.5f);
        } else {
            // Leaves about one second of the 20, deep in the frustrated range. The 2.5 seconds
            // after it let the patience run out and catch the customer still walking.
            StepSeconds(kWaitTime - 1.0f);
            ASSERT_EQ(anim->currentAnim, "frustrating");
            sour = face->CurrentLook();
            StepSeconds(2.5f);
        }
        ASSERT_TRUE(customer->isLeaving);
        ASSERT_TRUE(customer->GetObject().ActiveSelf()) << "still walking out";
        EXPECT_EQ(anim->currentAnim, row.served ? "happy_out" : "move");
        // Both customers who left without food must show the very sprite learned in the first row,
        // and the served one must not. The second row never got frustrated while seated, so its
        // sour face comes from the departure itself.
        EXPECT_EQ(face->CurrentLook() == sour, !row.served);
        StepSeconds(8.0f);
        ASSERT_FALSE(customer->GetObject().ActiveSelf());

        // Its next visit walks in with the usual face.
        customer->Init(*left, *right, *Seat(2), {kBun}, false, false);
        StepFrames(2);
        EXPECT_EQ(anim->currentAnim, "move");
        EXPECT_NE(face->CurrentLook(), sour);
        // Sends the repeat visitor away and gives it time to walk out, so the next row starts with
        // an empty room.
        customer->StopCustomer();
        StepSeconds(12.0f);
    }
}

TEST_F(CustomerTest, StopSpawnSendsEverybodyAwayAndGivesTheHeldSeatBack)
{
    // With play off, the customers sent away below must not count as unserved, which a later check
    // confirms.
    flow->isPlaying = false;
    spawner->SpawnWave();
    // Two customers in (one seated, one walking), the run holding the seat of the third.
    StepSeconds(4.5f);
    // The later checks are written against this number, so they hold whatever the randomly chosen
    // seats and doors make it.
    const std::size_t present = spawner->activeCustomers.size();
    ASSERT_GE(present, 1u);
    std::vector<CustomerController*> customers;
    for (const auto& ref : spawner->activeCustomers) {
        customers.push_back(ref.Get());
    }
    spawner->StopSpawn();
    EXPECT_FALSE(spawner->isWorking);
    EXPECT_TRUE(spawner->activeCustomers.empty());
    // These pointers were saved before the stop because StopSpawn empties activeCustomers at once,
    // while the customers themselves still have to walk out.
    for (CustomerController* customer : customers) {
        EXPECT_TRUE(customer->isLeaving);
        EXPECT_FLOAT_EQ(customer->remainTime, 0.0f);
    }
    StepSeconds(10.0f);
    // Nobody else came, every seat is free again, everybody is back in the pool.
    EXPECT_EQ(AllCustomers().size(), present);
    // All three seats must be back: those of the customers and the one the run had set aside for
    // an arrival it never made.
    EXPECT_EQ(spawner->freeSeats.size(), 3u);
    EXPECT_EQ(spawner->customersPool.size(), present);
    EXPECT_EQ(flow->totalUnservedCustomer, 0);
    EXPECT_EQ(flow->totalServerCustomer, static_cast<int>(present));
    EXPECT_TRUE(spawner->IsIdle());
    // Stopping again changes nothing.
    spawner->StopSpawn();
    // The departure counter is the telling one: a second stop that reached the same customers
    // again would raise it.
    EXPECT_EQ(flow->totalServerCustomer, static_cast<int>(present));
}

TEST_F(CustomerTest, AnAddedWaveBringsAtMostTheWavesCustomers)
{
    struct Row {
        const char* label;
        int asked;
        int arrived;
    };
    // The wave holds four customers, so the request is capped: 2 gives 2, 9 gives 4, and 0 ends
    // the run with nobody.
    const std::vector<Row> rows{{"fewer than the wave", 2, 2}, {"more than the wave", 9, 4}, {"none", 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        listener.heard.clear();
        spawner->SpawnAdditionWave(row.asked);
        // Long enough for every customer to come in and for the seats to turn over.
        for (int second = 0; second < 60 && !spawner->IsIdle(); ++second) {
            StepSeconds(1.0f);
        }
        EXPECT_TRUE(spawner->IsIdle());
        // Orders stand in for arrivals here, because a customer of this wave asks for one dish and
        // so sends one message.
        EXPECT_EQ(listener.Count(PanlarkMessageType::OnFoodOrder), row.arrived);
        StepSeconds(6.0f);
    }
}

TEST_F(CustomerTest, AnAddedWaveReplacesTheRunningOneAndKeepsEverySeat)
{
    spawner->SpawnWave();
    // The first customer is in; the run now holds a seat for the second.
    StepSeconds(2.5f);
    ASSERT_EQ(spawner->activeCustomers.size(), 1u);
    // The stopped run had set a seat aside for its second customer. Of three seats, one is taken
    // by the first customer and one by the added one, so one must be free; a seat lost with the
    // old run would leave none.
    spawner->SpawnAdditionWave(1);
    StepSeconds(5.0f);
    EXPECT_EQ(spawner->activeCustomers.size(), 2u);
    EXPECT_FALSE(spawner->isWorking);
    // Two seats taken, one free: the seat held by the stopped run came back.
    EXPECT_EQ(spawner->freeSeats.size(), 1u);
}

TEST_F(CustomerTest, AWaveNobodyCanServeBringsNobodyAndEndsItsRun)
{
    // One readable entry and one that is not a number. The run has to step over what it cannot
    // turn into a customer and still finish, instead of waiting for arrivals that never come.
    catalogue->currentLevel->waves = {"4_x_1", "4_x_1", "4_x_1"};
    spawner->SpawnWave();
    StepSeconds(8.0f);
    // Only the readable customer with an orderable dish came.
    EXPECT_EQ(listener.Count(PanlarkMessageType::OnFoodOrder), 1);
    EXPECT_FALSE(spawner->isWorking);
    EXPECT_TRUE(log.Contains("nobody comes"));
}

TEST_F(CustomerTest, PuddingFreezesAndRefillsPatienceAndNewcomersArriveFrozen)
{
    CustomerController* first = Seated({kBun}, 1);
    // Set low so that the refill shows: the pudding lifts it from 4 straight to the full 20.
    first->remainTime = 4.0f;
    spawner->OnPuddingActive();
    EXPECT_FLOAT_EQ(first->remainTime, kWaitTime);
    ASSERT_NE(first->puddingEffect.Get(), nullptr);
    // Comes in while the pudding is active, so it must take over the frozen state on arrival; its
    // patience is still exactly full three seconds after sitting down.
    CustomerController* second = Seated({kBun}, 3, false);
    EXPECT_TRUE(second->isUnderPuddingEffect);
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(first->remainTime, kWaitTime);
    EXPECT_FLOAT_EQ(second->remainTime, kWaitTime);
    spawner->OnPuddingDeactive();
    // The effect object is gone by the next frame, so one step is needed before the reference
    // reads as null.
    StepFrames(1);
    EXPECT_EQ(first->puddingEffect.Get(), nullptr);
    StepSeconds(1.0f);
    EXPECT_LT(first->remainTime, kWaitTime);
    EXPECT_LT(second->remainTime, kWaitTime);
}

TEST_F(CustomerTest, TheSpawnerPicksALookNotPresentAndReusesPooledCustomers)
{
    // Both lists are cut to the same two looks. With one look present a single choice is left,
    // which makes the random pick predictable.
    spawner->customerTemplates.resize(2);
    spawner->customerIds = {spawner->customerTemplates[0].customerId, spawner->customerTemplates[1].customerId};
    const CustomerController* a = Seated({kBun}, 1);
    const CustomerController* b = Seated({kBun}, 2);
    EXPECT_NE(a->customerId, b->customerId);
    // The variable points to a const customer, so the component is fetched again through its
    // object to get one that can be stopped.
    a->GetObject().GetComponent<CustomerController>()->StopCustomer();
    StepSeconds(8.0f);
    ASSERT_EQ(spawner->customersPool.size(), 1u);
    const CustomerController* c = Seated({kBun}, 3);
    // The only look not present is the pooled one's, and the pooled customer comes back.
    EXPECT_EQ(c, a);
    EXPECT_TRUE(spawner->customersPool.empty());
    EXPECT_EQ(AllCustomers().size(), 2u);
}

TEST_F(CustomerTest, ATutorialCustomerSetsItselfUpWhenItsScriptActivatesIt)
{
    engine::Object* seat = Seat(2);
    engine::Object* exit = right;
    const auto* look = engine.Templates().Find(game::CustomerTemplates::TemplateName(100));
    ASSERT_NE(look, nullptr);
    // Placed by hand: its seat, exit and order come from its scene; it waits inactive for its step.
    engine.Templates().Register("TutorialCustomer", [&](engine::Object& root) {
        (*look)(root);
        // The regular look has already built the whole customer by now; this part just sets what a
        // scene would set by hand. The lambda captures the test's locals by reference, so the
        // template may be instantiated only while this test runs.
        auto* customer = root.GetComponent<CustomerController>();
        customer->IsTut = true;
        customer->waitTimePercent = 0.5f;
        customer->seatTarget = seat;
        customer->exitTarget = exit;
        customer->foodOrders = {kBun};
        root.SetActive(false);
    });
    engine::Object* object = engine.Instantiate("TutorialCustomer", left->Position());
    auto* customer = object->GetComponent<CustomerController>();
    StepSeconds(1.0f);
    // While inactive, the customer must neither appear in the spawner's list nor start walking.
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_TRUE(spawner->activeCustomers.empty());

    object->SetActive(true);
    StepSeconds(6.0f);
    EXPECT_FLOAT_EQ(customer->speed, CustomerController::kTutorialSpeed);
    ASSERT_TRUE(customer->isWaiting);
    // Half of the tutorial wait time, less what ran down since it sat down. The walk takes an
    // unknown part of the 6 seconds, hence the wide tolerance.
    EXPECT_NEAR(customer->remainTime, 0.5f * CustomerController::kTutorialWaitTime, 3.0f);
    ASSERT_EQ(spawner->activeCustomers.size(), 1u);
    EXPECT_EQ(spawner->activeCustomers[0].Get(), customer);
    // Nobody removed the seat from the free list by hand here, so the customer's own set-up has to
    // claim it.
    EXPECT_TRUE(std::none_of(spawner->freeSeats.begin(), spawner->freeSeats.end(),
                             [&](const auto& ref) { return ref.Get() == seat; }));
    // Serving goes through the spawner, which shows that a customer placed by hand can be found
    // like one it spawned.
    EXPECT_TRUE(spawner->ServeFoodId(kBun));
}

}  // namespace
