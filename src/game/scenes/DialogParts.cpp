/*
 * Thin wrappers over UiKit that fix the look the list dialogs share, so a caller supplies only a
 * parent, names, places and text. They keep no state, and each returns what it made for the caller
 * to go on filling or wiring.
 */
#include "game/scenes/DialogParts.h"

#include <utility>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace game::dialog_parts {

UiKit::Panel MakeTitledPanel(engine::Object& root, std::string name, engine::Vec2 size, engine::Vec2 titlePosition,
                             engine::Vec2 titleSize, std::string_view titleKey)
{
    const UiKit::Panel box = UiKit::MakePanel(root, std::move(name), size);
    // The title is a child of the box body, so titlePosition is measured within the box and not in
    // root.
    UiKit::MakeLabel(*box.body, "Title", titlePosition, titleSize, UiKit::Localize(root.GetEngine(), titleKey),
                     UiKit::kHeadingFontSize, UiKit::kTextDark)
        ->bold = true;
    return box;
}

engine::Button* MakeCloseButton(engine::Object& parent, std::string_view name, engine::Vec2 position)
{
    return UiKit::MakeButton(parent, std::string(name), position, kCloseSize, "X", UiKit::kAlertButtonFill,
                             UiKit::kAlertButtonOutline);
}

// The text starts empty, for the caller to set through the returned pointer.
engine::Text* MakeLeftLabel(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                            int fontSize, bool bold)
{
    engine::Text* label = UiKit::MakeLabel(parent, std::move(name), position, size, "", fontSize, UiKit::kTextDark);
    label->alignment = engine::Text::Align::Left;
    label->bold = bold;
    return label;
}

}  // namespace game::dialog_parts
