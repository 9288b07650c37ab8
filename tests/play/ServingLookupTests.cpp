/*
 * Checks how a finished dish finds its customer: the spawner looks through its active list for the
 * least patient waiting customer who ordered it, and that customer crosses off one order, may
 * regain patience and sends a message. The fixture creates the message bus and one spawner, and
 * AddCustomer puts customers with hand-set values into the spawner's list. CheckFood asks whether
 * anybody wants a dish without changing anything, whereas ServeFoodId sorts the list and uses up
 * the order, so tests call the check first. The last tests cover the rule that one spawner is in
 * charge at a time.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/IMessageHandle.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/play/CustomerController.h"
#include "game/play/CustomerFactory.h"
#include "platform/engine/Object.h"
#include "support/EngineFixture.h"

namespace {

using game::CustomerController;
using game::CustomerFactory;

struct CustomerSetup {
    const char* name;
    float remainTime;
    bool isWaiting;
    std::vector<int> orders;
};

class ServingLookupTest : public EngineFixture {
protected:
    ServingLookupTest()
    {
        bus = engine.CreateObject("Bus")->AddComponent<game::MessageManager>();
        spawner = engine.CreateObject("CustomerFactory")->AddComponent<CustomerFactory>();
        // Runs a frame so that the bus and the spawner are in place before customers are added.
        engine.Step();
    }

    CustomerController* AddCustomer(const CustomerSetup& setup)
    {
        auto* customer = engine.CreateObject(setup.name)->AddComponent<CustomerController>();
        customer->remainTime = setup.remainTime;
        // The full patience shared by all customers here; the amount given back for a dish and its
        // upper limit both follow from it.
        customer->waitTime = 20.0f;
        customer->isWaiting = setup.isWaiting;
        customer->foodOrders = setup.orders;
        // Added to the list directly, so the order of the calls is the list order that the tie
        // case relies on.
        spawner->AddActiveCustomer(*customer);
        return customer;
    }

    // Turns a missing customer into "none", the same word the rows use when nobody is served.
    std::string NameOf(const CustomerController* customer) const
    {
        return customer ? customer->GetObject().Name() : std::string("none");
    }

    game::MessageManager* bus = nullptr;
    CustomerFactory* spawner = nullptr;
};

TEST_F(ServingLookupTest, ADishGoesToTheLeastPatientWaitingCustomerWhoOrderedIt)
{
    struct Row {
        const char* label;
        std::vector<CustomerSetup> customers;
        int dish;
        const char* served;  // "none" when nobody takes it
    };
    // Each row after the first removes one reason to be chosen. B has the lowest patience in the
    // second and third rows (2 against 9) but ordered dish 8 or is not waiting yet, so A is
    // served. On a tie at 5 the sort must keep the existing order.
    const std::vector<Row> rows{
        {"lowest patience wins", {{"A", 9.0f, true, {7}}, {"B", 4.0f, true, {7}}, {"C", 6.0f, true, {7}}}, 7, "B"},
        {"a customer who did not order it is passed over",
         {{"A", 9.0f, true, {7}}, {"B", 2.0f, true, {8}}}, 7, "A"},
        {"a customer still walking in is passed over",
         {{"A", 9.0f, true, {7}}, {"B", 2.0f, false, {7}}}, 7, "A"},
        {"equal patience keeps the list order", {{"A", 5.0f, true, {7}}, {"B", 5.0f, true, {7}}}, 7, "A"},
        {"nobody wants it", {{"A", 5.0f, true, {8}}}, 7, "none"},
        {"nobody present", {}, 7, "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        spawner->activeCustomers.clear();
        std::vector<CustomerController*> made;
        for (const CustomerSetup& setup : row.customers) {
            made.push_back(AddCustomer(setup));
        }
        const bool wanted = std::string(row.served) != "none";
        // The check comes first because serving removes the order; the other way round, a dish
        // with a single taker would no longer be wanted.
        EXPECT_EQ(spawner->CheckFood(row.dish), wanted);
        EXPECT_EQ(spawner->ServeFoodId(row.dish), wanted);
        std::string served = "none";
        // The served customer is recognised by orders that differ from the ones it started with,
        // as ServeFoodId reports merely that somebody took the dish.
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (made[i]->foodOrders != row.customers[i].orders) {
                served = NameOf(made[i]);
            }
        }
        EXPECT_EQ(served, row.served);
        for (CustomerController* customer : made) {
            customer->GetObject().Destroy();
        }
        // Lets the destruction take effect before the next row adds its own customers.
        engine.Step();
    }
}

TEST_F(ServingLookupTest, ServingSortsTheActiveListByPatienceAndCheckingDoesNot)
{
    AddCustomer({"A", 9.0f, true, {7}});
    AddCustomer({"B", 3.0f, true, {8}});
    AddCustomer({"C", 6.0f, true, {9}});
    EXPECT_TRUE(spawner->CheckFood(9));
    // A, with patience 9, is still in front, so asking did not reorder the list.
    EXPECT_EQ(NameOf(spawner->activeCustomers.front().Get()), "A");
    spawner->ServeFoodId(9);
    std::vector<std::string> order;
    for (const auto& ref : spawner->activeCustomers) {
        order.push_back(NameOf(ref.Get()));
    }
    // Sorted by patience 3, 6, 9. C is still listed although its last dish was just served:
    // serving does not take a customer off the list.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(ServingLookupTest, TheShortestWaitIsTheLeastPatientCustomerWhoIsWaiting)
{
    EXPECT_EQ(spawner->GetCustomerHasShortestWaitime(), nullptr);
    AddCustomer({"Walking", 1.0f, false, {7}});
    // The one customer present has the lowest patience but is not waiting yet, so there is still
    // no answer.
    EXPECT_EQ(spawner->GetCustomerHasShortestWaitime(), nullptr);
    AddCustomer({"Calm", 12.0f, true, {7}});
    AddCustomer({"Hurried", 4.0f, true, {7}});
    EXPECT_EQ(NameOf(spawner->GetCustomerHasShortestWaitime()), "Hurried");
}

TEST_F(ServingLookupTest, ACustomerWhoIsGoneIsDroppedFromTheLookups)
{
    CustomerController* gone = AddCustomer({"Gone", 1.0f, true, {7}});
    CustomerController* kept = AddCustomer({"Kept", 8.0f, true, {7}});
    gone->GetObject().Destroy();
    engine.Step();
    EXPECT_TRUE(spawner->ServeFoodId(7));
    EXPECT_TRUE(kept->foodOrders.empty());
    // The destroyed customer's entry is removed from the list, not just skipped. With patience 1
    // it would otherwise have come before Kept, at 8.
    EXPECT_EQ(spawner->activeCustomers.size(), 1u);
}

// Keeps the type of each message it hears, so a test can count them.
class Listener : public game::IMessageHandle {
public:
    void Handle(const game::Message& message) override { heard.push_back(message.type); }
    std::vector<game::PanlarkMessageType> heard;
};

TEST_F(ServingLookupTest, ServingTakesOneOccurrenceAndGivesBackPatienceWhileDishesAreOwed)
{
    struct Row {
        const char* label;
        std::vector<int> orders;
        float remainTime;
        std::vector<int> ordersAfter;
        float remainAfter;
    };
    // Full patience 20 s: a fifth comes back per dish while more are owed, never above full.
    const std::vector<Row> rows{
        {"partial serve adds a fifth", {7, 8}, 5.0f, {8}, 9.0f},
        {"never above full patience", {7, 8}, 18.0f, {8}, 20.0f},
        {"the same dish twice loses one", {7, 7}, 5.0f, {7}, 9.0f},
        {"the last dish adds nothing", {7}, 5.0f, {}, 5.0f},
    };
    Listener listener;
    bus->AddSubcriber(game::PanlarkMessageType::OnFoodServed, listener);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CustomerController* customer = AddCustomer({"Customer", row.remainTime, true, row.orders});
        // Serves the customer directly, not through the spawner, because customers from earlier
        // rows are still in its list.
        customer->ServeFoodId(7);
        EXPECT_EQ(customer->foodOrders, row.ordersAfter);
        EXPECT_FLOAT_EQ(customer->remainTime, row.remainAfter);
        // True in the {7, 7} row alone, where one dish 7 is still owed.
        EXPECT_EQ(customer->CheckFood(7), row.ordersAfter.size() == 1 && row.ordersAfter[0] == 7);
    }
    // One message per dish served, the last dish of an order included.
    EXPECT_EQ(listener.heard.size(), rows.size());
    // The listener lives on this test's stack while the bus lives in the fixture, so it is
    // unsubscribed before it goes out of scope.
    bus->RemoveSubcriber(game::PanlarkMessageType::OnFoodServed, listener);
}

TEST_F(ServingLookupTest, ASecondSpawnerGivesWayToTheOneInCharge)
{
    engine::Object* second = engine.CreateObject("SecondFactory");
    second->AddComponent<CustomerFactory>();
    // During this frame the newcomer finds a spawner already in charge and its whole object is
    // removed, not just the component.
    engine.Step();
    EXPECT_EQ(CustomerFactory::Instance(engine), spawner);
    EXPECT_EQ(engine.FindObject("SecondFactory"), nullptr);
}

TEST_F(ServingLookupTest, ASpawnerOfALaterSceneTakesOverOnceTheFirstIsGone)
{
    spawner->GetObject().Destroy();
    engine.Step();
    // The instance has to be cleared when its spawner goes; otherwise the next scene's spawner
    // would give way to one that no longer exists.
    EXPECT_EQ(CustomerFactory::Instance(engine), nullptr);
    auto* next = engine.CreateObject("NextFactory")->AddComponent<CustomerFactory>();
    engine.Step();
    EXPECT_EQ(CustomerFactory::Instance(engine), next);
}

}  // namespace
