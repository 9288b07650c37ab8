#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace game {

// The surprise box shown before a challenge-box reward or a new restaurant's reward. Opening it plays
// the box, then hands the reward to the shared reward popup: the stored amounts for a challenge box,
// the row of the current chapter for a new restaurant. It lives once in the menu scene, hidden.
class ChallengeBoxPanelController : public engine::Component {
public:
    static constexpr double kOpenSeconds = 2.0;
    static constexpr std::string_view kBoxAnimation = "start";
    static constexpr std::string_view kPlacement = "default";
    static constexpr std::string_view kChallengeRubySource = "ruby.challenge.box";
    static constexpr std::string_view kNewRestaurantRubySource = "ruby.new.res";

    engine::WeakRef<engine::Object> SurpriseBoxPanel;
    engine::WeakRef<engine::SkeletonAnimation> boxSkeletonGraphic;
    engine::WeakRef<engine::Text> title;
    engine::WeakRef<engine::Text> description;
    std::string startClip{"popup_open"};
    std::string rewardClip{"menu_reward"};
    std::string boxClip{"menu_reward"};

    int goldAmount = 0;
    int rubyAmount = 0;
    int unlimitedEnergyTime = 0;
    std::vector<int> itemIds;
    std::vector<int> itemAmounts;
    bool isUnlockResReward = false;
    bool isClick = false;

    // Reveals the next restaurant of the zone after a new restaurant's reward; the map that does it
    // sets it, and without a map nothing is revealed.
    std::function<void()> openNextRestaurant;
    // Records the new restaurant's reward as paid; run right after its claim, before the reveal.
    std::function<void()> claimNewRestaurant;
    // Starts the timed challenge pack after a challenge box; unset until the pack's opening exists.
    std::function<void()> startChallengePack;

    // Absent item ids (null) mean no items.
    void Init(bool unlockResReward, int gold = 0, int ruby = 0, int unlimitEnergyTime = 0,
              const std::vector<int>* ids = nullptr, const std::vector<int>* amounts = nullptr);
    void OnClickOpen();
    void PlayBoxClip();
    void InitChallengePack();

private:
    engine::Sequence IEOpen(std::uint64_t opening);
    void HandOverReward();

    std::uint64_t m_opening = 0;
};

}  // namespace game
