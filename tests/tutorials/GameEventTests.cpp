/*
 * Checks how tutorial events turn bus messages into tip popups and how a finished event stays
 * finished in later runs. The tests add events to a manager, fill in their fields and then call
 * InitiateGameEvent, which settles the completed state and subscribes the events still open. Where
 * a message is sent, the outcome is read from the open popups, the subscriber count, the completed
 * flag and the store's list of tutorial ids. That list outlives a manager, so destroying one and
 * building another over the same store stands for a new run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/kitchen/Machine.h"
#include "game/scenes/TipTemplates.h"
#include "game/tutorials/ConditionTutorialPanelController.h"
#include "game/tutorials/GameEvent.h"
#include "platform/engine/ui/Text.h"
#include "tutorials/TutorialFixture.h"

// The one-time tips bound to bus messages, and the record that keeps them from coming back.
namespace {

using game::PanlarkMessageType;
using game::TipTemplates;

// A station that only counts how often its burned food was thrown away.
class BurnedStation final : public game::Machine {
public:
    bool FillIngredent() override { return false; }
    bool ServeFood() override { return false; }
    void TossFood() override { ++tosses; }
    int tosses = 0;
};

class GameEventTest : public tests::TutorialFixture {
protected:
    // The tip popups open in the scene, by their templates' kinds.
    int OpenTips()
    {
        // The sum runs over concrete panel types, so a popup kind that is not listed here would
        // count as zero and slip past the checks that expect no tip.
        int open = 0;
        open += static_cast<int>(engine.FindObjectsOfType<game::ConditionTutorialPanelController>().size());
        open += static_cast<int>(engine.FindObjectsOfType<game::ConditionViolatePanelController>().size());
        open += static_cast<int>(engine.FindObjectsOfType<game::HeartTutorialPanel>().size());
        open += static_cast<int>(engine.FindObjectsOfType<game::FoodTossTutorialPanel>().size());
        open += static_cast<int>(engine.FindObjectsOfType<game::FoodTutorialPanel>().size());
        open += static_cast<int>(engine.FindObjectsOfType<game::PlayBtnTutorialPanel>().size());
        return open;
    }

    // Finds the popups through their shared base type, then puts back the time scale and the back
    // flag. The flag matters because a tip can refuse to open while it is off, and the extra frame
    // lets the destruction take effect before anything is counted again.
    void CloseTips()
    {
        for (auto* panel : engine.FindObjectsOfType<game::TipPanel>()) {
            engine.Destroy(panel->GetObject());
        }
        engine.Time().SetTimeScale(1.0f);
        registry->SetCanBack(true);
        StepFrames(1);
    }
};

// One row of the table test. The factory is run twice per row, for the first run and for the
// rerun, so it has to build a fresh event from the manager it is given; id and message type are
// filled in by the loop.
struct KindCase {
    const char* name;
    int id;
    std::function<game::GameEvent&(game::EventManager&)> make;
    PanlarkMessageType type;
    // A message of the kind that does not match, then one that does.
    std::vector<game::MessageValue> other;
    std::vector<game::MessageValue> matching;
};

TEST_F(GameEventTest, EachKindShowsItsTipOnceAtTheFirstMatchingMessageAndRecordsItsId)
{
    auto* stationObject = engine.CreateObject("Grill");
    auto* station = stationObject->AddComponent<BurnedStation>();
    const engine::WeakRef<engine::Component> sender(station);
    const engine::Vec3 at{1.0f, 2.0f, 0.0f};
    // In each row the first message differs from the second in what the event checks. The
    // condition tip wants 2 as the third value, so {1, 1, 1} is passed over and {1, 1, 2} opens
    // it; the limit tip looks at the second value, so {1, 2, 0} opens it.
    const std::vector<KindCase> cases = {
        {"condition", 301,
         [](game::EventManager& m) -> game::GameEvent& {
             auto& e = m.AddEvent<game::ConditionTutorial>();
             e.condition = 2;
             e.conditionTutorialTemplate = std::string(TipTemplates::kConditionTip);
             return e;
         },
         PanlarkMessageType::OnGameStart, {1, 1, 1}, {1, 1, 2}},
        {"limit", 312,
         [](game::EventManager& m) -> game::GameEvent& {
             auto& e = m.AddEvent<game::TimeLimitTutorial>();
             e.limit = 2;
             e.conditionTutorialTemplate = std::string(TipTemplates::kConditionTip);
             return e;
         },
         PanlarkMessageType::OnGameStart, {1, 1, 0}, {1, 2, 0}},
        {"food toss", 331,
         [](game::EventManager& m) -> game::GameEvent& {
             auto& e = m.AddEvent<game::FoodTossTutorial>();
             e.foodTossTutorialTemplate = std::string(TipTemplates::kFoodTossTip);
             return e;
         },
         // Without the station the message is ignored.
         PanlarkMessageType::OnFoodBurned, {0, at}, {0, at, sender}},
        {"food", 1105,
         [](game::EventManager& m) -> game::GameEvent& {
             auto& e = m.AddEvent<game::FoodTutorial>();
             e.foodId = 1105;
             e.foodTutorialTemplate = std::string(TipTemplates::kFoodTip);
             return e;
         },
         PanlarkMessageType::OnFoodOrder, {1100, at}, {1105, at}},
        {"heart", 341,
         [](game::EventManager& m) -> game::GameEvent& {
             auto& e = m.AddEvent<game::HeartGoalTutorial>();
             e.heartTutorialTemplate = std::string(TipTemplates::kHeartTip);
             return e;
         },
         // A heart goal without its position is ignored.
         PanlarkMessageType::HeartGoal, {7}, {at}},
        {"play button", 351,
         [](game::EventManager& m) -> game::GameEvent& {
             auto& e = m.AddEvent<game::PlayBtnTutorial>();
             e.chapter = 1;
             e.level = 2;
             e.playBtnTutorialTemplate = std::string(TipTemplates::kPlayTip);
             return e;
         },
         PanlarkMessageType::OnOpenLevelSelect, {1, 3}, {1, 2}},
    };
    for (const KindCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Dropping the pointer makes Manager() supply a new manager, so the row starts with no
        // events but its own.
        manager = nullptr;
        game::GameEvent& event = row.make(Manager());
        // Both fields must be set before InitiateGameEvent, which subscribes by message type and
        // looks the id up in the record.
        event.id = row.id;
        event.messageType = row.type;
        Manager().InitiateGameEvent();
        ASSERT_EQ(bus->SubcriberCount(row.type), 1u);

        Send(row.type, row.other);
        EXPECT_EQ(OpenTips(), 0);
        EXPECT_FALSE(event.isCompleted);
        EXPECT_EQ(bus->SubcriberCount(row.type), 1u);

        Send(row.type, row.matching);
        EXPECT_EQ(OpenTips(), 1);
        EXPECT_TRUE(event.isCompleted);
        EXPECT_TRUE(Listed(row.id));
        // Completing the event also ends its subscription, so the repeated message below has no
        // listener left.
        EXPECT_EQ(bus->SubcriberCount(row.type), 0u);
        CloseTips();
        Send(row.type, row.matching);
        EXPECT_EQ(OpenTips(), 0) << "a completed tip comes back";

        // A new run over the same record: the tip stays away.
        engine.Destroy(Manager().GetObject());
        // The old manager has to be gone before the next one is made, or its events could still be
        // counted on the bus.
        StepFrames(1);
        manager = nullptr;
        game::GameEvent& again = row.make(Manager());
        again.id = row.id;
        again.messageType = row.type;
        Manager().InitiateGameEvent();
        // The factory built this event anew, so its completed flag can come only from the stored
        // id.
        EXPECT_TRUE(again.isCompleted);
        EXPECT_EQ(bus->SubcriberCount(row.type), 0u);
        // Two rows share OnGameStart, so a manager left over here could upset the next row's count
        // of exactly one subscriber.
        engine.Destroy(Manager().GetObject());
        StepFrames(1);
        CloseTips();
    }
}

TEST_F(GameEventTest, TwoLevelStartTipsBothOpenTheLaterInTheListFirst)
{
    // Neither event sets a message type here; the test relies on OnGameStart being their default.
    auto& condition = Manager().AddEvent<game::ConditionTutorial>();
    condition.id = 301;
    condition.condition = 7;  // no text of its own
    condition.conditionTutorialTemplate = std::string(TipTemplates::kConditionTip);
    auto& limit = Manager().AddEvent<game::TimeLimitTutorial>();
    limit.id = 312;
    limit.limit = 2;
    limit.conditionTutorialTemplate = std::string(TipTemplates::kConditionTip);
    Manager().InitiateGameEvent();

    // One message serves both: the 2 matches the limit and the 7 matches the condition.
    Send(PanlarkMessageType::OnGameStart, {1, 2, 7});
    const auto panels = engine.FindObjectsOfType<game::ConditionTutorialPanelController>();
    // Asserted, not just expected, because the next checks index into the list.
    ASSERT_EQ(panels.size(), 2u);
    // Scene roots in the order they were made: the limit tip's first, the condition's empty text above it.
    EXPECT_NE(panels[0]->tutorialMessage->text, "");
    EXPECT_EQ(panels[1]->tutorialMessage->text, "");
    EXPECT_TRUE(Listed(301));
    EXPECT_TRUE(Listed(312));
    EXPECT_EQ(Logged("tut_limit_violate"), 1);
}

// Unlike the other kinds, this event is not completed by showing its tip, so it stays subscribed
// and its id stays out of the record.
TEST_F(GameEventTest, AViolationTipComesAtEveryViolationButNotOverAnotherTip)
{
    auto& violate = Manager().AddEvent<game::ConditionViolateTutorial>();
    violate.id = 321;
    violate.messageType = PanlarkMessageType::OnConditionViolate;
    violate.condition = 1;
    violate.conditionViolateTutorialTemplate = std::string(TipTemplates::kViolateTip);
    Manager().InitiateGameEvent();

    for (int round = 0; round < 2; ++round) {
        Send(PanlarkMessageType::OnConditionViolate, {1, engine::Vec3{0.0f, 1.0f, 0.0f}});
        EXPECT_EQ(engine.FindObjectsOfType<game::ConditionViolatePanelController>().size(), 1u);
        // Without closing the popup, the second round could not show that a new one opened.
        CloseTips();
    }
    EXPECT_FALSE(violate.isCompleted);
    EXPECT_FALSE(Listed(321));

    // The back flag turned off stands in for another tip already on screen.
    registry->SetCanBack(false);
    Send(PanlarkMessageType::OnConditionViolate, {1, engine::Vec3{}});
    EXPECT_TRUE(engine.FindObjectsOfType<game::ConditionViolatePanelController>().empty());
    // Two rounds that opened plus the refused one make three.
    EXPECT_EQ(Logged("tut_condition_violate"), 3) << "logged also when the popup refused to open";
}

TEST_F(GameEventTest, TheRecordWinsOverTheLegacyFileAndACompletedFileIsMigrated)
{
    std::filesystem::create_directories(dataDir.Path() / "GameEvent" / "Tutorials");
    WriteDataFile("GameEvent/Tutorials/Kept.gev", R"({"id":301,"isCompleted":false})");
    WriteDataFile("GameEvent/Tutorials/Done.gev", R"({"id":302,"isCompleted":true})");
    WriteDataFile("GameEvent/Tutorials/Broken.gev", "{not json");
    // The record says 301 is done while its file says it is not, which sets up the conflict.
    store->GetTutorialData().push_back(301);
    struct Row {
        const char* name;
        int id;
        bool completed;
    };
    // Kept is completed by the record and Done by its file. Broken has unreadable JSON and Absent
    // has no file, and both simply stay open.
    const Row rows[] = {{"Kept", 301, true}, {"Done", 302, true}, {"Broken", 303, false}, {"Absent", 304, false}};
    std::vector<game::ConditionTutorial*> events;
    for (const Row& row : rows) {
        auto& event = Manager().AddEvent<game::ConditionTutorial>();
        // The name ties the event to its file, so it must equal the file name without the
        // extension.
        event.name = row.name;
        event.id = row.id;
        // These pointers are used after more events are added, so the test depends on AddEvent
        // leaving earlier events where they are.
        events.push_back(&event);
    }
    Manager().InitiateGameEvent();
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(events[i]->isCompleted, rows[i].completed);
        // For Done this proves the migration: 302 was not put into the record by the test, yet it
        // is listed afterwards.
        EXPECT_EQ(Listed(rows[i].id), rows[i].completed);
    }
    // The two left listening are Broken and Absent; completed events do not subscribe.
    EXPECT_EQ(bus->SubcriberCount(PanlarkMessageType::OnGameStart), 2u);
}

TEST_F(GameEventTest, OnlyTheFirstRunResetsAndALaterPreparationSubscribesNothingTwice)
{
    // Plays one run of the game with a single event and reports whether it ended up with exactly
    // one subscription. The argument is the completed flag the event carries before the manager
    // prepares it.
    const auto run = [this](bool editorCompleted) {
        manager = nullptr;
        auto& event = Manager().AddEvent<game::HeartGoalTutorial>();
        event.id = 341;
        event.messageType = PanlarkMessageType::HeartGoal;
        event.isCompleted = editorCompleted;
        Manager().InitiateGameEvent();
        // The repeated call is the point: a second subscription would make the count 2 and the
        // result false.
        Manager().InitiateGameEvent();
        // Read before the manager is destroyed, since its subscriptions are not expected to
        // outlast it.
        const bool listening = bus->SubcriberCount(PanlarkMessageType::HeartGoal) == 1u;
        engine.Destroy(Manager().GetObject());
        StepFrames(1);
        return listening;
    };
    EXPECT_TRUE(run(true)) << "the first run of an installation starts every event afresh";
    EXPECT_EQ(Settings().GetInt(game::EventManager::kFirstTimeKey, 0), 1);
    EXPECT_FALSE(run(true)) << "a later run keeps the events as they are";
    // Deleting the key makes the next run count as the first again.
    Settings().DeleteKey(game::EventManager::kFirstTimeKey);
    // With the event's own flag passed as false, this entry is the one thing that can keep it
    // completed through the reset.
    store->GetTutorialData().push_back(341);
    EXPECT_FALSE(run(false)) << "after a reset the record still keeps the event completed";
}

}  // namespace
