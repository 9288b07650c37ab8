/*
 * Drives the kitchen counter through small scenes: dispensers, plates, toppings, the bin, plate
 * layouts and machine groups, with fake stations and a recording audio device to observe them. The
 * fixture sets up the store, level, food pool, game flow, customer spawner and message bus before
 * a test body runs. A test then creates its objects, sets their fields, and calls engine.Step()
 * before it acts, so level, unlock state and lists must be in place by that step. Actions go in as
 * direct calls or as taps on a named object, and the results are read from component state, the
 * sounds played and the messages heard. Table-driven tests run all their rows in one engine, so
 * each row resets or destroys what it used.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/StoreFixture.h"
#include "game/core/AudioController.h"
#include "game/core/IMessageHandle.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/AlignPlatePosition.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodFactory.h"
#include "game/kitchen/CroissantMachineSpriteController.h"
#include "game/kitchen/GrillMachineController.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/MultiWaterMachine.h"
#include "game/kitchen/OrangePlate.h"
#include "game/kitchen/PlateLevelController.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/kitchen/TrashBinController.h"
#include "game/play/CustomerController.h"
#include "game/play/CustomerFactory.h"
#include "game/play/GameController.h"
#include "game/scenes/kitchen/CounterTemplates.h"
#include "game/scenes/kitchen/FoodTemplates.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/services/RecordingAudioDevice.h"

namespace {

using game::CounterTemplates;
using game::FoodBase;
using game::ServePlateController;

// Ingredient ids of the store fixture's restaurant: 101 is open from the start, 102 from level 2.
constexpr int kBun = 101;
constexpr int kPatty = 102;
// The combined food's id is the sum, 101 + 102 = 203. It comes out the same whether the patty
// joins a bun, as in the plate test, or the bun joins a patty, as in the topping test.
constexpr int kBurger = kBun + kPatty;
// Matches no entry in the pool's foodTemplates, so it can be neither stored as a dish nor merged
// into one.
constexpr int kNoTemplate = 999;
// Store fixture machines: 5 has 1, 2 or 3 units by level; 555 is not configured.
constexpr int kGroupMachine = 5;
constexpr int kUnknownMachine = 555;

// A station that takes an ingredient only while it is free; counts what it took.
class CountingStation : public game::Machine {
public:
    // Drops to false on a successful fill and stays there until the test sets it again, so one
    // station takes at most one ingredient per reset.
    bool free = true;
    // The answer ServeFood gives. Serving does not change it, so a station set to serve can do so
    // repeatedly.
    bool serves = false;
    int fills = 0;
    int serveCalls = 0;

    bool FillIngredent() override
    {
        if (!free) {
            return false;
        }
        free = false;
        ++fills;
        return true;
    }
    bool ServeFood() override
    {
        // Counted before the answer is known, so a test can tell a station that was asked and
        // refused from one that was passed over.
        ++serveCalls;
        return serves;
    }
    void TossFood() override {}
};

// Keeps a copy of each message it is handed, in order of arrival, so the contents can be checked
// after the sender has finished.
class Listener : public game::IMessageHandle {
public:
    void Handle(const game::Message& message) override { heard.push_back(message); }
    std::vector<game::Message> heard;
};

class CounterTest : public tests::StoreFixture {
protected:
    // Builds the shared scene in dependency order: the audio device goes in before the controller
    // that plays through it, and the store is loaded before the chapter and level are chosen.
    // Level 1 of chapter 1 is what leaves the bun open and the patty locked.
    CounterTest()
    {
        auto recording = std::make_unique<services::RecordingAudioDevice>();
        // The raw pointer is taken before the move. Moving the unique_ptr hands over ownership but
        // leaves the device at the same address, so audio remains usable while the engine's
        // services hold it.
        audio = recording.get();
        engine.Services().Add<services::AudioDevice>(std::move(recording));
        engine.CreateObject("Audio")->AddComponent<game::AudioController>();
        bus = engine.CreateObject("Bus")->AddComponent<game::MessageManager>();
        AddNeighbours();
        store = &StartStore();
        store->LoadData();
        store->currentChapter = 1;
        catalogue = game::LevelDataController::Instance(engine);
        catalogue->LoadLevel(1, 1);
        game::RegisterFoodTemplate(engine.Templates(), "Bun", {"\xF0\x9F\x8D\x9E"});
        game::RegisterFoodTemplate(engine.Templates(), "Burger", {"\xF0\x9F\x8D\x94"});
        pool = engine.CreateObject("FoodFactory")->AddComponent<game::FoodFactory>();
        // Each entry ties a food id and its ingredient list to a template registered above by
        // name. The patty shares the bun's template, so the tests tell foods apart by id and not
        // by picture.
        pool->foodTemplates = {{FoodBase{kBun, {kBun}}, "Bun"},
                               {FoodBase{kPatty, {kPatty}}, "Bun"},
                               {FoodBase{kBurger, {kBun, kPatty}}, "Burger"}};
        flow = engine.CreateObject("GameController")->AddComponent<game::GameController>();
        spawner = engine.CreateObject("CustomerFactory")->AddComponent<game::CustomerFactory>();
        engine.Step();
        // Drops any sound made while the scene started, so a test begins with an empty record.
        audio->ClearCalls();
    }

    // Returns a plate that has been built but not yet stepped. Callers set its id and sound names
    // first, then step the engine.
    ServePlateController* MakePlate(const char* name, engine::Vec3 position)
    {
        engine::Object* object = engine.CreateObject(name);
        object->SetPosition(position);
        CounterTemplates::BuildServePlate(*object);
        return object->GetComponent<ServePlateController>();
    }

    CountingStation* MakeStation(const char* name)
    {
        return engine.CreateObject(name)->AddComponent<CountingStation>();
    }

    // The id has to be set before the caller's next step, because the tests read
    // isIngredientUnlocked straight after it. With kBun the holder comes up open, with kPatty
    // locked.
    game::IngredientHolder* MakeHolder(const char* name, int ingredientId, engine::Vec3 position)
    {
        engine::Object* object = engine.CreateObject(name);
        object->SetPosition(position);
        CounterTemplates::BuildIngredientHolder(*object);
        CounterTemplates::DressDispenser(*object, "\xF0\x9F\x8D\x9E");
        auto* holder = object->GetComponent<game::IngredientHolder>();
        holder->id = ingredientId;
        holder->clickAudio = "click";
        return holder;
    }

    // The topping is always a bun here, so a plate holding a patty can take it (102 + 101 = 203),
    // while one already holding a burger cannot.
    game::ToppingIngredient* MakeTopping(const char* name, engine::Vec3 position)
    {
        engine::Object* object = engine.CreateObject(name);
        object->SetPosition(position);
        CounterTemplates::BuildToppingIngredient(*object);
        auto* topping = object->GetComponent<game::ToppingIngredient>();
        topping->foodId = kBun;
        return topping;
    }

    // The customer joins the spawner's active list only once its fields are filled in. waitTime is
    // the same 30 seconds for each one, so patience differs between customers only through
    // remainTime.
    game::CustomerController* AddCustomer(const char* name, float patience, bool waiting, std::vector<int> orders)
    {
        auto* customer = engine.CreateObject(name)->AddComponent<game::CustomerController>();
        customer->remainTime = patience;
        customer->waitTime = 30.0f;
        customer->isWaiting = waiting;
        customer->foodOrders = std::move(orders);
        spawner->AddActiveCustomer(*customer);
        return customer;
    }

    // Gives 0 for an empty plate, which matches none of the food ids used here, so one comparison
    // checks both that there is food and which food it is. HasFood is asked first because
    // activeFood may refer to nothing.
    int HeldId(const ServePlateController& plate) const
    {
        return plate.HasFood() ? plate.activeFood.Get()->FoodId() : 0;
    }

    // These pointers are borrowed: the objects belong to the engine or its services, and the
    // fixture does not delete them.
    services::RecordingAudioDevice* audio = nullptr;
    game::MessageManager* bus = nullptr;
    game::DataController* store = nullptr;
    game::LevelDataController* catalogue = nullptr;
    game::FoodFactory* pool = nullptr;
    game::GameController* flow = nullptr;
    game::CustomerFactory* spawner = nullptr;
};

// Each row varies whether the first station is free and shown, and whether the second is free. In
// the hidden row the first station is free as well, so being hidden is the one reason it can be
// passed over.
TEST_F(CounterTest, ADispenserOffersItsIngredientToItsShownStationsInListOrder)
{
    struct Row {
        const char* label;
        bool firstFree;
        bool firstShown;
        bool secondFree;
        int firstFills;
        int secondFills;
        bool taken;
    };
    const Row rows[] = {
        {"the first free station takes it", true, true, true, 1, 0, true},
        {"a busy first station passes it on", false, true, true, 0, 1, true},
        {"a hidden first station is skipped", true, false, true, 0, 1, true},
        {"every station busy: nobody takes it", false, true, false, 0, 0, false},
    };
    game::IngredientHolder* holder = MakeHolder("Holder", kBun, {0.0f, -3.0f, 0.0f});
    CountingStation* first = MakeStation("First");
    CountingStation* second = MakeStation("Second");
    holder->machines = {first, second};
    engine.Step();
    // The rows all presume an open dispenser. A locked one would refuse each offer and make their
    // results meaningless, so the test stops here instead.
    ASSERT_TRUE(holder->isIngredientUnlocked);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        first->free = row.firstFree;
        first->fills = 0;
        first->GetObject().SetActive(row.firstShown);
        second->free = row.secondFree;
        second->fills = 0;
        audio->ClearCalls();
        EXPECT_EQ(holder->AddIngredient(), row.taken);
        EXPECT_EQ(first->fills, row.firstFills);
        EXPECT_EQ(second->fills, row.secondFills);
        // The click sounds whether or not a station took it.
        EXPECT_EQ(audio->PlayedSfx(), (std::vector<std::string>{"click"}));
        first->GetObject().SetActive(true);
    }
}

// Covers the path from input to station: the other dispenser test calls AddIngredient directly,
// whereas this one reaches it through a tap.
TEST_F(CounterTest, ATapOnADispenserStartsTheStation)
{
    game::IngredientHolder* holder = MakeHolder("Holder", kBun, {0.0f, -3.0f, 0.0f});
    CountingStation* station = MakeStation("Station");
    holder->machines = {station};
    engine.Step();
    ASSERT_TRUE(Tap("Holder"));
    EXPECT_EQ(station->fills, 1);
}

// The patty opens at level 2 and the fixture loads level 1, so this holder starts locked. Its
// first child is hidden and a child named Lock can be found under it.
TEST_F(CounterTest, ALockedDispenserShowsItsLockAndStartsNothing)
{
    game::IngredientHolder* holder = MakeHolder("Holder", kPatty, {0.0f, -3.0f, 0.0f});
    CountingStation* station = MakeStation("Station");
    holder->machines = {station};
    engine.Step();
    engine::Object& object = holder->GetObject();
    EXPECT_FALSE(holder->isIngredientUnlocked);
    EXPECT_FALSE(object.Child(0)->ActiveSelf());
    EXPECT_TRUE(engine.FindObject("Holder/Lock") != nullptr);
    ASSERT_TRUE(Tap("Holder"));
    // One frame is let through after the tap so that a press animation, had one started, would
    // already show in the scale checked below.
    StepFrames(1);
    EXPECT_EQ(station->fills, 0);
    EXPECT_TRUE(audio->PlayedSfx().empty());
    EXPECT_EQ(object.LocalScale(), engine::Vec3::One());
}

// Taps land two frames apart, before the press animation has settled. If a tap took the half-grown
// scale as its new rest size, the growth would compound from tap to tap. The ceiling is therefore
// a single press above rest: 0.8 * 1.05 = 0.84, plus a small tolerance for rounding.
TEST_F(CounterTest, QuickTapsAlwaysBringTheDispenserBackToItsRestScale)
{
    game::IngredientHolder* holder = MakeHolder("Holder", kBun, {0.0f, -3.0f, 0.0f});
    // A rest scale other than one shows that the dispenser returns to the size the scene gave it
    // and not to a fixed value. It is set before the step so that it is in place when the holder
    // starts.
    holder->GetObject().SetLocalScale({0.8f, 0.8f, 1.0f});
    engine.Step();
    for (int tap = 0; tap < 4; ++tap) {
        holder->AddIngredient();
        StepFrames(2);
        EXPECT_LE(holder->GetObject().LocalScale().x, 0.8f * 1.05f + 1e-4f);
    }
    StepSeconds(0.5f);
    EXPECT_EQ(holder->GetObject().LocalScale(), engine::Vec3(0.8f, 0.8f, 1.0f));
}

// Walks one plate through its states: empty, holding a bun, then holding a burger. A refusal must
// leave the state as it was, so the held food is checked again after each refused call.
TEST_F(CounterTest, APlateHoldsOneFoodAndRefusesWhatItCannotTake)
{
    ServePlateController* plate = MakePlate("Plate", {0.0f, -1.0f, 0.0f});
    engine.Step();
    EXPECT_FALSE(plate->AddIngredient(kPatty));  // empty plate
    EXPECT_FALSE(plate->StoreCookedFood(kNoTemplate));
    EXPECT_FALSE(plate->HasFood());
    ASSERT_TRUE(plate->StoreCookedFood(kBun));
    // Kept so the check after the refused patty can compare the object itself; an equal id alone
    // would not show that the same food stayed on the plate.
    game::Food* held = plate->activeFood.Get();
    EXPECT_EQ(held->GetObject().Parent(), &plate->GetObject());
    EXPECT_FALSE(plate->StoreCookedFood(kPatty));
    EXPECT_EQ(plate->activeFood.Get(), held);
    EXPECT_FALSE(plate->AddIngredient(kNoTemplate));  // no recipe: the food stays
    EXPECT_EQ(HeldId(*plate), kBun);
    EXPECT_TRUE(plate->AddIngredient(kPatty));
    EXPECT_EQ(HeldId(*plate), kBurger);
}

// Dish pictures are indexed by level minus one, so the level 3 set here selects dishSprites[2].
TEST_F(CounterTest, ThePlateLevelPicksTheDishPictureUnlessThePlateKeepsItsOwn)
{
    store->SetMachineStage(100, 3, 0, false);
    ServePlateController* plate = MakePlate("Plate", {0.0f, -1.0f, 0.0f});
    plate->id = 100;
    engine::Object* orangeObject = engine.CreateObject("Orange");
    auto* dish = orangeObject->AddComponent<engine::SpriteRenderer>();
    const engine::Sprite own = engine::Sprite::Circle(engine::Color::Hex(0xFF9800));
    dish->sprite = own;
    auto* orange = orangeObject->AddComponent<game::OrangePlate>();
    orange->id = 100;
    orange->dish = dish;
    // The orange plate gets the same id, and so the same level, and the same picture list as the
    // ordinary plate. Its kept sprite can then only come from its own type's behaviour, not from a
    // lack of pictures.
    orange->dishSprites = plate->dishSprites;
    engine.Step();
    EXPECT_EQ(plate->dish.Get()->sprite, plate->dishSprites[2]);
    EXPECT_EQ(dish->sprite, own);
}

// The two calls stand in for a station going down its plates: a false answer means try the next
// one, and a full plate must give that answer without losing its food.
TEST_F(CounterTest, AStationOfferSkipsAFullPlateAndTheNextOneTakesIt)
{
    ServePlateController* full = MakePlate("Full", {-1.0f, -1.0f, 0.0f});
    ServePlateController* empty = MakePlate("Empty", {1.0f, -1.0f, 0.0f});
    engine.Step();
    ASSERT_TRUE(full->StoreCookedFood(kPatty));
    EXPECT_FALSE(full->StoreCookedFood(kBun));
    EXPECT_TRUE(empty->StoreCookedFood(kBun));
    EXPECT_EQ(HeldId(*full), kPatty);
    EXPECT_EQ(HeldId(*empty), kBun);
}

// The plates are listed so that each early one is unsuitable for a different reason: Done holds a
// burger, which has no recipe with a bun, and Hidden holds a fitting patty but is not shown. First
// is then the earliest match, and Second shows that one tap merges into one plate only.
TEST_F(CounterTest, AToppingMergesIntoTheFirstShownPlateWhoseFoodTakesIt)
{
    ServePlateController* done = MakePlate("Done", {-3.0f, -1.0f, 0.0f});
    ServePlateController* hidden = MakePlate("Hidden", {-1.0f, -1.0f, 0.0f});
    ServePlateController* first = MakePlate("First", {1.0f, -1.0f, 0.0f});
    ServePlateController* second = MakePlate("Second", {3.0f, -1.0f, 0.0f});
    game::ToppingIngredient* topping = MakeTopping("Topping", {0.0f, -3.0f, 0.0f});
    topping->plates = {done, hidden, first, second};
    engine.Step();
    ASSERT_TRUE(done->StoreCookedFood(kBurger));
    for (ServePlateController* plate : {hidden, first, second}) {
        ASSERT_TRUE(plate->StoreCookedFood(kPatty));
    }
    // Hidden only after it has been given its patty, so that its food would fit and visibility
    // alone rules it out.
    hidden->GetObject().SetActive(false);
    audio->ClearCalls();

    ASSERT_TRUE(Tap("Topping"));
    EXPECT_TRUE(topping->isHavePlate);
    EXPECT_EQ(HeldId(*done), kBurger);
    EXPECT_EQ(HeldId(*first), kBurger);
    EXPECT_EQ(HeldId(*second), kPatty);

    // Only the hidden plate's food would take it now.
    second->GetObject().SetActive(false);
    // After the first tap both Done and First hold burgers, and the two patties left are on hidden
    // plates. The second tap therefore finds no plate, isHavePlate goes back to false, and this
    // clip is the sound expected for it.
    game::AudioController::Instance(engine)->tapNoneClip = "tap_none";
    audio->ClearCalls();
    ASSERT_TRUE(Tap("Topping"));
    EXPECT_FALSE(topping->isHavePlate);
    EXPECT_EQ(HeldId(*hidden), kPatty);
    EXPECT_EQ(HeldId(*first), kBurger);
    EXPECT_EQ(audio->PlayedSfx(), (std::vector<std::string>{"tap_none"}));
}

// Two customers have less time left than the right one but do not qualify: Walking (1 second) is
// not waiting yet and Other (2 seconds) wants a burger. Of the two who do, Hurried at 6 seconds
// beats Calm at 20. Calm is added first, so taking the first match in the list would pick the
// wrong one.
TEST_F(CounterTest, APlateTapServesTheLeastPatientWaitingCustomerWhoWantsTheDish)
{
    ServePlateController* plate = MakePlate("Plate", {0.0f, -1.0f, 0.0f});
    plate->foodServeSfx = "serve";
    engine.Step();
    game::CustomerController* calm = AddCustomer("Calm", 20.0f, true, {kBun});
    game::CustomerController* other = AddCustomer("Other", 2.0f, true, {kBurger});
    game::CustomerController* walking = AddCustomer("Walking", 1.0f, false, {kBun});
    game::CustomerController* hurried = AddCustomer("Hurried", 6.0f, true, {kBun});
    ASSERT_TRUE(plate->StoreCookedFood(kBun));
    audio->ClearCalls();

    ASSERT_TRUE(Tap("Plate"));
    EXPECT_FALSE(plate->HasFood());
    EXPECT_TRUE(hurried->foodOrders.empty());
    EXPECT_EQ(calm->foodOrders, std::vector<int>{kBun});
    EXPECT_EQ(other->foodOrders, std::vector<int>{kBurger});
    EXPECT_EQ(walking->foodOrders, std::vector<int>{kBun});
    EXPECT_EQ(audio->PlayedSfx(), (std::vector<std::string>{"serve"}));
}

// No customer is added, so neither tap can serve. An empty plate answers with tapNone and a full
// one with tapPlate, and the full plate keeps its food.
TEST_F(CounterTest, APlateTapThatServesNothingPlaysItsRefusalSound)
{
    ServePlateController* plate = MakePlate("Plate", {0.0f, -1.0f, 0.0f});
    plate->tapNone = "tap_none";
    plate->tapPlate = "tap_plate";
    engine.Step();
    ASSERT_TRUE(Tap("Plate"));
    EXPECT_EQ(audio->PlayedSfx(), (std::vector<std::string>{"tap_none"}));
    ASSERT_TRUE(plate->StoreCookedFood(kBun));
    StepSeconds(1.0f);  // well past a double tap
    audio->ClearCalls();
    ASSERT_TRUE(Tap("Plate"));
    EXPECT_EQ(audio->PlayedSfx(), (std::vector<std::string>{"tap_plate"}));
    EXPECT_EQ(HeldId(*plate), kBun);
}

// No tap is made: the plate serves by itself as frames pass. A waiting customer who wants
// something else must not trigger it, so three frames go by with the bun still there, and one
// frame is enough once a customer orders a bun.
TEST_F(CounterTest, WithAutoServeAPlateWaitsForACustomerWhoNeedsItsFood)
{
    // Set before the plate's first step, so the item is already in the level's list when the plate
    // starts.
    catalogue->items = {game::ServePlateController::kAutoServeItem};
    ServePlateController* plate = MakePlate("Plate", {0.0f, -1.0f, 0.0f});
    engine.Step();
    ASSERT_TRUE(plate->StoreCookedFood(kBun));
    AddCustomer("Other", 5.0f, true, {kBurger});
    StepFrames(3);
    EXPECT_EQ(HeldId(*plate), kBun);
    game::CustomerController* wanting = AddCustomer("Wanting", 9.0f, true, {kBun});
    StepFrames(1);
    EXPECT_FALSE(plate->HasFood());
    EXPECT_TRUE(wanting->foodOrders.empty());
}

// Throws fall at about 0, 0.3, 0.5 and 0.6 seconds after the bin starts. The first is too close to
// the start, the second is sent, the third comes 0.2 seconds after that and is held back, and the
// fourth is 0.3 seconds after the last one sent, so it goes out: two messages. A held-back throw
// does not restart the wait, or the fourth would be held back too.
TEST_F(CounterTest, TheBinSendsTheConditionBreachAtMostOncePerQuarterSecond)
{
    struct Row {
        const char* label;
        int condition;
        bool playing;
        std::size_t messages;
    };
    const Row rows[] = {
        {"nothing may be thrown away", game::GameController::kConditionNoThrow, true, 2},
        {"another condition", game::GameController::kConditionNoBurn, true, 0},
        {"not playing", game::GameController::kConditionNoThrow, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // All three entries get the same condition, so the row's outcome does not depend on which
        // of them is looked at.
        catalogue->currentLevel->conditionType = {row.condition, row.condition, row.condition};
        flow->isPlaying = row.playing;
        // The game controller outlives the rows, so the previous row's four foods have to be
        // cleared before this row's are compared.
        flow->throwFoods.clear();
        engine::Object* object = engine.CreateObject("TrashBin");
        CounterTemplates::BuildTrashBin(*object);
        auto* bin = object->GetComponent<game::TrashBinController>();
        engine.Step();
        Listener listener;
        bus->AddSubcriber(game::PanlarkMessageType::OnConditionViolate, listener);

        bin->TossTrash(kBun);  // within a quarter second of the bin's start
        StepSeconds(0.3f);
        bin->TossTrash(kBun);
        StepSeconds(0.2f);
        bin->TossTrash(kPatty);
        StepSeconds(0.1f);
        bin->TossTrash(kBurger);

        // All four throws are recorded in each row, in order. The time limit, the level's
        // condition and the playing flag affect only the message.
        EXPECT_EQ(flow->throwFoods, (std::vector<int>{kBun, kBun, kPatty, kBurger}));
        ASSERT_EQ(listener.heard.size(), row.messages);
        for (const game::Message& message : listener.heard) {
            // The message carries the broken condition at index 0 and the bin that sent it at
            // index 2.
            EXPECT_EQ(message.GetInt(0), game::GameController::kConditionNoThrow);
            EXPECT_EQ(message.GetSender(2), bin);
        }
        // The listener is local to the loop body, so it has to leave the bus before the iteration
        // ends and it goes out of scope.
        bus->RemoveSubcriber(game::PanlarkMessageType::OnConditionViolate, listener);
        object->Destroy();
        engine.Step();
    }
}

// The number shown is the smaller of the plates present and the plates owned, and the first ones
// in the list are those shown. With three plates and two owned, plates 0 and 1 show and plate 2 is
// hidden.
TEST_F(CounterTest, PlateLayoutShowsNoMorePlatesThanItHasOrOwns)
{
    struct Row {
        const char* label;
        int plates;
        int machineId;
        int shown;
    };
    // The plate machine (100) is open from level 1 with two plates at level 1.
    const Row rows[] = {
        {"more plates than owned", 3, 100, 2},
        {"fewer plates than owned", 1, 100, 1},
        {"locked machine", 3, 555, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::vector<engine::WeakRef<ServePlateController>> plates;
        for (int i = 0; i < row.plates; ++i) {
            plates.emplace_back(MakePlate(("Plate" + std::to_string(i)).c_str(), {i * 1.5f, -1.0f, 0.0f}));
        }
        // In the row with one plate this makes a list of two entries for a machine that owns two,
        // yet only one may be counted as shown. The count must therefore come from real plates and
        // not from the list's length.
        plates.emplace_back(nullptr);  // a plate missing from the scene is skipped
        engine::Object* object = engine.CreateObject("PlateLevel");
        auto* layout = object->AddComponent<game::PlateLevelController>();
        layout->machineId = row.machineId;
        layout->plates = plates;
        engine.Step();
        EXPECT_EQ(layout->ShownCount(), row.shown);
        for (int i = 0; i < row.plates; ++i) {
            EXPECT_EQ(plates[static_cast<std::size_t>(i)].Get()->IsShown(), i < row.shown) << "plate " << i;
        }
        for (auto& ref : plates) {
            if (ServePlateController* plate = ref.Get()) {
                plate->GetObject().Destroy();
            }
        }
        object->Destroy();
        // Steps once after destroying, so the removals are dealt with before the next row creates
        // objects with the same names.
        engine.Step();
    }
}

// Point 0 is the place for a lone plate, and points 1 and 2 are for a pair. At level 1 only the
// first plate moves, at level 2 both do, and at level 3 neither does even though all three points
// are given. In the last row point 2 is absent, so the second plate keeps its rest position while
// the first still moves to point 1.
TEST_F(CounterTest, PlateAlignmentFollowsThePlateLevelAndSkipsMissingPoints)
{
    struct Row {
        const char* label;
        int level;
        std::vector<engine::Vec3> points;
        engine::Vec3 first;
        engine::Vec3 second;
    };
    const engine::Vec3 firstRest{-2.0f, -1.0f, 0.0f};
    const engine::Vec3 secondRest{2.0f, -1.0f, 0.0f};
    const std::vector<engine::Vec3> points{{0.0f, -1.0f, 0.0f}, {-0.8f, -1.0f, 0.0f}, {0.8f, -1.0f, 0.0f}};
    const std::vector<Row> rows{
        {"level 1 centres the one plate", 1, points, points[0], secondRest},
        {"level 2 spreads two plates", 2, points, points[1], points[2]},
        {"level 3 keeps the scene's places", 3, points, firstRest, secondRest},
        {"a missing point leaves its plate", 2, {points[0], points[1]}, points[1], secondRest},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Overwrites the level left by the previous row, and comes before the step that aligns the
        // new plates.
        store->SetMachineStage(100, row.level, 0, false);
        ServePlateController* first = MakePlate("First", firstRest);
        ServePlateController* second = MakePlate("Second", secondRest);
        engine::Object* object = engine.CreateObject("Align");
        auto* align = object->AddComponent<game::AlignPlatePosition>();
        align->id = 100;
        align->positionList = row.points;
        align->servePlates = {first, second};
        engine.Step();
        EXPECT_EQ(first->GetObject().Position(), row.first);
        EXPECT_EQ(second->GetObject().Position(), row.second);
        for (engine::Object* gone : {&first->GetObject(), &second->GetObject(), object}) {
            gone->Destroy();
        }
        engine.Step();
    }
}

// At level 2 the group works with units 0 and 1; unit 2 is in the list but stays hidden and is not
// asked. Asking stops at the first unit that serves, so the calls are 1, 0, 0 when unit 0 does and
// 1, 1, 0 when neither does.
TEST_F(CounterTest, TheDrinkGroupAsksOnlyTheUnitsBelowItsMachineLevel)
{
    struct Row {
        const char* label;
        bool firstServes;
        std::vector<int> calls;
        bool served;
    };
    const Row rows[] = {
        {"the first unit serves", true, {1, 0, 0}, true},
        {"nobody serves: units 0 and 1 only", false, {1, 1, 0}, false},
    };
    store->SetMachineStage(kGroupMachine, 2, 0, false);
    // Gives the refusal a clip, so a group that serves nobody leaves exactly one sound in the
    // record, however many units it asked.
    game::AudioController::Instance(engine)->tapNoneClip = "tap_none";
    engine::Object* object = engine.CreateObject("Drinks");
    auto* group = object->AddComponent<game::MultiWaterMachine>();
    std::vector<CountingStation*> units;
    for (int i = 0; i < 3; ++i) {
        units.push_back(MakeStation(("Drink" + std::to_string(i)).c_str()));
        // The machine id is put on the units, not on the group, and has to be there before the
        // step after which the group's level is read.
        units.back()->id = kGroupMachine;
        group->machines.emplace_back(units.back());
        group->machineBodies.emplace_back(engine.CreateObject("Body" + std::to_string(i)));
    }
    engine.Step();
    EXPECT_EQ(group->machineLevel, 2);
    EXPECT_TRUE(units[1]->GetObject().ActiveSelf());
    EXPECT_FALSE(units[2]->GetObject().ActiveSelf());
    // Unlike the units, the bodies do not add up with level: the one at index level minus one is
    // shown and the lower one is hidden.
    EXPECT_FALSE(group->machineBodies[0].Get()->ActiveSelf());
    EXPECT_TRUE(group->machineBodies[1].Get()->ActiveSelf());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        for (CountingStation* unit : units) {
            unit->serveCalls = 0;
        }
        units[0]->serves = row.firstServes;
        audio->ClearCalls();
        EXPECT_EQ(group->ServeFood(), row.served);
        EXPECT_EQ(group->isServeFood, row.served);
        EXPECT_EQ((std::vector<int>{units[0]->serveCalls, units[1]->serveCalls, units[2]->serveCalls}), row.calls);
        EXPECT_EQ(audio->PlayedSfx().size(), row.served ? 0u : 1u);
    }
}

// Pairs each lock with the station at the same index and keeps to the shorter list: the grill has
// three locks for two stations, and the croissant side has a null second lock with no station
// beside it.
TEST_F(CounterTest, LockOverlaysFollowUnlockAndCountWithinTheirLists)
{
    // Machine 5 at level 1 owns one unit; machine 555 is unknown, so locked.
    engine::Object* object = engine.CreateObject("Layout");
    auto* grill = object->AddComponent<game::GrillMachineController>();
    auto* croissant = object->AddComponent<game::CroissantMachineSpriteController>();
    std::vector<CountingStation*> sausages;
    std::vector<engine::Object*> locks;
    for (int i = 0; i < 3; ++i) {
        locks.push_back(engine.CreateObject("Lock" + std::to_string(i)));
        // The first two locks start as the opposite of what is expected: lock 0 is shown over an
        // owned unit and lock 1 is hidden over a locked one. Both must be changed for the test to
        // pass, so it covers showing as well as hiding.
        locks.back()->SetActive(i == 0);
    }
    for (int i = 0; i < 2; ++i) {
        sausages.push_back(MakeStation(("Sausage" + std::to_string(i)).c_str()));
        sausages.back()->id = kGroupMachine;
        grill->sausageMachines.emplace_back(sausages.back());
    }
    for (engine::Object* lock : locks) {
        grill->sausageLocks.emplace_back(lock);
    }
    CountingStation* croissantUnit = MakeStation("Croissant");
    croissantUnit->id = kUnknownMachine;
    croissant->croissantMachines = {croissantUnit};
    engine::Object* croissantLock = engine.CreateObject("CroissantLock");
    // Starts hidden for the same reason: the unknown machine has to bring the lock up and hide its
    // unit.
    croissantLock->SetActive(false);
    croissant->crepeLockSprites = {croissantLock, nullptr};
    engine.Step();
    EXPECT_FALSE(locks[0]->ActiveSelf());
    EXPECT_TRUE(locks[1]->ActiveSelf());
    EXPECT_FALSE(locks[2]->ActiveSelf());  // no station of its own: left as the scene set it
    EXPECT_FALSE(croissantUnit->GetObject().ActiveSelf());
    EXPECT_TRUE(croissantLock->ActiveSelf());
}

}  // namespace
