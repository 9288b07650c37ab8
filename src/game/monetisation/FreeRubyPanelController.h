#pragma once

#include <string>
#include <string_view>

#include "game/monetisation/OfferPopup.h"

namespace engine {
class Button;
class Engine;
class Text;
}  // namespace engine

namespace game {

// The in-level free-ruby popup: a rewarded video that grants a few rubies.
class FreeRubyPanelController : public OfferPopup {
public:
    static constexpr std::string_view kDefaultPlacement = "freeRuby";
    static constexpr int kUnlockChapter = 1;
    static constexpr int kUnlockLevel = 2;

    std::string adsName{kDefaultPlacement};
    engine::WeakRef<engine::Text> rewardText;
    // Off after its first tap, for the rest of the scene.
    engine::WeakRef<engine::Button> videoRewardBtn;

    static FreeRubyPanelController* Find(engine::Engine& engine);

    // Shows the popup only when a rewarded video is ready, level 1-2 has a win and the device is online
    // (then sends "ads_show" and plays its sound); keeps the reward. Otherwise nothing happens.
    void Init(int rewardAmount);
    void OnClickWatchAds();
    int rewardAmount() const { return m_rewardAmount; }

private:
    void OnEarnReward();

    int m_rewardAmount = 0;
    bool m_watching = false;
};

}  // namespace game
