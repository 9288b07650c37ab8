#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

class MainMenuController;

// The achievement list and its rows, the login calendar and its tiles, the free-gift panel and its rows, and the
// menu's buttons that open them. Also a preview scene: the menu over a save with progress to show.
class RetentionTemplates {
public:
    static constexpr std::string_view kAchivementPanel = "AchivementPanel";
    static constexpr std::string_view kAchivementRow = "AchivementRow";
    static constexpr std::string_view kDailyRewardPanel = "DailyRewardPanel";
    static constexpr std::string_view kDailyRewardTile = "DailyRewardTile";
    // The panel's object name also names its gift file.
    static constexpr std::string_view kFreeGiftPanel = "FreeGiftPanel";
    static constexpr std::string_view kFreeGiftRow = "FreeGiftRow";

    // --- Names the player taps ---
    static constexpr std::string_view kAchivementButton = "AchivementButton";
    static constexpr std::string_view kDailyRewardButton = "DailyRewardButton";
    static constexpr std::string_view kFreeGiftButton = "FreeGiftButton";
    static constexpr std::string_view kDotName = "Dot";
    static constexpr std::string_view kAchivementClose = "AchivementCloseButton";
    static constexpr std::string_view kDailyRewardClose = "DailyRewardCloseButton";
    static constexpr std::string_view kFreeGiftClose = "FreeGiftCloseButton";
    static constexpr std::string_view kClaimButton = "ClaimButton";
    static constexpr std::string_view kWatchButton = "WatchButton";

    static constexpr std::string_view kPreviewScene = "RetentionPreview";

    static void Register(engine::Engine& engine);
    // The three buttons down the menu's left side, and the achievement list, hidden, on the popup layer. Placed
    // before the reward popup, so the popup opens above every screen of these.
    static void PlaceMenuButtons(engine::Object& canvas, engine::Object& overlay);
    static void BuildPreview(engine::Scene& scene);
};

}  // namespace game
