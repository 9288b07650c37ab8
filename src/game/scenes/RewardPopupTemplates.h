#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

// The menu's shared reward popup, its item props, the surprise box and the two ruby popups; each popup is placed once in
// the menu scene, hidden. Also the preview scene that opens the reward popup with each of its layouts.
class RewardPopupTemplates {
public:
    static constexpr std::string_view kRewardPanel = "RewardPanel";
    static constexpr std::string_view kUpgradeWithRubyPanel = "UpgradeWithRubyPanel";
    static constexpr std::string_view kNeedRubyPanel = "NeedRubyPanel";
    static constexpr std::string_view kChallengeBoxPanel = "ChallengeBoxPanel";
    // The closed box itself is the button that opens it.
    static constexpr std::string_view kChallengeBoxButton = "ChallengeBoxButton";
    static constexpr std::string_view kItemPropPrefix = "RewardItemProp_";
    static constexpr std::string_view kClaimButton = "RewardClaimButton";
    static constexpr std::string_view kClaim1Button = "RewardClaim1Button";
    static constexpr std::string_view kVideoButton = "RewardVideoButton";
    static constexpr std::string_view kUpgradeButton = "UpgradeWithRubyButton";
    static constexpr std::string_view kUpgradeCloseButton = "UpgradeWithRubyCloseButton";
    static constexpr std::string_view kNeedRubyBuyButton = "NeedRubyBuyButton";
    static constexpr std::string_view kNeedRubyCloseButton = "NeedRubyCloseButton";
    // Card slot i is named "RewardCard_<i>".
    static constexpr std::string_view kCardPrefix = "RewardCard_";

    // "RewardPopupPreview": the menu with a row of buttons, each opening the reward popup in one layout, and
    // one opening the surprise box.
    static constexpr std::string_view kPreviewScene = "RewardPopupPreview";
    static constexpr std::string_view kPreviewOne = "PreviewOneCard";
    static constexpr std::string_view kPreviewTwo = "PreviewTwoCards";
    static constexpr std::string_view kPreviewThree = "PreviewThreeCards";
    static constexpr std::string_view kPreviewMerged = "PreviewMergedCard";
    // Opens the surprise box of a challenge with rubies and minutes.
    static constexpr std::string_view kPreviewBox = "PreviewChallengeBox";

    static void Register(engine::Engine& engine);
    // Places the four popups, hidden, under the menu's popup layer.
    static void Place(engine::Object& overlay);
    static void BuildPreview(engine::Scene& scene);
};

}  // namespace game
