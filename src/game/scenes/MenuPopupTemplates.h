#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

// The menu's flying reward props (coin, ruby, experience star) and its level-up popup.
class MenuPopupTemplates {
public:
    static constexpr std::string_view kCoinProp = "MenuCoinProp";
    static constexpr std::string_view kGemProp = "MenuGemProp";
    static constexpr std::string_view kXpProp = "MenuXpProp";
    static constexpr std::string_view kLevelUpPanel = "LevelUpPanel";
    static constexpr std::string_view kClaimButton = "LevelUpClaimButton";

    static void Register(engine::Engine& engine);
};

}  // namespace game
