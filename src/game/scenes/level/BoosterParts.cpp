/*
 * Builds the level's booster interface: a panel of booster toggles, a hidden button on the top bar
 * with icons for active boosters, and the ice cream and pudding buttons. BuildBoosterParts is the
 * entry: it registers the templates, picks the canvases and adds one BuyBoostController, whose
 * fields the panel and the top bar then fill in, so that controller is where both meet. Taps reach
 * the components through weak references. The kToggled table drives the toggles, the active icons
 * and the popup's booster pictures, so ids and emojis agree in all three.
 */
#include "game/scenes/level/BoosterParts.h"

#include <array>
#include <string>

#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/play/boosters/BoosterCommon.h"
#include "game/play/boosters/BoosterToggles.h"
#include "game/play/boosters/BuyBoostController.h"
#include "game/play/boosters/GamePlayBuyItemPanelController.h"
#include "game/play/boosters/GamePlayItemBtn.h"
#include "game/play/boosters/IceCreamItem.h"
#include "game/play/boosters/PuddingItemController.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {

namespace {

namespace b = boosters;

constexpr std::string_view kIceCreamPropTemplate = "IceCreamProp";
constexpr std::string_view kRubyPopupTemplate = GamePlayBuyRuby::kTemplateName;
constexpr std::string_view kPopUpClip = "popup_open";
constexpr std::string_view kBoostClip = "boost_appear";
// Real seconds of the pudding freeze.
constexpr float kPuddingSeconds = 10.0f;

constexpr engine::Vec2 kToggleSize{120.0f, 120.0f};
constexpr float kToggleSpacing = 140.0f;
constexpr engine::Vec2 kHudButtonSize{58.0f, 58.0f};
// Heads-up row: the top bar (canvas units from the centre). The boost button and the active icons sit
// between the condition icon and the close sign, ice cream and pudding between the combo bar and the
// pause button (LevelHud, HudEffectParts).
constexpr float kHudRowY = 326.0f;
constexpr float kHudBoostX = -156.0f;
constexpr float kHudIconsX = -30.0f;
constexpr float kHudIconStep = 46.0f;
constexpr engine::Vec2 kHudIconSize{44.0f, 44.0f};
constexpr float kHudIceCreamX = 448.0f;
constexpr float kHudPuddingX = 514.0f;
constexpr engine::Vec2 kBadgeSize{30.0f, 30.0f};
// The "recommended" tag floats above its toggle, clear of the count badge on the toggle's corner.
constexpr engine::Vec2 kTagSize{110.0f, 28.0f};
constexpr float kTagGap = 10.0f;
constexpr engine::Color kBadgeFill = engine::Color::Hex(0xE63946);
constexpr engine::Color kTagFill = engine::Color::Hex(0xF4D35E);
constexpr engine::Color kSlotFill = engine::Color::Hex(0xFFFFFF, 0.9f);

// An item id with its emoji. The id names the toggle and active icon objects and tells the
// controller which icon belongs to which booster.
struct BoosterLook {
    int id;
    const char* emoji;
};

// The toggled boosters in the order the panels show them.
constexpr std::array<BoosterLook, 4> kToggled{{
    {b::kAntiOverCook, "\xF0\x9F\xA7\xAF"},  // fire extinguisher
    {b::kDoubleCoin, "\xF0\x9F\x92\xB0"},    // money bag
    {b::kInstantCook, "\xE2\x9A\xA1"},       // lightning
    {b::kAutoServe, "\xF0\x9F\xA4\x96"},     // robot
}};
constexpr const char* kLockEmoji = "\xF0\x9F\x94\x92";
constexpr const char* kTickEmoji = "\xE2\x9C\x85";
constexpr const char* kPlusEmoji = "\xE2\x9E\x95";
constexpr const char* kPuddingEmoji = "\xF0\x9F\x8D\xAE";
constexpr const char* kIceCreamEmoji = "\xF0\x9F\x8D\xA6";
constexpr const char* kRubyEmoji = "\xF0\x9F\x92\x8E";
constexpr const char* kBoostEmoji = "\xF0\x9F\x9A\x80";

engine::Image* MakeEmoji(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                         const char* emoji)
{
    engine::Image* image = UiKit::MakeImage(parent, std::move(name), position, size, engine::Color::White());
    image->sprite = engine::Sprite::Emoji(emoji);
    // Decoration: taps go to the button below.
    image->raycastTarget = false;
    return image;
}

// A red count badge at the top right of `owner`; returns its label.
engine::Text* MakeCountBadge(engine::Object& owner, engine::Vec2 ownerSize)
{
    // Eight units in from the corner on both axes: a 120 square gives (52, 52) and a 58 square
    // (21, 21), so the 30 wide badge hangs 7 units over the edges in both cases.
    const engine::Vec2 corner{ownerSize.x * 0.5f - 8.0f, ownerSize.y * 0.5f - 8.0f};
    engine::Image* badge = UiKit::MakeImage(owner, "CountBadge", corner, kBadgeSize, kBadgeFill);
    badge->sprite = engine::Sprite::Circle(kBadgeFill);
    badge->raycastTarget = false;
    engine::Text* count = UiKit::MakeLabel(badge->GetObject(), "Count", {}, kBadgeSize, "0", UiKit::kSmallFontSize,
                                           UiKit::kTextLight);
    count->bold = true;
    return count;
}

// Builds one toggle switched off, wires its component while it is off, and switches it on last. A
// new field that the enable step reads must therefore be set before the final SetActive, or the
// toggle comes up with its default value.
engine::Object* MakeToggle(engine::Object& row, const BoosterLook& look, engine::Vec2 position)
{
    engine::Engine& engine = row.GetEngine();
    engine::Button* button = UiKit::MakeButton(row, "Toggle" + std::to_string(look.id), position, kToggleSize, "",
                                               kSlotFill, UiKit::kPanelOutline);
    engine::Object& object = button->GetObject();
    // Filled in before it is shown: its enable step reads the fields.
    object.SetActive(false);
    engine::Image* icon = MakeEmoji(object, "Icon", {}, {80.0f, 80.0f}, look.emoji);
    engine::Image* tick = MakeEmoji(object, "Tick", {-kToggleSize.x * 0.5f + 14.0f, -kToggleSize.y * 0.5f + 14.0f},
                                    {48.0f, 48.0f}, kTickEmoji);
    engine::Image* plus = MakeEmoji(object, "Plus", {kToggleSize.x * 0.5f - 14.0f, -kToggleSize.y * 0.5f + 14.0f},
                                    {40.0f, 40.0f}, kPlusEmoji);
    // Centred at y = 60 + 10 + 14 = 84, so its lower edge is at 70, above the count badge, whose
    // top is at 52 + 15 = 67.
    engine::Image* tag = UiKit::MakeImage(
        object, "Recommend", {0.0f, kToggleSize.y * 0.5f + kTagGap + kTagSize.y * 0.5f}, kTagSize, kTagFill);
    tag->sprite = engine::Sprite::Rounded(kTagFill, 0.4f);
    tag->raycastTarget = false;
    UiKit::MakeLabel(tag->GetObject(), "Label", {}, kTagSize, UiKit::Localize(engine, "booster_recommended"), 20,
                     UiKit::kTextDark)
        ->bold = true;
    engine::Text* count = MakeCountBadge(object, kToggleSize);

    auto* toggle = object.AddComponent<GamePlayItemBtn>();
    toggle->itemId = look.id;
    toggle->boosterImage = icon;
    // The order is fixed: the lock first, the booster's own emoji second.
    toggle->boostSprites = {engine::Sprite::Emoji(kLockEmoji), engine::Sprite::Emoji(look.emoji)};
    toggle->tick = &tick->GetObject();
    toggle->plusIcon = &plus->GetObject();
    toggle->recommendTag = &tag->GetObject();
    toggle->itemCount = count;
    // The controller is looked up at tap time, not captured, so toggles can be built where none
    // exists; a buy tap then does nothing.
    toggle->onClickBuy = [&engine](int itemId) {
        if (BuyBoostController* boost = BuyBoostController::Find(engine)) {
            boost->OnClickOpenBuyItemPanel(itemId);
        }
    };
    // A weak reference, so a tap that arrives after the component is destroyed finds null and is
    // ignored; the other buttons built here do the same.
    engine::WeakRef<GamePlayItemBtn> weak = toggle;
    button->onClick.AddListener(*toggle, [weak] {
        if (GamePlayItemBtn* target = weak.Get()) {
            target->OnClick();
        }
    });
    object.SetActive(true);
    return &object;
}

// Template builder for the popup that sells one item. The title and price are made empty and the
// ruby count as "0", then handed to the controller, because the item on sale is not known while
// the template is built.
void BuildBuyPopup(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    auto* rect = root.AddComponent<engine::RectTransform>();
    // Fills the parent, so the popup takes the size of whatever it is opened in.
    rect->Stretch();
    UiKit::Panel panel = UiKit::MakePanel(root, "BuyItemPanel", {560.0f, 460.0f});
    engine::Object& body = *panel.body;

    auto* popup = root.AddComponent<GamePlayBuyItemPanelController>();
    popup->popUpClip = std::string(kPopUpClip);
    popup->rubyPopupTemplate = std::string(kRubyPopupTemplate);
    popup->animator = panel.animator;
    popup->tittle = UiKit::MakeLabel(body, "Title", {0.0f, 180.0f}, {500.0f, 60.0f}, "", UiKit::kHeadingFontSize);
    popup->tittle->bold = true;
    popup->itemIcon = MakeEmoji(body, "ItemIcon", {0.0f, 70.0f}, {130.0f, 130.0f}, kBoostEmoji);
    for (std::size_t i = 0; i < kToggled.size(); ++i) {
        // itemSprites is indexed by slot, not by position in kToggled. The first three boosters
        // keep their positions 0 to 2, auto serve moves from 3 to 4, and slot 3 goes to the
        // pudding below. Adding or reordering entries in kToggled shifts these slots, so change
        // this mapping along with it.
        const int slot = kToggled[i].id == b::kAutoServe ? 4 : static_cast<int>(i);
        popup->itemSprites[static_cast<std::size_t>(slot)] = engine::Sprite::Emoji(kToggled[i].emoji);
    }
    popup->itemSprites[3] = engine::Sprite::Emoji(kPuddingEmoji);
    UiKit::MakeLabel(body, "Amount", {0.0f, -20.0f}, {500.0f, 44.0f}, UiKit::Localize(engine, "buy_item_amount"));

    MakeEmoji(body, "RubyIcon", {-200.0f, 185.0f}, {36.0f, 36.0f}, kRubyEmoji);
    popup->rubyText = UiKit::MakeLabel(body, "Rubies", {-150.0f, 185.0f}, {80.0f, 40.0f}, "0", UiKit::kSmallFontSize);

    engine::WeakRef<GamePlayBuyItemPanelController> weak = popup;
    engine::Button* buy = UiKit::MakeButton(body, "BuyButton", {0.0f, -110.0f}, UiKit::kButtonSize, "");
    engine::Object& buyObject = buy->GetObject();
    MakeEmoji(buyObject, "RubyIcon", {-70.0f, 0.0f}, {44.0f, 44.0f}, kRubyEmoji);
    popup->costText = UiKit::ButtonLabel(*buy);
    popup->buyButton = buy;
    buy->onClick.AddListener(*popup, [weak] {
        if (auto* target = weak.Get()) {
            target->OnClickBuy();
        }
    });
    engine::Button* close = UiKit::MakeButton(body, "CloseButton", {240.0f, 190.0f}, {60.0f, 60.0f}, "X",
                                              UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    close->onClick.AddListener(*popup, [weak] {
        if (auto* target = weak.Get()) {
            target->OnClickClose();
        }
    });
}

// Drawn in the world, not on a canvas: the size is in world units, and order 50 puts it above
// stations, foods on plates and clocks.
void BuildIceCreamProp(engine::Object& root)
{
    auto* renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::Emoji(kIceCreamEmoji);
    renderer->size = {0.8f, 0.8f};
    renderer->sortingOrder = 50;
}

void RegisterTemplates(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    // Names already registered are skipped, so a second level scene on the same engine can run
    // this again without registering them twice.
    if (!templates.Has(GamePlayBuyItemPanelController::kTemplateName)) {
        templates.Register(GamePlayBuyItemPanelController::kTemplateName, BuildBuyPopup);
    }
    if (!templates.Has(kIceCreamPropTemplate)) {
        templates.Register(std::string(kIceCreamPropTemplate), BuildIceCreamProp);
    }
}

// A round side button with an emoji and a count badge.
engine::Button* MakeSideButton(engine::Object& parent, std::string name, engine::Vec2 position, const char* emoji,
                               engine::Text*& count)
{
    engine::Button* button =
        UiKit::MakeButton(parent, std::move(name), position, kHudButtonSize, "", kSlotFill, UiKit::kPanelOutline);
    MakeEmoji(button->GetObject(), "Icon", {}, {44.0f, 44.0f}, emoji);
    count = MakeCountBadge(button->GetObject(), kHudButtonSize);
    return button;
}

// Builds the panel under the controller's object and stores its root, animator and title in the
// controller. The root is left inactive, so nothing shows until it is activated.
void BuildBoostPanel(LevelSceneContext& context, BuyBoostController& boost)
{
    engine::Engine& engine = context.scene.GetEngine();
    UiKit::Panel panel = UiKit::MakePanel(boost.GetObject(), "BoostPanel", {720.0f, 420.0f});
    boost.buyBoostPanel = panel.root;
    boost.pauseAnim = panel.animator;
    boost.message = UiKit::MakeLabel(*panel.body, "Title", {0.0f, 165.0f}, {600.0f, 60.0f}, "",
                                     UiKit::kTitleFontSize);
    boost.message->bold = true;
    UiKit::MakeLabel(*panel.body, "Hint", {0.0f, 105.0f}, {640.0f, 40.0f}, UiKit::Localize(engine, "boost_panel_hint"),
                     UiKit::kSmallFontSize);
    // The row is 4 * 140 = 560 wide, so it fits the 720 wide panel; five toggles would take 700,
    // and six would no longer fit.
    BuildBoosterToggles(*panel.body, {0.0f, -20.0f});
    engine::WeakRef<BuyBoostController> weak = &boost;
    UiKit::MakeButton(*panel.body, "ContinueButton", {0.0f, -150.0f}, UiKit::kButtonSize,
                      UiKit::Localize(engine, "boost_panel_continue"))
        ->onClick.AddListener(boost, [weak] {
            if (BuyBoostController* target = weak.Get()) {
                target->OnClickContinue();
            }
        });
    panel.root->SetActive(false);
}

void BuildHud(LevelSceneContext& context, engine::Object& hud, BuyBoostController& boost)
{
    // Everything sits in the free middle of the top bar, clear of the kitchen and the seats.
    engine::Button* boostButton = UiKit::MakeButton(hud, "BoostButton", {kHudBoostX, kHudRowY}, kHudButtonSize, "",
                                                    kTagFill, UiKit::kPanelOutline);
    MakeEmoji(boostButton->GetObject(), "Icon", {}, {44.0f, 44.0f}, kBoostEmoji);
    auto* appear = boostButton->GetObject().AddComponent<engine::Animator>();
    // Runs on real time, so the button still pops in when game time is stopped.
    appear->useUnscaledTime = true;
    // Plays once in 0.35 seconds, growing from a fifth of full size to full; OutBack overshoots
    // slightly before it settles. Depth stays at 1.
    appear->AddState("BoostBtnAppear", 0.35f, false,
                     engine::AnimationCurves::ScaleFromTo(engine::Vec3{0.2f, 0.2f, 1.0f}, engine::Vec3::One(),
                                                          engine::Ease::OutBack));
    engine::WeakRef<BuyBoostController> weak = &boost;
    boostButton->onClick.AddListener(boost, [weak] {
        if (BuyBoostController* target = weak.Get()) {
            target->Init();
        }
    });
    boost.boostBtn = &boostButton->GetObject();
    // Starts hidden; the controller holds the object just stored in boostBtn and can show it when
    // wanted.
    boostButton->GetObject().SetActive(false);

    const float iconCount = static_cast<float>(kToggled.size());
    engine::Object* icons = UiKit::MakeElement(hud, "BoosterIcons", {kHudIconsX, kHudRowY},
                                               {kHudIconStep * iconCount, kHudIconSize.y});
    for (std::size_t i = 0; i < kToggled.size(); ++i) {
        const BoosterLook& look = kToggled[i];
        // Centres the icons on the row: with 4 of them x is -69, -23, 23 and 69. Around the row's
        // centre at -30 they reach from -121 to 61, just right of the boost button, whose edge is
        // at -127.
        const float x = kHudIconStep * (static_cast<float>(i) - (iconCount - 1.0f) * 0.5f);
        engine::Image* icon =
            MakeEmoji(*icons, "Active" + std::to_string(look.id), {x, 0.0f}, kHudIconSize, look.emoji);
        icon->GetObject().SetActive(false);
        boost.boosterItems.push_back(BoosterItem{look.id, &icon->GetObject()});
    }

    // Ice cream and pudding on the right edge.
    engine::Text* iceCount = nullptr;
    engine::Button* iceButton =
        MakeSideButton(hud, "IceCreamButton", {kHudIceCreamX, kHudRowY}, kIceCreamEmoji, iceCount);
    auto* iceCream = iceButton->GetObject().AddComponent<IceCreamItem>();
    iceCream->itemQuantity = iceCount;
    // Passed by name: BuildBoosterParts registers this template before it builds the top bar, so
    // the prop can be spawned later.
    iceCream->iceCreamProp = std::string(kIceCreamPropTemplate);
    engine::WeakRef<IceCreamItem> weakIce = iceCream;
    iceButton->onClick.AddListener(*iceCream, [weakIce] {
        if (IceCreamItem* target = weakIce.Get()) {
            target->OnClickIceCream();
        }
    });

    engine::Text* puddingCount = nullptr;
    engine::Button* puddingButton =
        MakeSideButton(hud, "PuddingButton", {kHudPuddingX, kHudRowY}, kPuddingEmoji, puddingCount);
    auto* pudding = puddingButton->GetObject().AddComponent<PuddingItemController>();
    pudding->itemQuantity = puddingCount;
    pudding->itemDurationEffect = kPuddingSeconds;
    pudding->overlayCanvas = context.panelCanvas ? context.panelCanvas : &hud;
    // Sits in the lower right corner, at (23, -23) on the 58 square, below the count badge at (21,
    // 21).
    pudding->plusSign = &MakeEmoji(puddingButton->GetObject(), "Plus",
                                   {kHudButtonSize.x * 0.5f - 6.0f, -kHudButtonSize.y * 0.5f + 6.0f},
                                   {26.0f, 26.0f}, kPlusEmoji)
                             ->GetObject();
    engine::WeakRef<PuddingItemController> weakPudding = pudding;
    puddingButton->onClick.AddListener(*pudding, [weakPudding] {
        if (PuddingItemController* target = weakPudding.Get()) {
            target->OnClickPudding();
        }
    });
}

}  // namespace

// Lays out one toggle per entry of kToggled, centred on `position`, and returns the row. No
// controller has to exist yet, since the toggles look it up when tapped.
engine::Object* BuildBoosterToggles(engine::Object& parent, engine::Vec2 position)
{
    engine::Object* row = UiKit::MakeElement(parent, "BoosterToggles", position,
                                             {kToggleSpacing * static_cast<float>(kToggled.size()), kToggleSize.y});
    // With 4 toggles first is -140 * 3 * 0.5 = -210, giving x = -210, -70, 70 and 210, with 20
    // units free between the 120 wide toggles.
    const float first = -kToggleSpacing * (static_cast<float>(kToggled.size()) - 1.0f) * 0.5f;
    for (std::size_t i = 0; i < kToggled.size(); ++i) {
        MakeToggle(*row, kToggled[i], {first + kToggleSpacing * static_cast<float>(i), 0.0f});
    }
    return row;
}

// Entry point for a level scene. A missing panel canvas is tolerated by using the heads-up one. A
// missing heads-up canvas is not, even when a panel canvas exists, because the top bar buttons
// need it; then no objects are built.
void BuildBoosterParts(LevelSceneContext& context)
{
    engine::Engine& engine = context.scene.GetEngine();
    // Done before the canvas check, so the templates exist even when that check fails; popups and
    // ice cream props are made from them later by name.
    RegisterTemplates(engine);
    engine::Object* hud = context.hudCanvas;
    engine::Object* panels = context.panelCanvas ? context.panelCanvas : hud;
    if (!hud || !panels) {
        LOG_ERROR << "The level scene has no heads-up canvas; no boosters are built";
        return;
    }
    // Spans the panel canvas, so the buy popups it opens land beside it, above the boost panel.
    engine::Object* holder = UiKit::MakeElement(*panels, "BuyBoostController", {}, {});
    holder->GetComponent<engine::RectTransform>()->Stretch();
    // One controller serves both parts. It must exist before BuildBoostPanel and BuildHud run, as
    // they store objects in it and capture weak references to it.
    auto* boost = holder->AddComponent<BuyBoostController>();
    boost->boostClip = std::string(kBoostClip);
    BuildBoostPanel(context, *boost);
    BuildHud(context, *hud, *boost);
}

}  // namespace game
