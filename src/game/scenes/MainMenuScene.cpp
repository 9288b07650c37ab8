/*
 * Assembles the main menu as a tree of objects under one canvas and ties the pieces to a
 * MainMenuController by writing texts, icons and layers into its fields. Build registers the
 * templates first, since later steps instantiate by name, then makes the controller, the top bar,
 * the map and the overlay that popups are parented to. Most helpers after that take the canvas for
 * their buttons and the overlay for their popups. Siblings on a canvas draw in order, so the order
 * of creation and the SetSiblingIndex calls are part of the layout. Clicks reach the controllers
 * through closures stored here.
 */
#include "game/account/GiftCodePanelController.h"
#include "platform/engine/ui/Button.h"
#include "game/scenes/MainMenuScene.h"

#include <string>

#include "game/core/QuitPanelController.h"
#include "game/menu/LevelSelectHelper.h"
#include "game/menu/LevelSelectorController.h"
#include "game/menu/MainMenuController.h"
#include "game/scenes/GuideTemplates.h"
#include "game/scenes/BoosterTemplates.h"
#include "game/scenes/EnergyTemplates.h"
#include "game/scenes/IceCreamTemplates.h"
#include "game/monetisation/ShopController.h"
#include "game/monetisation/VideoGifts.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/scenes/ItemMessagePanelTemplate.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/scenes/EventSelectorTemplates.h"
#include "game/scenes/MenuPopupTemplates.h"
#include "game/scenes/OfferPopupTemplates.h"
#include "game/scenes/OrvoAdsTemplates.h"
#include "game/scenes/QuitPanelTemplate.h"
#include "game/scenes/RestaurantMapTemplates.h"
#include "game/scenes/RetentionTemplates.h"
#include "game/scenes/QuestTemplates.h"
#include "game/scenes/RewardPopupTemplates.h"
#include "game/scenes/SettingsTemplates.h"
#include "game/scenes/ShopTemplates.h"
#include "game/scenes/StoreTemplates.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Vec2 kHudPosition{0.0f, 315.0f};
constexpr engine::Vec2 kHudSize{1240.0f, 76.0f};
constexpr engine::Vec2 kHudIconSize{56.0f, 56.0f};
constexpr engine::Vec2 kHudValueSize{170.0f, 60.0f};
// Each counter is an icon with its value just right of it.
constexpr float kHudValueOffset = 125.0f;
// X positions along the bar count from its centre, so with a width of 1240 they must stay between
// -620 and 620. The badge, 64 wide at -575, spans -607 to -543; the experience bar, 250 wide at
// -395, spans -520 to -270.
constexpr float kLevelX = -575.0f;
constexpr engine::Vec2 kLevelBadgeSize{64.0f, 64.0f};
constexpr float kXpBarX = -395.0f;
constexpr engine::Vec2 kXpBarSize{250.0f, 34.0f};
// A counter reaches from half an icon left of its x to the end of its value. Gold runs from -185 -
// 28 = -213 to -185 + 125 + 85 = 25, and rubies from 67 to 305, which leaves 42 units between
// them.
constexpr float kGoldX = -185.0f;
constexpr float kRubyX = 95.0f;
constexpr float kEnergyX = 430.0f;
constexpr engine::Color kXpBack = engine::Color::Hex(0x1B1B2F, 0.8f);
constexpr engine::Color kXpFill = engine::Color::Hex(0x8AC926);
constexpr engine::Color kBadgeFill = engine::Color::Hex(0xE9C46A);
// Sort order of the separate fly-in canvas. It has to stay above the order of the menu canvas, or
// flying props would pass behind open popups.
constexpr int kFlyInSortOrder = 50;
// At the right end of the bar, past the energy counter.
constexpr engine::Vec2 kShopButtonPosition{592.0f, 0.0f};
// The right edge lands at 592 + 26 = 618, two units inside the bar's end at 620, so a wider button
// needs a smaller x.
constexpr engine::Vec2 kShopButtonSize{52.0f, 52.0f};

// With no offset, the slot positions of the offer buttons read as canvas coordinates, which is
// what lets the promo icon line up with them.
constexpr engine::Vec2 kOfferButtonsPosition{0.0f, 0.0f};
// At the end of the row of the long-term goals' buttons, under the list.
constexpr engine::Vec2 kGiftCodePosition{345.0f, -310.0f};
constexpr engine::Vec2 kGiftCodeSize{210.0f, 76.0f};
constexpr int kMenuButtonFontSize = 28;

// The cross-promotion icon takes the free place at the foot of the offers' right column.
constexpr float kPromoIconX = 515.0f;
// Continues the offers' right column by one row: its slots lie at y 200, 60 and -80, so the next
// is 200 - 3 * 140 = -220. The column's numbers are repeated here, not shared with
// OfferPopupTemplates.cpp, so both places must change together.
constexpr float kPromoIconY = -220.0f;

// Adds the icon and the value as two siblings in the bar, named after the counter, and returns the
// value label for the caller to keep. The "0" is only a placeholder until the label is written to.
engine::Text* MakeCounter(engine::Object& bar, const std::string& name, const char* glyph, float x,
                          engine::WeakRef<engine::Object>* iconOut = nullptr)
{
    engine::Image* icon = UiKit::MakeImage(bar, name + "Icon", {x, 0.0f}, kHudIconSize, engine::Color::White());
    icon->sprite = engine::Sprite::Emoji(glyph);
    // The icon reference is optional; the controller asks for the coin and ruby icons and keeps
    // them.
    if (iconOut) {
        *iconOut = &icon->GetObject();
    }
    engine::Text* value = UiKit::MakeLabel(bar, name + "Text", {x + kHudValueOffset, 0.0f}, kHudValueSize, "0",
                                           UiKit::kHeadingFontSize, UiKit::kTextLight);
    // Left alignment holds the first digit next to the icon however long the number grows.
    value->alignment = engine::Text::Align::Left;
    value->bold = true;
    return value;
}

// Fills the controller's level, experience, gold and ruby fields while it builds, so the
// controller must exist first. The bar is returned because the energy counter is added to it
// later, once the overlay is there.
engine::Object& BuildHud(engine::Object& canvas, MainMenuController& controller)
{
    engine::Object& bar = UiKit::MakeImage(canvas, "HudBar", kHudPosition, kHudSize, UiKit::kBarFill)->GetObject();
    // The player level on a badge, the experience bar with "gathered/needed" on it.
    engine::Image* badge = UiKit::MakeImage(bar, "LevelBadge", {kLevelX, 0.0f}, kLevelBadgeSize, engine::Color::White());
    badge->sprite = engine::Sprite::Circle(kBadgeFill);
    engine::Text* level = UiKit::MakeLabel(badge->GetObject(), "LevelText", {}, kLevelBadgeSize, "1",
                                           UiKit::kBodyFontSize, UiKit::kTextDark);
    level->bold = true;
    controller.levelText = level;
    engine::Image* back = UiKit::MakeImage(bar, "XpBar", {kXpBarX, 0.0f}, kXpBarSize, engine::Color::White());
    back->sprite = engine::Sprite::Rounded(kXpBack, UiKit::kCornerRadius);
    // The fill is as large as its background and shows only a share of its width: a fillAmount of
    // 0.5 stands for 125 of the 250 units. It starts empty.
    engine::Image* fill = UiKit::MakeImage(back->GetObject(), "XpFill", {}, kXpBarSize, engine::Color::White());
    fill->sprite = engine::Sprite::Rounded(kXpFill, UiKit::kCornerRadius);
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    controller.xpProgressBar = fill;
    // Created after the fill under the same parent, so the numbers draw over the coloured part.
    controller.xpProgressText = UiKit::MakeLabel(back->GetObject(), "XpText", {}, kXpBarSize, "0/350",
                                                 UiKit::kSmallFontSize, UiKit::kTextLight);
    controller.goldText = MakeCounter(bar, "Gold", "🪙", kGoldX, &controller.coinIcon);
    controller.rubyText = MakeCounter(bar, "Ruby", "💎", kRubyX, &controller.rubyIcon);
    return bar;
}

}  // namespace

// The offer popups are absent from this list because OfferPopupTemplates::Build registers its own
// templates.
void MainMenuScene::RegisterTemplates(engine::Engine& engine)
{
    ItemMessagePanelTemplate::Register(engine);
    MenuPopupTemplates::Register(engine);
    QuitPanelTemplate::Register(engine);
    RestaurantMapTemplates::Register(engine);
    DetailPanelTemplates::Register(engine);
    RewardPopupTemplates::Register(engine);
    EnergyTemplates::Register(engine);
    BoosterTemplates::Register(engine);
    RetentionTemplates::Register(engine);
    StoreTemplates::Register(engine);
    OrvoAdsTemplates::Register(engine);
    IceCreamTemplates::Register(engine);
}

void MainMenuScene::Build(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    // Has to run before the Instantiate calls below, which find their templates by name.
    RegisterTemplates(engine);

    engine::Object* canvas = UiKit::MakeCanvas(scene, "MainMenuCanvas");
    UiKit::MakeFill(*canvas, "Background", UiKit::kBackground)->raycastTarget = false;

    engine::Object* controllerObject = scene.CreateObject(std::string(kController));
    auto* controller = controllerObject->AddComponent<MainMenuController>();

    engine::Object& hudBar = BuildHud(*canvas, *controller);
    // The restaurant map of the zone shown, with its title and switch-zone button.
    RestaurantMapTemplates::Place(*canvas, *controller);

    // The timed offers' buttons, beside the level list.
    engine::Object* offerButtons = UiKit::MakeElement(*canvas, "OfferButtons", kOfferButtonsPosition, {1280.0f, 720.0f});
    // Placed before the overlay exists, so popups cover the icon.
    OrvoAdsTemplates::PlaceIcon(*canvas, kPromoIconX, kPromoIconY);

    // Popups last, so they draw over the menu.
    engine::Object* overlay = UiKit::MakeElement(*canvas, "OverlayCanvas", {}, {});
    // The overlay is made with no size and then stretched over the canvas, so popups inside it can
    // use the whole screen.
    overlay->GetComponent<engine::RectTransform>()->Stretch();
    controller->overlayCanvas = overlay;
    // The controller gets the template's name, not an object: the level-up popup is not created
    // while the menu is built.
    controller->levelUpTemplate = std::string(MenuPopupTemplates::kLevelUpPanel);
    // Needs the overlay as well as the bar, which is why this counter is not made in BuildHud with
    // the others.
    EnergyTemplates::BuildDisplay(hudBar, kEnergyX, *overlay);
    IceCreamTemplates::Place(*canvas, *overlay);
    auto* helper = scene.CreateObject("LevelSelectHelper")->AddComponent<LevelSelectHelper>();
    // Whatever the field's name suggests, the helper is given the overlay here.
    helper->cameraCanvas = overlay;
    helper->upgradeHelperTemplate = std::string(BoosterTemplates::kUpgradeHelper);
    helper->itemHelperTemplate = std::string(BoosterTemplates::kItemHelper);
    RetentionTemplates::PlaceMenuButtons(*canvas, *overlay);
    QuestTemplates::PlaceMenuButton(*canvas, *overlay);
    SettingsTemplates::Place(*canvas, *overlay);
    // The detail panel under the popups, which open over it.
    if (engine::Object* detail = DetailPanelTemplates::Place(*canvas, *overlay)) {
        // The panel is created after the overlay and would draw over it. Taking the overlay's
        // index pushes the overlay one place up: with the overlay at 5, the panel becomes 5 and
        // the overlay 6.
        detail->SetSiblingIndex(overlay->SiblingIndex());
        auto* panel = detail->GetComponent<DetailPanelController>();
        controller->detailPanel = panel;
        if (LevelSelectorController* levels = panel->levelSelectorController.Get()) {
            // The closure keeps a plain pointer, so the level selector must live as long as the
            // helper can call it. Without a selector the play action stays unset.
            helper->actions.play = [levels] { levels->OnClickPlay(); };
            // The last key box of a restaurant opens the next one on the map.
            levels->unlockRestaurant = [menu = engine::WeakRef<MainMenuController>(controller)] {
                // The weak reference gives null once the controller is gone, and the unlock
                // request is then dropped.
                if (MainMenuController* owner = menu.Get()) {
                    owner->UnlockResAndCollectReward();
                }
            };
        }
        helper->actions.machineUpgrade = [panel] { panel->OnClickMachineUpgrade(); };
        helper->actions.ingredientUpgrade = [panel] { panel->OnClickIngredientUpgrade(); };
        // Only stored here and run later. The free-coin template is registered further down, by
        // OfferPopupTemplates::Build, so the panel must not be requested before this function is
        // done.
        panel->openFreeCoinPanel = [&engine, overlay](int amount) {
            FreeCoinPanelController::Spawn(engine, overlay, amount);
        };
        GuideTemplates::Carry(*panel);
    }
    RewardPopupTemplates::Place(*overlay);
    EventSelectorTemplates::Place(*canvas, *overlay);
    // The popups go into the overlay and their buttons into the element made earlier, so the
    // buttons stay under the popups.
    OfferPopupTemplates::Build(*overlay, offerButtons);
    ShopController* shop = ShopTemplates::Place(*overlay);
    // The bar is looked up by the name BuildHud gave it, and the result is used unchecked, so the
    // two names must match.
    engine::Button* shopButton = UiKit::MakeButton(*canvas->Find("HudBar"), std::string(kShopButton),
                                                   kShopButtonPosition, kShopButtonSize, "\xF0\x9F\x9B\x92");
    shopButton->onClick.AddListener(*shop, [shop] { shop->OpenShopPanel(ShopController::kRubyTab); });
    // The toast and the quit panel become children of the canvas after the overlay, which puts
    // them over the popups.
    engine.Instantiate(ItemMessagePanelTemplate::kName, canvas);
    engine::Object* quit = engine.Instantiate(QuitPanelTemplate::kName, canvas);
    // Instantiate may return null, in which case the controller is left without a quit panel.
    controller->uiQuitPanel = quit ? quit->GetComponent<QuitPanelController>() : nullptr;

    // The gift-code popup opens over the menu; the button stays under the detail panel and the popups.
    engine::Button* gift = UiKit::MakeButton(*canvas, std::string(kGiftCodeButton), kGiftCodePosition,
                                             kGiftCodeSize, UiKit::Localize(engine, "giftcode_button"));
    // The slot just above the offer buttons: if they are at index 3, the button moves to 4 and the
    // later siblings, the overlay among them, shift up.
    gift->GetObject().SetSiblingIndex(offerButtons->SiblingIndex() + 1);
    if (engine::Text* label = UiKit::ButtonLabel(*gift)) {
        // The glyph goes in front of the text already localized, and wrapping is turned off below
        // so that both stay on one line.
        label->text = "\xF0\x9F\x8E\x9F " + label->text;
        label->fontSize = kMenuButtonFontSize;
        label->wrap = false;
    }
    gift->onClick.AddListener(*controller, [&engine, overlay] {
        engine.Instantiate(GiftCodePanelController::kTemplate, overlay);
    });

    // Catches every tap while it is shown; clear, so the menu stays in sight.
    engine::Image* blocker = UiKit::MakeFill(*canvas, "BlockLayer", engine::Color{0, 0, 0, 0});
    // Starts hidden and is handed to the controller as an object to switch. As the latest child of
    // the canvas it also covers the toast and the quit panel.
    blocker->GetObject().SetActive(false);
    controller->blockLayer = &blocker->GetObject();

    // Reward props fly over everything, popups included.
    controller->flyInLayer = UiKit::MakeCanvas(scene, "FlyInLayer", kFlyInSortOrder);
    GuideTemplates::PlaceCanvas(scene);
    // The props too are passed as template names, which must be the ones MenuPopupTemplates
    // registered above.
    controller->coinProp = std::string(MenuPopupTemplates::kCoinProp);
    controller->gemProp = std::string(MenuPopupTemplates::kGemProp);
    controller->xpProp = std::string(MenuPopupTemplates::kXpProp);
}

}  // namespace game
