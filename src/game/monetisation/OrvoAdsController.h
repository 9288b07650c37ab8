#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/SaveFile.h"
#include "game/monetisation/OrvoAdsCampaign.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/services/AdProvider.h"

namespace engine {
class Engine;
}

namespace game {

// The cross-promotion provider: the maker's own campaigns, fetched from the service 4 s after start, cached
// in "ads_inhouse_data.dat" with every creative a file of its own in the "ads_inhouse" folder, and shown as
// interstitial images and rewarded videos (one offline video a run) for the ad broker, which asks it behind
// the mediation network. Every impression and click is reported to the service. One per run, kept across
// scene loads.
class OrvoAdsController : public engine::Component, public services::AdProvider {
public:
    static constexpr std::string_view kCacheFile = "ads_inhouse_data.dat";
    static constexpr std::string_view kCreativeFolder = "ads_inhouse";
    static constexpr std::string_view GET_ADS_LIST_URL = "/api/camp/get";
    static constexpr std::string_view UPDATE_CAMP_URL = "/api/camp/update";
    static constexpr std::string_view kDefaultAppKey = "5f2a9c0e7b41d3a8c6e09f12";
    static constexpr double kStartDelay = 4.0;
    // Larger downloads are refused, so one bad creative cannot fill the player's disk.
    static constexpr std::size_t kMaxCreativeBytes = 16u * 1024u * 1024u;

    static OrvoAdsController* Instance(engine::Engine& engine);

    // Scene data: the service's address (scheme, host and port; empty: the game's configured online service,
    // and none configured: offline, nothing is fetched), the application id and the view templates.
    std::string serviceAddress;
    std::string appKey{kDefaultAppKey};
    std::string landscapeVideoAdsTemplate;
    std::string verticalVideoAdsTemplate;
    std::string landscapeInterstitialAdsTemplate;
    std::string verticalInterstitialAdsTemplate;
    std::size_t maxCreativeBytes = kMaxCreativeBytes;

    // --- services::AdProvider ---
    std::string Name() const override { return "cross-promotion"; }
    bool IsInterstitialAdsReady() const override;
    bool IsVideoRewardAdsReady() const override;
    void ShowInterstitial(std::function<void()> onIntersAdsClosed) override;
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
    bool IsShowing() const override;

    // Not offered by this provider: they throw std::logic_error.
    void LoadInterstitial();
    void LoadRewardedVideo();

    // Starts a status report (fire and forget).
    void UpdateAdsCampaign(const std::string& campId, int act, const std::string& type);
    // The available creatives of `type`, each carrying its campaign's link and id.
    std::vector<AdsElement> GetAdsElementWithType(std::string_view type) const;
    // The creative's file; empty for a name that is not a plain creative file name.
    std::filesystem::path CreativePath(std::string_view name) const;
    // A still of the creative's campaign (an interstitial or icon image that is cached), for a video that
    // does not play.
    std::filesystem::path StillFor(const AdsElement& video) const;
    // Opens a creative's link when it is http or https; false (and a log line) otherwise.
    bool OpenLink(const std::string& url) const;

    const AdsCampaignCollection& campaigns() const { return m_campaigns; }
    bool canShowRewardOffline() const { return m_canShowRewardOffline; }
    // The list fetch and every download of this run are over (or never started).
    bool IsIdle() const { return !m_busy; }

protected:
    void Start() override;

private:
    engine::Sequence IEStart();
    void LoadCache();
    void OnListReply(const std::string& body);
    void DownloadNext();
    void StoreCreative(const AdsElement& element, const std::string& body);
    bool IsAvailable(const AdsElement& element) const;
    bool IsOnline() const;
    // serviceAddress, else the configured online service; empty when offline.
    std::string ServiceAddress() const;
    // Makes the view; false when its template is missing.
    engine::Object* MakeView(const std::string& templateName);

    AdsCampaignCollection m_campaigns;
    SaveFile m_file{kCacheFile};
    std::vector<AdsElement> m_downloads;
    std::size_t m_nextDownload = 0;
    bool m_canShowRewardOffline = true;
    bool m_busy = false;
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};

}  // namespace game
