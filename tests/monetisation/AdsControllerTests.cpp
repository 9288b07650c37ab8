/*
 * Checks the ad broker: when a rewarded video or an interstitial may be shown, and which callbacks
 * run as a show ends. AdsControllerTest puts a timed overlay network among the engine's services,
 * and StartBroker adds a broker with known placement limits. Time moves in two ways: StepSeconds
 * and StepFrames run the show on screen, while Clock().Advance ages the booked views. The test of
 * repeated and late callbacks swaps in ScriptedAdProvider. A test that needs a fresh broker
 * destroys the old one and steps a frame first; booked views carry over through the bookkeeping
 * file.
 */
#include "game/monetisation/AdsController.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/data/DataController.h"
#include "game/data/PlayerClassifyController.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/OverlayAdProvider.h"

#include "game/core/AudioController.h"

namespace game {
namespace {

// A network the test plays by hand: it keeps each show's callbacks and fires them when told, as often as told.
class ScriptedAdProvider final : public services::AdProvider {
public:
    // Videos and interstitials go into one list in the order they were shown, so a test's index
    // counts both kinds.
    struct Show {
        std::function<void()> earned;
        std::function<void()> closed;
    };

    std::string Name() const override { return "scripted"; }
    bool IsVideoRewardAdsReady() const override { return true; }
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override
    {
        shows.push_back({std::move(onUserEarnedReward), std::move(onAdClosed)});
    }
    bool IsInterstitialAdsReady() const override { return true; }
    void ShowInterstitial(std::function<void()> onIntersAdsClosed) override
    {
        // An interstitial has no reward, so earned stays empty here; calling an empty
        // std::function throws std::bad_function_call.
        shows.push_back({{}, std::move(onIntersAdsClosed)});
    }
    // Reports no show on screen even while callbacks are held, as this network displays nothing.
    bool IsShowing() const override { return false; }

    std::vector<Show> shows;
};

class AdsControllerTest : public tests::StoreFixture {
protected:
    AdsControllerTest()
    {
        auto provider = std::make_unique<services::OverlayAdProvider>(engine);
        // The waits in the tests depend on these lengths: about 2.2 seconds go past the end of a
        // video, and 1.2 past the end of an interstitial.
        provider->SetVideoSeconds(2.0f);
        provider->SetInterstitialSeconds(1.0f);
        ads = provider.get();
        engine.Services().Add<services::AdProvider>(std::move(provider));
    }

    // Can be called again within a test once the previous broker is destroyed; the member then
    // points to the new one. The limits set here, such as two views of "default" with a 600 second
    // cooldown, are what the quota tests count against.
    AdsController& StartBroker()
    {
        broker = engine.CreateObject("AdsController")->AddComponent<AdsController>();
        AdsSettings settings;
        settings.adsSettings = {{"default", 2, 600}, {"no_interstitial", 1, 3600}};
        broker->SetAdsSettings(settings);
        engine.Step();
        return *broker;
    }

    // A pacing record that lets every interstitial through.
    static AdsFullCondition OpenPacing()
    {
        // Zeros open the chapter, level and interval gates. The skip counters keep their defaults,
        // so a test can change a field or two to close a single gate.
        AdsFullCondition condition;
        condition.Chap = 0;
        condition.Level = 0;
        condition.TimeCheck = 0;
        return condition;
    }

    services::OverlayAdProvider* ads = nullptr;
    AdsController* broker = nullptr;
};

// The close callback runs for a show that was started, even one that fails to play, while the
// reward comes just from watching to the end. With no video ready there is no show, and neither
// callback runs.
TEST_F(AdsControllerTest, RewardedVideoCallbacksFollowHowTheShowEnds)
{
    enum class End { NotReady, Watched, ClosedEarly, Fails };
    struct Case {
        const char* name;
        End end;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no video ready", End::NotReady, {}},
        {"watched to the end", End::Watched, {"earned", "closed"}},
        {"closed early", End::ClosedEarly, {"closed"}},
        {"fails to play", End::Fails, {"closed"}},
    };
    StartBroker();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ads->SetVideoReady(row.end != End::NotReady);
        ads->SetShowsFail(row.end == End::Fails);
        std::vector<std::string> calls;
        broker->ShowVideoReward([&calls] { calls.push_back("earned"); }, [&calls] { calls.push_back("closed"); });
        if (row.end == End::NotReady || row.end == End::Fails) {
            EXPECT_EQ(engine.FindObject(services::OverlayAdProvider::kOverlayName), nullptr);
            // Waits longer than a whole video, so a callback that arrives late in the two cases
            // without an overlay would still be caught.
            StepSeconds(3.0f);
        } else {
            // The overlay is on screen with its countdown, whatever the game clock does.
            engine.Time().SetTimeScale(0.0f);
            StepFrames(1);
            ASSERT_NE(engine.FindObject(services::OverlayAdProvider::kOverlayName), nullptr);
            EXPECT_TRUE(ads->IsShowing());
            EXPECT_FALSE(broker->IsRewardVideoAdsReady());
            if (row.end == End::Watched) {
                // After 1 second of a 2 second video nothing may have been called. The further 1.2
                // seconds take it past the end, which gives the reward first and the close after
                // it.
                StepSeconds(1.0f);
                EXPECT_TRUE(calls.empty());
                StepSeconds(1.2f);
            } else {
                StepSeconds(0.5f);
                Tap(services::OverlayAdProvider::kCloseButtonName);
            }
            StepFrames(1);
            EXPECT_EQ(engine.FindObject(services::OverlayAdProvider::kOverlayName), nullptr);
            engine.Time().SetTimeScale(1.0f);
        }
        EXPECT_EQ(calls, row.expected);
    }
}

TEST_F(AdsControllerTest, CountdownShowsTheSecondsLeft)
{
    StartBroker();
    broker->ShowVideoReward({}, {});
    StepFrames(1);
    engine::Object* label = engine.FindObject(services::OverlayAdProvider::kCountdownName);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "2");
    // About 0.9 seconds are left now, and the label still reads 1 and not 0.
    StepSeconds(1.1f);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "1");
}

// Two limits act together. 601 seconds after the first view the cooldown of 600 is over and a
// second view is allowed; 601 seconds after that one the refusal can come just from the quota of
// 2.
TEST_F(AdsControllerTest, PlacementQuotaAndCooldownAreKeptAcrossRuns)
{
    StartBroker();
    EXPECT_TRUE(broker->CanShowAds("default"));
    broker->OnWatchAdsCompleted("default");
    EXPECT_FALSE(broker->CanShowAds("default")) << "within the cooldown";
    Clock().Advance(601.0);
    EXPECT_TRUE(broker->CanShowAds("default"));
    broker->OnWatchAdsCompleted("default");
    Clock().Advance(601.0);
    EXPECT_FALSE(broker->CanShowAds("default")) << "quota of 2 used";
    ASSERT_EQ(BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, "ads_viewed").size(), 2u);

    // A new run reads the views back from the bookkeeping file.
    engine.Destroy(broker->GetObject());
    // The frame lets the old broker go before the next one starts and reads the file.
    StepFrames(1);
    StartBroker();
    EXPECT_EQ(broker->Placements().at("default").viewCount, 2);
    EXPECT_FALSE(broker->CanShowAds("default"));
    // Views older than 18 hours no longer count.
    Clock().Advance(AdsController::kCountResetSeconds);
    EXPECT_TRUE(broker->CanShowAds("default"));
}

// A placement missing from the settings borrows the limits of "default" but keeps its own views.
// One view therefore starts the cooldown for the new name and leaves "default" free.
TEST_F(AdsControllerTest, UnknownPlacementIsRationedByTheDefaultSetting)
{
    StartBroker();
    EXPECT_TRUE(broker->CanShowAds("somewhere_new"));
    broker->OnWatchAdsCompleted("somewhere_new");
    EXPECT_FALSE(broker->CanShowAds("somewhere_new"));
    EXPECT_TRUE(broker->CanShowAds("default")) << "its views are its own";
}

// A file that cannot be parsed is renamed with .bad added and does not stop the broker, which
// begins without views. The next view writes a proper file under the old name.
TEST_F(AdsControllerTest, DamagedBookkeepingFileIsMovedAsideAndStartsAfresh)
{
    WriteDataFile("ads_data.dat", "\x05garbage-not-json");
    StartBroker();
    EXPECT_TRUE(DataFileExists("ads_data.dat.bad"));
    EXPECT_TRUE(broker->CanShowAds("default"));
    broker->OnWatchAdsCompleted("default");
    EXPECT_NE(ReadDataFile("ads_data.dat").find("adsCollection"), std::string::npos);
}

// Each refusing row closes one gate in a setup that otherwise lets the interstitial through, which
// the first row proves. The level asked about is 1-3, so a gate at chapter 1, level 8 refuses it.
// Type 0 is judged by the pause counter and type 1 by the win counter, where -1 means never and 1
// skips one win.
TEST_F(AdsControllerTest, InterstitialGateRefusesInItsOrder)
{
    AddNeighbours();
    StartStore();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int type;
        bool expected;
    };
    const Case cases[] = {
        {"everything allows", [] {}, 1, true},
        {"ads removed", [this] { DataController::Instance(engine)->SetRemoveAds(1); }, 1, false},
        {"no-interstitial window open", [this] { broker->OnWatchAdsCompleted("no_interstitial"); },
         1, false},
        {"a paying player",
         [this] { Settings().SetFloat(PlayerClassifyController::kUserIapValueKey, 5.99f); }, 1,
         false},
        {"before the chapter and level gate",
         [this] {
             AdsFullCondition condition = OpenPacing();
             condition.Chap = 1;
             condition.Level = 8;
             broker->SetAdsFullCondition(condition);
         },
         1, false},
        {"pause that never shows",
         [this] {
             AdsFullCondition condition = OpenPacing();
             condition.PauseCount = -1;
             broker->SetAdsFullCondition(condition);
         },
         0, false},
        {"first win skipped",
         [this] {
             AdsFullCondition condition = OpenPacing();
             condition.WinCount = 1;
             broker->SetAdsFullCondition(condition);
         },
         1, false},
        {"within the pacing interval",
         [this] {
             AdsFullCondition condition = OpenPacing();
             condition.TimeCheck = 30;
             broker->SetAdsFullCondition(condition);
             broker->ResetTimeStamp();
         },
         1, false},
        {"no interstitial loaded", [this] { ads->SetInterstitialReady(false); }, 1, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (broker) {
            engine.Destroy(broker->GetObject());
            StepFrames(1);
        }
        // Clears what an earlier row left behind before the new broker reads it. Without this, the
        // view booked on "no_interstitial" would keep refusing in the rows that follow.
        std::remove((dataDir.Path() / "ads_data.dat").c_str());
        Settings().SetFloat(PlayerClassifyController::kUserIapValueKey, 0.0f);
        DataController::Instance(engine)->SetRemoveAds(0);
        ads->SetInterstitialReady(true);
        StartBroker();
        broker->SetAdsFullCondition(OpenPacing());
        // Runs after the new broker has its open pacing, because the lambdas reach the broker
        // through the fixture and change its condition.
        row.arrange();
        EXPECT_EQ(broker->CanShowIntersAds(1, 3, row.type), row.expected);
    }
}

// A count of 2 refuses two pauses and lets the third through, after which counting begins again,
// so the fourth is refused. Asking is what moves the counter: nothing is shown in this test.
TEST_F(AdsControllerTest, SkipCountersCountRefusalsThenAllowOne)
{
    StartBroker();
    AdsFullCondition condition = OpenPacing();
    condition.PauseCount = 2;
    broker->SetAdsFullCondition(condition);
    EXPECT_FALSE(broker->CanShowIntersAds(1, 3, AdsController::kIntersPause));
    EXPECT_FALSE(broker->CanShowIntersAds(1, 3, AdsController::kIntersPause));
    EXPECT_TRUE(broker->CanShowIntersAds(1, 3, AdsController::kIntersPause));
    EXPECT_FALSE(broker->CanShowIntersAds(1, 3, AdsController::kIntersPause)) << "the counter starts over";
}

// The 30 second interval applies from the second interstitial on. The first is shown and calls
// back when its 1 second is over; the next request falls within the interval, so its callback runs
// before ShowInterstitial returns and the shown count stays at 1.
TEST_F(AdsControllerTest, InterstitialWithinPacingCallsBackAtOnceWithoutShowing)
{
    StartBroker();
    AdsFullCondition condition = OpenPacing();
    condition.TimeCheck = 30;
    broker->SetAdsFullCondition(condition);

    int closed = 0;
    broker->ShowInterstitial([&closed] { ++closed; });
    StepFrames(1);
    EXPECT_TRUE(ads->IsShowing()) << "the first interstitial of a run is never held back";
    EXPECT_EQ(closed, 0);
    StepSeconds(1.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(broker->interstitialDisplayedCount(), 1);

    broker->ShowInterstitial([&closed] { ++closed; });
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_EQ(ads->InterstitialsShown(), 1);
}


// Game flow waits on this callback, so it has to run exactly once whatever happens. With nothing
// to show it runs inside the call; a show that fails to play reports later, like one that ends.
TEST_F(AdsControllerTest, InterstitialContinuationRunsOnceHoweverTheShowGoes)
{
    enum class Show { NoneReady, Fails, Watched, ClosedEarly };
    struct Case {
        const char* name;
        Show show;
        bool runsAtOnce;
        int shown;
    };
    const Case cases[] = {
        {"nothing can be shown", Show::NoneReady, true, 0},
        {"the show fails", Show::Fails, false, 0},
        {"watched to the end", Show::Watched, false, 1},
        {"closed early", Show::ClosedEarly, false, 1},
    };
    StartBroker();
    broker->SetAdsFullCondition(OpenPacing());
    // The provider's count grows over the whole test, so each row compares it with the value left
    // by the row before.
    int shownBefore = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ads->SetInterstitialReady(row.show != Show::NoneReady);
        ads->SetShowsFail(row.show == Show::Fails);
        int continued = 0;
        broker->ShowInterstitial([&continued] { ++continued; });
        EXPECT_EQ(continued, row.runsAtOnce ? 1 : 0);
        if (row.show == Show::ClosedEarly) {
            StepFrames(1);
            ASSERT_TRUE(Tap(services::OverlayAdProvider::kCloseButtonName));
        }
        StepSeconds(1.5f);
        EXPECT_EQ(continued, 1);
        EXPECT_FALSE(ads->IsShowing());
        EXPECT_EQ(ads->InterstitialsShown() - shownBefore, row.shown);
        shownBefore = ads->InterstitialsShown();
    }
}

// The music is paused as soon as the video is requested, before it is known whether it will play.
// A failed show must therefore end the pause as well, or the game would stay silent.
TEST_F(AdsControllerTest, FailedRewardedShowGivesTheMusicBack)
{
    auto* audio = engine.CreateObject("AudioController")->AddComponent<AudioController>();
    StartBroker();
    ads->SetShowsFail(true);
    int closed = 0;
    broker->ShowVideoReward({}, [&closed] { ++closed; });
    EXPECT_TRUE(audio->IsMusicPaused());
    StepFrames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(audio->IsMusicPaused());
    EXPECT_TRUE(log.Contains("Reward video show fail"));
}

// The broker has to filter what a network sends: a second reward, a second close and a reward
// after the close are dropped. Callbacks also belong to their own show, so events of show 0 must
// not reach the callbacks of show 1.
TEST_F(AdsControllerTest, ShowCallbacksFireOnceAndNeverAfterTheClose)
{
    auto scripted = std::make_unique<ScriptedAdProvider>();
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
    // reference still works once the services hold the provider.
    ScriptedAdProvider& network = *scripted;
    engine.Services().Add<services::AdProvider>(std::move(scripted));
    // The overlay provider is no longer the registered one, so the fixture's pointer to it is
    // cleared.
    ads = nullptr;
    StartBroker();

    std::vector<std::string> calls;
    broker->ShowVideoReward([&calls] { calls.push_back("earned 1"); }, [&calls] { calls.push_back("closed 1"); });
    ASSERT_EQ(network.shows.size(), 1u);
    network.shows[0].earned();
    network.shows[0].earned();
    network.shows[0].closed();
    network.shows[0].closed();
    network.shows[0].earned();
    EXPECT_EQ(calls, (std::vector<std::string>{"earned 1", "closed 1"}));

    // A late event of the first show does not reach the second show's callbacks.
    calls.clear();
    broker->ShowVideoReward([&calls] { calls.push_back("earned 2"); }, [&calls] { calls.push_back("closed 2"); });
    network.shows[0].earned();
    network.shows[0].closed();
    EXPECT_TRUE(calls.empty());
    network.shows[1].closed();
    network.shows[1].earned();
    EXPECT_EQ(calls, (std::vector<std::string>{"closed 2"}));

    broker->SetAdsFullCondition(OpenPacing());
    int continued = 0;
    broker->ShowInterstitial([&continued] { ++continued; });
    // Index 2 is the interstitial, which follows the two videos in the shared list.
    network.shows[2].closed();
    network.shows[2].closed();
    EXPECT_EQ(continued, 1);
}

// This overload ties the callbacks to a component. When its object is destroyed during the show,
// finishing the video as watched calls neither of them, so the lambdas cannot touch a panel that
// is gone, and the overlay still closes.
TEST_F(AdsControllerTest, CallbacksOfAGoneTargetAreDropped)
{
    StartBroker();
    engine::Object* panel = engine.CreateObject("Panel");
    auto* target = panel->AddComponent<engine::Component>();
    int calls = 0;
    broker->ShowVideoReward(*target, [&calls] { ++calls; }, [&calls] { ++calls; });
    StepFrames(1);
    engine.Destroy(*panel);
    StepFrames(1);
    ASSERT_TRUE(ads->FinishShowing(true));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads->IsShowing());
}

TEST_F(AdsControllerTest, PlacementLimitsFollowTheCurrentList)
{
    StartBroker();
    struct Case {
        const char* name;
        double since;  // seconds after the placement's last view
        int views;
        bool expected;
    };
    AdsSettings settings;
    settings.adsSettings = {{"default", 1, 1800}, {"x2Win", 2, 600}, {"never", 0, 0}};
    broker->SetAdsSettings(settings);
    EXPECT_FALSE(broker->CanShowAds("never")) << "a quota of 0 is never allowed";
    // Both time limits are strict. A view exactly 600 seconds old still blocks and one of 601 does
    // not; views exactly 18 hours old still fill the quota, and one second more frees it.
    const Case cases[] = {
        {"no view yet", 0.0, 0, true},
        {"within the cooldown", 600.0, 1, false},
        {"past the cooldown", 601.0, 1, true},
        {"quota used", 601.0, 2, false},
        {"quota used, 18 hours on the dot", AdsController::kCountResetSeconds, 2, false},
        {"quota used, over 18 hours ago", AdsController::kCountResetSeconds + 1.0, 2, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        broker->ResetAdsCount("x2Win");
        for (int i = 0; i < row.views; ++i) {
            // Views are booked without asking CanShowAds, so two can be recorded at the same
            // moment despite the cooldown.
            broker->OnWatchAdsCompleted("x2Win");
        }
        Clock().Advance(row.since);
        EXPECT_EQ(broker->CanShowAds("x2Win"), row.expected);
        Clock().Advance(AdsController::kCountResetSeconds * 2);  // forgets this row's views
    }

    // A list that no longer names the placement judges it by its "default".
    settings.adsSettings = {{"default", 1, 1800}};
    broker->SetAdsSettings(settings);
    EXPECT_EQ(broker->Placements().at("x2Win").adsQuota, 1);
    EXPECT_EQ(broker->Placements().at("x2Win").adsCooldown, 1800);
    // With an empty list there is no "default" to fall back on either, so the limits come from a
    // default-built AdsSetting.
    settings.adsSettings.clear();
    broker->SetAdsSettings(settings);
    EXPECT_EQ(broker->Placements().at("never").adsQuota, AdsSetting{}.adsQuota) << "no list: the defaults";
}

// Classes 0 and 3 each with their own pacing: class 0 shows at every win, class 3 skips two. With `classes`
// below 4 the record holds no pacing for class 3.
std::string PacingText(int classes)
{
    // Builds the two lists side by side, entry i for class i. The quota is 1 + i, so class 3 gets
    // 4 and a test can tell from the quota whose settings arrived. The win counter is 2 for class
    // 3 and 0 for the others.
    std::string settings;
    std::string conditions;
    for (int i = 0; i < classes; ++i) {
        settings += std::string(i ? "," : "") +
                    R"({"adsSettings":[{"adsName":"x2Win","adsQuota":)" + std::to_string(1 + i) +
                    R"(,"adsCooldown":60}]})";
        conditions += std::string(i ? "," : "") + R"({"Chap":0,"Level":0,"PauseCount":0,"FailCount":0,"WinCount":)" +
                      std::to_string(i == 3 ? 2 : 0) + R"(,"TimeCheck":0})";
    }
    return R"({"moneyThresholds":[5.99,19.99],"keyThresholds":[15,30],"adsSettingsCollection":[)" + settings +
           R"(],"adsFullConditions":[)" + conditions + "]}";
}

// The purchase value selects the class: 0 gives class 0, and 0.5 gives class 3. A win counter of 2
// then refuses two wins and allows the third. With two classes in the file, class 3 has no entry:
// the broker is left without pacing, refuses every win and uses the default quota.
TEST_F(AdsControllerTest, InterstitialPacingFollowsThePlayerClass)
{
    struct Case {
        const char* name;
        int classes;
        float iapValue;
        std::vector<bool> wins;  // the gate at each win in a row
        int x2WinQuota;
    };
    const Case cases[] = {
        {"class 0 shows at every win", 6, 0.0f, {true, true, true}, 1},
        {"class 3 skips two wins", 6, 0.5f, {false, false, true}, 4},
        {"class 3 without pacing data", 2, 0.5f, {false, false, false}, AdsSetting{}.adsQuota},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (broker) {
            engine.Destroy(broker->GetObject());
            StepFrames(1);
        }
        WriteResource("player_classify_data", PacingText(row.classes));
        engine::Object* classifyObject = engine.CreateObject("PlayerClassify");
        auto* classify = classifyObject->AddComponent<PlayerClassifyController>();
        StartBroker();
        Settings().SetFloat(PlayerClassifyController::kUserIapValueKey, row.iapValue);
        // Runs after the broker exists and the purchase value is written, because it picks the
        // class and passes that class's settings to the broker, in place of those from
        // StartBroker.
        classify->LoadData();
        EXPECT_EQ(broker->HasAdsFullCondition(), row.classes > 3);
        // The answer is not used. The broker judges x2Win here before its limits are read, and
        // at() throws for a placement without an entry.
        broker->CanShowAds("x2Win");
        EXPECT_EQ(broker->Placements().at("x2Win").adsQuota, row.x2WinQuota);
        for (std::size_t i = 0; i < row.wins.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(broker->CanShowIntersAds(1, 3, AdsController::kIntersWin), row.wins[i]);
        }
        // The classifier goes at the end of a row and the broker at the start of the next, so two
        // of either never exist at once.
        engine.Destroy(*classifyObject);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace game
