/*
 * Covers the rewarded videos of the menu and the shop, the free-gold popup and the no-ads offer,
 * from the tap through the ad provider and the broker to the reward popup. Cooldowns rest on a
 * stamp and a duration in the progress store, while the quota of views sits in the broker per
 * placement. The tests move the clock by hand and load the menu again to see what a returning
 * player would see. State has to be set before LoadMenu, because the checks read the menu built
 * from it.
 */
#include <memory>
#include <utility>
#include <string>

#include "game/core/UIController.h"
#include "game/menu/RewardPanelController.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/NoAdsPanelController.h"
#include "game/monetisation/VideoGifts.h"
#include "game/scenes/UiKit.h"
#include "monetisation/OfferFixture.h"
#include "platform/engine/ui/Button.h"
#include "platform/services/OverlayAdProvider.h"

namespace game {
namespace {

constexpr int kFourHours = 14400;

// The menu with the ad broker over the ad stand-in (one-second videos), four-hour ruby-video cooldowns and a
// player online past level 1-2.
class VideoGiftTest : public tests::OfferFixture {
protected:
    // The provider is registered before the broker is created, and the settings follow after one
    // step. Tests that replace the broker must set the pacing on the new one again.
    VideoGiftTest()
    {
        auto provider = std::make_unique<services::OverlayAdProvider>(engine);
        provider->SetVideoSeconds(1.0f);
        provider->SetInterstitialSeconds(0.5f);
        // Ownership passes to the service list on the next line; this raw pointer stays valid only
        // as long as the provider is registered.
        ads = provider.get();
        engine.Services().Add<services::AdProvider>(std::move(provider));
        broker = engine.CreateObject("Ads")->AddComponent<AdsController>();
        engine.Step();
        AdsSettings settings;
        // Each entry is a placement, its views per cooldown and the cooldown in seconds: 14400 is
        // four hours, 1800 half an hour and 86400 a day.
        settings.adsSettings = {{"shopRewardRuby", 5, kFourHours}, {"menuRewardRuby", 5, kFourHours},
                                {"menuRewardCoin", 1, 1800}, {"no_interstitial", 1, 86400}};
        broker->SetAdsSettings(settings);
        AdsFullCondition pacing;
        pacing.TimeCheck = -1;
        broker->SetAdsFullCondition(pacing);
        store->SetLevelState(1, 2, 1);
    }

    // A shop video tile on the menu, as the shop holds one.
    ShopVideoController& AddShopTile()
    {
        // The canvas belongs to the menu scene, so LoadMenu must come first. A tile does not
        // outlive the next load, and tests add a new one after it.
        engine::Object* canvas = engine.FindObject("MainMenuCanvas");
        engine::Button* watch = UiKit::MakeButton(*canvas, "ShopVideoTile", {0.0f, 0.0f}, {200.0f, 80.0f}, "");
        auto* tile = watch->GetObject().AddComponent<ShopVideoController>();
        tile->watchBtn = watch;
        tile->statusText = UiKit::ButtonLabel(*watch);
        // The tile's first tick falls in this frame, so its text is ready on return and a running
        // countdown has already lost one second.
        StepFrames(1);
        return *tile;
    }

    void ShowInterstitials(int count)
    {
        for (int shown = 0; shown < count; ++shown) {
            broker->ShowInterstitial([] {});
            // Slightly longer than the half-second interstitial, so one has ended before the next
            // is requested and all of them count.
            StepSeconds(0.6f);
        }
    }

    services::OverlayAdProvider* ads = nullptr;
    AdsController* broker = nullptr;
};

// Watching from the menu must also block the shop tile. The first half checks the payout and the
// menu's countdown, the second what the tile makes of the same stamp and duration later on.
TEST_F(VideoGiftTest, TheMenuButtonAndTheShopTileShareOneCooldown)
{
    LoadMenu();
    ASSERT_TRUE(Active("FreeRubyVideoBtn"));
    EXPECT_TRUE(Active("FreeRubyVideoClaim"));
    Tap("FreeRubyVideoBtn");
    // Outlasts the one-second video, so the reward popup is already open. The amount is drawn from
    // a range, hence the two bounds of 2 and 4.
    StepSeconds(1.5f);
    // The video paid through the reward popup, and both clocks count four hours.
    auto* reward = engine.FindObjectOfType<RewardPanelController>();
    ASSERT_NE(reward, nullptr);
    EXPECT_GE(reward->rubyAmount, 2);
    EXPECT_LE(reward->rubyAmount, 4);
    EXPECT_EQ(store->VideoRewardDuration(), kFourHours);
    EXPECT_EQ(TextOf("FreeRubyVideoBtnCountdown"), "04:00:00");
    EXPECT_FALSE(Active("FreeRubyVideoClaim"));
    const int views = broker->Placements().at("menuRewardRuby").viewCount;
    Tap("FreeRubyVideoBtn");
    StepSeconds(1.5f);
    EXPECT_EQ(broker->Placements().at("menuRewardRuby").viewCount, views) << "no video while the clock runs";

    struct Case {
        const char* name;
        double later;
        const char* tileShows;
    };
    // The rows depend on each other. Four hours less three is 01:00:00, and the tile's first tick
    // makes it 00:59:59. The second row adds no time, so a new tile continues from there and shows
    // 00:59:58.
    const Case cases[] = {
        // The first tick already takes its second off.
        {"three hours later", 3.0 * 3600.0, "00:59:59"},
        // The tile moved the stamp when it took the time off: a tile opened again at once counts on from it.
        {"reopened at once", 0.0, "00:59:58"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Clock().Advance(row.later);
        LoadMenu();
        ShopVideoController& tile = AddShopTile();
        EXPECT_EQ(tile.statusText.Get()->text, row.tileShows);
        EXPECT_FALSE(tile.watchBtn.Get()->interactable);
    }
}

TEST_F(VideoGiftTest, TileCountdownAndQuota)
{
    struct Case {
        const char* name;
        int duration;
        int viewsBefore;  // of the tile's five a cooldown
        const char* shows;
        bool watchable;
    };
    // The first duration is 100 hours and one second: the first tick leaves 360000, shown as
    // 100:00:00, so hours neither wrap at 24 nor stop at two digits. With the quota spent there is
    // no countdown to show, so the label is empty and the button is disabled.
    const Case cases[] = {
        {"a hundred hours left", 360001, 0, "100:00:00", false},
        {"ready", 0, 0, "Watch", true},
        {"quota used up", 0, 5, "", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The views of the quota row are kept by the broker, which lives through the whole loop,
        // so the count starts from zero for each row.
        broker->ResetAdsCount("shopRewardRuby");
        for (int view = 0; view < row.viewsBefore; ++view) {
            broker->OnWatchAdsCompleted("shopRewardRuby");
        }
        store->SetVideoRewardTimeStamp(TimeBaseNow());
        store->SetVideoRewardDuration(row.duration);
        LoadMenu();
        ShopVideoController& tile = AddShopTile();
        EXPECT_EQ(tile.statusText.Get()->text, row.shows);
        EXPECT_EQ(tile.watchBtn.Get()->interactable, row.watchable);
    }
}

// The offer needs an even, non-zero number of interstitials, no recent no-ads video and no recent
// opening of the popup. For the video the limit lies between 23 and 25 hours.
TEST_F(VideoGiftTest, TheAutomaticNoAdsOfferAndItsButton)
{
    struct Case {
        const char* name;
        int interstitials;
        double videoAgo;  // 0: never watched
        double panelAgo;  // 0: never opened
        bool offered;
        bool button;  // the menu's no-ads button after the offer
    };
    const Case cases[] = {
        {"two interstitials, old stamps", 2, 0.0, 0.0, true, true},
        {"an odd count", 3, 0.0, 0.0, false, false},
        {"no interstitial yet", 0, 0.0, 0.0, false, false},
        {"a no-ads video 23 hours ago", 2, 23.0 * 3600.0, 0.0, false, false},
        {"a no-ads video 25 hours ago", 2, 25.0 * 3600.0, 0.0, true, true},
        {"the popup opened 5 hours ago", 2, 0.0, 5.0 * 3600.0, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // An accepted offer sets this flag and is then not made again, so it must be cleared or
        // the second offered row would fail.
        store->GetGameData().canShowRemoveAds = 0;
        // A new broker starts counting interstitials from zero. The frame after Destroy lets the
        // old one go before its successor is created.
        broker->GetObject().Destroy();
        StepFrames(1);
        broker = engine.CreateObject("Ads")->AddComponent<AdsController>();
        StepFrames(1);
        AdsFullCondition pacing;
        pacing.TimeCheck = -1;
        broker->SetAdsFullCondition(pacing);
        ShowInterstitials(row.interstitials);
        for (const auto& [key, ago] : {std::pair{NoAdsPanelController::kVideoStampKey, row.videoAgo},
                                       std::pair{NoAdsPanelController::kPanelStampKey, row.panelAgo}}) {
            if (ago > 0.0) {
                Settings().SetFloat(key, static_cast<float>(TimeBaseNow() - ago));
            } else {
                // Stands for "never", and also removes a stamp left by the row before.
                Settings().DeleteKey(key);
            }
        }
        EXPECT_EQ(NoAdsPanelController::CanDisplayNoAdsPanel(engine), row.offered);
        // The first call is not a plain query: when it says yes it also records the offer, so
        // asking again must say no. The menu button below depends on that record.
        EXPECT_FALSE(NoAdsPanelController::CanDisplayNoAdsPanel(engine)) << "once per save";
        LoadMenu();
        EXPECT_EQ(Active("NoAdsBtn"), row.button);
    }
}

TEST_F(VideoGiftTest, TheNoAdsVideoSuspendsTheOfferAndHidesTheButton)
{
    // Shows the button without going through the automatic offer and its conditions.
    store->GetGameData().canShowRemoveAds = 1;
    LoadMenu();
    ASSERT_TRUE(Active("NoAdsBtn"));
    Tap("NoAdsBtn");
    StepFrames(1);
    ASSERT_TRUE(Active("NoAdsBox"));
    EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::NoAds);
    Tap("NoAdsVideo");
    StepSeconds(1.5f);
    EXPECT_FALSE(Active("NoAdsBtn"));
    EXPECT_EQ(engine.FindObjectOfType<NoAdsPanelController>(), nullptr);
    EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::none);
    // Settings keep floats, so the expected time is narrowed in the same way; comparing with the
    // double could fail on rounding alone.
    EXPECT_EQ(Settings().GetFloat(NoAdsPanelController::kVideoStampKey), static_cast<float>(TimeBaseNow()));
    // This placement allows one view a day, and the video just watched used it.
    EXPECT_FALSE(broker->CanShowAds("no_interstitial"));
}

TEST_F(VideoGiftTest, TheFreeGoldPopupPaysThroughTheRewardPopupOnce)
{
    LoadMenu();
    FreeCoinPanelController* popup =
        FreeCoinPanelController::Spawn(engine, engine.FindObject("OverlayCanvas"), 250);
    ASSERT_NE(popup, nullptr);
    StepFrames(1);
    EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::FreeCoinPanel);
    EXPECT_EQ(TextOf("FreeCoinReward"), "+250");
    Tap("FreeCoinClaim");
    // The button is disabled by the tap itself, before the video ends, so a second tap cannot
    // start another one.
    EXPECT_FALSE(popup->videoRewardBtn.Get()->interactable);
    StepSeconds(1.5f);
    EXPECT_EQ(engine.FindObjectOfType<FreeCoinPanelController>(), nullptr);
    auto* reward = engine.FindObjectOfType<RewardPanelController>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->goldAmount, 250);
    // The placement's one video is spent: the detail panel gets no second popup.
    EXPECT_EQ(FreeCoinPanelController::Spawn(engine, engine.FindObject("OverlayCanvas"), 250), nullptr);
}

}  // namespace
}  // namespace game
