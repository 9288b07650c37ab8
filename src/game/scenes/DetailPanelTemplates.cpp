/*
 * Builds the restaurant detail popup of the main menu as an object tree: a levels tab, machine and
 * ingredient upgrade tabs, and the delivered-item box. Place registers the builders under template
 * names, creates the popup hidden, and wires its buttons to controller components. The builders
 * hand those controllers pointers to parts and the names of templates to spawn later, such as
 * rows, tiles, key boxes and effects. What belongs to the popup itself is made at once, while
 * repeated or passing pieces wait in the template registry. Four preview scenes at the end build
 * the menu, adjust the stored progress after a delay and then drive the same controllers a
 * player's taps would reach.
 */
#include "game/scenes/DetailPanelTemplates.h"

#include <algorithm>
#include <optional>
#include <string>

#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/KitchenPreviewSetup.h"
#include "game/menu/ItemBtnController.h"
#include "game/menu/KeyBoxBtnController.h"
#include "game/menu/LevelBtnController.h"
#include "game/menu/LevelSelectorController.h"
#include "game/scenes/GuideTemplates.h"
#include "game/tutorials/MysteryBoxTutorialPanel.h"
#include "game/scenes/BoosterTemplates.h"
#include "game/scenes/LevelSlotParts.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/UiKit.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/ItemDeliveredPanelController.h"
#include "game/upgrades/UpgradeTabController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Vec2 kTopCentre{0.5f, 1.0f};
constexpr engine::Vec2 kPanelSize{1220.0f, 610.0f};
constexpr engine::Vec2 kPanelOffset{0.0f, -45.0f};
// At 60 high and centred on y 200 a tab button ends at y 170. The list in the tab area is 460 high
// around y -60, so its top edge is also 170: a taller button or list would make the two overlap.
constexpr engine::Vec2 kTabButtonSize{250.0f, 60.0f};
constexpr float kTabButtonsY = 200.0f;
// Buttons are 250 wide, so a spacing of 280 leaves 30 between neighbours.
constexpr float kTabSpacing = 280.0f;
constexpr engine::Vec2 kDotSize{24.0f, 24.0f};
constexpr engine::Vec2 kTabAreaPosition{0.0f, -60.0f};
constexpr engine::Vec2 kTabAreaSize{1180.0f, 470.0f};
// Centred on -255 and 640 wide, the list covers x -575 to 65. The detail area covers 85 to 585,
// which leaves a gap of 20 between them and keeps both inside the 1180 wide tab area. Position and
// size have to change together.
constexpr engine::Vec2 kListPosition{-255.0f, 0.0f};
constexpr engine::Vec2 kListSize{640.0f, 460.0f};
constexpr engine::Vec2 kDetailPosition{335.0f, 0.0f};
constexpr engine::Vec2 kDetailSize{500.0f, 460.0f};
constexpr engine::Vec2 kTileSize{230.0f, 185.0f};

constexpr engine::Color kCurrent = engine::Color::Hex(0xE9C46A);
constexpr engine::Color kFrame = engine::Color::Hex(0xE76F51);
constexpr engine::Color kStarBack = engine::Color::Hex(0x1D6F65, 0.6f);
constexpr engine::Color kUpgradeDot = engine::Color::Hex(0xE63946);
constexpr engine::Color kClaimDot = engine::Color::Hex(0x8AC926);
constexpr engine::Color kListFill = engine::Color::Hex(0xF4A259, 0.25f);
constexpr engine::Color kTileFill = engine::Color::Hex(0xFFFFFF, 0.7f);
constexpr engine::Color kStageOff = engine::Color::Hex(0xCFC3B0);
constexpr engine::Color kStageOn = engine::Color::Hex(0xE9C46A);

// One named animation with its length and the emoji that stands for it. The view and the pointer
// are read only while AddSkeleton runs, so the listed values just have to outlive that call.
struct SkeletonLook {
    std::string_view animation;
    float seconds;
    const char* glyph;
};

// Fills one of a row's three slots and records it in the container under its slot number. The star
// backs, stars, key and extra-job mark are made up front and hidden, so the controller has just to
// switch them on for the level it shows.
void BuildLevelButton(engine::Object& row, int slot, LevelBtnContainer& container)
{
    auto* level = LevelSlotParts::Build<LevelBtnController>(row, "LevelSlot_", slot, 18.0f);
    engine::Object* root = &level->GetObject();
    // A single background look is supplied here, so index 0 is the one valid entry, unlike the
    // stage marks in the levels tab, which get two.
    level->starBackgrounds = {engine::Sprite::Circle(kStarBack)};
    for (int star = 0; star < 3; ++star) {
        // Three stars 48 apart around the centre: star 0 sits at x -48, star 1 at 0 and star 2 at
        // 48.
        const engine::Vec2 at{-48.0f + 48.0f * static_cast<float>(star), -50.0f};
        engine::Image* back = UiKit::MakeImage(*root, "StarBack_" + std::to_string(star), at, {44.0f, 44.0f},
                                               engine::Color::White());
        // The decoration must not catch the tap meant for the level button under it.
        back->raycastTarget = false;
        back->GetObject().SetActive(false);
        level->starsBackground[static_cast<std::size_t>(star)] = back;
        engine::Image* mark = UiKit::MakeEmoji(*root, "Star_" + std::to_string(star), at, {38.0f, 38.0f}, "⭐");
        mark->GetObject().SetActive(false);
        level->stars[static_cast<std::size_t>(star)] = &mark->GetObject();
    }
    engine::Image* key = UiKit::MakeEmoji(*root, "Key", {62.0f, 62.0f}, {48.0f, 48.0f}, "🔑");
    key->GetObject().SetActive(false);
    engine::Image* extra = UiKit::MakeEmoji(*root, "ExtraJob", {0.0f, -50.0f}, {48.0f, 48.0f}, "🏅");
    extra->GetObject().SetActive(false);
    level->key = &key->GetObject();
    level->extraJobslevel = &extra->GetObject();
    container.levelBtns[static_cast<std::size_t>(slot)] = level;
}

// Template for one row of three level buttons. Pivot and both anchors are at the top centre, so a
// row at offset 0 hangs from the top edge of the list content and later rows go down with negative
// y.
void BuildLevelRow(engine::Object& root)
{
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->anchorMin = kTopCentre;
    rect->anchorMax = kTopCentre;
    rect->pivot = kTopCentre;
    // The row is exactly one pitch high, so rows placed one pitch apart touch without overlapping.
    // The width is the list's own and has to follow it.
    rect->sizeDelta = {kListSize.x, static_cast<float>(LevelSelectorController::kRowPitch)};
    auto* container = root.AddComponent<LevelBtnContainer>();
    // The row keeps the template's name rather than a box; the name has to be one that Register
    // has entered.
    container->keyBoxTemplate = std::string(DetailPanelTemplates::kKeyBox);
    for (int slot = 0; slot < 3; ++slot) {
        BuildLevelButton(root, slot, *container);
    }
}

// Gives an object a skeleton animation that works by swapping pictures: each look adds an
// animation of the given length and ties an emoji to its name. The image is held by weak
// reference, so the skeleton doesn't own it. The image has to exist before this is called.
engine::SkeletonAnimation* AddSkeleton(engine::Object& object, engine::Image& image,
                                       std::initializer_list<SkeletonLook> looks)
{
    auto* skeleton = object.AddComponent<engine::SkeletonAnimation>();
    skeleton->targetImage = engine::WeakRef<engine::Image>(&image);
    for (const SkeletonLook& look : looks) {
        skeleton->skeletonData.animations.push_back({std::string(look.animation), look.seconds});
        skeleton->SetLook(std::string(look.animation), engine::Sprite::Emoji(look.glyph));
    }
    return skeleton;
}

// The box in its row: a gift with a key on its corner and the count under it; the box is the button.
void BuildKeyBox(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->sizeDelta = LevelSlotParts::kSize;
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Emoji("🎁");
    // The root image is what the button on this same object is tapped through, so it has to take
    // raycasts.
    image->raycastTarget = true;
    auto* box = root.AddComponent<KeyBoxBtnController>();
    root.AddComponent<engine::Button>()->onClick.AddListener(*box, [box] { box->OnClickBox(); });
    // The idle look repeats the gift already set on the image, so returning to idle after the open
    // animation brings the closed box back.
    box->boxSkeleton = AddSkeleton(root, *image,
                                   {{KeyBoxBtnController::kOpenAnimation, 0.8f, "🎉"},
                                    {KeyBoxBtnController::kIdleAnimation, 1.0f, "🎁"}});
    engine::Image* key = UiKit::MakeEmoji(root, "BoxKey", {55.0f, 55.0f}, {56.0f, 56.0f}, "🔑");
    // The corner key has a skeleton of its own on its own image, so it can flash while the box
    // stays idle.
    box->keySkeleton = AddSkeleton(key->GetObject(), *key,
                                   {{KeyBoxBtnController::kKeyAnimation, 0.5f, "✨"},
                                    {KeyBoxBtnController::kIdleAnimation, 1.0f, "🔑"}});
    engine::Text* count = UiKit::MakeLabel(root, std::string(KeyBoxBtnController::kCountName), {0.0f, -70.0f},
                                           {170.0f, 44.0f}, "", UiKit::kBodyFontSize, UiKit::kTextDark);
    count->bold = true;
    // The count lies on the box, and with raycasts on it could take the tap instead of the button.
    count->raycastTarget = false;
    box->keyCountText = count;
    // These four are names looked up in the template registry when the box needs a copy. Renaming
    // or dropping one in Register breaks the matching step here without a compile error.
    box->keyPanelTemplate = std::string(DetailPanelTemplates::kKeyPanel);
    box->keyPropTemplate = std::string(DetailPanelTemplates::kFlyingKey);
    box->openBoxEffectTemplate = std::string(DetailPanelTemplates::kBoxOpenEffect);
    box->finishLevelEffectTemplate = std::string(DetailPanelTemplates::kLevelFinishEffect);
    box->keyReceivedAudio = "key_received";
}

// Uses the same two animation names as the key on the box, so code that plays them there can play
// them here. Both map to the key emoji, so the picture never changes to the sparkle during the
// flight.
void BuildFlyingKey(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->sizeDelta = {56.0f, 56.0f};
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Emoji("🔑");
    image->raycastTarget = false;
    AddSkeleton(root, *image,
                {{KeyBoxBtnController::kKeyAnimation, 0.5f, "🔑"}, {KeyBoxBtnController::kIdleAnimation, 1.0f, "🔑"}});
}

// Makes a plain picture that lets taps through. Nothing here times or removes it, so its lifetime
// is up to whoever spawns it.
void BuildEffect(engine::Object& root, const char* glyph)
{
    root.AddComponent<engine::RectTransform>()->sizeDelta = {120.0f, 120.0f};
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Emoji(glyph);
    image->raycastTarget = false;
}

// The popup of a box still missing keys: the count and Continue.
void BuildKeyPanel(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* popup = root.AddComponent<KeyPanelController>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "KeyPanelDialog", {560.0f, 380.0f});
    UiKit::MakeLabel(*panel.body, "KeyPanelTitle", {0.0f, 130.0f}, {520.0f, 60.0f},
                     UiKit::Localize(engine, "key_panel_title"), UiKit::kHeadingFontSize, UiKit::kTextDark)
        ->bold = true;
    UiKit::MakeEmoji(*panel.body, "KeyPanelKey", {-70.0f, 35.0f}, {90.0f, 90.0f}, "🔑");
    engine::Text* count = UiKit::MakeLabel(*panel.body, "KeyPanelCount", {60.0f, 35.0f}, {200.0f, 80.0f}, "",
                                           UiKit::kTitleFontSize, UiKit::kTextDark);
    count->bold = true;
    UiKit::MakeLabel(*panel.body, "KeyPanelText", {0.0f, -50.0f}, {520.0f, 60.0f},
                     UiKit::Localize(engine, "key_panel_message"), UiKit::kSmallFontSize, UiKit::kTextDark);
    engine::Button* next = UiKit::MakeButton(*panel.body, std::string(DetailPanelTemplates::kKeyPanelContinue),
                                             {0.0f, -130.0f}, UiKit::kButtonSize,
                                             UiKit::Localize(engine, "key_panel_continue"));
    next->onClick.AddListener(*popup, [popup] { popup->OnClickContinue(); });
    popup->keyCount = count;
    popup->anim = panel.animator;
}

// Template shared by the machine and ingredient tabs. It has no controller of its own to hold
// pointers, so the child names are the handle to its parts: renaming a child means changing the
// code that looks it up too.
void BuildTile(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->sizeDelta = kTileSize;
    auto* box = root.AddComponent<engine::Image>();
    box->sprite = engine::Sprite::Rounded(kTileFill, UiKit::kCornerRadius * 0.5f);
    // No listener is added here, so the tile does nothing on a tap until the code that spawns it
    // attaches one for its item.
    root.AddComponent<engine::Button>();
    // The bar is 8 high around y -88 and so ends at -92, just inside the bottom edge of a tile 185
    // high, which lies at -92.5.
    engine::Image* frame = UiKit::MakeImage(root, "FocusFrame", {0.0f, -88.0f}, {200.0f, 8.0f}, engine::Color::White());
    frame->sprite = engine::Sprite::Rounded(kFrame, 4.0f);
    frame->raycastTarget = false;
    frame->GetObject().SetActive(false);
    UiKit::MakeLabel(root, "Name", {-12.0f, 58.0f}, {180.0f, 60.0f}, "", UiKit::kSmallFontSize, UiKit::kTextDark);
    UiKit::MakeEmoji(root, "Picture", {-70.0f, 0.0f}, {64.0f, 64.0f}, "🔧");
    UiKit::MakeLabel(root, "Pips", {30.0f, 0.0f}, {150.0f, 50.0f}, "", UiKit::kHeadingFontSize, UiKit::kTextDark);
    UiKit::MakeLabel(root, "Price", {0.0f, -55.0f}, {220.0f, 50.0f}, "", UiKit::kBodyFontSize, UiKit::kTextDark)
        ->bold = true;
    // The box and the picture both start visible, while the frame, arrow and claim dot start
    // hidden. Whoever fills the tile has to set the ones that shouldn't show.
    UiKit::MakeEmoji(root, "MysteryBox", {0.0f, -20.0f}, {100.0f, 100.0f}, "🎁");
    // The arrow and the claim dot share the spot at 95, 72, so showing both would draw one over
    // the other.
    UiKit::MakeEmoji(root, "UpgradeArrow", {95.0f, 72.0f}, {40.0f, 40.0f}, "⬆️")->GetObject().SetActive(false);
    engine::Image* claim = UiKit::MakeImage(root, "ClaimDot", {95.0f, 72.0f}, {28.0f, 28.0f}, engine::Color::White());
    claim->sprite = engine::Sprite::Circle(kClaimDot);
    claim->raycastTarget = false;
    claim->GetObject().SetActive(false);
}

// The selected item's detail beside the tiles: figures now and after, then the offer, the running
// delivery or the claim.
template <typename Tab>
void BuildUpgradeDetail(engine::Object& root, Tab& tab)
{
    engine::Image* back = UiKit::MakeImage(root, "UpgradeDetail", {360.0f, 0.0f}, {430.0f, 460.0f},
                                           engine::Color::White());
    back->sprite = engine::Sprite::Rounded(kListFill, UiKit::kCornerRadius * 0.5f);
    back->raycastTarget = false;
    engine::Object& detail = back->GetObject();
    engine::Text* name = UiKit::MakeLabel(detail, "DetailName", {0.0f, 190.0f}, {400.0f, 50.0f}, "",
                                          UiKit::kHeadingFontSize, UiKit::kTextDark);
    name->bold = true;
    tab.detailName = name;
    tab.detailPicture = UiKit::MakeEmoji(detail, "DetailPicture", {0.0f, 110.0f}, {100.0f, 100.0f}, "🔧");
    tab.detailFigures =
        UiKit::MakeLabel(detail, "DetailFigures", {0.0f, 35.0f}, {420.0f, 44.0f}, "", UiKit::kBodyFontSize);
    tab.rewardExp = UiKit::MakeLabel(detail, "RewardExp", {0.0f, -8.0f}, {400.0f, 40.0f}, "", UiKit::kBodyFontSize);

    // Three blocks for before, during and after a delivery share the same place and size. They are
    // alternatives, so the controller has to keep just one of them active; this first one is left
    // on at the end of the function.
    engine::Object* before = UiKit::MakeElement(detail, "UpgradeBefore", {0.0f, -120.0f}, {420.0f, 200.0f});
    tab.upgradeBeforeObject = before;
    tab.deliveredTimeTotalText =
        UiKit::MakeLabel(*before, "DeliveredTimeTotal", {0.0f, 65.0f}, {400.0f, 40.0f}, "", UiKit::kBodyFontSize);
    engine::Text* price =
        UiKit::MakeLabel(*before, "UpgradePrice", {0.0f, 25.0f}, {400.0f, 40.0f}, "", UiKit::kBodyFontSize);
    price->bold = true;
    tab.upgradePriceText = price;
    engine::Button* upgrade = UiKit::MakeButton(*before, "UpgradeButton", {0.0f, -45.0f}, UiKit::kButtonSize,
                                                UiKit::Localize(root.GetEngine(), "upgrade_button"));
    // The capture stores the address of the component itself, so the callback doesn't depend on
    // this function's parameters once it has returned. The component must still exist when the
    // button is tapped.
    upgrade->onClick.AddListener(tab, [tab = &tab] { tab->OnClickUpgrade(); });
    tab.upgradeBtn = &upgrade->GetObject();

    engine::Object* during = UiKit::MakeElement(detail, "Upgrading", {0.0f, -120.0f}, {420.0f, 200.0f});
    tab.upgradingObject = during;
    tab.deliveredTimeText =
        UiKit::MakeLabel(*during, "DeliveredTime", {0.0f, 65.0f}, {400.0f, 40.0f}, "", UiKit::kBodyFontSize);
    engine::Image* track = UiKit::MakeImage(*during, "ProgressTrack", {0.0f, 25.0f},
                                            {UpgradeTabController::kBarWidth, 25.12f}, engine::Color::Hex(0xCFC3B0));
    track->raycastTarget = false;
    // The fill starts 0 wide inside a track of kBarWidth, so the bar is empty until its width is
    // raised. The height of 25.12 repeats the track's and must be changed with it.
    engine::Image* fill = UiKit::MakeImage(track->GetObject(), "ProgressMask", {}, {0.0f, 25.12f},
                                           engine::Color::Hex(0x2A9D8F));
    fill->raycastTarget = false;
    tab.progressMask = &fill->GetObject();
    engine::Button* finish = UiKit::MakeButton(*during, "FinishButton", {0.0f, -45.0f}, {200.0f, 70.0f}, "");
    finish->onClick.AddListener(tab, [tab = &tab] { tab->OnClickFinishBtn(); });
    tab.finishBtn = &finish->GetObject();
    // The button was made with an empty label, which is where the finishing cost goes. If it has
    // no label, finishCostText simply stays unset.
    if (engine::Text* label = UiKit::ButtonLabel(*finish)) {
        tab.finishCostText = label;
    }
    // At 200 wide this button covers x 14.5 to 214.5, and the centred finish button covers -100 to
    // 100. They overlap where they are built, so showing both side by side needs the finish button
    // moved left.
    engine::Button* video = UiKit::MakeButton(*during, "SpeedUpButton", {114.5f, -45.0f}, {200.0f, 70.0f}, "▶️ ½ ⏱️");
    video->onClick.AddListener(tab, [tab = &tab] { tab->OnClickSpeedUpBtn(); });
    tab.speedUpBtn = &video->GetObject();
    video->GetObject().SetActive(false);
    // Takes exactly the place and size of the finish button, so it replaces that button rather
    // than standing next to it.
    engine::Button* free = UiKit::MakeButton(*during, "FreeFinishButton", {0.0f, -45.0f}, {200.0f, 70.0f},
                                             UiKit::Localize(root.GetEngine(), "free_finish_button"));
    free->onClick.AddListener(tab, [tab = &tab] { tab->OnClickFreeFinishBtn(); });
    tab.freeFinishBtn = &free->GetObject();
    free->GetObject().SetActive(false);

    engine::Object* after = UiKit::MakeElement(detail, "UpgradeAfter", {0.0f, -120.0f}, {420.0f, 200.0f});
    tab.upgradeAfterObject = after;
    engine::Button* claim = UiKit::MakeButton(*after, "ClaimButton", {0.0f, -10.0f}, UiKit::kButtonSize,
                                              "🎁 " + UiKit::Localize(root.GetEngine(), "claim_button"));
    claim->onClick.AddListener(tab, [tab = &tab] { tab->OnClickClaim(); });
    // Switching off the later two blocks leaves the offer as the starting state.
    during->SetActive(false);
    after->SetActive(false);
}

template <typename Tab>
void BuildUpgradeTab(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* tab = root.AddComponent<Tab>();
    tab->tileTemplate = std::string(DetailPanelTemplates::kUpgradeTile);
    // Decided at compile time, so the guide is attached to the machine tab alone and Carry is
    // never asked to accept the ingredient controller.
    if constexpr (std::is_same_v<Tab, MachineUpgradeController>) {
        GuideTemplates::Carry(*tab);
    }
    // A restaurant has more machines or ingredients than fit beside the detail: the tiles scroll, inside the
    // tab, so they never lie over the tab buttons.
    engine::ScrollRect* tiles =
        UiKit::MakeVerticalList(root, std::string(DetailPanelTemplates::kUpgradeTileList),
                                {UpgradeTabController::kTilesX, 0.0f}, {UpgradeTabController::kTileListWidth, 460.0f},
                                engine::Sprite::Rounded(engine::Color::Hex(0xFFFFFF, 0.0f), 0.0f), "UpgradeTiles");
    // Tiles go under the scroll's content, not under the list object, since it is the content that
    // moves when the list is scrolled.
    tab->tileArea = &tiles->content->GetObject();
    BuildUpgradeDetail(root, *tab);
}

// The delivered-item box: a full-screen popup with the box to tap.
void PlaceDeliveredBox(engine::Object& parent)
{
    engine::Object* root = UiKit::MakeElement(parent, std::string(DetailPanelTemplates::kDeliveredBox), {}, {});
    root->GetComponent<engine::RectTransform>()->Stretch();
    auto* box = root->AddComponent<ItemDeliveredPanelController>();
    engine::Image* shade = UiKit::MakeFill(*root, "DeliveredBoxPanel", engine::Color::Hex(0x000000, 0.6f));
    box->panel = &shade->GetObject();
    UiKit::MakeLabel(shade->GetObject(), "DeliveredBoxTitle", {0.0f, 220.0f}, {1200.0f, 60.0f},
                     UiKit::Localize(parent.GetEngine(), "delivered_box_title"), UiKit::kHeadingFontSize,
                     engine::Color::White())
        ->bold = true;
    engine::Image* mystery = UiKit::MakeImage(shade->GetObject(), std::string(DetailPanelTemplates::kDeliveredBoxButton),
                                              {}, {220.0f, 220.0f}, engine::Color::White());
    // The picture starts closed; the tap goes to the controller, which owns what happens to it
    // from then on.
    mystery->sprite = engine::Sprite::Emoji(std::string(ItemDeliveredPanelController::kClosedBox));
    mystery->raycastTarget = true;
    mystery->GetObject().AddComponent<engine::Button>()->onClick.AddListener(*box, [box] { box->OnClickOpen(); });
    box->mysteryBox = mystery;
    shade->GetObject().SetActive(false);
}

// Makes a hidden notice dot on a tab button, x measured from the button's centre. With a size of
// 24, dots at 84 and 112 cover 72 to 96 and 100 to 124: both fit before the button's edge at 125
// and can show at once with a gap of 4.
engine::Image* Dot(engine::Object& button, std::string name, float x, engine::Color color)
{
    engine::Image* dot = UiKit::MakeImage(button, std::move(name), {x, 26.0f}, kDotSize, engine::Color::White());
    dot->sprite = engine::Sprite::Circle(color);
    dot->raycastTarget = false;
    dot->GetObject().SetActive(false);
    return dot;
}

// Gives an icon its own tip controller while the panel, icon picture and texts are shared among
// the icons, so one tip can be seen at a time. The icon must already have an Image, because that
// is taken as the source of the tip's picture.
TooltipController* Tip(engine::Object& icon, engine::Object& tipPanel, engine::Image& tipIcon, engine::Text& amount,
                       engine::Text& description)
{
    auto* tip = icon.AddComponent<TooltipController>();
    tip->tipPanel = &tipPanel;
    tip->icon = &tipIcon;
    tip->amountText = &amount;
    tip->descriptionText = &description;
    tip->source = icon.GetComponent<engine::Image>();
    return tip;
}

// Builds the level list, the selected level's detail and the play button, and wires them to a
// LevelSelectorController. Several parts hang on the detail area and others on the block inside
// it: hiding the block removes stages, icons and boosters but leaves the tip, play button and
// notice under their own control.
void BuildLevelsTab(engine::Object& area, DetailPanelController& panel)
{
    engine::Engine& engine = area.GetEngine();
    engine::Object* tabRoot = UiKit::MakeElement(area, "LevelSelectPanel", {}, kTabAreaSize);
    auto* selector = tabRoot->AddComponent<LevelSelectorController>();
    // The selector lives on the tab root; the shown part is its child, so the scroll keeps running.
    engine::Object* shown = UiKit::MakeElement(*tabRoot, "LevelSelectContent", {}, kTabAreaSize);
    selector->levelSelectPanel = shown;
    selector->levelContainerTemplate = std::string(DetailPanelTemplates::kLevelRow);
    // Copied now, so the panel's cameraCanvas has to be set before this function is called, as
    // Place does. Otherwise the selector would be left without a parent for its popups.
    selector->popupParent = panel.cameraCanvas;
    panel.levelSelectorController = selector;
    selector->openKeyBoxGuide = [&engine](engine::Vec3 position) { MysteryBoxTutorialPanel::Spawn(engine, position); };

    auto* scroll = UiKit::MakeVerticalList(*shown, "LevelList", kListPosition, kListSize,
                                           engine::Sprite::Rounded(kListFill, UiKit::kCornerRadius * 0.2f),
                                           "LevelListContent");
    engine::Object* list = &scroll->GetObject();
    // Rows are added under the content rect, while the list's own rect is kept apart as the
    // viewport, the fixed window the content moves behind.
    engine::RectTransform* contentRect = scroll->content.Get();
    selector->levelContainer = contentRect;
    selector->levelViewport = list->GetComponent<engine::RectTransform>();

    engine::Object* detail = UiKit::MakeElement(*shown, "LevelDetailArea", kDetailPosition, kDetailSize);
    engine::Object* block = UiKit::MakeElement(*detail, "DetailLevel", {}, kDetailSize);
    selector->detailLevel = block;
    // Stage marks over a bar that fills with the stages won.
    engine::Object* stages = UiKit::MakeElement(*block, "Stages", {0.0f, 175.0f}, {483.0f, 110.0f});
    engine::Image* progress = UiKit::MakeImage(*stages, "StageProgress", {}, {0.0f, 20.0f}, engine::Color::White());
    progress->sprite = engine::Sprite::Rect(kStageOn);
    auto* progressRect = progress->GetObject().GetComponent<engine::RectTransform>();
    // With anchors and pivot at the left middle, a wider bar grows to the right from the strip's
    // left edge. A width of 322, for example, covers the first two sections and stops at x 80.5,
    // halfway between the second and third marks. It starts at 0, with no stage filled.
    progressRect->anchorMin = progressRect->anchorMax = {0.0f, 0.5f};
    progressRect->pivot = {0.0f, 0.5f};
    selector->rectMaskStage = progressRect;
    for (int stage = 0; stage < 3; ++stage) {
        engine::Object* markObject = UiKit::MakeElement(*stages, "Stage_" + std::to_string(stage),
                                                        {-161.0f + 161.0f * static_cast<float>(stage), 0.0f},
                                                        {110.0f, 100.0f});
        auto* mark = markObject->AddComponent<SubLevelBtnController>();
        // The order counts: entry 0 is the off look, which the mark starts with below, and entry 1
        // the on look. The star backgrounds follow the same two-entry pattern.
        mark->levelBtnSprites = {engine::Sprite::Rounded(kStageOff, UiKit::kCornerRadius),
                                 engine::Sprite::Rounded(kStageOn, UiKit::kCornerRadius)};
        mark->starBackgroundSprites = {engine::Sprite::Circle(kStarBack), engine::Sprite::Circle(kCurrent)};
        engine::Image* image = UiKit::MakeImage(*markObject, "StageImage", {}, {110.0f, 100.0f}, engine::Color::White());
        image->sprite = mark->levelBtnSprites[0];
        image->raycastTarget = false;
        engine::Image* starBack = UiKit::MakeImage(*markObject, "StageStarBack", {0.0f, 8.0f}, {56.0f, 56.0f},
                                                   engine::Color::White());
        starBack->raycastTarget = false;
        engine::Image* star = UiKit::MakeEmoji(*markObject, "StageStar", {0.0f, 8.0f}, {48.0f, 48.0f}, "⭐");
        engine::Image* key = UiKit::MakeEmoji(*markObject, "StageKey", {36.0f, -30.0f}, {36.0f, 36.0f}, "🔑");
        // Stages are counted from 0 in code and shown from 1, so stage 0 reads 1.
        UiKit::MakeLabel(*markObject, "StageNumber", {-34.0f, -30.0f}, {40.0f, 36.0f}, std::to_string(stage + 1),
                         UiKit::kSmallFontSize, UiKit::kTextDark)
            ->raycastTarget = false;
        mark->levelImage = image;
        mark->starBackground = starBack;
        mark->star = &star->GetObject();
        mark->key = &key->GetObject();
        selector->subLevelBtns[static_cast<std::size_t>(stage)] = mark;
    }

    // Objective, limit and condition, each with its tip.
    engine::Image* tipBack = UiKit::MakeImage(*detail, "TipPanel", {0.0f, -20.0f}, {480.0f, 150.0f},
                                              engine::Color::White());
    engine::Object* tipPanel = &tipBack->GetObject();
    tipBack->sprite = engine::Sprite::Rounded(UiKit::kBarFill, UiKit::kCornerRadius * 0.5f);
    tipBack->raycastTarget = false;
    engine::Image* tipIcon = UiKit::MakeImage(*tipPanel, "TipIcon", {-185.0f, 20.0f}, {70.0f, 70.0f},
                                              engine::Color::White());
    tipIcon->raycastTarget = false;
    engine::Text* tipAmount = UiKit::MakeLabel(*tipPanel, "TipAmount", {-185.0f, -45.0f}, {100.0f, 40.0f}, "",
                                               UiKit::kSmallFontSize, UiKit::kTextLight);
    engine::Text* tipText = UiKit::MakeLabel(*tipPanel, "TipText", {45.0f, 0.0f}, {360.0f, 140.0f}, "",
                                             UiKit::kSmallFontSize, UiKit::kTextLight);
    tipText->alignment = engine::Text::Align::Left;
    tipPanel->SetActive(false);

    // These lists carry no keys, so a picture is known by its position alone: objective 0 is the
    // coin, 1 the heart, 2 the plate. Inserting or reordering entries changes what an existing
    // index shows.
    selector->objectiveSprites = {engine::Sprite::Emoji("🪙"), engine::Sprite::Emoji("❤️"), engine::Sprite::Emoji("🍽️")};
    selector->limitSprites = {engine::Sprite::Emoji("⏱️"), engine::Sprite::Emoji("🧑")};
    selector->conditionSprites = {engine::Sprite::Emoji("🔥"), engine::Sprite::Emoji("🗑️"), engine::Sprite::Emoji("🚶")};
    // Ties each icon to the tip handler it calls, so one loop can build all three. The handler is
    // a pointer to a member function, called on that icon's own controller.
    struct IconEntry {
        const char* name;
        float x;
        void (TooltipController::*handler)();
    };
    const IconEntry icons[] = {{"ObjectiveIcon", -150.0f, &TooltipController::OnClickObjectiveTips},
                              {"LimitIcon", 0.0f, &TooltipController::OnClickLimitTips},
                              {"ConditionIcon", 150.0f, &TooltipController::OnClickConditionTips}};
    for (const IconEntry& entry : icons) {
        engine::Image* icon = UiKit::MakeImage(*block, entry.name, {entry.x, 80.0f}, {80.0f, 80.0f},
                                               engine::Color::White());
        // The icon is also the button, so it has to accept taps, unlike most of the pictures
        // around it.
        icon->raycastTarget = true;
        auto* button = icon->GetObject().AddComponent<engine::Button>();
        TooltipController* tip = Tip(icon->GetObject(), *tipPanel, *tipIcon, *tipAmount, *tipText);
        // Copied out of the entry because the table is local to this function. The callback runs
        // long after it has gone, so it must hold the pointer itself and not a reference to the
        // entry.
        auto handler = entry.handler;
        button->onClick.AddListener(*tip, [tip, handler] { (tip->*handler)(); });
        // Wrapping the name in a view compares the characters, where two plain pointers would
        // compare addresses. The last branch takes every other name, so a fourth icon without a
        // branch of its own would replace conditionIcon.
        if (std::string_view(entry.name) == "ObjectiveIcon") {
            selector->objectiveIcon = icon;
            engine::Text* amount = UiKit::MakeLabel(*block, "ObjectiveText", {entry.x, 18.0f}, {150.0f, 40.0f}, "",
                                                    UiKit::kBodyFontSize, UiKit::kTextDark);
            amount->bold = true;
            selector->objectiveText = amount;
        } else if (std::string_view(entry.name) == "LimitIcon") {
            selector->limitIcon = icon;
        } else {
            selector->conditionIcon = icon;
        }
    }
    // The booster toggles; a choice is dropped when another level is selected.
    engine::Object* boosters = UiKit::MakeElement(*block, "BoosterArea", {0.0f, -75.0f}, {480.0f, 120.0f});
    // The toggles may fail to spawn. The tab then works without them, and onSelectLevelChange is
    // left unset.
    if (engine::Object* row = SpawnBoosterToggles(engine, *boosters)) {
        row->SetLocalScale({0.85f, 0.85f, 1.0f});
        // The callback is kept by the selector and could outlast the toggles, so it holds a weak
        // reference and does nothing once they are gone.
        engine::WeakRef<engine::Object> toggles(row);
        selector->onSelectLevelChange = [toggles] {
            if (engine::Object* holder = toggles.Get()) {
                for (ItemBtnController* toggle : holder->GetComponentsInChildren<ItemBtnController>(true)) {
                    toggle->OnSelectLevelChange();
                }
            }
        };
    }
    engine::Text* extra = UiKit::MakeLabel(*detail, "ExtraJobPanel", {0.0f, -140.0f}, {480.0f, 40.0f},
                                           UiKit::Localize(engine, "level_extra_job"), UiKit::kSmallFontSize,
                                           UiKit::kTextDark);
    extra->GetObject().SetActive(false);
    // Hidden until the selector has a reason to show it; the pointer is its handle for that.
    selector->extraJob = &extra->GetObject();

    engine::Button* play = UiKit::MakeButton(*detail, std::string(DetailPanelTemplates::kPlayButton),
                                             {0.0f, -195.0f}, UiKit::kButtonSize, UiKit::Localize(engine, "level_play"));
    play->onClick.AddListener(*selector, [selector] { selector->OnClickPlay(); });
    selector->playBtn = &play->GetObject();
    // The notice covers y 130 to -170, the same space as the icons and the booster area, so the
    // block has to be off while it shows. It starts hidden, which makes the block the normal view.
    engine::Object* notify = UiKit::MakeElement(*detail, "LevelNotify", {0.0f, -20.0f}, {480.0f, 300.0f});
    UiKit::MakeLabel(*notify, "NotifyText", {0.0f, 60.0f}, {460.0f, 120.0f}, UiKit::Localize(engine, "level_completed"),
                     UiKit::kBodyFontSize, UiKit::kTextDark);
    engine::Button* notifyButton = UiKit::MakeButton(*notify, "NotifyButton", {0.0f, -90.0f}, UiKit::kButtonSize,
                                                     UiKit::Localize(engine, "level_find_extra_job"));
    notifyButton->onClick.AddListener(*selector, [selector] { selector->OnFindExtraJob(); });
    notify->SetActive(false);
    selector->notify = notify;
    shown->SetActive(false);
}

// The previews open once the menu's start sequence is over, on restaurant 1 with its first levels won.
constexpr double kPreviewOpenDelay = 1.0;

// Raises levels 1 to 7 of restaurant 1 from state 0 to 1 and leaves higher states alone: a level
// at 2 stays at 2. Running it again therefore changes nothing.
void WinFirstLevels(DataController& store)
{
    constexpr int kWonLevels = 7;
    for (int level = 1; level <= kWonLevels; ++level) {
        if (store.GetLevelState(1, level) == 0) {
            store.SetLevelState(1, level, 1);
        }
    }
}

// Holds references, not copies, so it is valid only while the menu's store and panel exist.
struct PreviewMenu {
    DataController& store;
    DetailPanelController& panel;
};

// The menu's store, with restaurant 1's first levels won, and its detail panel; none when either is missing.
std::optional<PreviewMenu> FirstLevelsWon(engine::Engine& engine)
{
    DataController* store = DataController::Instance(engine);
    auto* panel = engine.FindObjectOfType<DetailPanelController>(true);
    if (!store || !panel) {
        return std::nullopt;
    }
    WinFirstLevels(*store);
    return PreviewMenu{*store, *panel};
}

// Prepares the preview's progress and opens the levels tab.
class LevelsTabPreview : public engine::Component {
public:
    static constexpr int kBoosters[] = {100000, 110000};

protected:
    void Start() override { StartSequence(Open()); }

private:
    engine::Sequence Open()
    {
        co_await engine::WaitRealSeconds(kPreviewOpenDelay);
        const std::optional<PreviewMenu> menu = FirstLevelsWon(GetEngine());
        if (!menu) {
            co_return;
        }
        for (int booster : kBoosters) {
            // Tops up only a booster that has run out: 0 becomes 2, while 1 or more is kept.
            if (menu->store.GetItemQuantity(booster) < 1) {
                menu->store.AddItem(booster, 2);
            }
        }
        // OpenDetailPanel is told the tab but not the restaurant, so the restaurant has to be in
        // the store before the call.
        menu->store.currentChapter = 1;
        menu->panel.OpenDetailPanel(DetailPanelController::kLevelsTab);
    }
};

// Restaurant 1's machine tab with the bread station's delivery bought; with `openBox` the delivery is
// then finished, claimed and the box tapped open.
class UpgradeTabPreview : public engine::Component {
public:
    static constexpr int kGold = 1000;
    static constexpr int kBreadStation = 110;
    // Read only after the waits in Open, so it can still be set right after the component has been
    // added, as BuildBoxPreview does.
    bool openBox = false;

protected:
    void Start() override { StartSequence(Open()); }

private:
    engine::Sequence Open()
    {
        co_await engine::WaitRealSeconds(kPreviewOpenDelay);
        engine::Engine& engine = GetEngine();
        const std::optional<PreviewMenu> menu = FirstLevelsWon(engine);
        if (!menu) {
            co_return;
        }
        DataController* store = &menu->store;
        DetailPanelController* panel = &menu->panel;
        // Raises the gold to at least 1000 to pay for the delivery and never lowers it: 250
        // becomes 1000, 5000 stays 5000.
        store->SetGold(std::max(store->Gold(), kGold));
        store->currentChapter = 1;
        panel->OpenDetailPanel(DetailPanelController::kMachineTab);
        co_await engine::WaitRealSeconds(0.5);
        // Asked for half a second after opening, and it can still be null, in which case the
        // preview ends with the panel open.
        MachineUpgradeController* tab = panel->ActiveMachineUpgrade();
        if (!tab) {
            co_return;
        }
        // OnClickUpgrade takes no item, so it acts on the current selection: the station has to be
        // selected first.
        tab->OnSelectMachine(kBreadStation);
        tab->OnClickUpgrade();
        if (!openBox) {
            co_return;
        }
        // Ends the delivery in the store directly instead of waiting it out. The tab isn't part of
        // that change, so it is refreshed before the claim is clicked, in the order a player would
        // see it.
        store->SetMachineStage(kBreadStation, store->GetMachineLevel(kBreadStation), 0, true);
        tab->UpdateDisplayDeliveredTime();
        tab->OnClickClaim();
        co_await engine::WaitRealSeconds(0.5);
        // The box is looked up from the engine because it lives in the popup parent, outside the
        // panel. If none is found, the preview stops at the claim.
        if (auto* box = engine.FindObjectOfType<ItemDeliveredPanelController>(true)) {
            box->OnClickOpen();
        }
    }
};

// Restaurant 1's levels tab just after the win that granted the last key of its first segment: the key
// flies in and the box is tapped open.
class KeyBoxPreview : public engine::Component {
public:
    static constexpr double kOpenDelay = 1.0;
    // Counted from the opening of the panel, so the tap comes about 4.2 seconds after the start
    // and leaves time for the key to fly in.
    static constexpr double kTapDelay = 3.2;
    static constexpr int kChapter = 1;

protected:
    void Start() override { StartSequence(Open()); }

private:
    engine::Sequence Open()
    {
        co_await engine::WaitRealSeconds(kOpenDelay);
        engine::Engine& engine = GetEngine();
        DataController* store = DataController::Instance(engine);
        LevelDataController* catalogue = LevelDataController::Instance(engine);
        auto* panel = engine.FindObjectOfType<DetailPanelController>(true);
        if (!store || !catalogue || !panel) {
            co_return;
        }
        // The first entry is taken as the last level of the first segment. With an empty list the
        // preview falls back to level 1, so the loop below still covers one level.
        const std::vector<int> ends = store->GetLevelProgressUnlock(kChapter);
        const int last = ends.empty() ? 1 : ends.front();
        for (int level = 1; level <= last; ++level) {
            // Brings each level up to the state its key asks for and no further. With a key value
            // of 2, state 1 becomes 2 and state 3 stays; a level whose value is 0 is left
            // untouched.
            const int key = catalogue->GetLevelData(kChapter, level).key;
            if (store->GetLevelState(kChapter, level) < key) {
                store->SetLevelState(kChapter, level, key);
            }
        }
        // Marks the segment's last level as the one just passed. This has to happen before the
        // panel opens, so that the tab opens as it does straight after that win.
        catalogue->lastestPassedLevel = catalogue->GetLevelData(kChapter, last);
        store->currentChapter = kChapter;
        panel->OpenDetailPanel(DetailPanelController::kLevelsTab);
        co_await engine::WaitSeconds(kTapDelay);
        LevelSelectorController* tab = panel->levelSelectorController.Get();
        // Either the tab or its box may be absent, and then nothing is tapped. OnClickBox is the
        // same handler the box's own button calls.
        if (KeyBoxBtnController* box = tab ? tab->KeyBox() : nullptr) {
            box->OnClickBox();
        }
    }
};

}  // namespace

// The preview builders share one order: the stores, then the whole menu, then an object whose
// component waits and drives the panel. The component looks up the store and the panel when its
// delay is over, so nothing has to be passed to it here.
void DetailPanelTemplates::BuildKeyBoxPreview(engine::Scene& scene)
{
    KitchenPreviewSetup::BringStores(scene);
    MainMenuScene::Build(scene);
    scene.CreateObject(std::string(kKeyBoxPreviewScene))->AddComponent<KeyBoxPreview>();
}

void DetailPanelTemplates::BuildUpgradePreview(engine::Scene& scene)
{
    KitchenPreviewSetup::BringStores(scene);
    MainMenuScene::Build(scene);
    scene.CreateObject(std::string(kUpgradePreviewScene))->AddComponent<UpgradeTabPreview>();
}

void DetailPanelTemplates::BuildBoxPreview(engine::Scene& scene)
{
    KitchenPreviewSetup::BringStores(scene);
    MainMenuScene::Build(scene);
    // This scene differs from the upgrade preview only in the flag, which carries the same
    // sequence on through the claim and the box.
    scene.CreateObject(std::string(kBoxPreviewScene))->AddComponent<UpgradeTabPreview>()->openBox = true;
}

void DetailPanelTemplates::BuildPreview(engine::Scene& scene)
{
    KitchenPreviewSetup::BringStores(scene);
    MainMenuScene::Build(scene);
    scene.CreateObject(std::string(kPreviewScene))->AddComponent<LevelsTabPreview>();
}

// Enters each builder under the name that the controllers are given as a template field. A
// template name assigned elsewhere in these builders needs its line here, or there is nothing to
// spawn under it.
void DetailPanelTemplates::Register(engine::Engine& engine)
{
    engine.Templates().Register(std::string(kLevelRow), BuildLevelRow);
    engine.Templates().Register(std::string(kKeyBox), BuildKeyBox);
    engine.Templates().Register(std::string(kKeyPanel), BuildKeyPanel);
    engine.Templates().Register(std::string(kFlyingKey), BuildFlyingKey);
    // BuildEffect needs a glyph as well as the root, so a small lambda fixes the glyph and gives
    // the registry the one-argument form it calls.
    engine.Templates().Register(std::string(kBoxOpenEffect), [](engine::Object& root) { BuildEffect(root, "🎉"); });
    engine.Templates().Register(std::string(kLevelFinishEffect), [](engine::Object& root) { BuildEffect(root, "✨"); });
    engine.Templates().Register(std::string(kUpgradeTile), BuildTile);
    engine.Templates().Register(std::string(kMachineTab), BuildUpgradeTab<MachineUpgradeController>);
    engine.Templates().Register(std::string(kIngredientTab), BuildUpgradeTab<IngredientUpgradeController>);
}

// Creates the whole popup on the canvas and returns its root. The root with the controller stays
// active and just the box inside it is hidden at the end, so the panel can be found and opened
// later. Popups that must stand apart from the box go to popupParent.
engine::Object* DetailPanelTemplates::Place(engine::Object& canvas, engine::Object& popupParent)
{
    engine::Engine& engine = canvas.GetEngine();
    // Done before the tree is built, so the names handed out below already have their builders.
    Register(engine);
    engine::Object* root = UiKit::MakeElement(canvas, std::string(kPanel), {}, {});
    root->GetComponent<engine::RectTransform>()->Stretch();
    auto* panel = root->AddComponent<DetailPanelController>();
    const UiKit::Panel box = UiKit::MakePanel(*root, "DetailPanelBox", kPanelSize);
    // Moves the body that the title, tab buttons and tab area are children of, so they all shift
    // down by 45 together and their own positions stay relative to it.
    box.body->GetComponent<engine::RectTransform>()->SetAnchoredPosition(kPanelOffset);
    panel->Panel = box.root;
    // Has to be set before BuildLevelsTab, which copies it as the parent for its popups.
    panel->cameraCanvas = &popupParent;
    panel->openLevel62Guide = [&engine] { Level6_2TutorialPanel::Spawn(engine); };
    panel->animator = box.animator;
    panel->popUpClip = "popup_open";
    // Adds one entry per restaurant, so restaurant 1 is at index 0. They all name the same
    // template, because the tabs differ by the data they show and not by their layout.
    for (int chapter = 1; chapter <= kRestaurants; ++chapter) {
        panel->machineUpgrades.emplace_back(kMachineTab);
        panel->ingredientUpgrades.emplace_back(kIngredientTab);
    }

    engine::Text* name = UiKit::MakeLabel(*box.body, "RestaurantName", {0.0f, 262.0f}, {760.0f, 60.0f}, "",
                                          UiKit::kHeadingFontSize, UiKit::kTextDark);
    name->bold = true;
    panel->restaurantName = name;
    engine::Button* close = UiKit::MakeButton(*box.body, std::string(kCloseButton), {560.0f, 255.0f}, {70.0f, 70.0f},
                                              "✕", UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    close->onClick.AddListener(*panel, [panel] { panel->OnHide(); });

    // One row per tab button, from left to right. The label is a localization key, not the text
    // that is shown.
    struct TabEntry {
        std::string_view name;
        const char* label;
        float x;
        void (DetailPanelController::*handler)();
    };
    const TabEntry tabs[] = {
        {kMachineTabButton, "detail_tab_machines", -kTabSpacing, &DetailPanelController::OnClickMachineUpgrade},
        {kLevelTabButton, "detail_tab_levels", 0.0f, &DetailPanelController::OnClickLevelSelect},
        {kIngredientTabButton, "detail_tab_ingredients", kTabSpacing, &DetailPanelController::OnClickIngredientUpgrade},
    };
    for (const TabEntry& entry : tabs) {
        engine::Button* button = UiKit::MakeButton(*box.body, std::string(entry.name), {entry.x, kTabButtonsY},
                                                   kTabButtonSize, UiKit::Localize(engine, entry.label));
        // As with the icons in the levels tab, the handler is copied so the callback doesn't refer
        // to this local table.
        auto handler = entry.handler;
        button->onClick.AddListener(*panel, [panel, handler] { (panel->*handler)(); });
        // The upgrade tabs each get an upgrade dot and a claim dot, both hidden; the levels button
        // matches neither branch and has none.
        if (entry.name == kMachineTabButton) {
            panel->machineNotiIcon = &Dot(button->GetObject(), "MachineNoti", 112.0f, kUpgradeDot)->GetObject();
            panel->machineClaimNoti = &Dot(button->GetObject(), "MachineClaimNoti", 84.0f, kClaimDot)->GetObject();
        } else if (entry.name == kIngredientTabButton) {
            panel->ingredientNotiIcon = &Dot(button->GetObject(), "IngredientNoti", 112.0f, kUpgradeDot)->GetObject();
            panel->ingrdedientClaimNoti =
                &Dot(button->GetObject(), "IngredientClaimNoti", 84.0f, kClaimDot)->GetObject();
        }
    }
    engine::Object* area = UiKit::MakeElement(*box.body, "TabArea", kTabAreaPosition, kTabAreaSize);
    panel->tabArea = area;
    // Only the levels tab is built now. The machine and ingredient tabs are known to the panel by
    // template name, with tabArea as the place for tab content.
    BuildLevelsTab(*area, *panel);
    PlaceDeliveredBox(popupParent);
#ifdef GAME_DEVELOPER
    // Compiled only with GAME_DEVELOPER defined. In other builds neither the button nor the
    // assignment exists, so code using cheatKeyBtn has to cope with it being unset.
    engine::Button* cheat = UiKit::MakeButton(*box.body, "CheatKeyButton", {-540.0f, 255.0f}, {110.0f, 60.0f}, "+1",
                                              UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    cheat->onClick.AddListener(*panel, [panel] { panel->CheatKey(); });
    panel->cheatKeyBtn = &cheat->GetObject();
#endif
    // Comes last and hides just the box; the controller on the root is still active and can show
    // it again.
    box.root->SetActive(false);
    return root;
}

}  // namespace game
