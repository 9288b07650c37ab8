#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

// The message toast: a box with the message and an OK button on a backdrop,
// hidden until ItemMessagePanel.Show. Build it under a scene's canvas.
class ItemMessagePanelTemplate {
public:
    static constexpr std::string_view kName = "ItemMessagePanel";
    static constexpr std::string_view kOkButton = "ItemMessageOk";
    static constexpr std::string_view kPopUpClip = "popup";

    static void Register(engine::Engine& engine);
    static void Build(engine::Object& root);
};

}  // namespace game
