/*
 * Supplies the builders for the menu's small flying reward props and for its level-up popup.
 * Register stores them under the names in the header, and the tree of objects is built when a
 * template is instantiated. MainMenuScene hands the same names to the controller, so a name
 * changed in the header follows through to both sides.
 */
#include "game/scenes/MenuPopupTemplates.h"

#include <string>

#include "game/menu/LevelUpPanelController.h"
#include "game/menu/MainMenuController.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Vec2 kPropSize{48.0f, 48.0f};
constexpr engine::Vec2 kBoxSize{560.0f, 440.0f};
constexpr engine::Vec2 kTitlePosition{0.0f, 160.0f};
constexpr engine::Vec2 kWideLine{500.0f, 70.0f};
constexpr engine::Vec2 kBadgePosition{0.0f, 70.0f};
constexpr engine::Vec2 kBadgeSize{130.0f, 130.0f};
// Icon and number meet without overlapping: the icon, 60 wide at -45, ends at -15, and the text,
// 110 wide at 40, starts there.
constexpr engine::Vec2 kRewardIconPosition{-45.0f, -40.0f};
constexpr engine::Vec2 kRewardPosition{40.0f, -40.0f};
constexpr engine::Vec2 kRewardIconSize{60.0f, 60.0f};
constexpr engine::Vec2 kRewardSize{110.0f, 70.0f};
constexpr engine::Vec2 kClaimPosition{0.0f, -145.0f};
constexpr engine::Color kBadgeFill = engine::Color::Hex(0xE9C46A);

// Shared by the three props, which differ only in their glyph. The prop ignores taps, so it
// doesn't block buttons while it crosses them.
void BuildProp(engine::Object& root, const char* glyph)
{
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = kPropSize;
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Emoji(glyph);
    image->raycastTarget = false;
    root.AddComponent<MenuFlyProp>();
}

// Stretches the root over its parent, builds the dialog inside and only then links the parts to
// the LevelUpPanelController on the root. The "1" and "0" are placeholders for the level and the
// reward.
void BuildLevelUp(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* popup = root.AddComponent<LevelUpPanelController>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "LevelUpDialog", kBoxSize);
    UiKit::MakeLabel(*panel.body, "LevelUpTitle", kTitlePosition, kWideLine, UiKit::Localize(engine, "level_up_title"),
                     UiKit::kHeadingFontSize, UiKit::kTextDark)
        ->bold = true;
    engine::Image* badge = UiKit::MakeImage(*panel.body, "LevelBadge", kBadgePosition, kBadgeSize, engine::Color::White());
    badge->sprite = engine::Sprite::Circle(kBadgeFill);
    engine::Text* level = UiKit::MakeLabel(badge->GetObject(), "LevelText", {}, kBadgeSize, "1", UiKit::kTitleFontSize,
                                           UiKit::kTextDark);
    level->bold = true;
    UiKit::MakeImage(*panel.body, "RewardIcon", kRewardIconPosition, kRewardIconSize, engine::Color::White())->sprite =
        engine::Sprite::Emoji("💎");
    engine::Text* reward = UiKit::MakeLabel(*panel.body, "RewardText", kRewardPosition, kRewardSize, "0",
                                            UiKit::kHeadingFontSize, UiKit::kTextDark);
    reward->alignment = engine::Text::Align::Left;
    reward->bold = true;
    engine::Button* claim = UiKit::MakeButton(*panel.body, std::string(MenuPopupTemplates::kClaimButton),
                                              kClaimPosition, UiKit::kButtonSize,
                                              UiKit::Localize(engine, "level_up_claim"));
    // The popup is both the listener's owner and its target, and it sits on the root of the same
    // tree as the button.
    claim->onClick.AddListener(*popup, [popup] { popup->OnClickClaim(); });
    popup->levelText = level;
    popup->rewardText = reward;
    // The controller gets the animator that MakePanel created for the dialog, not one on the root.
    popup->anim = panel.animator;
}

}  // namespace

void MenuPopupTemplates::Register(engine::Engine& engine)
{
    // A glyph can't be passed through a template builder, which receives only the root, so each
    // prop has a small lambda that adds it.
    engine.Templates().Register(std::string(kCoinProp), [](engine::Object& root) { BuildProp(root, "🪙"); });
    engine.Templates().Register(std::string(kGemProp), [](engine::Object& root) { BuildProp(root, "💎"); });
    engine.Templates().Register(std::string(kXpProp), [](engine::Object& root) { BuildProp(root, "⭐"); });
    engine.Templates().Register(std::string(kLevelUpPanel), BuildLevelUp);
}

}  // namespace game
