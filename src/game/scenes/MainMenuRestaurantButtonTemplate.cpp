/*
 * Registers and builds one restaurant entry for the menu. The root is a cell anchored to the top
 * centre of its parent, holding a button whose face carries two lines: the name above and the keys
 * text below. Both start empty.
 */
#include "game/scenes/MainMenuRestaurantButtonTemplate.h"

#include <string>

#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Vec2 kTopCentre{0.5f, 1.0f};
// The keys line covers y -48 to -8 on the button's face; with the name raised by 12, the two
// centres are 40 units apart.
constexpr engine::Vec2 kKeysPosition{0.0f, -28.0f};
constexpr engine::Vec2 kKeysSize{340.0f, 40.0f};
constexpr engine::Vec2 kLabelShift{0.0f, 12.0f};
// Long names fit the button.
constexpr int kLabelFontSize = 25;

}  // namespace

void MainMenuRestaurantButtonTemplate::Register(engine::Engine& engine)
{
    engine.Templates().Register(std::string(kName), Build);
}

void MainMenuRestaurantButtonTemplate::Build(engine::Object& root)
{
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->anchorMin = kTopCentre;
    rect->anchorMax = kTopCentre;
    rect->pivot = kTopCentre;
    // As wide as the button but as high as the cell, so vertical spacing belongs to the root and
    // not to the button.
    rect->sizeDelta = {kButtonSize.x, kCell.y};

    engine::Button* button = UiKit::MakeButton(root, "Button", {}, kButtonSize, "");
    engine::Object& face = button->GetObject();
    if (engine::Text* label = UiKit::ButtonLabel(*button)) {
        // The name stays on one line, since a second would run into the keys below.
        label->wrap = false;
        label->fontSize = kLabelFontSize;
        label->GetObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(kLabelShift);
    }
    engine::Text* keys =
        UiKit::MakeLabel(face, "Keys", kKeysPosition, kKeysSize, "", UiKit::kSmallFontSize, UiKit::kTextLight);
    // Lets taps on the keys text through to the button beneath.
    keys->raycastTarget = false;
    // A locked restaurant's button is grey and takes no taps.
    button->colors.disabled = engine::Color{0.5f, 0.5f, 0.5f, 0.85f};
}

}  // namespace game
