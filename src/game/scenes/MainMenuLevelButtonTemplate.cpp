/*
 * Registers and builds one row of the level list. The root is a top-anchored strip that holds a
 * button, and the button's face is shared between the name on the left and the stars on the right,
 * both left empty here.
 */
#include "game/scenes/MainMenuLevelButtonTemplate.h"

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
constexpr float kLabelInset = 30.0f;
constexpr float kStarsWidth = 150.0f;
constexpr int kStarsFontSize = 40;

}  // namespace

void MainMenuLevelButtonTemplate::Register(engine::Engine& engine)
{
    engine.Templates().Register(std::string(kName), Build);
}

void MainMenuLevelButtonTemplate::Build(engine::Object& root)
{
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->anchorMin = kTopCentre;
    rect->anchorMax = kTopCentre;
    rect->pivot = kTopCentre;
    // The row is 96 high and the button 80, so a centred button leaves 8 units above and below, 16
    // between adjoining rows.
    rect->sizeDelta = {kButtonSize.x, kRowHeight};

    engine::Button* button = UiKit::MakeButton(root, "Button", {}, kButtonSize, "");
    engine::Object& face = button->GetObject();
    // The name on the left, the stars on the right.
    if (engine::Text* label = UiKit::ButtonLabel(*button)) {
        label->alignment = engine::Text::Align::Left;
        label->wrap = false;
        auto* labelRect = label->GetObject().GetComponent<engine::RectTransform>();
        // The label stretches with the button, so a negative delta shrinks it: 700 - 210 = 490
        // wide. Shifted left by 75, it spans x -320 to 170.
        labelRect->sizeDelta = {-(kLabelInset * 2.0f + kStarsWidth), 0.0f};
        labelRect->SetAnchoredPosition({-kStarsWidth * 0.5f, 0.0f});
    }
    // The centre is 350 - 30 - 75 = 245, so the stars span 170 to 320 and begin exactly where the
    // name ends.
    const engine::Vec2 starsPosition{kButtonSize.x * 0.5f - kLabelInset - kStarsWidth * 0.5f, 0.0f};
    UiKit::MakeLabel(face, "Stars", starsPosition, {kStarsWidth, kButtonSize.y}, "", kStarsFontSize, UiKit::kTextLight)
        ->alignment = engine::Text::Align::Right;
}

}  // namespace game
