#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Trackable.h"
#include "platform/services/AdProvider.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace services {

class AdOverlay;

// The ad network of this machine: a "video" is a full-screen overlay with a countdown and a close button,
// shown for a few seconds of real time on top of whatever scene is running (it survives scene loads, so a
// show always ends with its callbacks). Watching to the end earns the reward; the close button ends the
// show early without it. A show that fails tells so on the next frame through its closed callback. Tests and
// the bot steer it: ready or not, shows fail or not, finish now (watched or closed early).
class OverlayAdProvider final : public AdProvider {
public:
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr float kInterstitialSeconds = 3.0f;
    // Names of the overlay's objects, for taps and screenshots.
    static constexpr std::string_view kOverlayName = "AdOverlay";
    static constexpr std::string_view kCloseButtonName = "AdOverlayClose";
    static constexpr std::string_view kCountdownName = "AdOverlayCountdown";
    // Above every canvas of the game.
    static constexpr int kSortOrder = 1000;

    explicit OverlayAdProvider(engine::Engine& engine);
    ~OverlayAdProvider() override;

    std::string Name() const override { return "overlay"; }
    bool IsVideoRewardAdsReady() const override;
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
    bool IsInterstitialAdsReady() const override;
    void ShowInterstitial(std::function<void()> onIntersAdsClosed) override;
    bool IsShowing() const override;

    // --- Steering ---
    void SetVideoReady(bool ready) { m_videoReady = ready; }
    void SetInterstitialReady(bool ready) { m_interstitialReady = ready; }
    void SetVideoSeconds(float seconds) { m_videoSeconds = seconds; }
    void SetInterstitialSeconds(float seconds) { m_interstitialSeconds = seconds; }
    // While set, every show fails to play, as a network does when its loaded ad has expired.
    void SetShowsFail(bool fail) { m_showsFail = fail; }
    // Ends the show on screen now: watched to the end (the reward) or closed early. False when none shows.
    bool FinishShowing(bool watched);

    int VideosShown() const { return m_videosShown; }
    int InterstitialsShown() const { return m_interstitialsShown; }

private:
    void Show(std::string_view title, float seconds, std::function<void()> onEarned, std::function<void()> onClosed);
    // Reports the failed show on the next frame, as a network's event would arrive; the show on screen, if
    // any, goes on.
    void Fail(std::string reason, std::function<void()> onClosed);
    AdOverlay* Current() const;

    engine::Engine& m_engine;
    engine::WeakRef<engine::Object> m_overlay;
    bool m_videoReady = true;
    bool m_interstitialReady = true;
    bool m_showsFail = false;
    float m_videoSeconds = kVideoSeconds;
    float m_interstitialSeconds = kInterstitialSeconds;
    int m_videosShown = 0;
    int m_interstitialsShown = 0;
};

}  // namespace services
