/*
 * Makes the shared parts of one level slot. The templated Build in the header first calls
 * MakeHitArea for the tappable root, then MakeLook for the visuals under it, and copies the
 * resulting pointers and sprites into the slot's controller.
 */
#include "game/scenes/LevelSlotParts.h"

#include <utility>

#include "game/scenes/UiKit.h"

namespace game {
namespace {

constexpr engine::Color kPlayed = engine::Color::Hex(0x2A9D8F);
constexpr engine::Color kCurrent = engine::Color::Hex(0xE9C46A);
constexpr engine::Color kLocked = engine::Color::Hex(0x9A9A9A);
constexpr engine::Color kFrame = engine::Color::Hex(0xE76F51);
constexpr engine::Vec2 kFrameMargin{14.0f, 14.0f};
constexpr engine::Vec2 kNumberSize{150.0f, 80.0f};

}  // namespace

engine::Button* LevelSlotParts::MakeHitArea(engine::Object& row, std::string name, int slot)
{
    // Slot 1 sits in the middle: slots 0, 1 and 2 get x -200, 0 and 200, which leaves 30 units
    // between 170-wide slots.
    engine::Object* root =
        UiKit::MakeElement(row, std::move(name), {kSpacing * static_cast<float>(slot - 1), 0.0f}, kSize);
    auto* hit = root->AddComponent<engine::Image>();
    // Invisible, but still a raycast target; the visuals made in MakeLook refuse raycasts, so taps
    // land here.
    hit->color = engine::Color{0, 0, 0, 0};
    return root->AddComponent<engine::Button>();
}

LevelSlotParts::Look LevelSlotParts::MakeLook(engine::Object& root, float numberY)
{
    Look look;
    // Made before the cake so it lies behind it; at 184 by 184 it shows as a 7-unit rim.
    engine::Image* frame = UiKit::MakeImage(root, "FocusFrame", {}, kSize + kFrameMargin, engine::Color::White());
    frame->sprite = engine::Sprite::Rounded(kFrame, UiKit::kCornerRadius);
    frame->raycastTarget = false;
    frame->GetObject().SetActive(false);
    look.focusFrame = &frame->GetObject();
    look.cake = UiKit::MakeImage(root, "Cake", {}, kSize, engine::Color::White());
    look.cake->raycastTarget = false;
    look.cakeSprites = {engine::Sprite::Rounded(kPlayed, UiKit::kCornerRadius),
                        engine::Sprite::Rounded(kCurrent, UiKit::kCornerRadius),
                        engine::Sprite::Rounded(kLocked, UiKit::kCornerRadius)};
    // Starts in the locked colour, index 2.
    look.cake->sprite = look.cakeSprites[2];
    look.number = UiKit::MakeLabel(root, "Number", {0.0f, numberY}, kNumberSize, "", UiKit::kTitleFontSize,
                                   UiKit::kTextLight);
    look.number->bold = true;
    look.number->raycastTarget = false;
    return look;
}

}  // namespace game
