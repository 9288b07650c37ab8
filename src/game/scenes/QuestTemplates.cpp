/*
 * Defines the list of quests and builds the views that show them: the menu button with its dots,
 * the float-up note, the quest panel and the tutorial hand. PlaceMenuButton is the entry point for
 * a menu; it registers the panel and the hand as templates and gives their names to the menu
 * controller, while the button and the note are built at once. The builders create objects, store
 * pointers to them in the controllers and connect the clicks; labels with changing content start
 * empty for the controllers to fill. Definitions is separate from the views and supplies the
 * quests a QuestController registers.
 */
#include "game/scenes/QuestTemplates.h"

#include <array>
#include <string>

#include "game/data/DataController.h"
#include "game/data/ItemType.h"
#include "game/data/LevelDataController.h"
#include "game/core/MessageManager.h"
#include "game/core/UIController.h"
#include "game/monetisation/AdsController.h"
#include "game/retention/AchivementController.h"
#include "game/retention/CoinQuest.h"
#include "game/retention/CommonQuest.h"
#include "game/retention/ItemQuest.h"
#include "game/retention/LevelQuest.h"
#include "game/retention/QuestController.h"
#include "game/retention/QuestElementController.h"
#include "game/retention/QuestFloatUpNotification.h"
#include "game/retention/QuestMenuController.h"
#include "game/retention/QuestPanelController.h"
#include "game/retention/QuestPreviewSetup.h"
#include "game/retention/UpgradeQuest.h"
#include "game/scenes/DialogParts.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

using engine::Color;
using engine::Sprite;
using engine::Vec2;
using dialog_parts::MakeCloseButton;
using dialog_parts::MakeLeftLabel;
using dialog_parts::MakeTitledPanel;
using Type = PanlarkMessageType;

// Written as UTF-8 bytes, so the glyphs do not depend on the encoding the source file is read in.
constexpr const char* kScrollGlyph = "\xF0\x9F\x93\x9C";
constexpr const char* kCoinGlyph = "\xF0\x9F\xAA\x99";
constexpr const char* kRubyGlyph = "\xF0\x9F\x92\x8E";
constexpr const char* kGiftGlyph = "\xF0\x9F\x8E\x81";
constexpr const char* kOpenGiftGlyph = "\xF0\x9F\x8E\x8A";
constexpr const char* kTickGlyph = "\xE2\x9C\x85";
constexpr const char* kLockGlyph = "\xF0\x9F\x94\x92";
constexpr const char* kHandGlyph = "\xF0\x9F\x91\x87";
constexpr const char* kVideoGlyph = "\xE2\x96\xB6";

constexpr Color kDotFill = Color::Hex(0xE63946);
constexpr Color kNewDotFill = Color::Hex(0xFFB703);
constexpr Color kTrackFill = Color::Hex(0x1B1B2F, 0.25f);
constexpr Color kBarFill = Color::Hex(0x8AC926);
constexpr Color kRowFill = Color::Hex(0xF6D8AE);
constexpr Color kNoteFill = Color::Hex(0xFFF6E5, 0.95f);

// --- Menu button: at the lower right, where the truck sits on the left, under the promotion icon; the hand
// points at it from above, clear of the icon ---
constexpr Vec2 kButtonPosition{575.0f, -318.0f};
constexpr Vec2 kButtonSize{120.0f, 72.0f};
constexpr int kButtonFontSize = 22;
constexpr Vec2 kDotSize{26.0f, 26.0f};
// Offsets from the button's centre. The button reaches 60 units sideways and 36 up, so a 26-unit
// dot at (52, 30) hangs 5 units over the side and 7 over the top.
constexpr Vec2 kClaimDotPosition{52.0f, 30.0f};
constexpr Vec2 kNewDotPosition{-52.0f, 30.0f};
// The same corner as the new-quest dot. The lock is larger and made later, so it lies over the dot
// when both are on.
constexpr Vec2 kLockPosition{-50.0f, 28.0f};
constexpr Vec2 kLockSize{30.0f, 30.0f};
// The hand's lower edge is at -250 - 30 = -280, just above the button's top edge at -318 + 36 =
// -282.
constexpr Vec2 kHandPosition{600.0f, -250.0f};
constexpr Vec2 kHandSize{60.0f, 60.0f};

// --- Float-up note, under the menu's bar ---
constexpr Vec2 kNotePosition{0.0f, 215.0f};
constexpr Vec2 kNoteSize{620.0f, 130.0f};
constexpr float kNoteBarWidth = 460.0f;

// --- Panel ---
constexpr Vec2 kBoxSize{1000.0f, 640.0f};
constexpr Vec2 kClosePosition{455.0f, 275.0f};
constexpr Vec2 kTitlePosition{0.0f, 270.0f};
constexpr Vec2 kTitleSize{600.0f, 60.0f};
constexpr Vec2 kEndsPosition{-105.0f, 212.0f};
constexpr Vec2 kCountDownPosition{230.0f, 212.0f};
constexpr Vec2 kLineSize{320.0f, 44.0f};
// Rows are 125 units apart and 112 high, which leaves a gap of 13. If kTierCount grows, add a
// value here: the array fills missing entries with 0 and the extra row would land in the middle of
// the panel.
constexpr std::array<float, QuestController::kTierCount> kRowY{110.0f, -15.0f, -140.0f};
constexpr Vec2 kRowSize{920.0f, 112.0f};
constexpr float kRowBarWidth = 400.0f;
constexpr Vec2 kRowButtonSize{180.0f, 70.0f};
constexpr float kRowButtonX = 350.0f;
constexpr float kClaimedBarWidth = 420.0f;
constexpr Vec2 kClaimedBarPosition{-160.0f, -250.0f};
constexpr Vec2 kGiftBoxPosition{180.0f, -250.0f};
constexpr Vec2 kGiftBoxSize{90.0f, 90.0f};
constexpr Vec2 kGiftActionPosition{350.0f, -250.0f};
constexpr float kGiftBoxAnimationTime = 1.0f;

// --- Definitions ---
struct Texts {
    // Pointers that own nothing. Definitions passes string literals, which live as long as the
    // program.
    const char* name;
    const char* description;
};

// Fills the fields that all quest types share. The text keys come from the id, so 101 gives
// quest_name_101 and quest_desc_101, and changing an id also changes which translations are looked
// up. It returns the concrete type so that the helpers below can set their own fields before the
// pointer becomes a Quest.
template <typename T>
std::unique_ptr<T> Make(const char* asset, int id, int tier, int reward, int threshold, Type type, Texts texts)
{
    auto quest = std::make_unique<T>();
    quest->assetName = asset;
    quest->id = id;
    quest->tier = tier;
    quest->coinReward = reward;
    quest->rewardThreshold = threshold;
    quest->messageType = type;
    quest->nameKey = "quest_name_" + std::to_string(id);
    quest->defaultName = texts.name;
    quest->descriptionKey = "quest_desc_" + std::to_string(id);
    quest->description = texts.description;
    return quest;
}

// All level quests listen for a won game; questType tells which wins count. In the list, 0 goes
// with a plain win and 1 with a win without burnt food.
std::unique_ptr<Quest> Level(const char* asset, int id, int tier, int reward, int threshold, int questType, Texts texts)
{
    auto quest = Make<LevelQuest>(asset, id, tier, reward, threshold, Type::OnWinGame, texts);
    quest->questType = questType;
    return quest;
}

// Every booster use arrives as the same message type, so itemType is what separates one item quest
// from another.
std::unique_ptr<Quest> Item(const char* asset, int id, int tier, int reward, int threshold, ItemType item, Texts texts)
{
    auto quest = Make<ItemQuest>(asset, id, tier, reward, threshold, Type::OnUseItem, texts);
    quest->itemType = item;
    return quest;
}

// toTop changes what the threshold counts: with false, quest 304 asks for 1000 gold spent; with
// true, quest 305 asks for 1 ingredient at its top level.
std::unique_ptr<Quest> Upgrade(const char* asset, int id, int tier, int reward, int threshold, Type type, bool toTop,
                               Texts texts)
{
    auto quest = Make<UpgradeQuest>(asset, id, tier, reward, threshold, type, texts);
    quest->isLevelQuest = toTop;
    return quest;
}

// A bar that grows from its left end over a track; returns the fill's rectangle.
engine::RectTransform* MakeBar(engine::Object& parent, std::string name, Vec2 position, Vec2 size)
{
    // The name is copied, not moved, because the fill's name is built from it below.
    engine::Image* track = UiKit::MakeImage(parent, name, position, size, Color::White());
    track->sprite = Sprite::Rounded(kTrackFill, UiKit::kCornerRadius);
    // Neither the track nor the fill takes taps, so a bar never blocks what lies under it.
    track->raycastTarget = false;
    engine::Object* fillObject = UiKit::MakeElement(track->GetObject(), name + "Fill", {}, size);
    auto* rect = fillObject->GetComponent<engine::RectTransform>();
    // Anchor and pivot are both at the middle of the left edge, so a change of width moves only
    // the right end: going from 400 to 200 leaves the left half filled. With a centred pivot the
    // bar would shrink from both sides.
    rect->anchorMin = {0.0f, 0.5f};
    rect->anchorMax = {0.0f, 0.5f};
    rect->pivot = {0.0f, 0.5f};
    // Set after the anchors and the pivot, because the position is measured between them. The bar
    // is built at full width and looks full until a controller sets its width.
    rect->SetAnchoredPosition({0.0f, 0.0f});
    auto* fill = fillObject->AddComponent<engine::Image>();
    fill->sprite = Sprite::Rounded(kBarFill, UiKit::kCornerRadius);
    fill->raycastTarget = false;
    return rect;
}

engine::Button* MakeSmallButton(engine::Object& parent, std::string name, Vec2 position, std::string label,
                                Color fill = UiKit::kButtonFill)
{
    engine::Button* button = UiKit::MakeButton(parent, std::move(name), position, kRowButtonSize, std::move(label), fill);
    // The label can be null, hence the check. Without wrapping, a long translation stays on one
    // line in the 70-unit button.
    if (engine::Text* text = UiKit::ButtonLabel(*button)) {
        text->fontSize = UiKit::kSmallFontSize;
        text->wrap = false;
    }
    return button;
}

// Builds one quest row and adds it to the panel. The index selects the height, the quest and the
// ad placement and is not checked, so it must be from 0 to kTierCount - 1.
void BuildRow(engine::Object& body, QuestPanelController& panel, int index)
{
    engine::Engine& engine = body.GetEngine();
    const std::string suffix = std::to_string(index);
    engine::Object* root = UiKit::MakeElement(body, "QuestRowHolder_" + suffix, {0.0f, kRowY[index]}, kRowSize);
    // The controller sits on the outer holder and the visible parts on the inner content, so the
    // content can be hidden while the controller's own object stays active.
    auto* row = root->AddComponent<QuestElementController>();
    row->questIndex = index;
    row->adsName = std::string(QuestController::kAdsPlacements[static_cast<std::size_t>(index)]);
    row->panel = &panel;
    engine::Image* content = UiKit::MakeImage(*root, std::string(QuestTemplates::kRow) + suffix, {}, kRowSize,
                                              Color::White());
    content->sprite = Sprite::Rounded(kRowFill, 0.2f);
    engine::Object& box = content->GetObject();
    row->content = &box;
    // The positions are centres, chosen so that texts and bar start on one line: -200 - 240 = -440
    // for the labels and -240 - 200 = -440 for the bar.
    row->tittle = MakeLeftLabel(box, "Name", {-200.0f, 32.0f}, {480.0f, 40.0f}, 28, true);
    row->description = MakeLeftLabel(box, "Description", {-200.0f, -2.0f}, {480.0f, 34.0f}, 22);
    row->progressBar = MakeBar(box, "Progress", {-240.0f, -36.0f}, {kRowBarWidth, 26.0f});
    // Same place and size as the bar and made after it, so the count is drawn across it.
    row->progressText = UiKit::MakeLabel(box, "ProgressText", {-240.0f, -36.0f}, {kRowBarWidth, 26.0f}, "", 20,
                                         UiKit::kTextDark);
    UiKit::MakeEmoji(box, "RewardIcon", {105.0f, 0.0f}, {44.0f, 44.0f}, kCoinGlyph);
    row->rewardText = MakeLeftLabel(box, "Reward", {185.0f, 0.0f}, {110.0f, 44.0f}, UiKit::kBodyFontSize, true);
    // Claim, video refresh, ruby refresh and tick all use kRowButtonX and cover each other. The
    // row gets a pointer to each so that it can show one and hide the rest; a new state needs the
    // same treatment.
    engine::Button* claim = MakeSmallButton(box, std::string(QuestTemplates::kRowClaim) + suffix, {kRowButtonX, 0.0f},
                                            UiKit::Localize(engine, "quest_claim"));
    // The raw pointer is enough here: the row component is on the holder above the button and
    // lives as long as it does.
    claim->onClick.AddListener(*row, [row] { row->OnClickClaim(); });
    row->claimBtn = &claim->GetObject();
    engine::Button* video =
        MakeSmallButton(box, std::string(QuestTemplates::kRowVideoRefresh) + suffix, {kRowButtonX, 0.0f},
                        std::string(kVideoGlyph) + " " + UiKit::Localize(engine, "quest_refresh"),
                        UiKit::kAlertButtonFill);
    video->onClick.AddListener(*row, [row] { row->OnClickAdsRefresh(); });
    row->adsRefreshBtn = &video->GetObject();
    // The price shown comes from the controller's constant, so the label follows when that number
    // changes.
    engine::Button* ruby = MakeSmallButton(
        box, std::string(QuestTemplates::kRowRubyRefresh) + suffix, {kRowButtonX, 0.0f},
        std::string(kRubyGlyph) + std::to_string(QuestElementController::kRefreshRubies) + " " +
            UiKit::Localize(engine, "quest_refresh"));
    ruby->onClick.AddListener(*row, [row] { row->OnClickRubyRefresh(); });
    row->rubyRefreshBtn = &ruby->GetObject();
    row->tickIcon = &UiKit::MakeEmoji(box, "Tick", {kRowButtonX, 0.0f}, {60.0f, 60.0f}, kTickGlyph)->GetObject();
    // Rows are added in the order they are built, so the position in panel.rows equals questIndex
    // as long as the caller counts up from 0.
    panel.rows.emplace_back(row);
}

// Builder for the panel template; it gets an empty root and has to add everything, starting with
// the rectangle that stretches it over its parent. The panel component is created before the
// dialog's contents because the rows and the click listeners need its pointer.
void BuildQuestPanel(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* panel = root.AddComponent<QuestPanelController>();
    const UiKit::Panel box =
        MakeTitledPanel(root, "QuestDialog", kBoxSize, kTitlePosition, kTitleSize, "daily_quest_tittle");
    MakeCloseButton(*box.body, QuestTemplates::kQuestClose, kClosePosition)
        ->onClick.AddListener(*panel, [panel] { panel->OnClickClose(); });
    engine::Text* ends = UiKit::MakeLabel(*box.body, "MissionEnds", kEndsPosition, kLineSize, "", 26, UiKit::kTextDark);
    // Right-aligned text ends at -105 + 160 = 55 and the countdown starts at 230 - 160 = 70, so
    // the two read as one line whatever the length of the first.
    ends->alignment = engine::Text::Align::Right;
    panel->questTittle = ends;
    engine::Text* countDown = MakeLeftLabel(*box.body, "CountDown", kCountDownPosition, kLineSize, 26, true);
    panel->countDownText = countDown;
    for (int i = 0; i < QuestController::kTierCount; ++i) {
        BuildRow(*box.body, *panel, i);
    }
    // The overall bar is kept as the rectangle of its fill, like those of the rows, and its text
    // is laid over it in the same way.
    panel->progressMask = MakeBar(*box.body, "ClaimedBar", kClaimedBarPosition, {kClaimedBarWidth, 34.0f});
    panel->questProgressText = UiKit::MakeLabel(*box.body, "ClaimedText", kClaimedBarPosition,
                                                {kClaimedBarWidth, 34.0f}, "", 22, UiKit::kTextDark);
    engine::Image* gift = UiKit::MakeEmoji(*box.body, "GiftBox", kGiftBoxPosition, kGiftBoxSize, kGiftGlyph);
    auto* skeleton = gift->GetObject().AddComponent<engine::SkeletonAnimation>();
    // The box has no real skeleton: each animation is a name with a length of one second, and
    // SetLook gives that name the picture to show. A new animation needs an entry in both places,
    // under the name the controller plays.
    skeleton->skeletonData.animations = {{std::string(QuestPanelController::kIdleAnimation), kGiftBoxAnimationTime},
                                         {std::string(QuestPanelController::kOpenAnimation), kGiftBoxAnimationTime}};
    // A weak reference, so the animation does not keep the image alive.
    skeleton->targetImage = engine::WeakRef<engine::Image>(gift);
    skeleton->SetLook(std::string(QuestPanelController::kIdleAnimation), Sprite::Emoji(kGiftGlyph));
    skeleton->SetLook(std::string(QuestPanelController::kOpenAnimation), Sprite::Emoji(kOpenGiftGlyph));
    panel->giftBox = skeleton;
    // The button, the tick and the guide text share kGiftActionPosition, one for each state of the
    // gift, so the panel has to show them one at a time.
    engine::Button* open = MakeSmallButton(*box.body, std::string(QuestTemplates::kFinalGiftButton),
                                           kGiftActionPosition, UiKit::Localize(engine, "quest_open_gift"));
    open->onClick.AddListener(*panel, [panel] { panel->OnClickClaim(); });
    panel->claimBtn = &open->GetObject();
    panel->tick = &UiKit::MakeEmoji(*box.body, "GiftTick", kGiftActionPosition, {60.0f, 60.0f}, kTickGlyph)->GetObject();
    engine::Text* guide = UiKit::MakeLabel(*box.body, "GiftGuide", kGiftActionPosition, {260.0f, 70.0f},
                                           UiKit::Localize(engine, "quest_gift_guide"), 20, UiKit::kTextDark);
    panel->guideText = &guide->GetObject();
    // The animator that came with the dialog box is passed on, so the panel moves the box and not
    // the full-screen root.
    panel->anim = box.animator;
}

// The root covers its whole parent, so the hand's position uses the same centre-based units as the
// menu button it points at.
void BuildTutorialHand(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->Stretch();
    engine::Image* hand = UiKit::MakeImage(root, "QuestHandButton", kHandPosition, kHandSize, Color::White());
    hand->sprite = Sprite::Emoji(kHandGlyph);
    // No listener is attached here; a tap has no effect until the code that creates the hand adds
    // one.
    hand->GetObject().AddComponent<engine::Button>();
}

// The component sits on the holder, which stays active, and everything visible is in the body.
// That lets the note be hidden and shown without switching off the component that does it.
void BuildFloatUpNote(engine::Object& canvas, QuestMenuController& menu)
{
    engine::Object* holder = UiKit::MakeElement(canvas, "QuestFloatUp", kNotePosition, kNoteSize);
    auto* note = holder->AddComponent<QuestFloatUpNotification>();
    engine::Image* box = UiKit::MakeImage(*holder, "QuestNote", {}, kNoteSize, Color::White());
    box->sprite = Sprite::Rounded(kNoteFill, 0.2f);
    // The box lets taps through to the menu behind it while the note is up.
    box->raycastTarget = false;
    engine::Object& body = box->GetObject();
    auto* animator = body.AddComponent<engine::Animator>();
    engine::PanelAnimations::AddTo(*animator);
    note->anim = animator;
    note->note = &body;
    note->tittle = MakeLeftLabel(body, "Name", {-40.0f, 38.0f}, {500.0f, 40.0f}, 28, true);
    note->description = MakeLeftLabel(body, "Description", {-40.0f, 4.0f}, {500.0f, 32.0f}, 22);
    note->progressBar = MakeBar(body, "Progress", {-40.0f, -38.0f}, {kNoteBarWidth, 28.0f});
    // The full width is stored apart from the bar because the bar's own width changes with
    // progress. Both must come from the same constant, or a finished quest would not fill the
    // track.
    note->originProgressWidth = kNoteBarWidth;
    note->progressText = UiKit::MakeLabel(body, "ProgressText", {-40.0f, -38.0f}, {kNoteBarWidth, 28.0f}, "", 20,
                                          UiKit::kTextDark);
    note->tickImage = &UiKit::MakeEmoji(body, "Tick", {250.0f, 0.0f}, {64.0f, 64.0f}, kTickGlyph)->GetObject();
    // Hidden once everything is wired, so the menu opens without a note.
    body.SetActive(false);
    menu.floatUpNotification = note;
}

}  // namespace

// Makes new quest objects on each call and hands them to the caller. The numbers after the asset
// name are id, tier, reward and threshold; all are ints, so a swap would still compile. In (102,
// 1, 100, 150) the quest pays 100 and asks for 150. The first digit of an id is its tier, and each
// tier has one reward: 100, 250 or 500.
std::vector<std::unique_ptr<Quest>> QuestTemplates::Definitions()
{
    std::vector<std::unique_ptr<Quest>> quests;
    // Tier 1: one won level does any of them.
    quests.push_back(Level("Quest Win Level", 101, 1, 100, 1, 0, {"Winner", "Win {0} level"}));
    quests.push_back(Make<CoinQuest>("Quest Earn Gold", 102, 1, 100, 150, Type::OnCoinChange,
                                     {"Gold digger", "Earn {0} gold"}));
    quests.push_back(Make<CommonQuest>("Quest Serve Dishes", 103, 1, 100, 10, Type::OnFoodServed,
                                       {"Busy kitchen", "Serve {0} dishes"}));
    // Tier 2.
    quests.push_back(Level("Quest Win Levels", 201, 2, 250, 3, 0, {"On a roll", "Win {0} levels"}));
    // The last two numbers are the threshold and then questType: 2 wins of type 1. The wording is
    // fixed to the threshold ("levels" for 2, "level" for 1), so adjust the text when changing it.
    quests.push_back(Level("Quest No Burning", 202, 2, 250, 2, 1,
                           {"Nothing burnt", "Win {0} levels without burning food"}));
    quests.push_back(Item("Quest Anti Overcook", 203, 2, 250, 1, ItemType::Anti_OverCook,
                          {"Safety first", "Use the anti-overcook booster {0} time"}));
    quests.push_back(Make<CommonQuest>("Quest Happy Customers", 204, 2, 250, 30, Type::OnOrderCompleted,
                                       {"Regulars", "Complete {0} orders"}));
    // The same kind of quest as 102 with a higher threshold, 600 instead of 150; separate ids keep
    // their texts apart.
    quests.push_back(Make<CoinQuest>("Quest Earn More Gold", 205, 2, 250, 600, Type::OnCoinChange,
                                     {"Savings", "Earn {0} gold"}));
    // Tier 3.
    quests.push_back(Level("Quest Nobody Left", 301, 3, 500, 3, 3,
                           {"Nobody waits", "Win {0} levels without a customer leaving"}));
    quests.push_back(Level("Quest No Waste", 302, 3, 500, 2, 2,
                           {"No waste", "Win {0} levels without throwing food away"}));
    quests.push_back(Level("Quest Replay Stars", 303, 3, 500, 2, 4,
                           {"Perfectionist", "Win {0} levels that already have three stars"}));
    quests.push_back(Upgrade("Quest Machine Gold", 304, 3, 500, 1000, Type::OnUpgradeMachine, false,
                             {"Investor", "Spend {0} gold on machine upgrades"}));
    quests.push_back(Upgrade("Quest Ingredient Top", 305, 3, 500, 1, Type::OnUpgradeIngredient, true,
                             {"Finest produce", "Upgrade {0} ingredient to the top level"}));
    quests.push_back(Item("Quest Double Coin", 306, 3, 500, 2, ItemType::Double_Coin,
                          {"Twice the pay", "Use the double-coin booster {0} times"}));
    return quests;
}

// The note is not registered because it is built once with the button; the panel and the hand are
// made later, by name.
void QuestTemplates::Register(engine::Engine& engine)
{
    engine.Templates().Register(std::string(kQuestPanel), BuildQuestPanel);
    engine.Templates().Register(std::string(kQuestTutorialHand), BuildTutorialHand);
}

// The overlay must be a child of the canvas, because its sibling index is used to order the
// holder. With the overlay at 5, the holder takes 5 and the overlay moves to 6, so it is drawn
// later.
void QuestTemplates::PlaceMenuButton(engine::Object& canvas, engine::Object& overlay)
{
    engine::Engine& engine = canvas.GetEngine();
    Register(engine);
    engine::Object* holder = UiKit::MakeElement(canvas, "QuestMenu", {}, {});
    holder->GetComponent<engine::RectTransform>()->Stretch();
    // Under the popup layer, so popups cover the button.
    holder->SetSiblingIndex(overlay.SiblingIndex());
    auto* menu = holder->AddComponent<QuestMenuController>();
    engine::Button* button = UiKit::MakeButton(*holder, std::string(kQuestButton), kButtonPosition, kButtonSize,
                                               std::string(kScrollGlyph) + " " + UiKit::Localize(engine, "menu_quests"));
    if (engine::Text* label = UiKit::ButtonLabel(*button)) {
        label->fontSize = kButtonFontSize;
        label->wrap = false;
    }
    button->onClick.AddListener(*menu, [menu] { menu->OnClickQuestBtn(); });
    menu->questBtn = &button->GetObject();
    // The dots and the lock are children of the button, so they move and hide with it. All three
    // start hidden, and the menu controller gets their objects to switch them on.
    engine::Image* claimDot = UiKit::MakeImage(button->GetObject(), std::string(kClaimDot), kClaimDotPosition, kDotSize,
                                               Color::White());
    claimDot->sprite = Sprite::Circle(kDotFill);
    // A tap on the dot has to reach the button under it.
    claimDot->raycastTarget = false;
    claimDot->GetObject().SetActive(false);
    menu->questCompletedNoti = &claimDot->GetObject();
    engine::Image* newDot = UiKit::MakeImage(button->GetObject(), std::string(kNewDot), kNewDotPosition, kDotSize,
                                             Color::White());
    newDot->sprite = Sprite::Circle(kNewDotFill);
    newDot->raycastTarget = false;
    newDot->GetObject().SetActive(false);
    menu->newQuestNoti = &newDot->GetObject();
    engine::Image* lock = UiKit::MakeEmoji(button->GetObject(), std::string(kLock), kLockPosition, kLockSize, kLockGlyph);
    lock->GetObject().SetActive(false);
    menu->lockLevel = &lock->GetObject();
    menu->questPanelTemplate = std::string(kQuestPanel);
    menu->questIconTutorialTemplate = std::string(kQuestTutorialHand);
    // The menu is given the popup layer and not the canvas its button is on, so what it opens
    // there covers the button.
    menu->cameraCanvas = &overlay;
    // The note goes under the same holder and therefore also stays below popups.
    BuildFloatUpNote(*holder, *menu);
}

// Shows the real menu with quest data prepared for it. The stores are made before the menu so that
// its components can find them.
void QuestTemplates::BuildPreview(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    // An existing DataController means the stores already run, and a second set would compete with
    // them. In that case QuestPreviewSetup is not added either and the menu shows the state that
    // is there.
    if (!DataController::Instance(engine)) {
        engine::Object* stores = scene.CreateObject("PreviewStores");
        stores->AddComponent<MessageManager>();
        stores->AddComponent<UIController>();
        stores->AddComponent<AchivementController>();
        stores->AddComponent<LevelDataController>();
        stores->AddComponent<DataController>();
        // The controller takes over the quests; they are assigned right after it is created,
        // before QuestPreviewSetup is added.
        stores->AddComponent<QuestController>()->registerQuests = Definitions();
        stores->AddComponent<QuestPreviewSetup>();
        scene.CreateObject("PreviewAds")->AddComponent<AdsController>();
    }
    MainMenuScene::Build(scene);
}

}  // namespace game
