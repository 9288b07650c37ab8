#pragma once

#include <string_view>

#include "platform/engine/Math.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

// One row of the menu's level list: a wide button with the level's name
// ("Label") and its stars ("Stars"), anchored to the top of the list.
class MainMenuLevelButtonTemplate {
public:
    static constexpr std::string_view kName = "MainMenuLevelButton";
    static constexpr float kRowHeight = 96.0f;
    static constexpr engine::Vec2 kButtonSize{700.0f, 80.0f};

    static void Register(engine::Engine& engine);
    static void Build(engine::Object& root);
};

}  // namespace game
