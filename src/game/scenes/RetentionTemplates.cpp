/*
 * Builds the object trees for the achievement list, the login calendar and the free-gift panel,
 * and places the menu buttons that open them. Register ties builder functions to template names; a
 * panel builder then hands its controller the name of its row or tile template as a string, so
 * rows and tiles are created later by name. Builders create the visuals, store pointers to them in
 * the controller's fields and route taps to the controller's methods, leaving the live content for
 * the controller to fill in. PlaceMenuButtons instantiates the achievement panel at once, so
 * Register has to run before it.
 */
#include "game/scenes/RetentionTemplates.h"

#include <array>
#include <string>
#include <utility>

#include "game/core/ButtonScaler.h"
#include "game/retention/AchivementController.h"
#include "game/retention/AchivementPanel.h"
#include "game/retention/DailyBtnController.h"
#include "game/retention/DailyRewardController.h"
#include "game/retention/FreeGiftController.h"
#include "game/retention/FreeGiftElementController.h"
#include "game/retention/FreeGiftPanelController.h"
#include "game/retention/ItemAchivement.h"
#include "game/retention/RetentionMenuButtons.h"
#include "game/retention/RetentionPreviewSetup.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/monetisation/AdsController.h"
#include "game/scenes/DialogParts.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

using engine::Color;
using engine::Sprite;
using engine::Vec2;
using dialog_parts::MakeCloseButton;
using dialog_parts::MakeLeftLabel;
using dialog_parts::MakeTitledPanel;

// Used for the ruby icon both in an achievement row's reward and at the top of the free-gift
// panel.
constexpr const char* kRubyGlyph = "\xF0\x9F\x92\x8E";
constexpr const char* kCoinGlyph = "\xF0\x9F\xAA\x99";
constexpr Color kDotFill = Color::Hex(0xE63946);
// The second argument is alpha. The list background reuses this colour with its alpha replaced by
// 0.08.
constexpr Color kTrackFill = Color::Hex(0x1B1B2F, 0.25f);
constexpr Color kBarFill = Color::Hex(0x8AC926);
constexpr Color kRowFill = Color::Hex(0xF6D8AE);
constexpr Color kDisabledFill = Color::Hex(0x9E9E9E);
constexpr Color kDisabledOutline = Color::Hex(0x6E6E6E);
constexpr Color kTodayFill = Color::Hex(0xFFD166);
constexpr Color kTileFill = Color::Hex(0xF6D8AE);
constexpr Color kSpecialTodayFill = Color::Hex(0xFFB703);
constexpr Color kSpecialFill = Color::Hex(0xE9C46A);
constexpr Color kGlowFill = Color::Hex(0xFF8C42);
constexpr Color kStarOff = Color::Hex(0x1B1B2F, 0.2f);

// --- Menu buttons ---
// A row under the restaurant list; the offers' buttons keep the columns at the sides.
constexpr Vec2 kMenuButtonSize{210.0f, 76.0f};
// One y for the three buttons, which makes them a horizontal row; only x differs between slots.
constexpr float kMenuButtonY = -310.0f;
// Indexed by the slot passed to MakeMenuButton. The step is 230 and a button is 210 wide, which
// leaves a gap of 20. A fourth button needs a fourth entry here.
constexpr std::array<float, 3> kMenuButtonX{-345.0f, -115.0f, 115.0f};
constexpr int kMenuButtonFontSize = 28;
constexpr Vec2 kDotSize{30.0f, 30.0f};
// Relative to the button the dot is a child of. It depends on kMenuButtonSize: half the button's
// height is 38, so the dot's centre sits on the top edge, near the right corner.
constexpr Vec2 kDotPosition{85.0f, 38.0f};

// --- Achievement list ---
constexpr Vec2 kAchivementBoxSize{1040.0f, 640.0f};
// Shared by the achievement list and the calendar, whose boxes are both 640 high. The free-gift
// box is 620 high and passes its own y of 260.
constexpr Vec2 kTitlePosition{0.0f, 275.0f};
constexpr Vec2 kTitleSize{700.0f, 70.0f};
constexpr Vec2 kClosePosition{470.0f, 270.0f};
constexpr Vec2 kListPosition{0.0f, -35.0f};
// The rows are 960 wide and centred, so a list of 980 leaves 10 on either side of them.
constexpr Vec2 kListSize{980.0f, 530.0f};
// Handed to the panel as its row height. It is 10 more than the 108 the row itself measures, so
// rows stepped by this value have a gap of 10; keep it above kRowSize.y or they overlap.
constexpr float kRowHeight = 118.0f;
constexpr Vec2 kRowSize{960.0f, 108.0f};

// --- Calendar ---
constexpr Vec2 kCalendarBoxSize{1160.0f, 640.0f};
constexpr Vec2 kCalendarClosePosition{540.0f, 270.0f};
constexpr Vec2 kTileSize{200.0f, 236.0f};
// Six days in two rows of three, and the seventh alone on the right. Columns step by 215 against a
// tile width of 200, a gap of 15; rows step by 260 against a height of 236, a gap of 24. The
// seventh's y of -30 is midway between 100 and -160. The array's length is the controller's week
// length, so too many entries fail to compile, while a missing one would silently become {0, 0}.
constexpr std::array<Vec2, DailyRewardController::kDaysPerWeek> kTileAnchors{{
    {-460.0f, 100.0f},
    {-245.0f, 100.0f},
    {-30.0f, 100.0f},
    {-460.0f, -160.0f},
    {-245.0f, -160.0f},
    {-30.0f, -160.0f},
    {330.0f, -30.0f},
}};
// The position in this table is the icon index the tile uses, so the order has to match
// DailyBtnController's. Adding an icon means raising kIconCount as well: a count without an entry
// leaves a null pointer here, which BuildDailyRewardTile would pass to Sprite::Emoji.
constexpr std::array<const char*, DailyBtnController::kIconCount> kCalendarGlyphs{
    "\xF0\x9F\xAA\x99",  // gold
    "\xF0\x9F\x92\x8E",  // rubies
    "\xE2\x9A\xA1",      // unlimited energy
    "\xF0\x9F\x8D\xA6",  // ice cream
    "\xF0\x9F\x8D\xAE",  // pudding
    "\xF0\x9F\xA7\xAF",  // anti overcook
    "\xF0\x9F\x92\xB0",  // double coin
    "\xE2\x9A\xA1",      // instant cook
    "\xF0\x9F\xA4\x96",  // auto serve
    "\xF0\x9F\x91\xA5",  // more customers
    "\xE2\x8F\xB1",      // extra seconds
    "\xF0\x9F\x92\x96",  // second chance
    "\xF0\x9F\x92\x8E",  // the seventh day's rubies
};

// --- Free gifts ---
constexpr Vec2 kGiftBoxSize{1000.0f, 620.0f};
constexpr Vec2 kGiftClosePosition{450.0f, 260.0f};
// Handed to the panel as its row height: 12 more than the 108 of the row, for the gap between
// rows.
constexpr float kGiftRowHeight = 120.0f;
constexpr Vec2 kGiftRowSize{920.0f, 108.0f};
// Where the top edge of the first row hangs, because the rows' parent has no height of its own.
// With steps of 120, four rows end at 175 - 360 - 108 = -293, just inside the box's lower edge at
// -310; a fifth would fall outside.
constexpr Vec2 kGiftListPosition{0.0f, 175.0f};
// Indexed like the calendar's table but with its own order: the two differ from the third entry
// on, so an index for one must not be used with the other. The length is tied to
// FreeGiftElementController::kIconCount.
constexpr std::array<const char*, FreeGiftElementController::kIconCount> kGiftGlyphs{
    "\xF0\x9F\xAA\x99", "\xF0\x9F\x92\x8E", "\xF0\x9F\x8E\xB2", "\xF0\x9F\x8D\xA6",
    "\xF0\x9F\x8D\xAE", "\xF0\x9F\xA7\xAF", "\xF0\x9F\x92\xB0", "\xE2\x9A\xA1",
    "\xF0\x9F\xA4\x96", "\xF0\x9F\x91\xA5", "\xE2\x8F\xB1",     "\xF0\x9F\x92\x96",
};

// Adds the notification dot to a menu button, switched off. The caller stores the dot's object in
// RetentionMenuButtons, which needs it to show the dot later.
engine::Image* MakeDot(engine::Object& parent)
{
    engine::Image* dot = UiKit::MakeImage(parent, std::string(RetentionTemplates::kDotName), kDotPosition, kDotSize,
                                          Color::White());
    dot->sprite = Sprite::Circle(kDotFill);
    // The dot lies over its button, so it must let taps through to it.
    dot->raycastTarget = false;
    dot->GetObject().SetActive(false);
    return dot;
}

// A list that scrolls up and down: its content is anchored to the top and grows downwards.
engine::RectTransform* MakeVerticalList(engine::Object& parent, std::string name, Vec2 position, Vec2 size)
{
    // Returns the scrolling content and not the scroll view, because rows have to be parented to
    // the content to move and be clipped with it.
    return UiKit::MakeVerticalList(parent, std::move(name), position, size,
                                   Sprite::Rounded(kTrackFill.WithAlpha(0.08f), 0.05f))
        ->content.Get();
}

// Gives a list row its rectangle, hung from the top centre of its parent. It adds the
// RectTransform itself, so call it once, on a root that has none yet.
void AnchorTop(engine::Object& row, Vec2 size)
{
    auto* rect = row.AddComponent<engine::RectTransform>();
    rect->anchorMin = {0.5f, 1.0f};
    rect->anchorMax = {0.5f, 1.0f};
    // With anchor and pivot both at the top, an anchored y of 0 puts the row's top edge on the
    // parent's top edge, and lower rows take negative values. For example, at y = -118 a row of
    // height 108 covers 118 to 226 below the top.
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = size;
}

// --- Achievement list ---

void BuildAchivementPanel(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* panel = root.AddComponent<AchivementPanel>();
    const UiKit::Panel box =
        MakeTitledPanel(root, "AchivementDialog", kAchivementBoxSize, kTitlePosition, kTitleSize, "achi_title");
    // The lambda holds a raw pointer to the panel. Button and panel belong to the same template
    // root, and the panel is also passed as the listener's owner.
    MakeCloseButton(*box.body, RetentionTemplates::kAchivementClose, kClosePosition)
        ->onClick.AddListener(*panel, [panel] { panel->OnHide(); });
    // The panel receives the list's content object as the parent for its rows, along with the row
    // template's name and the row height below.
    panel->Conten = MakeVerticalList(*box.body, "AchivementList", kListPosition, kListSize);
    panel->pfEtemAchivement = std::string(RetentionTemplates::kAchivementRow);
    panel->rowHeight = kRowHeight;
    panel->panel = box.root;
    panel->Anim = box.animator;
    // Only the dialog box is hidden. The root stays active with its AchivementPanel, so the menu
    // can create the panel in advance and open it on a tap. This comes last, after the box's
    // children are built.
    box.root->SetActive(false);
}

// Builds one row with empty texts and default states; ItemAchivement holds a pointer to every part
// that changes with the achievement.
void BuildAchivementRow(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    AnchorTop(root, kRowSize);
    root.AddComponent<engine::Image>()->sprite = Sprite::Rounded(kRowFill, 0.2f);
    auto* row = root.AddComponent<ItemAchivement>();

    engine::Image* medal = UiKit::MakeImage(root, "Medal", {-420.0f, 0.0f}, {80.0f, 80.0f}, Color::White());
    medal->raycastTarget = false;
    row->imgMedal = medal;
    // Four sprites picked by index, so their order is part of the contract with ItemAchivement.
    row->sprMedals = {Sprite::Emoji("\xF0\x9F\x8E\xAF"), Sprite::Emoji("\xF0\x9F\xA5\x89"),
                      Sprite::Emoji("\xF0\x9F\xA5\x88"), Sprite::Emoji("\xF0\x9F\xA5\x87")};
    row->txtName = MakeLeftLabel(root, "Name", {-180.0f, 26.0f}, {380.0f, 44.0f}, UiKit::kBodyFontSize, true);
    row->txtDes = MakeLeftLabel(root, "Description", {-180.0f, -24.0f}, {380.0f, 50.0f}, 20);
    row->sprStarEnable = Sprite::Emoji("\xE2\xAD\x90");
    row->sprStarBackGround = Sprite::Circle(kStarOff);
    for (std::size_t star = 0; star < ItemAchivement::kStarCount; ++star) {
        // Stars run to the right in steps of 40: star 0 is at x = 50 and star 1 at 90. At 34 wide
        // they stay 6 apart. A larger kStarCount extends the line towards the reward at x = 250.
        engine::Image* image = UiKit::MakeImage(root, "Star" + std::to_string(star),
                                                {50.0f + 40.0f * static_cast<float>(star), 24.0f}, {34.0f, 34.0f},
                                                Color::White());
        image->raycastTarget = false;
        row->imgStars[star] = image;
    }
    engine::Image* track = UiKit::MakeImage(root, "ProgressTrack", {90.0f, -22.0f}, {200.0f, 34.0f}, Color::White());
    track->sprite = Sprite::Rounded(kTrackFill, UiKit::kCornerRadius);
    track->raycastTarget = false;
    // A child of the track with the same size, so a full bar covers it exactly. Progress is shown
    // by filling the image horizontally, not by resizing it as the free-gift row does.
    engine::Image* bar = UiKit::MakeImage(track->GetObject(), "ProgressBar", {}, {200.0f, 34.0f}, Color::White());
    bar->sprite = Sprite::Rounded(kBarFill, UiKit::kCornerRadius);
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->raycastTarget = false;
    row->progressBar = bar;
    // Created after the bar under the same track, so the numbers are drawn over the fill.
    row->txtComplete = UiKit::MakeLabel(track->GetObject(), "Progress", {}, {200.0f, 34.0f}, "", 22, UiKit::kTextDark);

    // Icon and amount share this parent, so the row can show or hide the whole reward through one
    // object.
    engine::Object* reward = UiKit::MakeElement(root, "Reward", {250.0f, 0.0f}, {110.0f, 60.0f});
    engine::Image* ruby = UiKit::MakeImage(*reward, "RubyIcon", {-28.0f, 0.0f}, {46.0f, 46.0f}, Color::White());
    ruby->sprite = Sprite::Emoji(kRubyGlyph);
    ruby->raycastTarget = false;
    row->imgRuby = &ruby->GetObject();
    row->txtRuby = MakeLeftLabel(*reward, "RubyAmount", {28.0f, 0.0f}, {60.0f, 50.0f}, UiKit::kBodyFontSize, true);
    row->Reward = reward;

    const std::string claimText = UiKit::Localize(engine, "achi_claim");
    // The same object name is used for the claim button in the free-gift rows, and it repeats in
    // each achievement row, so a search by name has to start from a particular row.
    engine::Button* claim = UiKit::MakeButton(root, std::string(RetentionTemplates::kClaimButton), {390.0f, 0.0f},
                                              {150.0f, 70.0f}, claimText);
    claim->onClick.AddListener(*row, [row] { row->OnBtnClaimClick(); });
    row->BtnClaim = &claim->GetObject();
    // Sits exactly on top of the claim button, with the same size and text. Both are active when
    // the row is built; ItemAchivement gets both objects so that it can leave just one showing.
    engine::Button* disabled = UiKit::MakeButton(root, "ClaimDisabled", {390.0f, 0.0f}, {150.0f, 70.0f}, claimText,
                                                 kDisabledFill, kDisabledOutline);
    // It has no listener either, so a tap on the grey button claims nothing.
    disabled->interactable = false;
    row->BtnClaimDisable = &disabled->GetObject();
}

// --- Calendar ---

void BuildDailyRewardPanel(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* calendar = root.AddComponent<DailyRewardController>();
    const UiKit::Panel box =
        MakeTitledPanel(root, "DailyRewardDialog", kCalendarBoxSize, kTitlePosition, kTitleSize, "daily_reward_title");
    MakeCloseButton(*box.body, RetentionTemplates::kDailyRewardClose, kCalendarClosePosition)
        ->onClick.AddListener(*calendar, [calendar] { calendar->OnClickClose(); });
    for (std::size_t day = 0; day < kTileAnchors.size(); ++day) {
        // Empty holders that only mark where tiles go; the tiles themselves come from the template
        // named below. Array indexes start at 0 but the names at 1, so spawnsPos[0] is "Day1" and
        // spawnsPos[6] is "Day7".
        calendar->spawnsPos[day] = UiKit::MakeElement(*box.body, "Day" + std::to_string(day + 1), kTileAnchors[day],
                                                      kTileSize);
    }
    calendar->dailyRewardBtnTemplate = std::string(RetentionTemplates::kDailyRewardTile);
    calendar->anim = box.animator;
}

// Builds one calendar tile. Children are drawn in the order they are created: highlight, face,
// texts and icon, then the tick on top. Keep that order when adding parts.
void BuildDailyRewardTile(engine::Object& root)
{
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = kTileSize;
    auto* tile = root.AddComponent<DailyBtnController>();
    // Drawn first, so it frames the tile of the day.
    engine::Object* glow = UiKit::MakeElement(root, "Highlight", {}, {});
    glow->GetComponent<engine::RectTransform>()->Stretch();
    // On a stretched rectangle sizeDelta is added to the parent's size, so the highlight is 218 by
    // 254 around a tile of 200 by 236, showing 9 on each side. That fits in the gap of 15 between
    // columns. It has to follow Stretch, which sets up the rectangle this adjusts.
    glow->GetComponent<engine::RectTransform>()->sizeDelta = {18.0f, 18.0f};
    auto* glowImage = glow->AddComponent<engine::Image>();
    glowImage->sprite = Sprite::Rounded(kGlowFill, 0.2f);
    glowImage->raycastTarget = false;
    tile->highlightSprite = glow;

    engine::Object* face = UiKit::MakeElement(root, "Panel", {}, {});
    face->GetComponent<engine::RectTransform>()->Stretch();
    // No sprite is set here; the tile picks one from the two pairs below. Unlike the highlight,
    // icon and tick, this image keeps its default raycast setting, so it can receive the tap for
    // the button on the root.
    auto* panelImage = face->AddComponent<engine::Image>();
    tile->panelSprite = panelImage;
    auto* button = root.AddComponent<engine::Button>();
    root.AddComponent<ButtonScaler>();
    button->onClick.AddListener(*tile, [tile] { tile->OnClick(); });
    // Both pairs use the same order: index 0 is the fill for today, index 1 the fill for other
    // days.
    tile->currentDate = {Sprite::Rounded(kTodayFill, 0.2f), Sprite::Rounded(kTileFill, 0.2f)};
    tile->specialDate = {Sprite::Rounded(kSpecialTodayFill, 0.15f), Sprite::Rounded(kSpecialFill, 0.15f)};

    engine::Object* day = UiKit::MakeElement(root, "DayLabel", {}, {});
    auto* dayRect = day->GetComponent<engine::RectTransform>();
    dayRect->anchorMin = {0.0f, 1.0f};
    dayRect->anchorMax = {1.0f, 1.0f};
    dayRect->sizeDelta = {0.0f, 50.0f};
    // The label spans the tile's width and is 50 high with its centre 30 below the top edge, so it
    // covers 5 to 55 below it. The quantity mirrors this at the bottom edge, 7 to 57 above it.
    dayRect->SetAnchoredPosition({0.0f, -30.0f});
    auto* dayText = day->AddComponent<engine::Text>();
    dayText->fontSize = UiKit::kBodyFontSize;
    dayText->bold = true;
    dayText->color = UiKit::kTextDark;
    tile->dayLabelText = dayText;

    engine::Image* icon = UiKit::MakeImage(root, "Icon", {0.0f, 5.0f}, {100.0f, 100.0f}, Color::White());
    icon->raycastTarget = false;
    tile->itemSprite = icon;
    for (std::size_t i = 0; i < kCalendarGlyphs.size(); ++i) {
        tile->itemSprites[i] = Sprite::Emoji(kCalendarGlyphs[i]);
    }

    engine::Object* quantity = UiKit::MakeElement(root, "Quantity", {}, {});
    auto* quantityRect = quantity->GetComponent<engine::RectTransform>();
    quantityRect->anchorMin = {0.0f, 0.0f};
    quantityRect->anchorMax = {1.0f, 0.0f};
    quantityRect->sizeDelta = {0.0f, 50.0f};
    quantityRect->SetAnchoredPosition({0.0f, 32.0f});
    auto* quantityText = quantity->AddComponent<engine::Text>();
    quantityText->fontSize = UiKit::kHeadingFontSize;
    quantityText->bold = true;
    quantityText->color = UiKit::kTextDark;
    tile->quantityLabelText = quantityText;

    engine::Object* tick = UiKit::MakeElement(root, "Tick", {}, {56.0f, 56.0f});
    auto* tickRect = tick->GetComponent<engine::RectTransform>();
    tickRect->anchorMin = {1.0f, 1.0f};
    tickRect->anchorMax = {1.0f, 1.0f};
    // Anchored to the top right corner. Half of its 56 is 28 and the centre is 18 inwards, so the
    // tick sticks out 10 past the corner on both sides.
    tickRect->SetAnchoredPosition({-18.0f, -18.0f});
    auto* tickImage = tick->AddComponent<engine::Image>();
    tickImage->sprite = Sprite::Emoji("\xE2\x9C\x85");
    tickImage->raycastTarget = false;
    // A fresh tile shows no tick; DailyBtnController gets the object so that it can switch it on.
    tick->SetActive(false);
    tile->tickIconSprite = tick;
}

// --- Free gifts ---

void BuildFreeGiftPanel(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* panel = root.AddComponent<FreeGiftPanelController>();
    const UiKit::Panel box =
        MakeTitledPanel(root, "FreeGiftDialog", kGiftBoxSize, {0.0f, 260.0f}, kTitleSize, "free_gift_title");
    MakeCloseButton(*box.body, RetentionTemplates::kFreeGiftClose, kGiftClosePosition)
        ->onClick.AddListener(*panel, [panel] { panel->OnClickClose(); });
    // The player's rubies and gold, with the way to the shop.
    UiKit::MakeImage(*box.body, "RubyIcon", {-440.0f, 260.0f}, {44.0f, 44.0f}, Color::White())->sprite =
        Sprite::Emoji(kRubyGlyph);
    panel->txtRuby = MakeLeftLabel(*box.body, "RubyText", {-350.0f, 260.0f}, {120.0f, 44.0f}, UiKit::kBodyFontSize,
                                   true);
    engine::Button* plus = UiKit::MakeButton(*box.body, "RubyPlusButton", {-270.0f, 260.0f}, {48.0f, 48.0f}, "+");
    plus->onClick.AddListener(*panel, [panel] { panel->OnClickPlusBtn(); });
    UiKit::MakeImage(*box.body, "GoldIcon", {-440.0f, 205.0f}, {44.0f, 44.0f}, Color::White())->sprite =
        Sprite::Emoji(kCoinGlyph);
    panel->txtGold = MakeLeftLabel(*box.body, "GoldText", {-350.0f, 205.0f}, {120.0f, 44.0f}, UiKit::kBodyFontSize,
                                   true);
    // The height is 0, so the element's top edge is its own position. Rows are anchored to the top
    // of their parent and hang down from there.
    engine::Object* content = UiKit::MakeElement(*box.body, "FreeGiftRows", kGiftListPosition, {kGiftRowSize.x, 0.0f});
    panel->content = content;
    panel->freeGiftElementTemplate = std::string(RetentionTemplates::kFreeGiftRow);
    panel->rowHeight = kGiftRowHeight;
    panel->anim = box.animator;
}

// Builds one gift row with both of its buttons, watch and claim, in the same place;
// FreeGiftElementController decides which one the player sees.
void BuildFreeGiftRow(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    AnchorTop(root, kGiftRowSize);
    root.AddComponent<engine::Image>()->sprite = Sprite::Rounded(kRowFill, 0.2f);
    auto* row = root.AddComponent<FreeGiftElementController>();
    engine::Image* icon = UiKit::MakeImage(root, "Icon", {-390.0f, 0.0f}, {80.0f, 80.0f}, Color::White());
    icon->raycastTarget = false;
    row->iconSprite = icon;
    for (std::size_t i = 0; i < kGiftGlyphs.size(); ++i) {
        row->iconSprites[i] = Sprite::Emoji(kGiftGlyphs[i]);
    }
    row->txtQuantity = MakeLeftLabel(root, "Quantity", {-300.0f, 0.0f}, {100.0f, 50.0f}, UiKit::kBodyFontSize, true);
    row->txtDescription = MakeLeftLabel(root, "Description", {-110.0f, 22.0f}, {260.0f, 44.0f}, UiKit::kBodyFontSize);
    // The track and the mask inside it must keep the same width, so that a full bar ends where the
    // track ends.
    engine::Image* track = UiKit::MakeImage(root, "ProgressBar", {-40.0f, -26.0f}, {401.0f, 26.0f}, Color::White());
    track->sprite = Sprite::Rounded(kTrackFill, UiKit::kCornerRadius);
    track->raycastTarget = false;
    row->progressBar = &track->GetObject();
    engine::Object* mask = UiKit::MakeElement(track->GetObject(), "ProgressMask", {}, {401.0f, 26.0f});
    auto* maskRect = mask->GetComponent<engine::RectTransform>();
    maskRect->anchorMin = {0.0f, 0.5f};
    maskRect->anchorMax = {0.0f, 0.5f};
    // Anchored and pivoted at the left edge, the fill keeps its left end in place when its width
    // changes. At half of 401, a width of 200.5, it covers the left half of the track; a centred
    // pivot would shrink it from both ends.
    maskRect->pivot = {0.0f, 0.5f};
    maskRect->SetAnchoredPosition({0.0f, 0.0f});
    // The fill image sits on the mask object itself, so resizing progressMask resizes the bar
    // directly.
    auto* fill = mask->AddComponent<engine::Image>();
    fill->sprite = Sprite::Rounded(kBarFill, UiKit::kCornerRadius);
    fill->raycastTarget = false;
    row->progressMask = maskRect;
    row->txtProgress = UiKit::MakeLabel(root, "VideoProgress", {200.0f, 22.0f}, {120.0f, 40.0f}, "", 26);
    row->txtQuota = UiKit::MakeLabel(root, "Quota", {200.0f, -24.0f}, {120.0f, 40.0f}, "", 26);
    engine::Button* watch = UiKit::MakeButton(root, std::string(RetentionTemplates::kWatchButton), {360.0f, 0.0f},
                                              {170.0f, 70.0f}, "\xE2\x96\xB6 " + UiKit::Localize(engine, "free_gift_watch"),
                                              UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    // The label can be missing, hence the check. The symbol and the translated word have to stay
    // on one line, so wrapping is off and the font is smaller.
    if (engine::Text* label = UiKit::ButtonLabel(*watch)) {
        label->wrap = false;
        label->fontSize = UiKit::kSmallFontSize;
    }
    watch->onClick.AddListener(*row, [row] { row->OnClickShowVideo(); });
    row->watchAdsBtn = &watch->GetObject();
    // Same position and size as the watch button and created after it, so it lies on top if both
    // are active.
    engine::Button* claim = UiKit::MakeButton(root, std::string(RetentionTemplates::kClaimButton), {360.0f, 0.0f},
                                              {170.0f, 70.0f}, UiKit::Localize(engine, "free_gift_claim"));
    claim->onClick.AddListener(*row, [row] { row->OnClickClaim(); });
    row->claimBtn = &claim->GetObject();
}

// Makes one button of the row from a symbol and a translated label. The slot indexes kMenuButtonX
// without a range check, so it must be 0 to 2.
engine::Button* MakeMenuButton(engine::Object& parent, std::string_view name, std::size_t slot, const char* glyph,
                               std::string label)
{
    engine::Button* button = UiKit::MakeButton(parent, std::string(name), {kMenuButtonX[slot], kMenuButtonY},
                                               kMenuButtonSize, std::string(glyph) + " " + label);
    if (engine::Text* text = UiKit::ButtonLabel(*button)) {
        text->fontSize = kMenuButtonFontSize;
        text->wrap = false;
    }
    return button;
}

}  // namespace

// Only records which function builds which name; nothing is created here. A name missing from this
// list breaks the controllers that hold it as a string, and shows up only when they try to create
// it.
void RetentionTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    templates.Register(std::string(kAchivementPanel), BuildAchivementPanel);
    templates.Register(std::string(kAchivementRow), BuildAchivementRow);
    templates.Register(std::string(kDailyRewardPanel), BuildDailyRewardPanel);
    templates.Register(std::string(kDailyRewardTile), BuildDailyRewardTile);
    templates.Register(std::string(kFreeGiftPanel), BuildFreeGiftPanel);
    templates.Register(std::string(kFreeGiftRow), BuildFreeGiftRow);
}

// Adds the buttons to the canvas and the screens they open to the overlay. The overlay has to be a
// child of the same canvas, because its sibling index is used to place the buttons.
void RetentionTemplates::PlaceMenuButtons(engine::Object& canvas, engine::Object& overlay)
{
    engine::Engine& engine = canvas.GetEngine();
    engine::Object* holder = UiKit::MakeElement(canvas, "RetentionButtons", {}, {});
    holder->GetComponent<engine::RectTransform>()->Stretch();
    // Under the popup layer, so popups cover the buttons.
    holder->SetSiblingIndex(overlay.SiblingIndex());
    auto* buttons = holder->AddComponent<RetentionMenuButtons>();

    engine::Button* achievements = MakeMenuButton(*holder, kAchivementButton, 0, "\xF0\x9F\x8F\x86",
                                                  UiKit::Localize(engine, "menu_achievements"));
    achievements->onClick.AddListener(*buttons, [buttons] { buttons->OnClickAchivementBtn(); });
    buttons->achivementDot = &MakeDot(achievements->GetObject())->GetObject();

    engine::Button* daily = MakeMenuButton(*holder, kDailyRewardButton, 1, "\xF0\x9F\x93\x85",
                                           UiKit::Localize(engine, "menu_daily_reward"));
    daily->onClick.AddListener(*buttons, [buttons] { buttons->OnClickDailyRewardBtn(); });
    buttons->dailyButton = &daily->GetObject();
    buttons->dailyDot = &MakeDot(daily->GetObject())->GetObject();
    buttons->dailyRewardTemplate = std::string(kDailyRewardPanel);
    // Its own layer below the reward popup, which opens as the calendar fades out.
    engine::Object* calendarLayer = UiKit::MakeElement(overlay, "DailyRewardLayer", {}, {});
    calendarLayer->GetComponent<engine::RectTransform>()->Stretch();
    // The calendar is not created here. The menu buttons get the template's name and this layer as
    // the place to put it.
    buttons->popupLayer = calendarLayer;

    // The gift button's object holds the panel it opens, over the whole screen.
    engine::Object* giftHolder = UiKit::MakeElement(overlay, "FreeGift", {}, {});
    giftHolder->GetComponent<engine::RectTransform>()->Stretch();
    // The controller lives on this holder and not on the button, so hiding the button leaves the
    // controller itself active.
    auto* gift = giftHolder->AddComponent<FreeGiftController>();
    engine::Button* giftButton = MakeMenuButton(*holder, kFreeGiftButton, 2, "\xF0\x9F\x8E\x81",
                                                UiKit::Localize(engine, "menu_free_gift"));
    giftButton->onClick.AddListener(*gift, [gift] { gift->OnClickFreeGiftBtn(); });
    gift->giftBtn = &giftButton->GetObject();
    gift->freeGiftPanel = std::string(kFreeGiftPanel);

    // Unlike the other two panels, this one is created right away, since the menu buttons keep a
    // pointer to the component and not a template name. If instantiation gives nothing, the
    // pointer is null.
    engine::Object* list = engine.Instantiate(kAchivementPanel, &overlay);
    buttons->achivementPanel = list ? list->GetComponent<AchivementPanel>() : nullptr;
}

void RetentionTemplates::BuildPreview(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    // Stores are added only when the engine has no DataController yet; otherwise the preview shows
    // the data already loaded.
    if (!DataController::Instance(engine)) {
        engine::Object* stores = scene.CreateObject("PreviewStores");
        stores->AddComponent<AchivementController>();
        stores->AddComponent<LevelDataController>();
        stores->AddComponent<DataController>();
        // Added last, so the three stores are already on the object when the preview setup joins
        // them.
        stores->AddComponent<RetentionPreviewSetup>();
        // The free-gift button shows only while a video is ready.
        scene.CreateObject("PreviewAds")->AddComponent<AdsController>();
    }
    // Runs after the stores exist, because the menu's controllers read their data from them.
    MainMenuScene::Build(scene);
}

}  // namespace game
