/*
 * Builds the menu's interface for the two event restaurants: a button with a countdown, a level
 * list with a detail side, and the rows, reward boxes and introductions that are spawned later.
 * Place is the entry point; it registers the spawned pieces as templates, then makes the buttons
 * and one hidden list for each event. The pieces find each other by template name: a list names
 * its row, a row its box, and a box and a button their introduction. Each name carries the event's
 * chapter number, which keeps the two events apart. BuildPreview opens the first event's list on a
 * progress with some levels won.
 */
#include "game/scenes/EventSelectorTemplates.h"

#include <array>

#include "game/data/EventDataController.h"
#include "game/kitchen/KitchenPreviewSetup.h"
#include "game/menu/EventLevelSelectorController.h"
#include "game/menu/ItemBtnController.h"
#include "game/scenes/BoosterTemplates.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/scenes/LevelSlotParts.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// The position in this array is also the position in kEventGlyphs, kEventButtonX and the arrays of
// EventButtonsController, so a further event needs an entry in each of them.
constexpr std::array<int, 2> kEvents = {EventWindow::kFirstEvent, EventWindow::kSecondEvent};
constexpr std::array<const char*, 2> kEventGlyphs = {"🍰", "🍜"};
constexpr engine::Vec2 kPanelSize{1220.0f, 610.0f};
constexpr engine::Vec2 kPanelOffset{0.0f, -45.0f};
// Across the panel, whose edges lie at -610 and 610, the list covers -575 to 65 and the detail
// side, 500 wide around 335, covers 85 to 585. That leaves 20 units between them.
constexpr engine::Vec2 kListPosition{-255.0f, -40.0f};
constexpr engine::Vec2 kListSize{640.0f, 460.0f};
constexpr engine::Vec2 kDetailPosition{335.0f, -40.0f};
// One line each, in the row over the restaurant map, left of the zone's title band.
constexpr engine::Vec2 kEventButtonSize{250.0f, 60.0f};
// With a width of 250 the buttons cover -430 to -180 and -160 to 90, which leaves a gap of 20.
constexpr std::array<float, 2> kEventButtonX = {-305.0f, -35.0f};
constexpr float kEventButtonY = 170.0f;
constexpr engine::Vec2 kIntroSize{760.0f, 470.0f};
constexpr engine::Vec2 kCardSize{190.0f, 170.0f};
// Three layouts in one array: slot 0 is a single card in the middle, slots 1 and 2 are a pair, and
// slots 3 to 5 are a row of three. All share one height, so cards of different layouts overlap and
// only one layout can be shown at a time. Cards are 190 wide, which leaves gaps of 40 in the pair
// and 30 in the row of three.
constexpr std::array<float, 6> kCardX = {0.0f, -115.0f, 115.0f, -220.0f, 0.0f, 220.0f};

constexpr engine::Color kListFill = engine::Color::Hex(0x9B5DE5, 0.2f);
constexpr engine::Color kCardFill = engine::Color::Hex(0xFFFFFF, 0.8f);
constexpr engine::Color kEventFill = engine::Color::Hex(0x9B5DE5);
constexpr engine::Color kEventOutline = engine::Color::Hex(0x6A3FA0);

void BuildLevelButton(engine::Object& row, int slot, EventLevelBtnContainer& container)
{
    auto* level = LevelSlotParts::Build<EventLevelBtnController>(row, "EventLevelSlot_", slot, 10.0f);
    engine::Image* key = UiKit::MakeEmoji(level->GetObject(), "Key", {0.0f, -52.0f}, {48.0f, 48.0f}, "🔑");
    // The key starts hidden, and the slot keeps the object so that it can be switched on later.
    key->GetObject().SetActive(false);
    level->key = &key->GetObject();
    // The slot number doubles as the index in the container, so it must run from 0 to 2, as the
    // loop in BuildRow has it.
    container.levelBtns[static_cast<std::size_t>(slot)] = level;
}

void BuildRow(engine::Object& root, int chapter)
{
    auto* rect = root.AddComponent<engine::RectTransform>();
    // Anchored and pivoted at the top centre, so a row's position is the place of its top edge,
    // counted from the top of the list. With both anchors equal, sizeDelta is the row's real size.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1.0f};
    // The height is the selector's own row pitch, so rows set one pitch apart meet without a gap
    // or an overlap.
    rect->sizeDelta = {kListSize.x, static_cast<float>(EventLevelSelectorController::kRowPitch)};
    auto* container = root.AddComponent<EventLevelBtnContainer>();
    // Only the name is stored, and no box is made with the row. It must match the name Register
    // used for the same chapter.
    container->keyBoxTemplate = EventSelectorTemplates::BoxName(chapter);
    for (int slot = 0; slot < 3; ++slot) {
        BuildLevelButton(root, slot, *container);
    }
}

// A gift that is itself the button: the root carries the image, the controller, the button and the
// skeleton, and only the key count is a child.
void BuildBox(engine::Object& root, int chapter)
{
    root.AddComponent<engine::RectTransform>()->sizeDelta = LevelSlotParts::kSize;
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Emoji("🎁");
    // The root's image is what receives the taps for the button.
    image->raycastTarget = true;
    auto* box = root.AddComponent<EventLevelBoxController>();
    root.AddComponent<engine::Button>()->onClick.AddListener(*box, [box] { box->OnClickBox(); });
    auto* skeleton = root.AddComponent<engine::SkeletonAnimation>();
    skeleton->targetImage = engine::WeakRef<engine::Image>(image);
    // The only animation lasts exactly the controller's open delay. Taking both from one constant
    // keeps the visible opening and the controller's timing in step.
    skeleton->skeletonData.animations = {
        {std::string(EventLevelBoxController::kOpenAnimation), static_cast<float>(EventLevelBoxController::kOpenDelay)}};
    // The opening animation has its own picture, so the gift changes its look while it plays.
    skeleton->SetLook(std::string(EventLevelBoxController::kOpenAnimation), engine::Sprite::Emoji("🎉"));
    box->boxSkeleton = skeleton;
    engine::Text* count = UiKit::MakeLabel(root, "EventKeyCount", {0.0f, -70.0f}, {170.0f, 44.0f}, "",
                                           UiKit::kBodyFontSize, UiKit::kTextDark);
    count->bold = true;
    // The label must not catch taps, or those landing on the count would miss the box beneath it.
    count->raycastTarget = false;
    box->keyCountText = count;
    box->openBoxEffectTemplate = std::string(DetailPanelTemplates::kBoxOpenEffect);
    // The box leads to the same introduction as the event's menu button, since both take the name
    // from IntroName.
    box->eventIntroTemplate = EventSelectorTemplates::IntroName(chapter);
}

// Builds one event's introduction with an empty countdown and blank reward cards; the controller
// gets references to them, along with the icons for the kinds of reward.
void BuildIntro(engine::Object& root, int chapter)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* intro = root.AddComponent<EventRewardIntroController>();
    intro->eventId = chapter;
    const UiKit::Panel panel = UiKit::MakePanel(root, "EventIntroDialog", kIntroSize);
    // The first event takes glyph 0 and any other chapter glyph 1, which fits as long as kEvents
    // holds two.
    UiKit::MakeLabel(*panel.body, "EventIntroTitle", {0.0f, 185.0f}, {700.0f, 60.0f},
                     std::string(kEventGlyphs[chapter == EventWindow::kFirstEvent ? 0 : 1]) + " " +
                         UiKit::Localize(engine, "event_intro_title"),
                     UiKit::kHeadingFontSize, UiKit::kTextDark)
        ->bold = true;
    intro->countDownText = UiKit::MakeLabel(*panel.body, "EventIntroCountdown", {0.0f, 125.0f}, {500.0f, 50.0f}, "",
                                            UiKit::kBodyFontSize, UiKit::kTextDark);
    // All six cards are made up front and hidden, so showing rewards only means filling and
    // switching on the slots of one layout from kCardX.
    for (std::size_t slot = 0; slot < kCardX.size(); ++slot) {
        engine::Image* card = UiKit::MakeImage(*panel.body, "RewardCard_" + std::to_string(slot), {kCardX[slot], 0.0f},
                                               kCardSize, engine::Color::White());
        card->sprite = engine::Sprite::Rounded(kCardFill, UiKit::kCornerRadius * 0.5f);
        card->raycastTarget = false;
        UiKit::MakeEmoji(card->GetObject(), "CardIcon", {0.0f, 22.0f}, {90.0f, 90.0f}, "🎁");
        UiKit::MakeLabel(card->GetObject(), "CardText", {0.0f, -55.0f}, {180.0f, 44.0f}, "", UiKit::kBodyFontSize,
                         UiKit::kTextDark)
            ->bold = true;
        card->GetObject().SetActive(false);
        // The controller gets only the card, so its icon and text have to be reached through it;
        // renaming or reordering those children can break that.
        intro->rewardElements[slot] = &card->GetObject();
    }
    intro->coinIcon = engine::Sprite::Emoji("🪙");
    intro->rubyIcon = engine::Sprite::Emoji("💎");
    intro->energyIcon = engine::Sprite::Emoji("⚡");
    intro->itemIcon = engine::Sprite::Emoji("🧯");
    engine::Button* play = UiKit::MakeButton(*panel.body, std::string(EventSelectorTemplates::kIntroPlay),
                                             {0.0f, -165.0f}, UiKit::kButtonSize,
                                             UiKit::Localize(engine, "event_intro_play"));
    play->onClick.AddListener(*intro, [intro] { intro->OnClickPlay(); });
    engine::Button* close = UiKit::MakeButton(*panel.body, std::string(EventSelectorTemplates::kIntroClose),
                                              {335.0f, 190.0f}, {70.0f, 70.0f}, "✕", UiKit::kAlertButtonFill,
                                              UiKit::kAlertButtonOutline);
    close->onClick.AddListener(*intro, [intro] { intro->OnClickClose(); });
    intro->anim = panel.animator;
}

// One event restaurant's level list, hidden until its button or introduction opens it.
EventLevelSelectorController* BuildPanel(engine::Object& canvas, engine::Object& overlay, int chapter)
{
    engine::Engine& engine = canvas.GetEngine();
    engine::Object* root =
        UiKit::MakeElement(canvas, std::string(EventSelectorTemplates::kPanelPrefix) + std::to_string(chapter), {}, {});
    // Made with no size of its own and then stretched over the whole parent, so the panel inside
    // is placed relative to the canvas area.
    root->GetComponent<engine::RectTransform>()->Stretch();
    auto* selector = root->AddComponent<EventLevelSelectorController>();
    selector->eventResId = chapter;
    selector->levelContainerTemplate = EventSelectorTemplates::RowName(chapter);
    selector->popupParent = &overlay;
    const UiKit::Panel panel = UiKit::MakePanel(*root, "EventPanelBox", kPanelSize);
    // Moving the body takes all its children along. The box is 610 high, so with the offset of -45
    // it reaches from -350 to 260.
    panel.body->GetComponent<engine::RectTransform>()->SetAnchoredPosition(kPanelOffset);
    // This is the same object that is switched off at the end of this function, so the selector
    // holds what it needs to show the list.
    selector->levelSelectPanel = panel.root;
    selector->anim = panel.animator;
    engine::Text* title = UiKit::MakeLabel(*panel.body, "EventRestaurantName", {0.0f, 255.0f}, {760.0f, 60.0f}, "",
                                           UiKit::kHeadingFontSize, UiKit::kTextDark);
    title->bold = true;
    selector->restaurantText = title;
    engine::Button* close = UiKit::MakeButton(*panel.body, std::string(EventSelectorTemplates::kCloseButton),
                                              {560.0f, 255.0f}, {70.0f, 70.0f}, "✕", UiKit::kAlertButtonFill,
                                              UiKit::kAlertButtonOutline);
    close->onClick.AddListener(*selector, [selector] { selector->HidePanel(); });

    auto* scroll = UiKit::MakeVerticalList(*panel.body, "EventLevelList", kListPosition, kListSize,
                                           engine::Sprite::Rounded(kListFill, UiKit::kCornerRadius * 0.2f),
                                           "EventLevelListContent");
    // Rows belong under the scrolling content, while the viewport is the fixed frame around it;
    // mixing the two up would leave the rows unable to scroll.
    selector->levelContainer = scroll->content.Get();
    selector->levelViewport = scroll->GetObject().GetComponent<engine::RectTransform>();

    engine::Object* detail = UiKit::MakeElement(*panel.body, "EventLevelDetail", kDetailPosition, {500.0f, 460.0f});
    // The first sprite of each of these three lists is also what its icon shows below until a
    // level is chosen.
    selector->objectiveSprites = {engine::Sprite::Emoji("🪙"), engine::Sprite::Emoji("❤️"), engine::Sprite::Emoji("🍽️")};
    selector->limitSprites = {engine::Sprite::Emoji("⏱️"), engine::Sprite::Emoji("🧑")};
    selector->conditionSprites = {engine::Sprite::Emoji("🔥"), engine::Sprite::Emoji("🗑️"), engine::Sprite::Emoji("🚶")};
    selector->objectiveIcon = UiKit::MakeEmoji(*detail, "EventObjectiveIcon", {-150.0f, 150.0f}, {80.0f, 80.0f}, "🪙");
    engine::Text* amount = UiKit::MakeLabel(*detail, "EventObjectiveText", {-150.0f, 88.0f}, {150.0f, 40.0f}, "",
                                            UiKit::kBodyFontSize, UiKit::kTextDark);
    amount->bold = true;
    selector->objectiveText = amount;
    selector->limitIcon = UiKit::MakeEmoji(*detail, "EventLimitIcon", {0.0f, 150.0f}, {80.0f, 80.0f}, "⏱️");
    selector->conditionIcon = UiKit::MakeEmoji(*detail, "EventConditionIcon", {150.0f, 150.0f}, {80.0f, 80.0f}, "🔥");
    engine::Object* boosters = UiKit::MakeElement(*detail, "EventBoosterArea", {0.0f, 0.0f}, {480.0f, 120.0f});
    // When no toggles are spawned the area stays empty and no callback is set; the rest of the
    // panel works without them.
    if (engine::Object* row = SpawnBoosterToggles(engine, *boosters)) {
        row->SetLocalScale({0.85f, 0.85f, 1.0f});
        // The callback lives in the selector and could outlast the row, so it holds a weak
        // reference and checks it on each call. A row that is gone makes the call do nothing.
        engine::WeakRef<engine::Object> toggles(row);
        selector->onSelectLevelChange = [toggles] {
            if (engine::Object* holder = toggles.Get()) {
                // The toggles are looked up afresh on each level change, so ones added to or
                // removed from the row later are taken into account.
                for (ItemBtnController* toggle : holder->GetComponentsInChildren<ItemBtnController>(true)) {
                    toggle->OnSelectLevelChange();
                }
            }
        };
    }
    engine::Button* play = UiKit::MakeButton(*detail, std::string(EventSelectorTemplates::kPlayButton),
                                             {0.0f, -150.0f}, UiKit::kButtonSize, UiKit::Localize(engine, "level_play"));
    play->onClick.AddListener(*selector, [selector] { selector->OnClickPlay(); });
    selector->playBtn = &play->GetObject();
    // Switched off last, once everything inside is built and wired.
    panel.root->SetActive(false);
    return selector;
}

// The event restaurant 51's list opened a second after the start, its first four levels won.
class EventLevelsPreview : public engine::Component {
protected:
    void Start() override { StartSequence(Open()); }

private:
    engine::Sequence Open()
    {
        // The wait gives the menu a second to start before its event store and list are looked up.
        co_await engine::WaitRealSeconds(1.0);
        engine::Engine& engine = GetEngine();
        EventDataController* events = EventDataController::Instance(engine);
        EventLevelSelectorController* list = EventLevelSelectorController::Find(engine, EventWindow::kFirstEvent);
        // Without the store or the first event's list there is nothing to open, so the preview
        // stays on the plain menu.
        if (!events || !list) {
            co_return;
        }
        // The level states below need the restaurant data, so it is loaded now if nothing has done
        // so yet.
        if (events->eventRestaurantDatas.empty()) {
            events->LoadData();
        }
        for (int level = 1; level <= 4; ++level) {
            // Only levels with no win are raised to state 1. A level already at 2, for example,
            // keeps its 2, so running the preview again lowers nothing.
            if (events->GetLevelState(EventWindow::kFirstEvent, level) <= 0) {
                events->SetLevelState(EventWindow::kFirstEvent, level, 1);
            }
        }
        // Comes after the states are set, so that the list opens on the four won levels.
        list->Init(EventWindow::kFirstEvent);
    }
};

}  // namespace

// Register and BuildPanel both take the name from here, so it can change in one place. Chapter 51
// gives "EventLevelRow_51".
std::string EventSelectorTemplates::RowName(int chapter)
{
    return "EventLevelRow_" + std::to_string(chapter);
}

std::string EventSelectorTemplates::BoxName(int chapter)
{
    return "EventBox_" + std::to_string(chapter);
}

// Used by Register, by the box and by the event's button, which must agree on it.
std::string EventSelectorTemplates::IntroName(int chapter)
{
    return "EventIntro_" + std::to_string(chapter);
}

void EventSelectorTemplates::Register(engine::Engine& engine)
{
    for (int chapter : kEvents) {
        // The chapter is captured by value because the builders run long after this loop has
        // ended, and the registry passes them nothing but the root.
        engine.Templates().Register(RowName(chapter), [chapter](engine::Object& root) { BuildRow(root, chapter); });
        engine.Templates().Register(BoxName(chapter), [chapter](engine::Object& root) { BuildBox(root, chapter); });
        engine.Templates().Register(IntroName(chapter), [chapter](engine::Object& root) { BuildIntro(root, chapter); });
    }
}

// The overlay has to be a child of the canvas, since its index among its siblings decides where
// the buttons go. The holder takes that index and the overlay moves one up, so the popups are
// drawn later and lie on top.
EventButtonsController* EventSelectorTemplates::Place(engine::Object& canvas, engine::Object& overlay)
{
    engine::Engine& engine = canvas.GetEngine();
    // The panels and buttons made below store template names, so the templates are put in place
    // first.
    Register(engine);
    engine::Object* holder = UiKit::MakeElement(canvas, "EventButtons", {}, {});
    holder->GetComponent<engine::RectTransform>()->Stretch();
    // Under the popups, which open over the buttons and lists.
    holder->SetSiblingIndex(overlay.SiblingIndex());
    auto* buttons = holder->AddComponent<EventButtonsController>();
    buttons->overlayCanvas = &overlay;
    for (std::size_t index = 0; index < kEvents.size(); ++index) {
        const int chapter = kEvents[index];
        engine::Button* button = UiKit::MakeButton(
            *holder, std::string(EventButtonsController::kButtonPrefix) + std::to_string(chapter),
            {kEventButtonX[index], kEventButtonY}, kEventButtonSize,
            std::string(kEventGlyphs[index]) + " " + UiKit::Localize(engine, "event_button"), kEventFill, kEventOutline);
        // The label is narrowed to the left part of the button to make room for the countdown: 130
        // wide around -55, it covers -120 to 10. The smaller font and the switched-off wrapping
        // keep it on one line.
        if (engine::Text* label = UiKit::ButtonLabel(*button)) {
            auto* rect = label->GetObject().GetComponent<engine::RectTransform>();
            rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
            rect->sizeDelta = {130.0f, 50.0f};
            rect->SetAnchoredPosition({-55.0f, 0.0f});
            label->fontSize = UiKit::kSmallFontSize - 4;
            label->wrap = false;
        }
        engine::Text* countdown = UiKit::MakeLabel(button->GetObject(), std::string(kCountdownPrefix) + std::to_string(chapter),
                                                   {62.0f, 0.0f}, {120.0f, 44.0f}, "", UiKit::kSmallFontSize,
                                                   UiKit::kTextLight);
        countdown->bold = true;
        // Taps on the countdown go through to the button under it.
        countdown->raycastTarget = false;
        // The chapter is copied into the lambda, so each button opens its own event and not the
        // last one of the loop.
        button->onClick.AddListener(*buttons, [buttons, chapter] { buttons->OnClickOpenEventLevelPanel(chapter); });
        buttons->eventBtns[index] = &button->GetObject();
        buttons->eventCountDowns[index] = countdown;
        buttons->introTemplates[index] = IntroName(chapter);
        // The list is built at once but stays hidden, and it hangs under the holder, so it lies
        // below the popups too.
        buttons->selectors[index] = BuildPanel(*holder, overlay, chapter);
    }
    return buttons;
}

void EventSelectorTemplates::BuildPreview(engine::Scene& scene)
{
    KitchenPreviewSetup::BringStores(scene);
    // A store is added only if the previous step brought none, so there are never two. It must
    // exist before the menu is built and before the preview component looks for it.
    if (!EventDataController::Instance(scene.GetEngine())) {
        scene.CreateObject("PreviewEventStore")->AddComponent<EventDataController>();
    }
    MainMenuScene::Build(scene);
    // Added after the menu, whose lists the component looks up once its wait is over.
    scene.CreateObject(std::string(kPreviewScene))->AddComponent<EventLevelsPreview>();
}

}  // namespace game
