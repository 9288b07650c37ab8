#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The level scenes that open with a scripted tutorial of their own: the game's first level, the combo
// level and the asparagus level, each a tutorial overlay over its restaurant's level scene.
class TutorialLevelScenes {
public:
    static constexpr std::string_view kFirstPlayScene = "Restaurant1_1";
    static constexpr std::string_view kComboScene = "Restaurant1_2";
    static constexpr std::string_view kAsparagusScene = "Restaurant7_3";

    // Registers the three over their plain variants (after TutorialScene::Register).
    static void Register(engine::Engine& engine);
};

}  // namespace game
