#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/SaveFile.h"
#include "game/monetisation/AdsFullCondition.h"
#include "game/monetisation/AdsSettings.h"
#include "platform/engine/Component.h"

namespace engine {
class Engine;
class Component;
}  // namespace engine

namespace services {
class AdProvider;
}

namespace game {

// The ad broker: every screen asks it for rewarded videos and interstitials. It rations rewarded placements
// (a quota of views per cooldown, kept across runs in "ads_data.dat"), paces interstitials by the spending
// class's record, and hands each show to the first ad provider that has one ready. It never counts a
// rewarded view by itself: the screen calls OnWatchAdsCompleted from its reward callback. A show's callbacks
// fire at most once each, never after the show has closed, and are let go when it closes. Interstitials wait
// for pacing data: without a pacing record for the player's class none is offered. One per run, kept across
// scene loads.
class AdsController : public engine::Component {
public:
    static constexpr std::string_view kAdsDataFile = "ads_data.dat";
    static constexpr std::string_view kNoInterstitialPlacement = "no_interstitial";
    static constexpr std::string_view kDefaultPlacement = "default";
    // A placement's view count starts over once its last view is this old.
    static constexpr double kCountResetSeconds = 64800.0;
    // So the first interstitial of a run is never held back by the pacing interval.
    static constexpr double kNoInterstitialYet = -1000.0;
    // Interstitial moments of CanShowIntersAds.
    static constexpr int kIntersPause = 0;
    static constexpr int kIntersWin = 1;
    static constexpr int kIntersFail = 2;

    // A placement's bookkeeping: its quota and cooldown from the class settings, and its views.
    struct PlacementRecord {
        int adsQuota = 1;
        int adsCooldown = 1800;
        int viewCount = 0;
        double lastViewTime = 0.0;  // local-clock seconds since 2000-01-01
    };

    static AdsController* Instance(engine::Engine& engine);

    // Takes the current class's settings from PlayerClassifyController and brings every placement's quota and
    // cooldown up to date; views already counted are kept.
    void InitAds();

    // The scene's settings and pacing record, used until InitAds takes the spending class's. Every placement
    // takes its limits from the list: its own setting, else the list's "default" one, else the defaults.
    void SetAdsSettings(const AdsSettings& settings);
    void SetAdsFullCondition(const AdsFullCondition& condition);
    // A pacing record is known (set by the scene, or the class has one); without it interstitials are refused.
    bool HasAdsFullCondition() const { return m_hasAdsFullCondition; }

    // Some provider has a rewarded video ready.
    bool IsRewardVideoAdsReady() const;
    // The placement is within its quota and past its cooldown.
    bool CanShowAds(std::string_view adsName);
    // Shows a rewarded video on the first ready provider; none ready: nothing happens, neither callback runs.
    // A show that fails calls onAdClosed once. Music pauses while the video plays. Does not count the placement.
    void ShowVideoReward(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed);
    // The same, for callbacks that act on `target`: they are dropped when it is gone by the time they fire.
    void ShowVideoReward(engine::Component& target, std::function<void()> onUserEarnedReward,
                         std::function<void()> onAdClosed);
    // Counts one view (count + 1, last view = now), sends "ads_viewed" and saves the bookkeeping file.
    void OnWatchAdsCompleted(std::string_view adsName);
    // The quota and cooldown of a placement: its own entry, else "default", else the record defaults.
    AdsSetting GetAdsSettingByName(std::string_view adsName) const { return SettingFor(adsName); }
    // Sets the placement's count to 0 without saving.
    void ResetAdsCount(std::string_view adsName);
    // The interstitial gate for the current chapter and level id; type 0 pause, 1 win, 2 fail.
    bool CanShowIntersAds(int chap, int Level, int type);
    // Within the pacing interval, or when no provider has one ready, calls the callback at once; otherwise
    // shows an interstitial on the first ready provider and calls the callback once when it closes or fails.
    // Stamps the time of the last interstitial (also when none was ready).
    void ShowInterstitial(std::function<void()> onIntersAdsClosed);
    // No interstitial comes within the pacing interval from now.
    void ResetTimeStamp();

    int interstitialDisplayedCount() const { return m_interstitialDisplayedCount; }
    const AdsSettings& adsSettings() const { return m_adsSettings; }
    const AdsFullCondition& adsFullCondition() const { return m_adsFullCondition; }
    const std::map<std::string, PlacementRecord>& Placements() const { return m_placements; }

    // The providers in priority order: the mediation adapter (the registered ad service), then the
    // cross-promotion provider.
    std::vector<services::AdProvider*> Providers() const;

protected:
    void Start() override;

private:
    void LoadAdsData();
    void SaveAdsData();
    // The placement's record; an unknown name gets one judged by the "default" setting.
    PlacementRecord& Record(std::string_view adsName);
    // The setting a placement is judged by under the current list.
    AdsSetting SettingFor(std::string_view adsName) const;
    // Local-clock seconds since 2000-01-01.
    double Now() const;

    AdsSettings m_adsSettings;
    AdsFullCondition m_adsFullCondition;
    bool m_hasAdsFullCondition = false;
    bool m_missingPacingLogged = false;
    std::map<std::string, PlacementRecord> m_placements;
    SaveFile m_file{kAdsDataFile};
    int m_interstitialDisplayedCount = 0;
    int m_adsFullConditionWinCount = 0;
    int m_adsFullConditionFailCount = 0;
    int m_adsFullConditionPauseCount = 0;
    double m_adsFullTimeStamp = kNoInterstitialYet;
};

}  // namespace game
