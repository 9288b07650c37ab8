#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

// The quit dialog: a question with Quit and Stay on a backdrop, hidden until
// QuitPanelController.OnShow. Build it under a scene's canvas.
class QuitPanelTemplate {
public:
    static constexpr std::string_view kName = "QuitPanel";
    static constexpr std::string_view kQuitButton = "QuitButton";
    static constexpr std::string_view kStayButton = "StayButton";

    static void Register(engine::Engine& engine);
    static void Build(engine::Object& root);
};

}  // namespace game
