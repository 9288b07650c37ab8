/*
 * Builds the reward popup, the reward item props, the surprise box and the two ruby popups in code
 * and wires their widgets to the controllers that drive them. Registration stores builder
 * functions under template names; instantiating a name then runs its builder on a root object, so
 * registration has to come before placing. A popup builder puts its controller on the root, builds
 * a panel below it, and adds button listeners that call back into the controller. The panel starts
 * inactive while the builder leaves the root active. The preview scene looks the controllers up by
 * type on a click and hands them sample values.
 */
#include "game/scenes/RewardPopupTemplates.h"

#include <array>
#include <string>

#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/KitchenPreviewSetup.h"
#include "game/menu/ChallengeBoxPanelController.h"
#include "game/monetisation/ChallengePackController.h"
#include "game/menu/RewardPanelController.h"
#include "game/menu/RubyPopups.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/level/OfferParts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// Escaped UTF-8 bytes keep these emoji independent of the encoding the compiler assumes for the
// source file.
constexpr const char* kCoinGlyph = "\xF0\x9F\xAA\x99";
constexpr const char* kRubyGlyph = "\xF0\x9F\x92\x8E";
constexpr const char* kEnergyGlyph = "\xE2\x9A\xA1";
// By icon index: the generic gift, then the boosters and the ice cream.
constexpr std::array<const char*, RewardPanelController::kIconCount> kItemGlyphs = {
    "\xF0\x9F\x8E\x81",  // gift
    "\xF0\x9F\xA7\xAF",  // fire extinguisher
    "\xF0\x9F\x92\xB0",  // money bag
    "\xE2\x8F\xB1",      // stopwatch
    "\xF0\x9F\x91\xA5",  // customers
    "\xF0\x9F\x92\x96",  // heart
    "\xF0\x9F\x8D\xAE",  // pudding
    "\xE2\x9A\xA1",      // lightning
    "\xF0\x9F\xA4\x96",  // robot
    "\xF0\x9F\x8D\xA6",  // ice cream
};

// Positions are offsets from the centre of the panel body, with y pointing up. This box reaches
// from -250 to 250, so the title at 190 lies near its top and the button row at -175 near its
// foot.
constexpr engine::Vec2 kRewardBoxSize{780.0f, 500.0f};
constexpr engine::Vec2 kTitlePosition{0.0f, 190.0f};
constexpr engine::Vec2 kWideLine{700.0f, 70.0f};
// Cards are 200 wide and the row of three is spaced 230 apart, which leaves gaps of 30. That row
// covers -330 to 330 and fits the box, which ends at 390 on either side. Widening a card means
// moving the slot positions too.
constexpr engine::Vec2 kCardSize{200.0f, 200.0f};
constexpr float kCardY = 20.0f;
// Measured from the card's centre: the icon covers y -25 to 75 and the label -90 to -34, so the
// two stay clear of each other and inside the card's 100 either way.
constexpr engine::Vec2 kCardIconPosition{0.0f, 25.0f};
constexpr engine::Vec2 kCardIconSize{100.0f, 100.0f};
constexpr engine::Vec2 kCardLabelPosition{0.0f, -62.0f};
constexpr engine::Vec2 kCardLabelSize{190.0f, 56.0f};
constexpr engine::Color kCardFill = engine::Color::Hex(0xF6D8AE);
// Slot 0 alone, slots 1-2 as a pair, slots 3-5 as a row of three.
constexpr std::array<float, RewardPanelController::kSlotCount> kSlotX = {0.0f, -115.0f, 115.0f, -230.0f, 0.0f, 230.0f};
constexpr engine::Vec2 kButtonRow{0.0f, -175.0f};
// Shared by the reward popup and both ruby popups, so a change moves the button pairs of all
// three.
constexpr float kButtonPairX = 155.0f;
constexpr engine::Vec2 kPropSize{56.0f, 56.0f};

constexpr engine::Vec2 kRubyBoxSize{620.0f, 400.0f};
constexpr engine::Vec2 kRubyTitlePosition{0.0f, 140.0f};
constexpr engine::Vec2 kRubyLinePosition{0.0f, 50.0f};
constexpr engine::Vec2 kRubyAmountPosition{0.0f, -30.0f};
constexpr engine::Vec2 kRubyAmountSize{300.0f, 60.0f};
constexpr engine::Vec2 kRubyButtonRow{0.0f, -130.0f};

constexpr const char* kBoxGlyph = "\xF0\x9F\x8E\x81";
constexpr const char* kOpenBoxGlyph = "\xF0\x9F\x8E\x89";
// The title covers y 165 to 235, the description 95 to 165 and the box image -170 to 50. Title and
// description touch without overlapping, so making the lines taller needs new positions.
constexpr engine::Vec2 kBoxPanelSize{680.0f, 520.0f};
constexpr engine::Vec2 kBoxTitlePosition{0.0f, 200.0f};
constexpr engine::Vec2 kBoxDescriptionPosition{0.0f, 130.0f};
constexpr engine::Vec2 kBoxPosition{0.0f, -60.0f};
constexpr engine::Vec2 kBoxSize{220.0f, 220.0f};
// The box's "start" animation, matching the time the box takes to open.
constexpr float kBoxStartDuration = 2.0f;

// Five buttons of 220 at a spacing of 240 leave gaps of 20, and the whole row runs from -590 to
// 590.
constexpr engine::Vec2 kPreviewRow{0.0f, -320.0f};
constexpr engine::Vec2 kPreviewButtonSize{220.0f, 64.0f};
constexpr float kPreviewSpacing = 240.0f;

// Both the registration and the popup's list of prop names go through here, so the two can't drift
// apart. Index 3 gives "RewardItemProp_3".
std::string ItemPropName(std::size_t index)
{
    return std::string(RewardPopupTemplates::kItemPropPrefix) + std::to_string(index);
}

// Builds one hidden card and returns its object for the popup's slot list. The slot indexes kSlotX
// without a check, so it must be below kSlotCount. The caller gets no separate pointer to the icon
// or the amount, so treat the names and order of these children as part of the contract with the
// popup.
engine::Object* MakeCard(engine::Object& body, std::size_t slot)
{
    engine::Image* card = UiKit::MakeImage(body, std::string(RewardPopupTemplates::kCardPrefix) + std::to_string(slot),
                                           {kSlotX[slot], kCardY}, kCardSize, engine::Color::White());
    card->sprite = engine::Sprite::Rounded(kCardFill, UiKit::kCornerRadius * 0.5f);
    engine::Object& object = card->GetObject();
    UiKit::MakeImage(object, "Icon", kCardIconPosition, kCardIconSize, engine::Color::White())->raycastTarget = false;
    UiKit::MakeLabel(object, "Amount", kCardLabelPosition, kCardLabelSize, "0", UiKit::kHeadingFontSize,
                     UiKit::kTextDark)
        ->bold = true;
    // Hidden here because the slots overlap: slots 0 and 4 share x 0, so the one-card, two-card
    // and three-card layouts can't be visible together.
    object.SetActive(false);
    return &object;
}

// Adds the controller first, since the listeners capture it, then fills its fields with the
// widgets. Claiming has two buttons with the same text and handler: one centred to stand alone,
// and one on the left that makes a pair with the video button on the right.
void BuildRewardPanel(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* popup = root.AddComponent<RewardPanelController>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "RewardDialog", kRewardBoxSize);
    UiKit::MakeLabel(*panel.body, "RewardTitle", kTitlePosition, kWideLine, UiKit::Localize(engine, "reward_title"),
                     UiKit::kHeadingFontSize, UiKit::kTextDark)
        ->bold = true;
    // The position in rewardElements is the slot number used by kSlotX, so both must keep the same
    // order: 0 alone, 1 and 2 as the pair, 3 to 5 as the row.
    for (std::size_t slot = 0; slot < RewardPanelController::kSlotCount; ++slot) {
        popup->rewardElements[slot] = MakeCard(*panel.body, slot);
    }
    popup->coinIcon = engine::Sprite::Emoji(kCoinGlyph);
    popup->rubyIcon = engine::Sprite::Emoji(kRubyGlyph);
    popup->energyIcon = engine::Sprite::Emoji(kEnergyGlyph);
    // Icon and prop share one index, so itemIcons[4] and itemProps[4] show the same glyph. When
    // kIconCount grows, add a glyph as well: an array with too few initialisers fills up with null
    // pointers.
    for (std::size_t index = 0; index < kItemGlyphs.size(); ++index) {
        popup->itemIcons[index] = engine::Sprite::Emoji(kItemGlyphs[index]);
        popup->itemProps[index] = ItemPropName(index);
    }
    const std::string claimText = UiKit::Localize(engine, "reward_claim");
    engine::Button* claim = UiKit::MakeButton(*panel.body, std::string(RewardPopupTemplates::kClaimButton), kButtonRow,
                                              UiKit::kButtonSize, claimText);
    engine::Button* claim1 = UiKit::MakeButton(*panel.body, std::string(RewardPopupTemplates::kClaim1Button),
                                               {-kButtonPairX, kButtonRow.y}, UiKit::kButtonSize, claimText);
    engine::Button* video = UiKit::MakeButton(*panel.body, std::string(RewardPopupTemplates::kVideoButton),
                                              {kButtonPairX, kButtonRow.y}, UiKit::kButtonSize,
                                              "\xE2\x96\xB6 " + UiKit::Localize(engine, "reward_watch_double"),
                                              UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    // The listeners hold a raw pointer to the popup. It sits on the root above these buttons, so
    // they belong to one object tree.
    claim->onClick.AddListener(*popup, [popup] { popup->OnClickClaim(); });
    claim1->onClick.AddListener(*popup, [popup] { popup->OnClickClaim(); });
    video->onClick.AddListener(*popup, [popup] { popup->OnClickWatchAds(); });
    popup->claimBtn = claim;
    popup->claim1Btn = claim1;
    popup->videoRewardBtn = video;
    popup->rewardPanel = panel.root;
    popup->anim = panel.animator;
    panel.root->SetActive(false);
}

// Builds a small picture that takes no taps, so it can't block a button it passes over. The root
// itself carries the image, with no panel and no listeners.
void BuildItemProp(engine::Object& root, const char* glyph)
{
    root.AddComponent<engine::RectTransform>()->sizeDelta = kPropSize;
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Emoji(glyph);
    image->raycastTarget = false;
    root.AddComponent<RewardItemProp>();
}

// Carries pointers from the shared ruby layout back to the builder that wires them. It owns
// nothing: the widgets belong to the object tree under the root.
struct RubyPanelParts {
    UiKit::Panel panel;
    engine::Text* line = nullptr;
    engine::Text* amount = nullptr;
    engine::Button* confirm = nullptr;
    engine::Button* close = nullptr;
};

// Lays out what the two ruby popups share and leaves the behaviour to the caller, which adds its
// own controller and connects the buttons. The root's RectTransform is added here, so callers
// don't add one. The line starts empty and the amount at "0" until someone fills them.
RubyPanelParts BuildRubyPanel(engine::Object& root, std::string name, std::string_view titleKey,
                              std::string confirmName, std::string_view confirmKey, std::string closeName)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    RubyPanelParts parts;
    parts.panel = UiKit::MakePanel(root, std::move(name), kRubyBoxSize);
    engine::Object& body = *parts.panel.body;
    UiKit::MakeLabel(body, "Title", kRubyTitlePosition, kWideLine, UiKit::Localize(engine, titleKey),
                     UiKit::kHeadingFontSize, UiKit::kTextDark)
        ->bold = true;
    parts.line = UiKit::MakeLabel(body, "Line", kRubyLinePosition, kWideLine, "", UiKit::kBodyFontSize);
    // Placed relative to the amount so the two move together: 0 - 90 puts the icon at x -90, at
    // the same height of -30.
    UiKit::MakeImage(body, "RubyIcon", {kRubyAmountPosition.x - 90.0f, kRubyAmountPosition.y}, {60.0f, 60.0f},
                     engine::Color::White())
        ->sprite = engine::Sprite::Emoji(kRubyGlyph);
    parts.amount = UiKit::MakeLabel(body, "RubyAmount", kRubyAmountPosition, kRubyAmountSize, "0",
                                    UiKit::kHeadingFontSize, UiKit::kTextDark);
    parts.amount->bold = true;
    parts.confirm = UiKit::MakeButton(body, std::move(confirmName), {kButtonPairX, kRubyButtonRow.y},
                                      UiKit::kButtonSize, UiKit::Localize(engine, confirmKey));
    parts.close = UiKit::MakeButton(body, std::move(closeName), {-kButtonPairX, kRubyButtonRow.y}, UiKit::kButtonSize,
                                    UiKit::Localize(engine, "ruby_popup_close"), UiKit::kAlertButtonFill,
                                    UiKit::kAlertButtonOutline);
    parts.panel.root->SetActive(false);
    return parts;
}

// Here the free text line becomes goldAmount, so the controller can write to both the line and the
// ruby amount.
void BuildUpgradeWithRuby(engine::Object& root)
{
    auto* popup = root.AddComponent<UpgradeWithRubyPanel>();
    RubyPanelParts parts = BuildRubyPanel(root, "UpgradeWithRubyDialog", "upgrade_with_ruby_title",
                                          std::string(RewardPopupTemplates::kUpgradeButton), "upgrade_with_ruby_pay",
                                          std::string(RewardPopupTemplates::kUpgradeCloseButton));
    parts.confirm->onClick.AddListener(*popup, [popup] { popup->OnClickUpgrade(); });
    parts.close->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
    popup->panel = parts.panel.root;
    popup->anim = parts.panel.animator;
    popup->goldAmount = parts.line;
    popup->rubyAmount = parts.amount;
}

// Unlike the upgrade popup, the line holds a fixed message set at build time, so the controller
// receives just the ruby amount to change.
void BuildNeedRuby(engine::Object& root)
{
    auto* popup = root.AddComponent<NeedRubyPanel>();
    RubyPanelParts parts = BuildRubyPanel(root, "NeedRubyDialog", "need_ruby_title",
                                          std::string(RewardPopupTemplates::kNeedRubyBuyButton), "need_ruby_buy",
                                          std::string(RewardPopupTemplates::kNeedRubyCloseButton));
    parts.line->text = UiKit::Localize(root.GetEngine(), "need_ruby_message");
    parts.confirm->onClick.AddListener(*popup, [popup] { popup->OnClickBuy(); });
    parts.close->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
    popup->panel = parts.panel.root;
    popup->anim = parts.panel.animator;
    popup->rubyAmount = parts.amount;
}

// Puts image, skeleton animation and button on one object, so the picture that animates is also
// what gets tapped. The image has to exist first because the skeleton targets it. Title and
// description start empty and are handed to the controller.
void BuildChallengeBox(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* box = root.AddComponent<ChallengeBoxPanelController>();
    engine::Engine& engine = root.GetEngine();
    // The pack controller is looked up when the callback runs, not when the box is built, so it
    // may be created later. If there is none, the call does nothing.
    box->startChallengePack = [&engine] {
        if (ChallengePackController* packs = ChallengePackController::Find(engine)) {
            packs->InitChallengePack();
        }
    };
    const UiKit::Panel panel = UiKit::MakePanel(root, "SurpriseBoxDialog", kBoxPanelSize);
    engine::Text* title = UiKit::MakeLabel(*panel.body, "Title", kBoxTitlePosition, kWideLine, "",
                                           UiKit::kHeadingFontSize, UiKit::kTextDark);
    title->bold = true;
    engine::Text* description =
        UiKit::MakeLabel(*panel.body, "Description", kBoxDescriptionPosition, kWideLine, "", UiKit::kBodyFontSize);
    engine::Image* image = UiKit::MakeImage(*panel.body, std::string(RewardPopupTemplates::kChallengeBoxButton),
                                            kBoxPosition, kBoxSize, engine::Color::White());
    image->sprite = engine::Sprite::Emoji(kBoxGlyph);
    // The box itself is the button, so it takes the tap.
    image->raycastTarget = true;
    engine::Object& boxObject = image->GetObject();
    auto* skeleton = boxObject.AddComponent<engine::SkeletonAnimation>();
    // The animation and the look below use the same name constant from the controller. Renaming
    // one alone would separate the 2 second timing from the opened-box picture.
    skeleton->skeletonData.animations = {{std::string(ChallengeBoxPanelController::kBoxAnimation), kBoxStartDuration}};
    skeleton->targetImage = engine::WeakRef<engine::Image>(image);
    skeleton->SetLook(std::string(ChallengeBoxPanelController::kBoxAnimation), engine::Sprite::Emoji(kOpenBoxGlyph));
    auto* button = boxObject.AddComponent<engine::Button>();
    button->onClick.AddListener(*box, [box] { box->OnClickOpen(); });
    box->SurpriseBoxPanel = panel.root;
    box->boxSkeletonGraphic = skeleton;
    box->title = title;
    box->description = description;
    panel.root->SetActive(false);
}

// The preview's layouts.
RewardEntry PreviewReward(std::string_view layout)
{
    // The number of reward kinds selects the layout: gold alone gives one, rubies and energy time
    // give two, gold and two items give three. The last branch has rubies and three items, four
    // kinds, which is more than the row of three holds. It also catches any unknown layout name.
    RewardEntry reward;
    if (layout == RewardPopupTemplates::kPreviewOne) {
        reward.gold = 250;
    } else if (layout == RewardPopupTemplates::kPreviewTwo) {
        reward.rubies = 10;
        reward.unlimitedEnergyTime = 15;
    } else if (layout == RewardPopupTemplates::kPreviewThree) {
        reward.gold = 100;
        // Ids and amounts are parallel lists, so both need the same length: 100000 goes with 1 and
        // 110000 with 2.
        reward.itemIds = {100000, 110000};
        reward.itemAmounts = {1, 2};
    } else {
        reward.rubies = 10;
        reward.itemIds = {100000, 100300, 101000};
        reward.itemAmounts = {1, 1, 1};
    }
    return reward;
}

}  // namespace

// Fills the engine's template registry and creates no objects. Run it before Place, which
// instantiates four of these names.
void RewardPopupTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    templates.Register(std::string(kRewardPanel), BuildRewardPanel);
    templates.Register(std::string(kUpgradeWithRubyPanel), BuildUpgradeWithRuby);
    templates.Register(std::string(kNeedRubyPanel), BuildNeedRuby);
    templates.Register(std::string(kChallengeBoxPanel), BuildChallengeBox);
    for (std::size_t index = 0; index < kItemGlyphs.size(); ++index) {
        // The lambda copies the pointer, not the loop variable. It stays valid after the loop
        // because it points to a string literal.
        const char* glyph = kItemGlyphs[index];
        templates.Register(ItemPropName(index), [glyph](engine::Object& root) { BuildItemProp(root, glyph); });
    }
    // The ruby popups reach the levels' ruby pack popup while the menu has no shop.
    RegisterOfferTemplates(engine);
}

// Needs Register to have run on the same engine. The item props are not placed here; the reward
// popup holds their template names instead.
void RewardPopupTemplates::Place(engine::Object& overlay)
{
    engine::Engine& engine = overlay.GetEngine();
    engine.Instantiate(kRewardPanel, &overlay);
    engine.Instantiate(kUpgradeWithRubyPanel, &overlay);
    engine.Instantiate(kNeedRubyPanel, &overlay);
    engine.Instantiate(kChallengeBoxPanel, &overlay);
}

// Brings the stores in first, then builds the menu, then lays its own canvas with the buttons over
// it. It places no popups itself: the buttons search the engine for them on a click and do nothing
// if none is found.
void RewardPopupTemplates::BuildPreview(engine::Scene& scene)
{
    KitchenPreviewSetup::BringStores(scene);
    engine::Engine& engine = scene.GetEngine();
    MainMenuScene::Build(scene);
    engine::Object* canvas = UiKit::MakeCanvas(scene, "PreviewCanvas", 10);
    const std::array<std::string_view, 4> layouts = {kPreviewOne, kPreviewTwo, kPreviewThree, kPreviewMerged};
    const std::array<const char*, 4> labels = {"1 card", "2 cards", "3 cards", "merged"};
    for (std::size_t index = 0; index < layouts.size(); ++index) {
        // Centres a row of five: indices 0 to 3 give x -480, -240, 0 and 240, and the box button
        // takes the fifth place at 480.
        const float x = (static_cast<float>(index) - 2.0f) * kPreviewSpacing;
        const std::string_view layout = layouts[index];
        engine::Button* button = UiKit::MakeButton(*canvas, std::string(layout), {x, kPreviewRow.y},
                                                   kPreviewButtonSize, labels[index]);
        // The captured layout is a view of a static constant, so it outlives the local array it
        // was read from. With no controller around, the button itself is passed as the listener's
        // target.
        button->onClick.AddListener(*button, [&engine, layout] {
            if (auto* popup = engine.FindObjectOfType<RewardPanelController>()) {
                popup->Init(PreviewReward(layout), true, "default", nullptr);
            }
        });
    }
    const float boxX = 2.0f * kPreviewSpacing;
    engine::Button* box = UiKit::MakeButton(*canvas, std::string(kPreviewBox), {boxX, kPreviewRow.y},
                                            kPreviewButtonSize, "box");
    box->onClick.AddListener(*box, [&engine] {
        if (auto* surprise = engine.FindObjectOfType<ChallengeBoxPanelController>()) {
            surprise->Init(false, 0, 10, 30);
        }
    });
}

}  // namespace game
