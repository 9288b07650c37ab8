#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/UIView.h"
#include "game/menu/RewardEntry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Animator;
class Button;
class Object;
}  // namespace engine

namespace game {

// An item prop of the reward popup: it keeps its world point and lays its rectangle out over that
// point of its parent, which covers the screen.
class RewardItemProp : public engine::Component {
public:
    int itemId = 0;
    engine::Vec3 world;

    void MoveTo(engine::Vec3 position);
};

// The menu's shared reward popup: up to three cards (gold, rubies, minutes of unlimited energy,
// items), optionally a video that doubles everything, and a claim that credits the reward with the
// menu's fly-ins, saves and calls back. It lives once in the menu scene, hidden; callers find it by
// type and open it with Init.
//
// Every Init starts a new opening. An opening leaves the panel stack at most once, pays at most once,
// and a video's reward counts only for the opening that asked for it while that one is unclaimed.
class RewardPanelController : public UIView {
public:
    static constexpr int kSlotCount = 6;
    static constexpr int kIconCount = 10;
    static constexpr int kMaxCards = 3;
    // At most this many props fly per item kind; the whole amount is credited all the same.
    static constexpr int kMaxItemProps = 10;
    static constexpr double kEarnedDelay = 0.1;
    static constexpr double kHideDelay = 0.2;
    static constexpr float kPropDepth = 0.1f;
    static constexpr float kPropScatter = 1.5f;
    static constexpr float kPropTime = 0.5f;
    static constexpr float kPropInterval = 0.06f;
    static constexpr int kIceCreamItemId = 102000;
    static constexpr std::string_view kMinutesSuffix = " mins";
    static constexpr std::string_view kDoubleRubySource = "x2Ruby";

    // --- Scene data ---
    engine::WeakRef<engine::Object> rewardPanel;
    engine::WeakRef<engine::Animator> anim;
    // Slot 0 holds a single card, slots 1-2 two cards, slots 3-5 three; a card's first child is its
    // image, and it has a text label.
    std::array<engine::WeakRef<engine::Object>, kSlotCount> rewardElements;
    engine::Sprite coinIcon;
    engine::Sprite rubyIcon;
    engine::Sprite energyIcon;
    std::array<engine::Sprite, kIconCount> itemIcons;
    std::array<std::string, kIconCount> itemProps;
    engine::WeakRef<engine::Object> shopIcon;
    engine::WeakRef<engine::Object> iceCreamIcon;
    engine::WeakRef<engine::Button> claimBtn;
    engine::WeakRef<engine::Button> claim1Btn;
    engine::WeakRef<engine::Button> videoRewardBtn;
    std::string popUpClip{"popup_open"};
    std::string rewardClip{"menu_reward"};

    // --- The reward of the current opening ---
    int goldAmount = 0;
    int rubyAmount = 0;
    int unlimitedEnergyTime = 0;
    std::vector<int> itemIds;
    std::vector<int> itemAmounts;
    std::string adsName;
    std::function<void()> onCloseCallback;
    bool canClaimReward = false;
    bool checkItemAmount = false;

    void Init(int gold, int ruby, int unlimitEnergyTime, const std::vector<int>& ids, const std::vector<int>& amounts,
              bool canDouble, std::string_view placement, std::function<void()> closeCallBack);
    void Init(const RewardEntry& reward, bool canDouble, std::string_view placement,
              std::function<void()> closeCallBack);
    void OnClickClaim();
    void OnClickWatchAds();
    // The back key: claims an unclaimed reward (without doubling), else only hides.
    void OnHide() override;
    // Hides without claiming.
    void HidePopup();
    // The card slots for a card count: 1 slot 0; 2 slots 1, 2; otherwise slots 3, 4, 5.
    std::vector<engine::Object*> GetRewardElements(int totalCard) const;
    static int GetItemIcon(int itemId);

    bool IsVideoOffered() const { return m_videoOffered; }
    std::uint64_t Opening() const { return m_opening; }

private:
    void FillCard(engine::Object& card, const engine::Sprite& icon, const std::string& label);
    engine::Sequence IEEarned(std::uint64_t opening);
    engine::Sequence IEHide(std::uint64_t opening);
    void Hide();
    void LaunchItemProps(int itemId, int amount, engine::Vec3 from);

    std::uint64_t m_opening = 0;
    bool m_onStack = false;
    bool m_hiding = false;
    bool m_videoOffered = false;
};

}  // namespace game
