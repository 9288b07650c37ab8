/*
 * Tests the flow of a level from its start to its result: the limits that end play, the continue
 * offers, the verdict, the rewards and reports, and the pause rules. Play builds a fresh flow with
 * the given rules, and the tests then write the flow's counters directly in place of real
 * customers and dishes. RunToDecision steps the engine until the flow waits for an offer answer or
 * shows its result, and an answer is given by calling the method behind the offer's button.
 * Messages, analytics records and requests to a fake HTTP client are collected for checking.
 */
#include "game/play/GameController.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/PanelStandIns.h"
#include "data/StoreFixture.h"
#include "game/account/APIController.h"
#include "game/core/IMessageHandle.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/UIController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/Machine.h"
#include "game/play/CustomerFactory.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "game/play/continue/EndGameItemPanel.h"
#include "platform/engine/Object.h"
#include "platform/engine/TemplateRegistry.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/FakeHttpClient.h"

namespace {

using game::GameController;

constexpr int kNone = GameController::kConditionNone;
constexpr int kNoBurn = GameController::kConditionNoBurn;
constexpr int kNoThrow = GameController::kConditionNoThrow;
constexpr int kNoUnserved = GameController::kConditionNoUnserved;
constexpr int kGold = GameController::kObjectiveGold;
constexpr int kHearts = GameController::kObjectiveHeart;
constexpr int kDishes = GameController::kObjectiveDish;
constexpr int kSeconds = GameController::kLimitSeconds;
constexpr int kCustomers = GameController::kLimitCustomers;

// Item ids of the three offers. Which one appears depends on why play ended: customers used up,
// time used up or a broken condition.
constexpr int kAddCustomers = 100100;
constexpr int kAddSeconds = 100200;
constexpr int kSecondChance = 100300;
constexpr const char* kOfferTemplate = "TestOfferPanel";

// The field order matters, because tests fill this with unnamed braces: {kGold, 10, kSeconds, 3,
// kNone} means 10 gold within 3 seconds and no condition.
struct Rules {
    int objectiveType = kGold;
    int objective = 10;
    int limitType = kCustomers;
    int limit = 2;
    int condition = kNone;
};

class Listener : public game::IMessageHandle {
public:
    void Handle(const game::Message& message) override { received.push_back(message); }
    std::vector<game::Message> received;
};

// Implements the machine's required methods with no effect, so any state change seen on it comes
// from the flow under test.
class StubStation : public game::Machine {
public:
    bool FillIngredent() override { return false; }
    bool ServeFood() override { return false; }
    void TossFood() override {}
};

// Level 1-1 of the test restaurant with a bus, the panel stack, a stand-in pause panel and a
// continue launcher whose offer panel is an empty stand-in: the tests answer offers by calling the
// flow's continue effects, as the offer's buttons do.
class FlowTest : public tests::StoreFixture {
protected:
    FlowTest()
    {
        bus = engine.CreateObject("Bus")->AddComponent<game::MessageManager>();
        panels = engine.CreateObject("UIController")->AddComponent<game::UIController>();
        engine.CreateObject("APIController")->AddComponent<game::APIController>();
        auto httpClient = std::make_unique<services::FakeHttpClient>();
        // Taken before the pointer is moved away. The service registry owns the client from then
        // on, and this raw pointer is good for as long as the engine keeps it.
        http = httpClient.get();
        engine.Services().Add<services::IHttpClient>(std::move(httpClient));
        engine.Templates().Register(kOfferTemplate,
                                    [](engine::Object& root) { root.AddComponent<game::BuyOrWatchAdsItemPanel>(); });
        AddNeighbours();
        store = &StartStore();
        store->LoadData();
        store->currentChapter = 1;
        catalogue = game::LevelDataController::Instance(engine);
        catalogue->LoadLevel(1, 1);
        bus->AddSubcriber(game::PanlarkMessageType::OnWinGame, listener);
        bus->AddSubcriber(game::PanlarkMessageType::OnGameStart, listener);
    }

    // The listener belongs to this class and is destroyed before the base fixture's engine, so it
    // has to leave the bus while both still exist.
    ~FlowTest() override
    {
        bus->RemoveSubcriber(game::PanlarkMessageType::OnWinGame, listener);
        bus->RemoveSubcriber(game::PanlarkMessageType::OnGameStart, listener);
    }

    // Writes the same rule into all three entries of each list, so the level plays alike whichever
    // entry the flow reads.
    void SetRules(const Rules& rules)
    {
        game::LevelData& level = *catalogue->currentLevel;
        level.objectiveType = {rules.objectiveType, rules.objectiveType, rules.objectiveType};
        level.objective = {rules.objective, rules.objective, rules.objective};
        level.limitType = {rules.limitType, rules.limitType, rules.limitType};
        level.limit = {rules.limit, rules.limit, rules.limit};
        level.conditionType = {rules.condition, rules.condition, rules.condition};
    }

    // A level flow set up as the level scene sets it, started and past its start phase.
    GameController& Play(const Rules& rules, bool isEvent = false, bool withOffer = true)
    {
        SetRules(rules);
        // Lets a test call Play once per table row: the earlier flow and its pause panel are
        // removed first, so that two flows never count or answer the back key together.
        if (flow) {
            flow->GetObject().Destroy();
            pause->GetObject().Destroy();
        }
        // An earlier level may have been left with the clock stopped, by an open offer or by a row
        // that froze it, and the new flow could not get through its start phase then.
        engine.Time().SetTimeScale(1.0f);
        flow = engine.CreateObject("GameController")->AddComponent<GameController>();
        // These fields are set after AddComponent but before the first step, so they are in place
        // when the flow starts in the frames below.
        flow->runsLevel = true;
        flow->isEvent = isEvent;
        pause = engine.CreateObject("Pause")->AddComponent<tests::StandInPausePanel>();
        flow->pausePanel = pause;
        // Without an item panel the flow has nothing to offer and goes straight from the end of
        // play to the verdict.
        if (withOffer) {
            auto* offer = flow->GetObject().CreateChild("Offer")->AddComponent<game::EndGameItemPanel>();
            offer->offerPanelTemplate = kOfferTemplate;
            flow->itemPanel = offer;
        }
        StepSeconds(0.6f);
        return *flow;
    }

    // Ends play of a customer-limit level at once: every customer counted and out.
    void UseUpCustomers()
    {
        // Both counters are needed. The first reaches the limit and ends play, for example 2 + 0
        // at the default rules; the second says that all of them are out, without which the result
        // would be held back.
        flow->totalServerCustomer = flow->Limit() + flow->bonusCustomer;
        flow->totalCustomerVisited = flow->totalServerCustomer;
    }

    // Runs frames until the flow waits for an offer answer or shows its result.
    void RunToDecision(float maxSeconds = 20.0f)
    {
        // Adds a fixed frame length per step instead of reading game time, because the time scale
        // drops to 0 at an offer. It gives up silently after maxSeconds, so callers check which of
        // the two states was reached.
        for (float t = 0.0f; t < maxSeconds && !flow->waiting && !flow->IsResultShown(); t += 1.0f / 60.0f) {
            engine.Step();
        }
    }

    game::MessageManager* bus = nullptr;
    game::UIController* panels = nullptr;
    game::DataController* store = nullptr;
    game::LevelDataController* catalogue = nullptr;
    services::FakeHttpClient* http = nullptr;
    GameController* flow = nullptr;
    tests::StandInPausePanel* pause = nullptr;
    Listener listener;
};

TEST_F(FlowTest, StartSendsTheRulesAndFillsTheHudLabels)
{
    Play({kDishes, 7, kSeconds, 30, kNoThrow});
    ASSERT_FALSE(listener.received.empty());
    const game::Message& start = listener.received.front();
    EXPECT_EQ(start.type, game::PanlarkMessageType::OnGameStart);
    EXPECT_EQ(start.GetInt(0), kDishes);
    EXPECT_EQ(start.GetInt(1), kSeconds);
    EXPECT_EQ(start.GetInt(2), kNoThrow);
    EXPECT_TRUE(flow->isPlaying);

    const auto starts = BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, "level_start");
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_NE(starts[0].Find("level"), nullptr);
    // Restaurant, level and a trailing 0 joined by underscores; the same form names the first-win
    // counter and the event log entries.
    EXPECT_EQ(std::get<std::string>(starts[0].Find("level")->value), "1_1_0");
    EXPECT_EQ(std::get<std::string>(starts[0].Find("restarant")->value), "1");
}

TEST_F(FlowTest, SecondsLimitEndsPlayAtLimitPlusAddedSeconds)
{
    Play({kGold, 10, kSeconds, 3, kNone});
    StepSeconds(2.0f);
    EXPECT_TRUE(flow->isPlaying);
    EXPECT_EQ(flow->RemainingLimit(), 1);

    RunToDecision();
    ASSERT_TRUE(flow->waiting);
    EXPECT_EQ(flow->OfferedItem(), kAddSeconds);
    EXPECT_FALSE(flow->isPlaying);
    // The clock stands still while the offer is open, so neither play time nor customers move
    // until it is answered.
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    EXPECT_GE(flow->playTime, 3.0f);
    EXPECT_EQ(flow->RemainingLimit(), 0);

    // Raises the end of play from 3 to 5 seconds. The clock is not reset, which is why the next
    // stop is expected between 5 and 5.5 seconds of play time.
    flow->OnClickAddSeconds(2);
    StepFrames(10);
    EXPECT_TRUE(flow->isPlaying);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_EQ(flow->itemUsed, 1);
    EXPECT_EQ(flow->activeItems, std::vector<int>{kAddSeconds});

    RunToDecision();
    ASSERT_TRUE(flow->waiting);
    EXPECT_GE(flow->playTime, 5.0f);
    EXPECT_LT(flow->playTime, 5.5f);
}

TEST_F(FlowTest, PuddingStopsThePlayClockOnly)
{
    Play({kGold, 10, kSeconds, 3, kNone});
    flow->isPuddingActive = true;
    // Five seconds would pass the limit of 3. Comparing for exact equality shows that not a single
    // frame was added, while the level stays in play.
    const float before = flow->playTime;
    StepSeconds(5.0f);
    EXPECT_EQ(flow->playTime, before);
    EXPECT_TRUE(flow->isPlaying);
}

TEST_F(FlowTest, CustomerLimitWaitsForTheLastCustomerThenForTheExit)
{
    Play({kGold, 10, kCustomers, 2, kNone});
    // The number of customers who began to leave reaches the limit, which starts the end of play
    // but not yet the exit count.
    flow->totalServerCustomer = 2;
    StepSeconds(0.8f);
    // One second more with play still on, so the last customer's coins can land.
    EXPECT_TRUE(flow->isPlaying);
    RunToDecision();
    ASSERT_TRUE(flow->waiting);
    EXPECT_EQ(flow->OfferedItem(), kAddCustomers);

    flow->OnClickAddCustomer(1);
    StepSeconds(0.2f);
    EXPECT_TRUE(flow->isPlaying);
    EXPECT_EQ(flow->bonusCustomer, 1);
    EXPECT_EQ(flow->activeItems, std::vector<int>{kAddCustomers});
    // The limit of 2 plus 1 bonus customer, less the 2 who already left, leaves 1.
    EXPECT_EQ(flow->RemainingLimit(), 1);

    flow->totalServerCustomer = 3;
    RunToDecision();
    ASSERT_TRUE(flow->waiting);
    flow->OnPlayerCancelItemPanel();
    // Three began to leave, two are out: the result waits for the third.
    flow->totalCustomerVisited = 2;
    StepSeconds(3.0f);
    // The end has begun, but 3 customers began to leave and 2 are out, so the result is held back.
    // OnCustomerLeave counts the third and releases it.
    EXPECT_TRUE(flow->HasGameEnded());
    EXPECT_FALSE(flow->IsResultShown());
    flow->OnCustomerLeave();
    StepSeconds(1.0f);
    EXPECT_TRUE(flow->IsResultShown());
    // No gold was earned towards the objective of 10, so the level is lost.
    EXPECT_FALSE(flow->IsWon());
}

TEST_F(FlowTest, CustomerLevelWhoseWaveRunsOutBeforeTheLimitEndsItsPlay)
{
    // The test level's wave brings nobody here (no customer looks): the spawner is idle at once.
    auto* spawner = engine.CreateObject("Spawner")->AddComponent<game::CustomerFactory>();
    Play({kGold, 10, kCustomers, 8, kNone});
    ASSERT_TRUE(spawner->IsIdle());
    RunToDecision();
    ASSERT_TRUE(flow->waiting);
    EXPECT_EQ(flow->OfferedItem(), kAddCustomers);
    // Play ended on the idle spawner, not on the count, which is still short of 8. Without that
    // rule the level would wait for customers who never come.
    EXPECT_LT(flow->totalServerCustomer, 8);
}

TEST_F(FlowTest, BrokenConditionOffersASecondChanceThatResetsStationsAndBreaches)
{
    Play({kGold, 5, kCustomers, 10, kNoBurn});
    auto* ready = engine.CreateObject("Ready")->AddComponent<StubStation>();
    auto* idle = engine.CreateObject("Idle")->AddComponent<StubStation>();
    StepFrames(1);
    // Set after both stations have run a frame, so one enters the second chance burned and the
    // other in standby.
    ready->state = game::MachineStates::Burned;
    flow->totalGold = 5;
    flow->OnFoodBurned(1100);
    RunToDecision();
    // The objective is reached, but the condition is broken: no win yet.
    ASSERT_TRUE(flow->waiting);
    EXPECT_EQ(flow->OfferedItem(), kSecondChance);

    // Together with the burned dish, this line and the next leave a breach of each kind, so the
    // reset can be seen to clear all of them and not just the one that ended play.
    flow->totalUnservedCustomer = 2;
    flow->OnPlayerThrowFood(1105);
    flow->OnClickSecondChance();
    // The burned station starts working again with no time remaining, while the one in standby is
    // left as it was.
    EXPECT_EQ(ready->state, game::MachineStates::Working);
    EXPECT_EQ(ready->TimeRemain(), 0.0f);
    EXPECT_EQ(idle->state, game::MachineStates::Standby);
    EXPECT_TRUE(flow->burnedFoods.empty());
    EXPECT_TRUE(flow->throwFoods.empty());
    EXPECT_EQ(flow->totalUnservedCustomer, 0);
    // A second chance uses up one of the continues but is not listed among the active items,
    // unlike added seconds or customers.
    EXPECT_TRUE(flow->activeItems.empty());
    EXPECT_EQ(flow->itemUsed, 1);

    // The limit still allows play and the objective is met: play goes on until the limit.
    StepFrames(10);
    EXPECT_TRUE(flow->isPlaying);
    // The restored level plays on although its gold is already there, so the limit has to be used
    // up before the win is given.
    UseUpCustomers();
    RunToDecision();
    EXPECT_TRUE(flow->IsResultShown());
    EXPECT_TRUE(flow->IsWon());
}

TEST_F(FlowTest, AfterTheThirdContinueTheLevelEndsWithoutAnotherOffer)
{
    // With a limit of one second and one more per continue, play stops at 1, 2 and 3 seconds with
    // an offer and at 4 without one.
    Play({kGold, 10, kSeconds, 1, kNone});
    for (int taken = 0; taken < GameController::kMaxContinues; ++taken) {
        SCOPED_TRACE(taken);
        RunToDecision();
        ASSERT_TRUE(flow->waiting);
        flow->OnClickAddSeconds(1);
    }
    // The objective is met just before the last stretch ends, so the final verdict is a win and
    // shows that missing offers do not mean a loss.
    flow->totalGold = 10;
    RunToDecision();
    EXPECT_FALSE(flow->waiting);
    ASSERT_TRUE(flow->IsResultShown());
    EXPECT_TRUE(flow->IsWon());
    EXPECT_EQ(flow->itemUsed, 3);
    EXPECT_EQ(flow->activeItems, (std::vector<int>{kAddSeconds, kAddSeconds, kAddSeconds}));
}

TEST_F(FlowTest, AnOfferThatCannotOpenEndsTheLevelInsteadOfWaiting)
{
    Play({kGold, 10, kCustomers, 2, kNone});
    // No template is registered under this name, so the panel cannot be built and nobody could
    // ever answer. The flow has to notice and go on to its result.
    flow->itemPanel->offerPanelTemplate = "NoSuchOfferPanel";
    UseUpCustomers();
    RunToDecision();
    StepSeconds(1.0f);
    EXPECT_FALSE(flow->waiting);
    ASSERT_TRUE(flow->IsResultShown());
    EXPECT_FALSE(flow->IsWon());
}

TEST_F(FlowTest, DeclinedOfferIsJudgedAfresh)
{
    Play({kHearts, 3, kCustomers, 2, kNone});
    // One heart short of 3, so an offer opens. The heart that lands meanwhile completes the
    // objective, and a verdict remembered from before the offer would wrongly be a loss.
    flow->totalHeart = 2;
    UseUpCustomers();
    RunToDecision();
    ASSERT_TRUE(flow->waiting);
    // A heart prop lands while the offer is open.
    flow->OnCustomerGiveHeart();
    flow->OnPlayerCancelItemPanel();
    RunToDecision();
    ASSERT_TRUE(flow->IsResultShown());
    EXPECT_TRUE(flow->IsWon());
}

// The verdict of the end phase: objective reached and condition held (or the developer button).
TEST_F(FlowTest, VerdictTable)
{
    struct Row {
        const char* name;
        Rules rules;
        int counter;  // gold, hearts or dishes by objective type
        int burned, thrown, unserved;
        bool cheat;
        bool won;
    };
    // A condition looks at its own kind of breach: the hearts row burns food under the no-throw
    // rule and still wins. The developer button excuses a broken condition but not an unmet
    // objective, as its two rows show.
    const Row rows[] = {
        {"gold reached", {kGold, 10, kCustomers, 2, kNone}, 10, 0, 0, 0, false, true},
        {"gold one short", {kGold, 10, kCustomers, 2, kNone}, 9, 0, 0, 0, false, false},
        {"hearts reached", {kHearts, 5, kCustomers, 2, kNoThrow}, 5, 1, 0, 0, false, true},
        {"dishes reached, food burned", {kDishes, 3, kCustomers, 2, kNoBurn}, 3, 1, 0, 0, false, false},
        {"dishes reached, food thrown", {kDishes, 3, kCustomers, 2, kNoThrow}, 3, 0, 1, 0, false, false},
        {"gold reached, customer unserved", {kGold, 4, kCustomers, 2, kNoUnserved}, 4, 0, 0, 1, false, false},
        {"condition broken, developer button", {kDishes, 3, kCustomers, 2, kNoBurn}, 3, 2, 0, 0, true, true},
        {"objective unmet, developer button", {kGold, 10, kCustomers, 2, kNone}, 3, 0, 0, 0, true, false},
        {"objective of zero", {kHearts, 0, kCustomers, 2, kNone}, 0, 0, 0, 0, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // No offer panel: every level goes straight to its verdict.
        Play(row.rules, false, false);
        // Puts the row's counter where the objective type reads it. Dishes are counted by the
        // length of the list, so the food id repeated in it plays no part.
        switch (row.rules.objectiveType) {
        case kGold: flow->totalGold = row.counter; break;
        case kHearts: flow->totalHeart = row.counter; break;
        default: flow->servedFoods.assign(static_cast<std::size_t>(row.counter), 1100); break;
        }
        flow->burnedFoods.assign(static_cast<std::size_t>(row.burned), 1100);
        flow->throwFoods.assign(static_cast<std::size_t>(row.thrown), 1100);
        flow->totalUnservedCustomer = row.unserved;
        flow->isCheat = row.cheat;
        UseUpCustomers();
        RunToDecision();
        ASSERT_TRUE(flow->IsResultShown());
        EXPECT_EQ(flow->IsWon(), row.won);
        EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    }
}

TEST_F(FlowTest, DeveloperButtonCompletesTheLevelOnTheNextFrame)
{
    // The 60 second limit lies beyond the 20 seconds RunToDecision allows, so the result can only
    // come from the button and not from time running out.
    Play({kDishes, 4, kSeconds, 60, kNoBurn});
    flow->OnFoodBurned(1100);
    StepFrames(1);
    flow->OnClickCompleteLevel();
    // The button fills the missing dishes up to the objective of 4 itself; the burned dish from
    // before is excused because the win is forced.
    EXPECT_EQ(flow->servedFoods.size(), 4u);
    RunToDecision();
    ASSERT_TRUE(flow->IsResultShown());
    EXPECT_TRUE(flow->IsWon());
}

TEST_F(FlowTest, WinHandsTheResultToTheCatalogueInRegularScenesOnly)
{
    struct Row {
        const char* name;
        bool isEvent;
    };
    for (const Row row : {Row{"regular scene", false}, Row{"event scene", true}}) {
        SCOPED_TRACE(row.name);
        // Both rows share the catalogue, store and listener, so whatever the regular row leaves
        // behind is cleared or the event row would seem to have written it.
        catalogue->lastestPassedLevel.reset();
        catalogue->collectedGold = 0;
        listener.received.clear();
        store->SetEnergy(2);
        Play({kHearts, 5, kCustomers, 2, kNone}, row.isEvent, false);
        for (int i = 0; i < 5; ++i) {
            flow->OnCustomerGiveHeart();
        }
        flow->IncreaseGold(40, true);
        flow->IncreaseGold(25, false);
        UseUpCustomers();
        RunToDecision();
        ASSERT_TRUE(flow->IsWon());
        // The 40 gold counted with true plus 10 for each of 5 hearts make 90. The 25 added with
        // false are left out of the reward.
        EXPECT_EQ(flow->GetGoldsReward(), 40 + 10 * 5);
        // The win gives one energy back, from 2 to 3, in both kinds of scene.
        EXPECT_EQ(store->Energy(), 3);
        ASSERT_FALSE(listener.received.empty());
        const game::Message& win = listener.received.back();
        EXPECT_EQ(win.type, game::PanlarkMessageType::OnWinGame);
        EXPECT_EQ(win.GetInt(0), 0);
        if (row.isEvent) {
            EXPECT_FALSE(catalogue->lastestPassedLevel.has_value());
            EXPECT_EQ(catalogue->collectedGold, 0);
        } else {
            ASSERT_TRUE(catalogue->lastestPassedLevel.has_value());
            EXPECT_EQ(catalogue->lastestPassedLevel->id, 1);
            EXPECT_EQ(catalogue->collectedGold, 90);
        }
    }
    const auto levels = BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::UserProperty, "Level");
    ASSERT_FALSE(levels.empty());
    // User properties write the level with a dot, unlike the underscores of the event names.
    EXPECT_EQ(std::get<std::string>(levels.back().Find("value")->value), "1.1");
}

TEST_F(FlowTest, FirstWinReportCountsTheLossesBeforeTheWin)
{
    Settings().SetString(GameController::kEventLogAddressKey, "http://127.0.0.1:9");
    Device().SetInternetReachable(true);
    // The settings key under which the losses of this one level are counted until its first win.
    const std::string key = std::string(GameController::kFirstWinKey) + "1_1_0";
    for (int loss = 1; loss <= 3; ++loss) {
        Play({kGold, 10, kCustomers, 1, kNone}, false, false);
        UseUpCustomers();
        RunToDecision();
        ASSERT_TRUE(flow->IsResultShown());
        EXPECT_EQ(Settings().GetInt(key), loss);
    }
    // The fourth try, with the objective met. The win has to remove the counter, so a later win is
    // not reported as the first.
    Play({kGold, 10, kCustomers, 1, kNone}, false, false);
    flow->totalGold = 10;
    UseUpCustomers();
    RunToDecision();
    ASSERT_TRUE(flow->IsWon());
    EXPECT_FALSE(Settings().HasKey(key));

    std::vector<std::string> bodies;
    for (const services::HttpRequest& request : http->Requests()) {
        EXPECT_EQ(request.url, "http://127.0.0.1:9/api/user/event");
        bodies.push_back(request.body);
    }
    // Four level starts, then the first win.
    ASSERT_EQ(bodies.size(), 5u);
    const auto firstWin = nlohmann::json::parse(bodies.back());
    EXPECT_EQ(firstWin["name"], "fw_1_1_0");
    EXPECT_EQ(firstWin["value"], "firstwin");
    // Three losses and the winning try itself, so the count sent is the number of plays it took.
    EXPECT_EQ(firstWin["num"], 4);
    const auto start = nlohmann::json::parse(bodies.front());
    EXPECT_EQ(start["name"], "1_1_0");
    EXPECT_EQ(start["value"], "start");
}

TEST_F(FlowTest, EventLogStaysSilentWithoutAddressOrOffline)
{
    const std::string key = std::string(GameController::kFirstWinKey) + "1_1_0";
    // Two earlier losses are planted, so there is a first win to report and a key whose removal
    // can be seen.
    Settings().SetInt(key, 2);
    // Online on purpose: what keeps the log silent here is that no address was set. An objective
    // of 0 makes the win immediate.
    Device().SetInternetReachable(true);
    Play({kGold, 0, kCustomers, 1, kNone}, false, false);
    UseUpCustomers();
    RunToDecision();
    ASSERT_TRUE(flow->IsWon());
    EXPECT_TRUE(http->Requests().empty());
    // An offline (or unaddressed) first win is not reported later either.
    EXPECT_FALSE(Settings().HasKey(key));
}

TEST_F(FlowTest, GaugeFollowsTheObjectiveAndFillsAtMostToOne)
{
    struct Row {
        const char* name;
        int objective;
        int gold;
        float fill;
        const char* label;
    };
    // The share is gold divided by objective, held to at most 1: 5/10 gives 0.5 and 15/10 gives 1.
    // An objective of zero or less counts as full, with no division, while the label shows the raw
    // numbers.
    const Row rows[] = {
        {"half way", 10, 5, 0.5f, "5/10"},
        {"beyond the objective", 10, 15, 1.0f, "15/10"},
        {"objective of zero", 0, 3, 1.0f, "3/0"},
        {"objective below zero", -2, 1, 1.0f, "1/-2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Play({kGold, row.objective, kSeconds, 60, kNone});
        engine::Object& object = flow->GetObject();
        auto* gauge = object.CreateChild("Gauge")->AddComponent<engine::Image>();
        gauge->fillAmount = 0.0f;
        auto* label = object.CreateChild("Label")->AddComponent<engine::Text>();
        flow->objectiveProgress = gauge;
        flow->objectiveProgressText = label;
        flow->IncreaseGold(row.gold, false);
        StepFrames(2);
        // New gold makes the object swell for a moment. It is larger after two frames and must be
        // back at exactly 1 a quarter of a second later.
        EXPECT_GT(flow->currentScale, 1.0f);
        StepSeconds(0.25f);
        EXPECT_FLOAT_EQ(gauge->fillAmount, row.fill);
        EXPECT_EQ(label->text, row.label);
        EXPECT_EQ(object.LocalScale().x, 1.0f);
    }
}

// The back key and an application pause open the pause panel, with the exceptions of the table.
TEST_F(FlowTest, BackKeyAndAutomaticPauseRules)
{
    enum class Press { BackKey, ApplicationPause };
    struct Row {
        const char* name;
        Press press;
        bool backForbidden;
        bool clockFrozen;
        bool showAds;
        bool ended;
        bool opens;
    };
    const Row rows[] = {
        {"back key, empty stack", Press::BackKey, false, false, false, false, true},
        {"back key forbidden", Press::BackKey, true, false, false, false, false},
        {"back key after the end began", Press::BackKey, false, false, false, true, false},
        {"application pause", Press::ApplicationPause, false, false, false, false, true},
        {"application pause, clock frozen", Press::ApplicationPause, false, true, false, false, false},
        {"application pause, ad panel shown", Press::ApplicationPause, false, false, true, false, false},
        {"application pause after the end began", Press::ApplicationPause, false, false, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Play({kGold, 10, kCustomers, 1, kNone}, false, false);
        // An earlier row can leave its panel on the stack, and the back key would then address
        // that panel instead of opening this row's pause panel.
        panels->ClearStack();
        panels->SetCanBack(!row.backForbidden);
        if (row.ended) {
            UseUpCustomers();
            // Covers the extra second during which a customer level plays on after its limit is
            // reached; before that the end has not begun.
            StepSeconds(1.5f);
            ASSERT_TRUE(flow->HasGameEnded());
        }
        if (row.clockFrozen) {
            engine.Time().SetTimeScale(0.0f);
        }
        // Sets the flag despite sounding like a question; it tells the flow that an ad panel is on
        // screen.
        flow->IsShowAds(row.showAds);
        const float scaleBefore = engine.Time().TimeScale();
        if (row.press == Press::BackKey) {
            PressBack();
        } else {
            engine.ApplicationPause(true);
        }
        // Play makes a new pause panel for each row, so its counter starts at zero and can be
        // compared with exactly one or none.
        EXPECT_EQ(pause->shows, row.opens ? 1 : 0);
        if (row.press == Press::ApplicationPause) {
            // An opened panel stops the clock. In the other rows the scale must keep its earlier
            // value, which is 0 in the frozen row and 1 in the rest.
            EXPECT_EQ(engine.Time().TimeScale(), row.opens ? 0.0f : scaleBefore);
        }
    }
}

TEST_F(FlowTest, BackKeyClosesThePanelOnTopOfTheStack)
{
    Play({kGold, 10, kSeconds, 60, kNone});
    PressBack();
    ASSERT_EQ(pause->shows, 1);
    // The first press put the pause panel on the stack, so the second must close it and not open
    // it again.
    PressBack();
    EXPECT_EQ(pause->hides, 1);
    EXPECT_EQ(pause->shows, 1);
}

TEST_F(FlowTest, TutorialSceneWaitsForManualStart)
{
    SetRules({kGold, 10, kSeconds, 60, kNone});
    // Built by hand instead of through Play, because isTut has to be set before the first frame.
    flow = engine.CreateObject("GameController")->AddComponent<GameController>();
    flow->runsLevel = true;
    flow->isTut = true;
    StepSeconds(2.0f);
    EXPECT_FALSE(flow->isPlaying);
    // The back key stays blocked until the manual start, so the tutorial cannot be left through
    // the pause panel.
    EXPECT_FALSE(panels->CanBack());
    flow->ManualStartGameLoop();
    EXPECT_TRUE(panels->CanBack());
    // A second start would play the level twice over.
    flow->ManualStartGameLoop();
    StepSeconds(1.0f);
    EXPECT_TRUE(flow->isPlaying);
    // Exactly one start message shows that the second call did not begin another loop beside the
    // first.
    EXPECT_EQ(listener.received.size(), 1u);
}

TEST_F(FlowTest, AFlowThatDoesNotRunTheLevelOnlyCounts)
{
    SetRules({kGold, 10, kSeconds, 1, kNone});
    flow = engine.CreateObject("GameController")->AddComponent<GameController>();
    // Set by hand because runsLevel is left unset and no start phase will do it. Five seconds then
    // pass a limit of one without ending play, stopping the clock or sending a message.
    flow->isPlaying = true;
    StepSeconds(5.0f);
    EXPECT_TRUE(flow->isPlaying);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_TRUE(listener.received.empty());
}

}  // namespace
