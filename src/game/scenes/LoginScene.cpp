/*
 * Builds the login screen from back to front: background, title, emoji figures, then the Play and
 * social login buttons. Both buttons call into one LoginController placed on the canvas. Whether
 * the social button works is decided from DatabaseController's state while the scene is being
 * built.
 */
#include "game/scenes/LoginScene.h"

#include <string>

#include "game/account/DatabaseController.h"
#include "game/core/LoginController.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// The title covers y 185 to 295 and the tagline 135 to 185, so they touch without overlapping; the
// chef's top edge is at 120.
constexpr engine::Vec2 kTitlePosition{0.0f, 240.0f};
constexpr engine::Vec2 kTitleSize{1100.0f, 110.0f};
constexpr int kTitleFontSize = 88;
constexpr engine::Vec2 kTaglinePosition{0.0f, 160.0f};
constexpr engine::Vec2 kTaglineSize{1000.0f, 50.0f};
constexpr engine::Vec2 kChefPosition{0.0f, 10.0f};
constexpr engine::Vec2 kChefSize{220.0f, 220.0f};
// Dishes on either side of the chef, mirrored about the centre.
constexpr float kDishOffsetX = 260.0f;
// The dishes' inner edges are at x 205 on either side, 95 units clear of the chef's edge at 110.
constexpr float kDishY = 0.0f;
constexpr engine::Vec2 kDishSize{110.0f, 110.0f};
constexpr engine::Vec2 kPlayPosition{0.0f, -200.0f};
constexpr engine::Vec2 kPlaySize{340.0f, 110.0f};
constexpr int kPlayFontSize = 52;
// Play ends at x 170 and this button starts at 260, leaving a 90-unit gap on the same row.
constexpr engine::Vec2 kSocialLoginPosition{410.0f, -200.0f};
constexpr engine::Vec2 kSocialLoginSize{300.0f, 80.0f};
constexpr engine::Color kTitleShadow = engine::Color::Hex(0x8C5A2B, 0.55f);
// Right and down, which puts the shadow's centre at (4, 235) against the title's (0, 240).
constexpr engine::Vec2 kShadowOffset{4.0f, -5.0f};

engine::Image* AddEmoji(engine::Object& parent, std::string name, const char* glyph, engine::Vec2 position,
                        engine::Vec2 size)
{
    // A white tint leaves the emoji's own colours unchanged.
    engine::Image* image = UiKit::MakeImage(parent, std::move(name), position, size, engine::Color::White());
    image->sprite = engine::Sprite::Emoji(glyph);
    return image;
}

void BuildTitle(engine::Engine& engine, engine::Object& canvas)
{
    // Looked up once and used for both labels, so the shadow always has the same text as the
    // title.
    const std::string title = UiKit::Localize(engine, "login_title");
    engine::Vec2 shadowPosition{kTitlePosition.x + kShadowOffset.x, kTitlePosition.y + kShadowOffset.y};
    // Made before the title so that it is drawn beneath it.
    UiKit::MakeLabel(canvas, "TitleShadow", shadowPosition, kTitleSize, title, kTitleFontSize, kTitleShadow)->bold =
        true;
    UiKit::MakeLabel(canvas, "Title", kTitlePosition, kTitleSize, title, kTitleFontSize, UiKit::kTextLight)->bold =
        true;
    UiKit::MakeLabel(canvas, "Tagline", kTaglinePosition, kTaglineSize, UiKit::Localize(engine, "login_tagline"),
                     UiKit::kBodyFontSize, UiKit::kTextDark);
}

}  // namespace

void LoginScene::Build(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    engine::Object* canvas = UiKit::MakeCanvas(scene, "LoginCanvas");
    UiKit::MakeFill(*canvas, "Background", UiKit::kBackground);
    BuildTitle(engine, *canvas);

    AddEmoji(*canvas, "Chef", "🧑‍🍳", kChefPosition, kChefSize);
    AddEmoji(*canvas, "DishLeft", "🍔", {-kDishOffsetX, kDishY}, kDishSize);
    AddEmoji(*canvas, "DishRight", "🍰", {kDishOffsetX, kDishY}, kDishSize);

    // Added before the buttons because both listeners need it as their owner and target.
    auto* login = canvas->AddComponent<LoginController>();
    engine::Button* play = UiKit::MakeButton(*canvas, std::string(kPlayButton), kPlayPosition, kPlaySize,
                                             UiKit::Localize(engine, "login_play"));
    // The label pointer is checked before use; without a label the button is simply left as made.
    if (engine::Text* label = UiKit::ButtonLabel(*play)) {
        label->fontSize = kPlayFontSize;
    }
    // Bound to the controller, so the handler goes with the scene.
    play->onClick.AddListener(*login, [login] { login->OnBtnPlayClick(); });

    // The social login; without a configured service it says the game is offline.
    DatabaseController* database = DatabaseController::Instance(engine);
    // A null controller counts as offline, the same as one that reports no connection.
    const bool online = database && database->IsOnline();
    engine::Button* social = UiKit::MakeButton(*canvas, std::string(kSocialLoginButton), kSocialLoginPosition,
                                               kSocialLoginSize,
                                               UiKit::Localize(engine, online ? "account_login" : "online_offline"),
                                               UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    // Set once from the value read above, as is the caption; nothing here updates either if the
    // connection state changes while the scene is open.
    social->interactable = online;
    social->onClick.AddListener(*login, [login] { login->OnBtnSocialLoginClick(); });
}

}  // namespace game
