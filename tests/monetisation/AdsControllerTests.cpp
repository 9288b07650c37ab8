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

namespace game {
namespace {

class AdsControllerTest : public tests::StoreFixture {
protected:
    AdsControllerTest()
    {
        auto provider = std::make_unique<services::OverlayAdProvider>(engine);
        provider->SetVideoSeconds(2.0f);
        provider->SetInterstitialSeconds(1.0f);
        ads = provider.get();
        engine.Services().Add<services::AdProvider>(std::move(provider));
    }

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
        AdsFullCondition condition;
        condition.Chap = 0;
        condition.Level = 0;
        condition.TimeCheck = 0;
        return condition;
    }

    services::OverlayAdProvider* ads = nullptr;
    AdsController* broker = nullptr;
};

TEST_F(AdsControllerTest, RewardedVideoCallbacksFollowHowTheShowEnds)
{
    enum class End { NotReady, Watched, ClosedEarly };
    struct Case {
        const char* name;
        End end;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no video ready", End::NotReady, {}},
        {"watched to the end", End::Watched, {"earned", "closed"}},
        {"closed early", End::ClosedEarly, {"closed"}},
    };
    StartBroker();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ads->SetVideoReady(row.end != End::NotReady);
        std::vector<std::string> calls;
        broker->ShowVideoReward([&calls] { calls.push_back("earned"); }, [&calls] { calls.push_back("closed"); });
        if (row.end == End::NotReady) {
            EXPECT_EQ(engine.FindObject(services::OverlayAdProvider::kOverlayName), nullptr);
            StepSeconds(3.0f);
        } else {
            // The overlay is on screen with its countdown, whatever the game clock does.
            engine.Time().SetTimeScale(0.0f);
            StepFrames(1);
            ASSERT_NE(engine.FindObject(services::OverlayAdProvider::kOverlayName), nullptr);
            EXPECT_TRUE(ads->IsShowing());
            EXPECT_FALSE(broker->IsRewardVideoAdsReady());
            if (row.end == End::Watched) {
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
    StepSeconds(1.1f);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "1");
}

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
    StepFrames(1);
    StartBroker();
    EXPECT_EQ(broker->Placements().at("default").viewCount, 2);
    EXPECT_FALSE(broker->CanShowAds("default"));
    // Views older than 18 hours no longer count.
    Clock().Advance(AdsController::kCountResetSeconds);
    EXPECT_TRUE(broker->CanShowAds("default"));
}

TEST_F(AdsControllerTest, UnknownPlacementIsRationedByTheDefaultSetting)
{
    StartBroker();
    EXPECT_TRUE(broker->CanShowAds("somewhere_new"));
    broker->OnWatchAdsCompleted("somewhere_new");
    EXPECT_FALSE(broker->CanShowAds("somewhere_new"));
    EXPECT_TRUE(broker->CanShowAds("default")) << "its views are its own";
}

TEST_F(AdsControllerTest, DamagedBookkeepingFileIsMovedAsideAndStartsAfresh)
{
    WriteDataFile("ads_data.dat", "\x05garbage-not-json");
    StartBroker();
    EXPECT_TRUE(DataFileExists("ads_data.dat.bad"));
    EXPECT_TRUE(broker->CanShowAds("default"));
    broker->OnWatchAdsCompleted("default");
    EXPECT_NE(ReadDataFile("ads_data.dat").find("adsCollection"), std::string::npos);
}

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
        std::remove((dataDir.Path() / "ads_data.dat").c_str());
        Settings().SetFloat(PlayerClassifyController::kUserIapValueKey, 0.0f);
        DataController::Instance(engine)->SetRemoveAds(0);
        ads->SetInterstitialReady(true);
        StartBroker();
        broker->SetAdsFullCondition(OpenPacing());
        row.arrange();
        EXPECT_EQ(broker->CanShowIntersAds(1, 3, row.type), row.expected);
    }
}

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

}  // namespace
}  // namespace game
