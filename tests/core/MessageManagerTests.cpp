/*
 * Checks the message bus: who hears a message, in what order, and what a message's payload
 * returns. Handlers subscribe to a kind on MessageManager, and SendMessage walks that kind's list
 * from the newest to the oldest. Probe records its calls in a journal that can be compared as one
 * sequence, while Listener is a component whose lifetime the bus can follow. The remaining tests
 * cover the single instance, its survival across scene loads, and the typed reads that fall back
 * to neutral values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/IMessageHandle.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "support/EngineFixture.h"

namespace {

using game::IMessageHandle;
using game::Message;
using game::MessageManager;
using game::PanlarkMessageType;

constexpr auto kEnd = PanlarkMessageType::OnGameEnd;
constexpr auto kCombo3 = PanlarkMessageType::OnCombo3;
constexpr auto kCombo4 = PanlarkMessageType::OnCombo4;

// Notes its name in a shared journal, then does whatever the case asks of it.
class Probe : public IMessageHandle {
public:
    // The journal is held by reference and shared between probes, so their calls land in one
    // sequence; it has to outlive them.
    Probe(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}
    void Handle(const Message& message) override
    {
        // The name is noted before the callback runs. A callback that sends another message
        // therefore appears in the journal ahead of the handlers it triggers.
        m_journal.push_back(m_name);
        if (onHandle) {
            onHandle(message);
        }
    }
    std::function<void(const Message&)> onHandle;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

// A component that subscribes itself, as stations do, and names itself as the owner.
class Listener : public engine::Component, public IMessageHandle {
public:
    int calls = 0;
    void Handle(const Message&) override { ++calls; }
    // Naming an owner lets the bus notice that a component has been destroyed. Probe does not
    // override this, so the tests must keep each probe alive as long as messages may reach it.
    const engine::Trackable* HandleOwner() const override { return this; }
};

class MessageManagerTest : public EngineFixture {
protected:
    MessageManagerTest()
    {
        engine.Scenes().Register("First", [](engine::Scene&) {});
        engine.Scenes().Register("Second", [](engine::Scene&) {});
        engine.Scenes().LoadScene("First");
    }
    MessageManager* StartBus(const char* name = "Bus")
    {
        auto* bus = engine.CreateObject(name)->AddComponent<MessageManager>();
        // A bus becomes the instance in its start step, not when it is added, so the step has to
        // come before anyone asks for Instance.
        engine.Step();
        return bus;
    }
};

TEST_F(MessageManagerTest, DeliversInTheOrderTheWalkPrescribes)
{
    struct Probes {
        Probe a, b, c, d;
    };
    struct Row {
        const char* name;
        std::function<void(MessageManager&, Probes&)> arrange;
        std::vector<PanlarkMessageType> sends;
        std::vector<std::string> expected;  // "|" between two sends
    };
    const Row rows[] = {
        {"the last subscribed is called first",
         [&](MessageManager& bus, Probes& p) {
             bus.AddSubcriber(kEnd, p.a);
             bus.AddSubcriber(kEnd, p.b);
             bus.AddSubcriber(kEnd, p.c);
         },
         {kEnd},
         {"C", "B", "A"}},
        {"subscribing twice leaves one entry",
         [&](MessageManager& bus, Probes& p) {
             bus.AddSubcriber(kEnd, p.a);
             bus.AddSubcriber(kEnd, p.a);
         },
         {kEnd},
         {"A"}},
        {"one unsubscribe removes a twice-subscribed handler",
         [&](MessageManager& bus, Probes& p) {
             // A second subscription adds no entry, so a single removal must leave the handler
             // deaf rather than still subscribed once.
             bus.AddSubcriber(kEnd, p.a);
             bus.AddSubcriber(kEnd, p.a);
             bus.RemoveSubcriber(kEnd, p.a);
         },
         {kEnd},
         {}},
        {"a handler of two kinds hears each",
         [&](MessageManager& bus, Probes& p) {
             bus.AddSubcriber(kCombo3, p.a);
             bus.AddSubcriber(kCombo4, p.a);
         },
         {kCombo3, kCombo4},
         {"A", "|", "A"}},
        {"a kind nobody subscribed calls nothing",
         [&](MessageManager& bus, Probes& p) { bus.AddSubcriber(kEnd, p.a); },
         {kCombo3},
         {}},
        {"a handler that unsubscribes itself does not disturb the walk",
         [&](MessageManager& bus, Probes& p) {
             bus.AddSubcriber(kEnd, p.a);
             bus.AddSubcriber(kEnd, p.b);
             bus.AddSubcriber(kEnd, p.c);
             // B leaves the list in the middle of the walk. A, which comes after it, must be
             // neither skipped nor called twice, so the first send gives C, B, A and the second C,
             // A.
             p.b.onHandle = [&bus, &p](const Message&) { bus.RemoveSubcriber(kEnd, p.b); };
         },
         {kEnd, kEnd},
         {"C", "B", "A", "|", "C", "A"}},
        {"a handler subscribed during a send first hears the next one",
         [&](MessageManager& bus, Probes& p) {
             bus.AddSubcriber(kEnd, p.a);
             bus.AddSubcriber(kEnd, p.b);
             // D is added behind the point where the walk began, so the first send gives B, A. In
             // the second D is the newest and comes first; B then adds it again, which changes
             // nothing.
             p.b.onHandle = [&bus, &p](const Message&) { bus.AddSubcriber(kEnd, p.d); };
         },
         {kEnd, kEnd},
         {"B", "A", "|", "D", "B", "A"}},
        {"a send from a handler is delivered before the outer send goes on",
         [&](MessageManager& bus, Probes& p) {
             bus.AddSubcriber(kCombo3, p.c);
             bus.AddSubcriber(kCombo3, p.a);
             bus.AddSubcriber(kCombo4, p.b);
             // A subscribed after C and so is called first. Its send of the other kind reaches B
             // at once, before the outer walk goes on to C.
             p.a.onHandle = [&bus](const Message&) { bus.SendMessage(Message(kCombo4)); };
         },
         {kCombo3},
         {"A", "B", "C"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MessageManager* bus = StartBus();
        // If the bus of the row before were still there, the new one would remove itself and the
        // row would run against the wrong object.
        ASSERT_EQ(MessageManager::Instance(engine), bus);
        std::vector<std::string> journal;
        Probes probes{{"A", journal}, {"B", journal}, {"C", journal}, {"D", journal}};
        row.arrange(*bus, probes);
        for (std::size_t i = 0; i < row.sends.size(); ++i) {
            if (i > 0) {
                // The separator keeps the sends apart, so a call that slips from one send into the
                // next changes the journal.
                journal.push_back("|");
            }
            bus->SendMessage(Message(row.sends[i]));
        }
        EXPECT_EQ(journal, row.expected);
        // Destroying the bus makes room for the next row's instance. It also goes before this
        // row's probes leave scope, so it never holds dead handlers.
        bus->GetObject().Destroy();
        engine.Step();
    }
}

TEST_F(MessageManagerTest, EmptiedListsStayAndUnknownKindsLeaveTheMapAlone)
{
    MessageManager* bus = StartBus();
    std::vector<std::string> journal;
    Probe a("A", journal);
    bus->RemoveSubcriber(PanlarkMessageType::OnGameEnd, a);
    // Neither removing from an unknown kind nor sending one may create a list. A list that once
    // existed stays with a count of 0, which is how the two cases are told apart below.
    EXPECT_FALSE(bus->HasSubcriberList(PanlarkMessageType::OnGameEnd));

    bus->AddSubcriber(PanlarkMessageType::OnGameEnd, a);
    bus->RemoveSubcriber(PanlarkMessageType::OnGameEnd, a);
    bus->SendMessage(Message(PanlarkMessageType::OnGameEnd));
    bus->SendMessage(Message(PanlarkMessageType::OnWinGame));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(bus->HasSubcriberList(PanlarkMessageType::OnGameEnd));
    EXPECT_EQ(bus->SubcriberCount(PanlarkMessageType::OnGameEnd), 0u);
    EXPECT_FALSE(bus->HasSubcriberList(PanlarkMessageType::OnWinGame));
}

TEST_F(MessageManagerTest, FirstBusWinsAtStartAndSurvivesSceneLoads)
{
    // StartBus is not used here because it steps the engine, and the test needs to look at the bus
    // before that step.
    auto* first = engine.CreateObject("Bus")->AddComponent<MessageManager>();
    EXPECT_EQ(MessageManager::Instance(engine), nullptr) << "no instance before the start step";
    engine.Step();
    EXPECT_EQ(MessageManager::Instance(engine), first);

    // The copy destroys its own object, so it is held through a weak reference that can be asked
    // afterwards whether it is still alive.
    const engine::WeakRef<engine::Object> copy(engine.CreateObject("BusCopy"));
    copy->AddComponent<MessageManager>();
    engine.Step();
    EXPECT_FALSE(copy.IsAlive()) << "a later copy removes its own object";

    engine.Scenes().LoadScene("Second");
    engine.Step();
    EXPECT_EQ(MessageManager::Instance(engine), first);
}

TEST_F(MessageManagerTest, DropsAHandlerWhoseOwnerWentWithoutUnsubscribing)
{
    MessageManager* bus = StartBus();
    auto* gone = engine.CreateObject("Gone")->AddComponent<Listener>();
    auto* staying = engine.CreateObject("Staying")->AddComponent<Listener>();
    bus->AddSubcriber(PanlarkMessageType::OnFoodServed, *staying);
    // The doomed listener is subscribed last and so is met first. The walk has to drop it and
    // still reach the one that stays, taking the count from 2 to 1.
    bus->AddSubcriber(PanlarkMessageType::OnFoodServed, *gone);
    gone->GetObject().Destroy();
    engine.Step();

    bus->SendMessage(Message(PanlarkMessageType::OnFoodServed));
    EXPECT_EQ(staying->calls, 1);
    EXPECT_EQ(bus->SubcriberCount(PanlarkMessageType::OnFoodServed), 1u);
    EXPECT_TRUE(log.Contains("OnFoodServed handler whose owner is gone"));
}

TEST_F(MessageManagerTest, PayloadReadsAreTypedAndGuarded)
{
    auto* station = engine.CreateObject("Grill")->AddComponent<Listener>();
    // The payload mixes an integer, a position and a sender, and each is read by its index with
    // the getter for its type.
    const Message message(PanlarkMessageType::OnFoodBurned, {1, engine::Vec3{2.0f, 3.0f, 0.0f}, station});
    EXPECT_EQ(message.GetInt(0), 1);
    EXPECT_EQ(message.GetPosition(1), (engine::Vec3{2.0f, 3.0f, 0.0f}));
    EXPECT_EQ(message.GetSender(2), station);
    EXPECT_EQ(message.GetSenderAs<Listener>(2), station);

    struct Row {
        const char* name;
        std::function<bool()> readsNeutral;
    };
    const Row rows[] = {
        {"an integer read from a position", [&] { return message.GetInt(1) == 0; }},
        {"a position read past the end", [&] { return message.GetPosition(5) == engine::Vec3{}; }},
        {"a sender read from an integer", [&] { return message.GetSender(0) == nullptr; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing the log for each row makes the count below mean that this one wrong read was
        // reported, exactly once.
        log.Clear();
        EXPECT_TRUE(row.readsNeutral());
        EXPECT_EQ(log.Lines().size(), 1u);
    }

    station->GetObject().Destroy();
    engine.Step();
    // The message is still in use after its sender has gone, so it must not keep a bare pointer
    // that would then dangle.
    EXPECT_EQ(message.GetSender(2), nullptr) << "a destroyed sender reads as null";
}

}  // namespace
