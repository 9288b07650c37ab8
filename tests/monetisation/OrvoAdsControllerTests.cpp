/*
 * Runs the cross-promotion ads from end to end: campaigns are put into a development server, a
 * provider fetches the list and caches the creatives, the views show them, and reports travel back
 * to the server. StartProvider acts as a restart of the game, replacing the provider while the
 * data folder stays, so caching can be checked within one test. Because the requests use a real
 * socket, results are awaited with RunUntil or Reports and not after a fixed number of frames.
 */
#include "game/monetisation/OrvoAdsController.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/StoreFixture.h"
#include "game/account/OnlineAddress.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/OrvoAdsViews.h"
#include "game/scenes/OrvoAdsTemplates.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ImageCodec.h"
#include "platform/services/VideoFfmpeg.h"
#include "server/Campaigns.h"
#include "support/TestServer.h"
#include "support/VideoMaker.h"

namespace game {
namespace {

using server::Campaigns;

// Gives an empty string when the file cannot be opened, so a comparison with expected contents
// fails without an exception.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The campaigns of these tests run against the development server on 127.0.0.1, with creatives made here:
// PNG files written by the game's own codec and short videos encoded with libavcodec.
class OrvoAdsTest : public tests::StoreFixture {
protected:
    OrvoAdsTest()
    {
        engine.Services().Add<services::IHttpClient>(std::make_unique<services::HttpClient>());
        engine.Services().Add<services::VideoDecoder>(std::make_unique<services::VideoFfmpeg>());
        // Finished requests reach the provider only through this call, so without the hook a
        // download would never complete however many frames are stepped.
        engine.AddFrameHook(engine::FramePhase::BeforeUpdate, [this] {
            engine.Service<services::IHttpClient>()->DeliverCompleted();
        });
        OrvoAdsTemplates::Register(engine);
    }

    std::string Png(int width, int height)
    {
        engine::PixelImage image;
        image.width = width;
        image.height = height;
        // Four bytes per pixel, all with the same value. Only the size matters to the tests, which
        // use it to tell one picture from another.
        image.rgba.assign(static_cast<std::size_t>(width * height) * 4, 200);
        // The counter keeps file names apart, so a later picture does not overwrite an earlier one
        // in the scratch folder.
        const std::filesystem::path path = scratch / ("image" + std::to_string(++made) + ".png");
        EXPECT_TRUE(services::ImageCodec::WritePng(path, image));
        return ReadBytes(path);
    }

    std::string Video()
    {
        const std::filesystem::path path = scratch / ("video" + std::to_string(++made) + ".mp4");
        // The clip has to stay within kCap, or the provider would refuse to cache it and the video
        // tests would have nothing to play.
        EXPECT_TRUE(tests::WriteTestVideo(path, 64, 48, 8, 4));
        return ReadBytes(path);
    }

    // Adding an id again with another time is how a test publishes a changed campaign; with the
    // same time, the provider keeps the files it has.
    void AddCampaign(const std::string& id, std::vector<Campaigns::Creative> creatives, std::int64_t time = 100,
                     const std::string& target = "https://games.example.org/rush-two")
    {
        Campaigns::Definition definition;
        definition.id = id;
        definition.targetUrl = target;
        definition.time = time;
        definition.creatives = std::move(creatives);
        Campaigns::Add(server.Database(), definition);
    }

    // Steps real frames until `done` holds; requests travel on a real socket, so frames wait a little.
    void RunUntil(const std::function<bool()>& done)
    {
        // Bounded at 2000 rounds of at least 2 ms, so a condition that never holds fails after
        // some seconds and does not hang the run.
        for (int i = 0; i < 2000 && !done(); ++i) {
            engine.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A failed ASSERT leaves only this function; the calling test carries on, so its later
        // checks can fail as a consequence.
        ASSERT_TRUE(done());
    }

    // A provider on its own object, past its start delay and every download.
    OrvoAdsController& StartProvider(bool withService = true) { return StartProvider(withService ? server.BaseUrl() : ""); }
    // `address` empty: the configured online service.
    OrvoAdsController& StartProvider(const std::string& address)
    {
        // The earlier provider is destroyed and a frame stepped before the next one is made, so
        // two of them do not work on the same cache folder.
        if (providerObject) {
            providerObject->Destroy();
            engine.Step();
        }
        providerObject = engine.CreateObject("OrvoAdsController");
        auto* provider = providerObject->AddComponent<OrvoAdsController>();
        OrvoAdsTemplates::Bind(*provider);
        // Address and size limit are set before the first frame, ahead of the start delay and the
        // requests that follow it.
        provider->serviceAddress = address;
        provider->maxCreativeBytes = kCap;
        engine.Step();
        // The delay is passed first, with a margin, so that the wait for idle covers the list
        // request and the downloads and does not end before they begin.
        StepSeconds(static_cast<float>(OrvoAdsController::kStartDelay) + 0.1f);
        RunUntil([provider] { return provider->IsIdle(); });
        return *provider;
    }

    std::filesystem::path Creative(const std::string& name) const
    {
        return dataDir / std::string(OrvoAdsController::kCreativeFolder) / name;
    }

    // Reports reach the server over the socket: waits for `count` of them.
    std::vector<nlohmann::json> Reports(std::size_t count)
    {
        // The count is a lower bound: everything the server has received so far is returned,
        // including reports from earlier rows of the same test.
        RunUntil([&] { return Campaigns::Reports(server.Database()).size() >= count; });
        return Campaigns::Reports(server.Database());
    }

    // 64 KiB, or 65536 bytes. The oversized case uses one byte more, while the valid creatives
    // have to fit.
    static constexpr std::size_t kCap = 64 * 1024;
    // Google Test builds a new fixture for each test, so campaigns and reports do not carry over
    // from one test to the next.
    tests::TestServer server;
    tests::TempDir scratch;
    engine::Object* providerObject = nullptr;
    int made = 0;
};

TEST_F(OrvoAdsTest, CampaignsAreFetchedCachedAndFetchedAgainOnlyWhenTheirTimeChanges)
{
    const std::string icon = Png(32, 32);
    // The types are strings: "1" is used for the menu icon, "5" for the interstitial and "7" for
    // the rewarded video, which is why both ready checks below hold.
    AddCampaign("c1", {{"1", "icon.png", icon}, {"5", "wide.png", Png(64, 36)}, {"7", "clip.mp4", Video()}});

    OrvoAdsController& first = StartProvider();
    ASSERT_EQ(first.campaigns().result.size(), 1u);
    EXPECT_EQ(ReadBytes(Creative("icon.png")), icon);
    EXPECT_TRUE(first.IsInterstitialAdsReady());
    EXPECT_TRUE(first.IsVideoRewardAdsReady());
    EXPECT_TRUE(DataFileExists(OrvoAdsController::kCacheFile));
    const std::vector<AdsElement> listed = first.GetAdsElementWithType("1");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, "c1");
    EXPECT_EQ(listed[0].targetUrl, "https://games.example.org/rush-two");

    // Same id and time, every file there: nothing is downloaded, so a file changed here stays changed.
    std::ofstream(Creative("icon.png"), std::ios::binary) << "kept";
    StartProvider();
    EXPECT_EQ(ReadBytes(Creative("icon.png")), "kept");

    // Without a service the cached list still serves.
    EXPECT_TRUE(StartProvider(false).IsVideoRewardAdsReady());

    // A new time fetches the whole campaign again, replacing its files.
    AddCampaign("c1", {{"1", "icon.png", icon}, {"5", "wide.png", Png(64, 36)}, {"7", "clip.mp4", Video()}}, 101);
    StartProvider();
    // The marker text written above is gone, which shows that the new time led to a real download
    // and not just to an updated list.
    EXPECT_EQ(ReadBytes(Creative("icon.png")), icon);
}

TEST_F(OrvoAdsTest, OnlyHttpsOrThisMachineServesCampaigns)
{
    AddCampaign("c1", {{"5", "wide.png", Png(64, 36)}});
    const std::string port = std::to_string(server.Port());
    struct Case {
        const char* label;
        std::string address;  // empty: the configured online service
        std::string configured;
        bool fetched;
        bool refused;  // turned down before any request
    };
    // The row that succeeds has to stay last. Its list is cached in the data folder, and a later
    // provider would serve it even without a service, which would spoil a row that expects none.
    const std::vector<Case> cases = {
        {"nothing configured", "", "", false, false},
        {"a name that only starts like a loopback address", "http://127.evil.example.org:" + port, "", false, true},
        {"another machine over plain http", "http://192.0.2.1:" + port, "", false, true},
        {"the configured service on this machine", "", server.BaseUrl(), true, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        Settings().SetString(OnlineAddress::kServiceKey, row.configured);
        // Cleared per row, so a refusal logged for one address is not counted for the next.
        log.Clear();
        EXPECT_EQ(StartProvider(row.address).campaigns().result.size(), row.fetched ? 1u : 0u);
        EXPECT_EQ(log.Contains("neither https nor on this machine"), row.refused);
        // A refused address must not even lead to a failed request, and a missing configuration is
        // not reported as a failure either.
        EXPECT_FALSE(log.Contains("Cross-promotion list failed"));
    }
}

TEST_F(OrvoAdsTest, BadNamesAndOversizedCreativesAreNeverStoredOrShown)
{
    struct Case {
        const char* label;
        std::string name;
        std::size_t bytes;
    };
    // A byte count of 0 stands for a valid small picture, so in those rows the name alone is the
    // reason for rejection. The last row turns this round: a good name with 65537 bytes.
    const std::vector<Case> cases = {
        {"parent folder", "../evil.png", 0},
        {"sub folder", "sub/evil.png", 0},
        {"two dots", "..", 0},
        {"no extension", "evil", 0},
        {"unknown extension", "evil.sh", 0},
        {"hidden file", ".evil.png", 0},
        {"space", "evil one.png", 0},
        {"oversized", "big.png", kCap + 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const std::string bytes = row.bytes ? std::string(row.bytes, 'x') : Png(16, 16);
        AddCampaign(std::string("bad-") + row.label, {{"5", row.name, bytes}});
    }
    // Where the parent-folder name would point, a file the lookup must not take for the creative.
    std::ofstream(dataDir / "evil.png", std::ios::binary) << Png(16, 16);

    OrvoAdsController& provider = StartProvider();
    // The campaigns stay in the list; only their creatives are rejected, so the ready and lookup
    // answers below have to be negative in spite of eight entries.
    EXPECT_EQ(provider.campaigns().result.size(), cases.size());
    EXPECT_FALSE(provider.IsInterstitialAdsReady());
    EXPECT_TRUE(provider.GetAdsElementWithType("5").empty());
    std::error_code none;
    // Either outcome is fine: the folder was created and left empty, or never created. With an
    // error code, is_empty returns false for an absent folder instead of throwing.
    EXPECT_TRUE(std::filesystem::is_empty(dataDir / std::string(OrvoAdsController::kCreativeFolder), none) ||
                !std::filesystem::exists(dataDir / std::string(OrvoAdsController::kCreativeFolder)));
    // Compares with a freshly encoded picture, which works because the same size and pixel values
    // encode to the same bytes.
    EXPECT_EQ(ReadBytes(dataDir / "evil.png"), Png(16, 16));
    EXPECT_TRUE(log.Contains("is not a plain file name"));
    EXPECT_TRUE(log.Contains("Fail to cache ads"));
}

TEST_F(OrvoAdsTest, ACreativeThatDoesNotDecodeIsHiddenAndAVideoFallsBackToItsStill)
{
    // The name and size are acceptable, so the file is cached like any other; that it is no
    // picture shows only when the view tries to decode it.
    AddCampaign("broken", {{"5", "broken.png", "not an image"}});
    AddCampaign("film", {{"1", "still.png", Png(36, 64)}, {"7", "broken.mp4", "not a video"}});
    OrvoAdsController& provider = StartProvider();

    provider.ShowInterstitial([] {});
    engine.Step();
    auto* interstitial = engine.FindObjectOfType<OrvoInterstitialAds>();
    ASSERT_NE(interstitial, nullptr);
    EXPECT_EQ(interstitial->element.name, "broken.png");
    // The view itself still opens, and just the image inside it is switched off.
    EXPECT_FALSE(interstitial->adsImage->GetObject().ActiveSelf());

    provider.ShowVideoAds([] {}, [] {});
    engine.Step();
    auto* video = engine.FindObjectOfType<OrvoVideoAds>();
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->IsPlaying());
    ASSERT_TRUE(video->adsImage->GetObject().ActiveSelf());
    EXPECT_EQ(video->adsImage->sprite.kind, engine::Sprite::Kind::Pixels);
    // The width of 36 identifies the picture as the campaign's type "1" creative, the still that
    // takes the place of the broken film.
    EXPECT_EQ(video->adsImage->sprite.pixels->width, 36);
    EXPECT_TRUE(log.Contains("its still is shown"));
}

TEST_F(OrvoAdsTest, TheVideoCountsDownTenSecondsAndOnlyAFullViewEarns)
{
    AddCampaign("film", {{"7", "clip.mp4", Video()}});
    StartProvider();
    auto* broker = engine.CreateObject("AdsController")->AddComponent<AdsController>();
    engine.Step();
    // The broker is asked here, not the provider, so the test covers the way the game itself
    // requests a rewarded video.
    ASSERT_TRUE(broker->IsRewardVideoAdsReady());

    struct Case {
        const char* label;
        float watched;
        bool earned;
    };
    for (const Case row : {Case{"closed after nine seconds", 9.0f, false}, Case{"watched to the end", 10.0f, true}}) {
        SCOPED_TRACE(row.label);
        int earned = 0;
        int closed = 0;
        broker->ShowVideoReward([&] { ++earned; }, [&] { ++closed; });
        engine.Step();
        auto* video = engine.FindObjectOfType<OrvoVideoAds>();
        ASSERT_NE(video, nullptr);
        EXPECT_TRUE(video->IsPlaying());
        EXPECT_EQ(video->countDownText->text, "10");
        // A decoded frame carries a version; a different one later proves that the film moves on
        // and does not stand on its first picture.
        const std::uint64_t firstFrame = video->CurrentFrame()->version;
        // Checks half a second before the row's mark and a tenth after it: 8.5 and 9.1 seconds for
        // the early close, 9.5 and 10.1 for the full view. The close button may appear only at
        // 10.1.
        StepSeconds(row.watched - 0.5f);
        EXPECT_NE(video->CurrentFrame()->version, firstFrame);
        EXPECT_FALSE(video->closeBtn->ActiveSelf());
        StepSeconds(0.6f);
        EXPECT_EQ(video->closeBtn->ActiveSelf(), row.earned);
        // Both rows end on "1": at 9.1 seconds the remaining 0.9 is rounded up, and at 10.1 the
        // text keeps its last value while the circle around it is hidden.
        EXPECT_EQ(video->countDownText->text, "1");
        EXPECT_EQ(video->countDownCircle->GetObject().ActiveSelf(), !row.earned);
        // Called directly, since in the first row the button is still hidden and could not be
        // tapped.
        video->OnClickClose();
        engine.Step();
        // The reward depends on the full view, whereas the close callback runs exactly once in
        // either case.
        EXPECT_EQ(earned, row.earned ? 1 : 0);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(engine.FindObjectOfType<OrvoVideoAds>(), nullptr);
    }
    // One report per showing, sent with act 1 even when the video was closed early.
    const std::vector<nlohmann::json> reports = Reports(2);
    EXPECT_EQ(reports[0]["campId"], "film");
    EXPECT_EQ(reports[0]["act"], 1);
    EXPECT_EQ(reports[0]["type"], 7);
}

TEST_F(OrvoAdsTest, OfflineOnlyTheFirstVideoOfTheRunIsOffered)
{
    // Type "6" also counts as a rewarded video and opens in the vertical template, as the object
    // name below confirms.
    AddCampaign("film", {{"6", "tall.mp4", Video()}});
    OrvoAdsController& provider = StartProvider();
    // Switched off only after the download, so the film is in the cache and the connection is the
    // one thing that changes.
    Device().SetInternetReachable(false);
    ASSERT_TRUE(provider.IsVideoRewardAdsReady());

    int closed = 0;
    provider.ShowVideoAds({}, [&] { ++closed; });
    engine.Step();
    auto* video = engine.FindObjectOfType<OrvoVideoAds>();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetObject().Name(), OrvoAdsTemplates::kVideoVertical);
    video->OnClickClose();
    engine.Step();
    EXPECT_EQ(closed, 1);

    // Showing one video used up the offline allowance. A further request opens nothing, and going
    // online lifts the limit without a new provider.
    EXPECT_FALSE(provider.IsVideoRewardAdsReady());
    provider.ShowVideoAds({}, [&] { ++closed; });
    engine.Step();
    EXPECT_EQ(engine.FindObjectOfType<OrvoVideoAds>(), nullptr);
    Device().SetInternetReachable(true);
    EXPECT_TRUE(provider.IsVideoRewardAdsReady());
}

TEST_F(OrvoAdsTest, TheInterstitialFreezesTheGameOpensOnlyWebLinksAndReportsTheClickOnReturn)
{
    struct Case {
        const char* label;
        std::string target;
        bool opened;
    };
    // The last row starts with https but contains blanks and a semicolon, so looking at the scheme
    // alone would not be enough to turn it down.
    const std::vector<Case> cases = {
        {"https", "https://games.example.org/rush-two", true},
        {"http", "http://games.example.org/rush-two", true},
        {"file", "file:///etc/passwd", false},
        {"mail", "mailto:someone@example.org", false},
        {"script", "javascript:alert(1)", false},
        {"command", "https://x.example.org/a b; rm -rf ~", false},
    };
    // The server keeps the reports of earlier rows, so the expected number is a running total: one
    // for the showing and one more for an opened link.
    std::size_t reports = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        // Time stays at 100, so the cached picture is reused, while the target of this row comes
        // from the list that the restarted provider fetches.
        Campaigns::Add(server.Database(), {"only", "", row.target, 100, {{"5", "wide.png", Png(64, 36)}}});
        OrvoAdsController& provider = StartProvider();
        const std::size_t openedBefore = Device().OpenedUrls().size();
        int closed = 0;
        provider.ShowInterstitial([&] { ++closed; });
        engine.Step();
        ++reports;
        auto* view = engine.FindObjectOfType<OrvoInterstitialAds>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
        EXPECT_FALSE(view->closeButton->ActiveSelf());
        // The close button appears after about three seconds although the time scale is 0, so its
        // delay has to run on unscaled time.
        StepSeconds(3.05f);
        EXPECT_TRUE(view->closeButton->ActiveSelf());

        ASSERT_TRUE(Tap(std::string(OrvoAdsTemplates::kCreative)));
        EXPECT_EQ(Device().OpenedUrls().size(), openedBefore + (row.opened ? 1 : 0));
        // Leaving and coming back stands for the visit to the browser. The click is reported on
        // return, and a refused link must send nothing here.
        engine.ApplicationPause(true);
        engine.ApplicationPause(false);
        reports += row.opened ? 1 : 0;
        ASSERT_TRUE(Tap(std::string(OrvoAdsTemplates::kCloseButton)));
        EXPECT_EQ(closed, 1);
        // Closing has to restore the time scale, or the game behind the interstitial would stay
        // frozen.
        EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
        const std::vector<nlohmann::json> sent = Reports(reports);
        // The newest report has act 2 for a click that opened a link; otherwise it is still the
        // showing, act 1.
        EXPECT_EQ(sent.back()["act"], row.opened ? 2 : 1);
    }
}

TEST_F(OrvoAdsTest, TheMenuIconShowsACachedIconOnceLevelSevenIsWon)
{
    AddCampaign("c1", {{"1", "icon.png", Png(32, 32)}});
    // The provider finishes its download first, so the icon is already in the cache when the rows
    // below ask for it.
    StartProvider();
    DataController& store = StartStore();
    engine::Object* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->Stretch();

    struct Case {
        const char* label;
        int stage;
        bool online;
        bool shown;
    };
    // Each of the first two rows lacks one condition, the won level or the connection, so neither
    // alone can bring the icon up.
    for (const Case row : {Case{"level not won", 0, true, false}, Case{"offline", 1, false, false},
                           Case{"won and online", 1, true, true}}) {
        SCOPED_TRACE(row.label);
        store.SetLevelState(1, 7, row.stage);
        Device().SetInternetReachable(row.online);
        engine::Object* icon = OrvoAdsTemplates::PlaceIcon(*canvas, 0.0f, 0.0f);
        engine.Step();
        // The hidden rows wait just as long as the shown one, so an icon that appears late would
        // be noticed.
        StepSeconds(10.1f);
        auto* view = icon->GetComponent<OrvoAdsIcon>();
        EXPECT_EQ(icon->ActiveSelf(), row.shown);
        EXPECT_EQ(view->adsImage->sprite.kind == engine::Sprite::Kind::Pixels, row.shown);
        // Removed within the row, so the next one is judged on an icon created under its own
        // conditions.
        icon->Destroy();
        engine.Step();
    }
    // Only the last row shows an icon, so waiting for one report is enough, and it carries the
    // icon's type 1.
    EXPECT_EQ(Reports(1).back()["type"], 1);
}

}  // namespace
}  // namespace game
