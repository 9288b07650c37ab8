#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdProvider.h"

namespace tests {

// A network whose videos end at once with their reward.
class InstantAdProvider final : public services::AdProvider {
public:
    std::string Name() const override { return "instant"; }
    bool IsVideoRewardAdsReady() const override { return true; }
    void ShowVideoAds(std::function<void()> earned, std::function<void()> closed) override
    {
        earned();
        closed();
    }
    bool IsInterstitialAdsReady() const override { return false; }
    void ShowInterstitial(std::function<void()> closed) override { closed(); }
    bool IsShowing() const override { return false; }
};

// A network the test plays by hand: each show's callbacks are kept and fired when told.
class HandAdProvider final : public services::AdProvider {
public:
    struct Show {
        std::function<void()> earned;
        std::function<void()> closed;
    };

    std::string Name() const override { return "hand"; }
    bool IsVideoRewardAdsReady() const override { return ready; }
    void ShowVideoAds(std::function<void()> earned, std::function<void()> closed) override
    {
        shows.push_back({std::move(earned), std::move(closed)});
    }
    bool IsInterstitialAdsReady() const override { return false; }
    void ShowInterstitial(std::function<void()> closed) override { closed(); }
    bool IsShowing() const override { return false; }

    // Ends show `index` with its reward earned.
    void Earn(std::size_t index)
    {
        Show show = shows.at(index);
        if (show.earned) {
            show.earned();
        }
        if (show.closed) {
            show.closed();
        }
    }
    void EarnLast() { Earn(shows.size() - 1); }

    bool ready = true;
    std::vector<Show> shows;
};

}  // namespace tests
