#pragma once

#include <functional>
#include <string>

namespace services {

// One source of ads (a mediation network, a cross-promotion feed). The broker asks each provider in
// priority order whether it has a video or an interstitial ready and hands the show to the first that has.
// Callbacks run on the main thread. A show that fails (none ready, or the network cannot play it) reports
// it through its closed callback, never through the reward.
class AdProvider {
public:
    virtual ~AdProvider() = default;

    virtual std::string Name() const = 0;
    virtual bool IsVideoRewardAdsReady() const = 0;
    // onUserEarnedReward when the video was watched to its end, then onAdClosed when it closes (also
    // after an early close). Either callback may be empty.
    virtual void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) = 0;
    virtual bool IsInterstitialAdsReady() const = 0;
    // onIntersAdsClosed when the player may go on, also when the show fails.
    virtual void ShowInterstitial(std::function<void()> onIntersAdsClosed) = 0;
    // A video or an interstitial is on screen.
    virtual bool IsShowing() const = 0;
};

}  // namespace services
