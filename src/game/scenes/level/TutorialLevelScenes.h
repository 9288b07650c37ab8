#pragma once

#include <string_view>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

// The level scenes that open with a scripted tutorial of their own: the game's first level, the combo
// level and the asparagus level. Each is its restaurant's level scene with the level flow in tutorial
// mode, the tutorial's panels (the screen dimmed, a pointing hand over what the tap does, a short
// text), the customers the tutorial serves, and the tutorial controller bound to them.
class TutorialLevelScenes {
public:
    static constexpr std::string_view kFirstPlayScene = "Restaurant1_1";
    static constexpr std::string_view kComboScene = "Restaurant1_2";
    static constexpr std::string_view kAsparagusScene = "Restaurant7_3";
    static constexpr std::string_view kCanvas = "TutorialCanvas";

    // Registers the three scenes over their plain variants; a restaurant without a level scene is left out.
    static void Register(engine::Engine& engine);
    static void BuildFirstPlay(engine::Scene& scene);
    static void BuildCombo(engine::Scene& scene);
    static void BuildAsparagus(engine::Scene& scene);
};

}  // namespace game
