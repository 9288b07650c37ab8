/*
 * Builds the booster toggle row, the unlock popup and two helper popups, and registers a builder
 * for each by name. One table of booster ids and glyphs supplies the pictures, and its order
 * decides which icon lands at which index in the controllers. The builders create the controls,
 * store them in the controller on the root or toggle, and route taps to that controller.
 * SpawnBoosterToggles is the way in for a scene that needs the row, and registers the templates
 * first if they are not there yet.
 */
#include "game/scenes/BoosterTemplates.h"

#include <string>

#include "game/menu/ItemBtnController.h"
#include "game/menu/LevelSelectHelper.h"
#include "game/menu/UnlockItemPanelController.h"
#include "game/monetisation/ShopController.h"
#include "game/scenes/UiKit.h"
#include "game/tutorials/MysteryBoxTutorialPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Vec2 kToggleSize{110.0f, 110.0f};
constexpr float kToggleSpacing = 130.0f;
// Four slots of 130 make the row 520 wide.
constexpr engine::Vec2 kRowSize{4 * kToggleSpacing, 130.0f};
constexpr engine::Vec2 kPictureSize{76.0f, 76.0f};
constexpr engine::Vec2 kBadgeSize{44.0f, 44.0f};
constexpr engine::Vec2 kMarkSize{40.0f, 40.0f};
constexpr engine::Vec2 kPopupSize{560.0f, 420.0f};
constexpr engine::Color kBadgeFill = engine::Color::Hex(0xE76F51);
constexpr engine::Color kToggleFill = engine::Color::Hex(0xFFF6E5);
constexpr const char* kLockGlyph = "\xF0\x9F\x94\x92";  // lock

// Pairs a booster's id with its picture. The ids in the table below match
// BoosterTemplates::kBoosters in value and order, and a change to one has to be made in the other.
struct BoosterLook {
    int itemId;
    const char* glyph;
};

// Anti-overcook, double coin, instant cook, auto serve.
constexpr BoosterLook kLooks[4] = {
    {100000, "\xF0\x9F\xA7\xAF"},      // extinguisher
    {110000, "\xF0\x9F\x92\xB0"},      // money bag
    {120000, "\xE2\x8F\xA9"},          // fast forward
    {130000, "\xF0\x9F\x9B\x8E"},      // bell
};

// Makes a small picture that lets taps through to the button beneath it, and returns its object so
// that the caller can show or hide it.
engine::Object* MakeMark(engine::Object& parent, std::string name, engine::Vec2 position, const char* glyph)
{
    engine::Image* image = UiKit::MakeImage(parent, std::move(name), position, kMarkSize, engine::Color::White());
    image->sprite = engine::Sprite::Emoji(glyph);
    image->raycastTarget = false;
    return &image->GetObject();
}

// Builds one booster button and its ItemBtnController. The object's name joins prefix and id, as
// in BoosterToggle100000, so it can be found by booster.
void BuildToggle(engine::Object& row, const BoosterLook& look, float x)
{
    engine::Engine& engine = row.GetEngine();
    engine::Button* button = UiKit::MakeButton(row, std::string(BoosterTemplates::kTogglePrefix) +
                                                        std::to_string(look.itemId),
                                               {x, 0.0f}, kToggleSize, "", kToggleFill, UiKit::kPanelOutline);
    engine::Object& object = button->GetObject();
    auto* toggle = object.AddComponent<ItemBtnController>();
    toggle->itemId = look.itemId;
    toggle->itemBuyTutorial = std::string(ItemSelectTutorialPanel::kBuyTemplate);
    toggle->itemEquipTutorial = std::string(ItemSelectTutorialPanel::kEquipTemplate);
    // Index 0 is the lock and index 1 the booster's own picture; the controller picks between them
    // by position.
    toggle->boostSprites = {engine::Sprite::Emoji(kLockGlyph), engine::Sprite::Emoji(look.glyph)};
    engine::Image* picture = UiKit::MakeImage(object, "BoosterImage", {}, kPictureSize, engine::Color::White());
    // Starts on the lock, so a booster does not look available before the controller has set its
    // state.
    picture->sprite = toggle->boostSprites[0];
    picture->raycastTarget = false;
    toggle->boosterImage = picture;

    engine::Image* badge = UiKit::MakeImage(object, "CountBadge", {40.0f, -40.0f}, kBadgeSize, engine::Color::White());
    badge->sprite = engine::Sprite::Circle(kBadgeFill);
    // The badge, like the picture and the marks, must not catch pointer hits, or parts of the
    // button would stop reacting to taps.
    badge->raycastTarget = false;
    engine::Text* count = UiKit::MakeLabel(badge->GetObject(), "Count", {}, kBadgeSize, "", UiKit::kSmallFontSize,
                                           UiKit::kTextLight);
    count->bold = true;
    toggle->itemCount = count;
    engine::Text* plus = UiKit::MakeLabel(object, "PlusMark", {-40.0f, -40.0f}, kMarkSize, "+",
                                          UiKit::kHeadingFontSize, UiKit::kAlertButtonFill);
    plus->bold = true;
    // The plus, tick, recommend mark and hand start hidden, and the controller has each object to
    // switch on when it applies.
    plus->GetObject().SetActive(false);
    toggle->plusIcon = &plus->GetObject();
    toggle->tick = MakeMark(object, "Tick", {40.0f, 40.0f}, "\xE2\x9C\x85");
    toggle->tick->SetActive(false);
    toggle->recommendTag = MakeMark(object, "RecommendMark", {-40.0f, 40.0f}, "\xF0\x9F\x91\x8D");
    toggle->recommendTag->SetActive(false);
    toggle->helperHand = MakeMark(object, "HelperHand", {0.0f, -70.0f}, "\xF0\x9F\x91\x86");
    toggle->helperHand->SetActive(false);

    button->onClick.AddListener(*toggle, [toggle] { toggle->OnClick(); });
    // The shop is looked up at the tap rather than while building, so it may be created after the
    // row, and a scene without one just logs. The lambda keeps a reference to the engine, which
    // must outlive the toggle.
    toggle->onClickBuy.AddListener(*toggle, [&engine] {
        if (ShopController* shop = ShopController::Find(engine)) {
            shop->OpenShopPanel(ShopController::kItemTab);
        } else {
            LOG_INFO << "No shop in this scene to buy boosters in";
        }
    });
}

// Sizes the root to the row instead of stretching it, so it can sit inside a larger layout.
void BuildToggleRow(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->sizeDelta = kRowSize;
    for (std::size_t i = 0; i < 4; ++i) {
        // Subtracting 1.5 centres four toggles on the row: their x positions are -195, -65, 65 and
        // 195. Another count would need another offset as well as a new row width.
        BuildToggle(root, kLooks[i], (static_cast<float>(i) - 1.5f) * kToggleSpacing);
    }
}

// Gives the root its full-size rectangle and puts the box inside it. The returned panel carries
// the box's root, body and animator, which the callers hand to their controllers.
UiKit::Panel MakePopup(engine::Object& root, const std::string& name)
{
    root.AddComponent<engine::RectTransform>()->Stretch();
    return UiKit::MakePanel(root, name, kPopupSize);
}

// Unlike the helpers, this popup is built hidden and waits for its controller to show it.
void BuildUnlockPopup(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    auto* popup = root.AddComponent<UnlockItemPanelController>();
    const UiKit::Panel panel = MakePopup(root, "UnlockItemBox");
    UiKit::MakeLabel(*panel.body, "UnlockItemTitle", {0.0f, 150.0f}, {500.0f, 70.0f},
                     UiKit::Localize(engine, "unlock_item_title"), UiKit::kHeadingFontSize)
        ->bold = true;
    engine::Image* image = UiKit::MakeImage(*panel.body, "UnlockItemImage", {0.0f, 40.0f}, {130.0f, 130.0f},
                                            engine::Color::White());
    // The icons follow the table's order, so index 2 is the picture for booster 120000.
    for (std::size_t i = 0; i < 4; ++i) {
        popup->itemIcons[i] = engine::Sprite::Emoji(kLooks[i].glyph);
    }
    image->sprite = popup->itemIcons[0];
    popup->itemImage = image;
    // The name stays empty until the controller knows which booster was unlocked.
    popup->itemName = UiKit::MakeLabel(*panel.body, "UnlockItemName", {0.0f, -60.0f}, {500.0f, 60.0f}, "",
                                       UiKit::kBodyFontSize);
    engine::Button* next = UiKit::MakeButton(*panel.body, std::string(BoosterTemplates::kUnlockContinue),
                                             {0.0f, -145.0f}, UiKit::kButtonSize,
                                             UiKit::Localize(engine, "unlock_item_continue"));
    next->onClick.AddListener(*popup, [popup] { popup->OnClickContinue(); });
    popup->unLockItemPanel = panel.root;
    popup->anim = panel.animator;
    // Hides the box but not the root, so the controller on the root stays active and can open the
    // box later.
    panel.root->SetActive(false);
}

// Offers to go on with or without equipping a booster, and is visible as soon as it is
// instantiated.
void BuildItemHelper(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    auto* helper = root.AddComponent<ItemHelperController>();
    const UiKit::Panel panel = MakePopup(root, "ItemHelperBox");
    engine::Image* image = UiKit::MakeImage(*panel.body, "ItemHelperImage", {0.0f, 60.0f}, {130.0f, 130.0f},
                                            engine::Color::White());
    // Holds just the first two boosters of the table, 100000 and 110000, so an index above 1 has
    // no icon here.
    helper->itemIcons = {engine::Sprite::Emoji(kLooks[0].glyph), engine::Sprite::Emoji(kLooks[1].glyph)};
    image->sprite = helper->itemIcons[0];
    helper->itemImage = image;
    helper->anim = panel.animator;
    engine::Button* next = UiKit::MakeButton(*panel.body, "ItemHelperContinue", {-140.0f, -130.0f},
                                             {250.0f, 84.0f}, UiKit::Localize(engine, "helper_continue"));
    engine::Button* equip = UiKit::MakeButton(*panel.body, "ItemHelperEquip", {140.0f, -130.0f}, {250.0f, 84.0f},
                                              UiKit::Localize(engine, "helper_equip_continue"));
    next->onClick.AddListener(*helper, [helper] { helper->OnClickContinue(); });
    equip->onClick.AddListener(*helper, [helper] { helper->OnClickEquipAndContinue(); });
}

// Has no picture, and its continue button is on the right, whereas the item helper has it on the
// left.
void BuildUpgradeHelper(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    auto* helper = root.AddComponent<UpgradeHelperController>();
    const UiKit::Panel panel = MakePopup(root, "UpgradeHelperBox");
    helper->anim = panel.animator;
    engine::Button* upgrade = UiKit::MakeButton(*panel.body, "UpgradeHelperUpgrade", {-140.0f, -130.0f},
                                                {250.0f, 84.0f}, UiKit::Localize(engine, "helper_upgrade"));
    engine::Button* next = UiKit::MakeButton(*panel.body, "UpgradeHelperContinue", {140.0f, -130.0f},
                                             {250.0f, 84.0f}, UiKit::Localize(engine, "helper_continue"));
    upgrade->onClick.AddListener(*helper, [helper] { helper->OnClickUpgrade(); });
    next->onClick.AddListener(*helper, [helper] { helper->OnClickContinue(); });
}

}  // namespace

// Ties each name to its builder; the builders run later, when a name is instantiated.
void BoosterTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    templates.Register(std::string(kToggleRow), BuildToggleRow);
    templates.Register(std::string(UnlockItemPanelController::kTemplateName), BuildUnlockPopup);
    templates.Register(std::string(kItemHelper), BuildItemHelper);
    templates.Register(std::string(kUpgradeHelper), BuildUpgradeHelper);
}

engine::Object* SpawnBoosterToggles(engine::Engine& engine, engine::Object& parent)
{
    // The row's name stands for the whole set, since Register adds the four templates together.
    // Checking it keeps repeated spawns from registering them again.
    if (!engine.Templates().Has(BoosterTemplates::kToggleRow)) {
        BoosterTemplates::Register(engine);
    }
    // Built as a template, so each toggle wakes with its booster set.
    return engine.Instantiate(BoosterTemplates::kToggleRow, &parent);
}

}  // namespace game
