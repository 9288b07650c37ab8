/*
 * Builds the energy part of the menu in code: the display in the bar, the refill popup and the two
 * flying tokens. Register stores builders under names, while BuildDisplay makes its objects at
 * once and hands the display only the token names, so Register must have run on the engine before
 * a token is spawned. The builders fill in the controllers' public fields and connect the buttons
 * to their methods; the behaviour itself stays in the controllers. BuildPreview opens the same
 * menu for a player with no energy.
 */
#include "game/scenes/EnergyTemplates.h"

#include <string>

#include "game/data/DataController.h"
#include "game/kitchen/KitchenPreviewSetup.h"
#include "game/menu/MainMenuController.h"
#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/UiKit.h"
#include "game/upgrades/EnergyController.h"
#include "game/upgrades/EnergyPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr const char* kEnergyGlyph = "\xE2\x9A\xA1";      // high voltage
constexpr const char* kUnlimitedGlyph = "\xE2\x99\xBE";   // infinity
constexpr const char* kRubyGlyph = "\xF0\x9F\x92\x8E";    // gem
constexpr const char* kVideoGlyph = "\xE2\x96\xB6";       // play
// Child positions in the popup are measured from the centre of this box, so its edges lie at 320
// and 220 units.
constexpr engine::Vec2 kPopupSize{640.0f, 440.0f};
constexpr engine::Vec2 kTokenSize{48.0f, 48.0f};
constexpr engine::Vec2 kIconSize{56.0f, 56.0f};
constexpr engine::Vec2 kCountSize{60.0f, 60.0f};
constexpr engine::Vec2 kCountDownSize{120.0f, 40.0f};
constexpr engine::Vec2 kPlusSize{44.0f, 44.0f};
constexpr engine::Vec2 kPopupButtonSize{260.0f, 84.0f};
constexpr engine::Vec2 kCloseSize{72.0f, 72.0f};

// Empties the preview's energy before the display first reads it: its Start runs after the stores'
// and before the display's.
class EmptyEnergy : public engine::Component {
protected:
    void Start() override
    {
        if (DataController* store = DataController::Instance(GetEngine())) {
            store->GetGameData().energy = 0;
            // The stamp is set 7 * 60 = 420 seconds into the past, so time measured from it has
            // already run for seven minutes instead of starting at zero.
            store->SetEnergyTimeStamp(store->Now() - 7 * 60.0);
        }
    }
};

// Shared by both tokens, which differ only in the glyph.
void BuildToken(engine::Object& root, const char* glyph)
{
    root.AddComponent<engine::RectTransform>()->sizeDelta = kTokenSize;
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Emoji(glyph);
    // A token can pass over buttons and must not take the taps meant for them.
    image->raycastTarget = false;
    root.AddComponent<MenuTokenProp>();
}

void BuildPopup(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    // The controller is added before the box, so that each piece can be stored in its fields or
    // tied to its methods as it is made.
    auto* popup = root.AddComponent<EnergyPanelController>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "EnergyBox", kPopupSize);
    engine::Object& body = *panel.body;
    UiKit::MakeLabel(body, "EnergyTitle", {0.0f, 170.0f}, {500.0f, 70.0f}, UiKit::Localize(engine, "gp_energy_title"),
                     UiKit::kHeadingFontSize)
        ->bold = true;
    engine::Image* icon = UiKit::MakeImage(body, "EnergyIcon", {-70.0f, 80.0f}, {100.0f, 100.0f}, engine::Color::White());
    icon->sprite = engine::Sprite::Emoji(kEnergyGlyph);
    icon->preserveAspect = true;
    popup->energyText = UiKit::MakeLabel(body, "EnergyCount", {60.0f, 80.0f}, {160.0f, 70.0f}, "",
                                         UiKit::kHeadingFontSize);
    UiKit::MakeLabel(body, "EnergyRefillInfo", {0.0f, -10.0f}, {560.0f, 60.0f},
                     UiKit::Localize(engine, "energy_refill_info"), UiKit::kSmallFontSize);
    // The price is read from the controller's own constant, so the label follows when that
    // constant changes.
    engine::Button* refill = UiKit::MakeButton(body, "EnergyBuyRuby", {-150.0f, -130.0f}, kPopupButtonSize,
                                               UiKit::Localize(engine, "energy_refill_button") + "  " + kRubyGlyph +
                                                   " " + std::to_string(EnergyPanelController::kRefillRubyPrice));
    // The glyph becomes a std::string first, because two character pointers cannot be joined with
    // +.
    engine::Button* video = UiKit::MakeButton(body, "EnergyWatchAds", {150.0f, -130.0f}, kPopupButtonSize,
                                              std::string(kVideoGlyph) + " " +
                                                  UiKit::Localize(engine, "energy_video_button"),
                                              UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    // The centre comes to (280, 180), from 640 / 2 - 40 and 440 / 2 - 40. Half the button is 36
    // units, so it ends 4 units inside the top and right edges.
    engine::Button* close = UiKit::MakeButton(body, "EnergyClose",
                                              {kPopupSize.x * 0.5f - 40.0f, kPopupSize.y * 0.5f - 40.0f}, kCloseSize,
                                              "\xE2\x9C\x95", UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    popup->videoRewardBtn = video;
    popup->refillBtn = refill;
    popup->buyEnergyAnim = panel.animator;
    popup->popUpClip = "popup";
    popup->endgameRubyPanelTemplate = std::string(GamePlayBuyRuby::kTemplateName);
    // The three lambdas keep a plain pointer to the popup, so they must not be called once it is
    // destroyed.
    refill->onClick.AddListener(*popup, [popup] { popup->OnClickBuyEnergy(); });
    video->onClick.AddListener(*popup, [popup] { popup->OnClickShowVideo(); });
    close->onClick.AddListener(*popup, [popup] { popup->OnClickCloseEnergyPanel(); });
}

}  // namespace

void EnergyTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    // A popup template already registered under this name is left in place.
    if (!templates.Has(EnergyPanelController::kTemplateName)) {
        templates.Register(std::string(EnergyPanelController::kTemplateName), BuildPopup);
    }
    // A builder is handed only the root object, so a small lambda supplies the glyph for each
    // token.
    templates.Register(std::string(kEnergyToken), [](engine::Object& root) { BuildToken(root, kEnergyGlyph); });
    templates.Register(std::string(kUnlimitedToken), [](engine::Object& root) { BuildToken(root, kUnlimitedGlyph); });
}

// Places are measured from the centre of the 240-wide holder: the icon covers -118 to -62, the
// countdown -50 to 70 and the plus button 76 to 120. The three stay clear of each other and the
// plus ends exactly at the right edge, so widening one means moving its neighbours.
EnergyController* EnergyTemplates::BuildDisplay(engine::Object& bar, float x, engine::Object& canvas)
{
    engine::Object* holder = UiKit::MakeElement(bar, "EnergyDisplay", {x, 0.0f}, {240.0f, 70.0f});
    auto* display = holder->AddComponent<EnergyController>();
    engine::Image* icon = UiKit::MakeImage(*holder, "EnergyIcon", {-90.0f, 0.0f}, kIconSize, engine::Color::White());
    // Entry 0 is the ordinary icon, which the display starts with, and entry 1 the unlimited one.
    display->imageEneryIcons = {engine::Sprite::Emoji(kEnergyGlyph), engine::Sprite::Emoji(kUnlimitedGlyph)};
    icon->sprite = display->imageEneryIcons[0];
    icon->raycastTarget = false;
    display->energyIcon = icon;
    // The count sits on the icon; the countdown beside it.
    engine::Text* count = UiKit::MakeLabel(icon->GetObject(), std::string(kCount), {18.0f, -16.0f}, kCountSize, "",
                                           UiKit::kSmallFontSize, UiKit::kTextLight);
    count->bold = true;
    display->energyCount = count;
    engine::Text* countDown = UiKit::MakeLabel(*holder, std::string(kCountDown), {10.0f, 0.0f}, kCountDownSize, "",
                                               UiKit::kSmallFontSize, UiKit::kTextLight);
    display->timeCountDown = countDown;
    engine::Button* plus = UiKit::MakeButton(*holder, std::string(kPlusButton), {98.0f, 0.0f}, kPlusSize, "+");
    plus->onClick.AddListener(*display, [display] { display->OpenBuyEnergyPanel(); });
    // Hidden from the start with its listener already in place. The display receives the whole
    // object, so showing it again needs no further wiring.
    plus->GetObject().SetActive(false);
    display->buyEnergyBtn = &plus->GetObject();
    display->cameraCanvas = &canvas;
    display->energyPropTemplate = std::string(kEnergyToken);
    display->unlimitedEnergyPropTemplate = std::string(kUnlimitedToken);
    return display;
}

void EnergyTemplates::BuildPreview(engine::Scene& scene)
{
    // The order of these three steps gives EmptyEnergy its place between the stores and the
    // display. Were the menu built before it, the display could read the stored energy before it
    // is set to 0.
    KitchenPreviewSetup::BringStores(scene);
    scene.CreateObject("EmptyEnergy")->AddComponent<EmptyEnergy>();
    MainMenuScene::Build(scene);
}

}  // namespace game
