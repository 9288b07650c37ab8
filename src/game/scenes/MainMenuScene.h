#pragma once

#include <string_view>

#include "game/data/DataController.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

// "MainMenu": the heads-up bar (gold, rubies, energy), the list of unlocked
// levels, the message toast and the quit dialog, run by MainMenuController.
class MainMenuScene {
public:
    static constexpr std::string_view kName = DataController::kMainMenuScene;
    static constexpr std::string_view kController = "MainMenuController";
    static constexpr std::string_view kLevelList = "LevelList";
    static constexpr std::string_view kGiftCodeButton = "GiftCodeButton";

    // The templates the menu builds from; Build registers them too.
    static void RegisterTemplates(engine::Engine& engine);
    static void Build(engine::Scene& scene);
};

}  // namespace game
