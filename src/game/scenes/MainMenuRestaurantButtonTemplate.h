#pragma once

#include <string_view>

#include "platform/engine/Math.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

// One restaurant of the menu: a button with the restaurant's name ("Label") and, while it is locked,
// the keys it needs ("Keys"), anchored to the top of the list.
class MainMenuRestaurantButtonTemplate {
public:
    static constexpr std::string_view kName = "MainMenuRestaurantButton";
    static constexpr engine::Vec2 kCell{390.0f, 120.0f};
    static constexpr engine::Vec2 kButtonSize{370.0f, 100.0f};
    static constexpr int kColumns = 2;

    static void Register(engine::Engine& engine);
    static void Build(engine::Object& root);
};

}  // namespace game
