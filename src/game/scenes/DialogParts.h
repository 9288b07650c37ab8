#pragma once

#include <string>
#include <string_view>

#include "game/scenes/UiKit.h"
#include "platform/engine/Math.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace game {

// The parts the menu's list dialogs share (quests, achievements, the login calendar, free gifts): the box
// with its heading, the close button in its corner, and the left-aligned labels of their rows.
namespace dialog_parts {
constexpr engine::Vec2 kCloseSize{70.0f, 70.0f};

// A dialog under `root` with its bold heading, the text of `titleKey`.
UiKit::Panel MakeTitledPanel(engine::Object& root, std::string name, engine::Vec2 size, engine::Vec2 titlePosition,
                             engine::Vec2 titleSize, std::string_view titleKey);
engine::Button* MakeCloseButton(engine::Object& parent, std::string_view name, engine::Vec2 position);
engine::Text* MakeLeftLabel(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                            int fontSize, bool bold = false);
}  // namespace dialog_parts

}  // namespace game
