/*
 * Builds the tutorial tips as templates and sets up the game events that open them. Register ties
 * each template name to a builder; a builder makes a canvas root, adds the tip's panel component,
 * hands it the objects it works with and routes taps to its OnClick. AddEvents fills an
 * EventManager with tips, each holding the message that wakes it and the name of its template, so
 * the templates must be registered before a tip opens. MakeOverlayRoot, MakeHole and MakeHand are
 * the shared pieces under the builders.
 */
#include "game/scenes/TipTemplates.h"

#include <string>
#include <string_view>
#include <utility>

#include "game/kitchen/Machine.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/kitchen/KitchenScene.h"
#include "game/tutorials/ConditionTutorialPanelController.h"
#include "game/tutorials/EventManager.h"
#include "game/tutorials/GuideHole.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// Used both for the full-screen dim and for the four strips around a hole, so a tip darkens the
// screen equally with or without one.
constexpr engine::Color kDim = engine::Color::Hex(0x000000, 0.6f);
constexpr engine::Color kClear = engine::Color::Hex(0x000000, 0.0f);
constexpr engine::Vec2 kBoxSize{760.0f, 230.0f};
constexpr float kFar = GuideHole::kFar;
// The food toss tip uses this for its hole and for the button over it, so the area that takes the
// tap matches the lit square.
constexpr float kHoleSize = 150.0f;

// A transparent button over the whole of `parent`: a tap anywhere on it reaches the tip.
engine::Button* Catcher(engine::Object& parent, std::string_view name = TipTemplates::kTipButton)
{
    engine::Image* fill = UiKit::MakeFill(parent, std::string(name), kClear);
    return fill->GetObject().AddComponent<engine::Button>();
}

// Returns the message text, not the box; a caller that also needs the box passes `box`. An empty
// key leaves the message blank for the panel to fill in. The message spans -55 to 95 inside the
// box and the hint line -100 to -60, so the two do not overlap.
engine::Text* MessageBox(engine::Object& parent, engine::Engine& engine, std::string_view key, float y,
                         engine::Object** box = nullptr)
{
    engine::Image* back = UiKit::MakeImage(parent, "MessagePanel", {0.0f, y}, kBoxSize, engine::Color::White());
    back->sprite = engine::Sprite::Rounded(UiKit::kPanelFill, UiKit::kCornerRadius);
    back->raycastTarget = false;
    if (box) {
        *box = &back->GetObject();
    }
    engine::Text* text =
        UiKit::MakeLabel(back->GetObject(), "TutorialMessage", {0.0f, 20.0f}, {700.0f, 150.0f},
                         key.empty() ? std::string() : UiKit::Localize(engine, key), UiKit::kBodyFontSize);
    UiKit::MakeLabel(back->GetObject(), "TapToContinue", {0.0f, -80.0f}, {700.0f, 40.0f},
                     UiKit::Localize(engine, "tut_tap_continue"), UiKit::kSmallFontSize);
    return text;
}

void BuildCondition(engine::Object& root)
{
    TipTemplates::MakeOverlayRoot(root);
    UiKit::MakeFill(root, "Dim", kDim);
    auto* panel = root.AddComponent<ConditionTutorialPanelController>();
    panel->popUpClip = "popup";
    panel->tutorialMessage = MessageBox(root, root.GetEngine(), {}, 0.0f);
    Catcher(root)->onClick.AddListener(*panel, [panel] { panel->OnClick(); });
}

// The message box is centred at 220 and 230 high, so its lower edge is at 105, 30 units above the
// top of the 150-unit hole while that is at the centre.
void BuildViolate(engine::Object& root)
{
    TipTemplates::MakeOverlayRoot(root);
    auto* panel = root.AddComponent<ConditionViolatePanelController>();
    panel->popUpClip = "popup";
    panel->mask = TipTemplates::MakeHole(root, TipTemplates::kHole, 0.0f, 0.0f, kHoleSize, kHoleSize);
    panel->tutorialMessage = MessageBox(root, root.GetEngine(), {}, 220.0f);
    Catcher(root)->onClick.AddListener(*panel, [panel] { panel->OnClick(); });
}

void BuildHeart(engine::Object& root)
{
    TipTemplates::MakeOverlayRoot(root);
    auto* panel = root.AddComponent<HeartTutorialPanel>();
    panel->popUpClip = "popup";
    // The hole starts off screen: the first tap brings it onto the heart.
    panel->mask = TipTemplates::MakeHole(root, TipTemplates::kHole, 0.0f, -kFar, kHoleSize, kHoleSize);
    // The heart panel needs the whole box as well as its text, so the box comes back through the
    // out parameter.
    engine::Object* box = nullptr;
    panel->tutorialMessage = MessageBox(root, root.GetEngine(), "tut_heart_1", 0.0f, &box);
    panel->messagePanel = box;
    Catcher(root)->onClick.AddListener(*panel, [panel] { panel->OnClick(); });
}

void BuildFoodToss(engine::Object& root)
{
    TipTemplates::MakeOverlayRoot(root);
    auto* panel = root.AddComponent<FoodTossTutorialPanel>();
    panel->popUpClip = "popup";
    engine::Object* hole = TipTemplates::MakeHole(root, TipTemplates::kHole, 0.0f, 0.0f, kHoleSize, kHoleSize);
    TipTemplates::MakeHand(*hole);
    panel->mask = hole;
    MessageBox(root, root.GetEngine(), "tut_food_toss", 220.0f);
    // Only the hole takes the taps: the rest of the screen is dimmed and dead.
    engine::Button* focus =
        UiKit::MakeButton(root, std::string(TipTemplates::kTipButton), {}, {kHoleSize, kHoleSize}, "", kClear, kClear);
    // The button is a sibling of the hole, not its child, so moving the hole does not move it.
    // That is why the panel is given both `mask` and `focusBtn`.
    focus->onClick.AddListener(*panel, [panel] { panel->OnClick(); });
    panel->focusBtn = &focus->GetObject();
}

// One builder for the food and the drink tip, which differ only in their panel class. Panel must
// offer popUpClip, mask and OnClick. The message goes below the hole here: centred at -220, its
// top edge is at -105 while the hole's lower edge is at -75.
template <typename Panel>
void BuildFood(engine::Object& root)
{
    TipTemplates::MakeOverlayRoot(root);
    auto* panel = root.AddComponent<Panel>();
    panel->popUpClip = "popup";
    engine::Object* hole = TipTemplates::MakeHole(root, TipTemplates::kHole, 0.0f, 0.0f, kHoleSize, kHoleSize);
    TipTemplates::MakeHand(*hole);
    panel->mask = hole;
    MessageBox(root, root.GetEngine(), "tut_food_new", -220.0f);
    Catcher(root)->onClick.AddListener(*panel, [panel] { panel->OnClick(); });
}

void BuildPlay(engine::Object& root)
{
    TipTemplates::MakeOverlayRoot(root);
    auto* panel = root.AddComponent<PlayBtnTutorialPanel>();
    panel->popUpClip = "popup";
    // Over the levels tab's Play button, in the lower right of the detail panel.
    engine::Object* hole = TipTemplates::MakeHole(root, TipTemplates::kHole, 330.0f, -230.0f, 300.0f, 110.0f);
    TipTemplates::MakeHand(*hole);
    // This button is a child of the hole and has the same size, so it stays on the hole wherever
    // that moves. There is no full-screen catcher in this tip.
    engine::Button* button =
        UiKit::MakeButton(*hole, std::string(TipTemplates::kTipButton), {}, {300.0f, 110.0f}, "", kClear, kClear);
    button->onClick.AddListener(*panel, [panel] { panel->OnClick(); });
    panel->children = {hole};
}

// Opens the burned-food tip over the kitchen's first station a moment after the start.
class TipPreview : public engine::Component {
protected:
    void Start() override { StartSequence(Open()); }

private:
    engine::Sequence Open()
    {
        co_await engine::WaitRealSeconds(0.5);
        engine::Engine& engine = GetEngine();
        // The station is looked up after the wait. If the scene has none, no tip opens.
        if (Machine* station = engine.FindObjectOfType<Machine>()) {
            FoodTossTutorialPanel::Spawn(engine, TipTemplates::kFoodTossTip, *station);
        }
    }
};

// Every tip event has a name, an id and the one message that wakes it.
template <typename Tip>
Tip& AddTip(EventManager& manager, std::string name, int id, PanlarkMessageType type)
{
    // The event comes from the manager, and the reference is returned so that the caller can set
    // the fields only its own tip class has, such as the template name.
    auto& tip = manager.AddEvent<Tip>();
    tip.name = std::move(name);
    tip.id = id;
    tip.messageType = type;
    return tip;
}

// One tip for each of a level's three conditions, numbered on from `baseId`.
template <typename Tip>
void AddPerCondition(EventManager& manager, std::string_view name, int baseId, PanlarkMessageType type,
                     std::string Tip::*templateKey, std::string_view key)
{
    // The condition number is added to both the name and the id: with "ConditionTutorial" and base
    // 300, condition 1 becomes "ConditionTutorial1" with id 301 and condition 3 gets id 303.
    for (int condition = 1; condition <= 3; ++condition) {
        Tip& tip = AddTip<Tip>(manager, std::string(name) + std::to_string(condition), baseId + condition, type);
        tip.condition = condition;
        // Each tip class names its template field differently, so the caller passes a pointer to
        // the member to fill.
        tip.*templateKey = std::string(key);
    }
}

}  // namespace

// The default order of 60 keeps tips under the purchase overlay, which uses 1050.
void TipTemplates::MakeOverlayRoot(engine::Object& root, int sortOrder)
{
    root.AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    root.AddComponent<engine::RectTransform>()->Stretch();
}

// The strips and the ring are children of the hole and are made with no size of their own;
// GuideHole holds them and lays them out. The x and y are the hole's centre, measured from the
// centre of `parent`.
engine::Object* TipTemplates::MakeHole(engine::Object& parent, std::string_view name, float x, float y, float width,
                                       float height)
{
    engine::Object* hole = UiKit::MakeElement(parent, std::string(name), {x, y}, {width, height});
    auto* layout = hole->AddComponent<GuideHole>();
    layout->top = &UiKit::MakeImage(*hole, "DimTop", {}, {}, kDim)->GetObject();
    layout->bottom = &UiKit::MakeImage(*hole, "DimBottom", {}, {}, kDim)->GetObject();
    layout->left = &UiKit::MakeImage(*hole, "DimLeft", {}, {}, kDim)->GetObject();
    layout->right = &UiKit::MakeImage(*hole, "DimRight", {}, {}, kDim)->GetObject();
    engine::Image* ring = UiKit::MakeImage(*hole, "Ring", {}, {}, engine::Color::White());
    ring->sprite = engine::Sprite::Rounded(engine::Color::Hex(0xFFD166, 0.35f), UiKit::kCornerRadius);
    ring->raycastTarget = false;
    layout->ring = &ring->GetObject();
    // Fit comes last, once the layout knows all four strips and the ring.
    layout->Fit({x, y}, {width, height});
    return hole;
}

engine::Object* TipTemplates::MakeHand(engine::Object& hole)
{
    engine::Image* hand = UiKit::MakeImage(hole, std::string(kHand), {}, {80.0f, 80.0f}, engine::Color::White());
    hand->sprite = engine::Sprite::Emoji("👆");
    hand->raycastTarget = false;
    // MakeHole ran Fit before there was a hand, so Fit is repeated with the hole's present
    // position and size to place it. Under an object without a GuideHole the hand stays at the
    // centre.
    if (auto* layout = hole.GetComponent<GuideHole>()) {
        layout->hand = &hand->GetObject();
        const auto* rect = hole.GetComponent<engine::RectTransform>();
        layout->Fit(rect->AnchoredPosition(), rect->sizeDelta);
    }
    return &hand->GetObject();
}

void TipTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    templates.Register(std::string(kConditionTip), BuildCondition);
    templates.Register(std::string(kViolateTip), BuildViolate);
    templates.Register(std::string(kHeartTip), BuildHeart);
    templates.Register(std::string(kFoodTossTip), BuildFoodToss);
    templates.Register(std::string(kFoodTip), BuildFood<CommonFoodTutorialPanel>);
    templates.Register(std::string(kDrinkTip), BuildFood<WaterFoodTutorialPanel>);
    templates.Register(std::string(kPlayTip), BuildPlay);
}

// The ids in use are 301 to 303, 312, 321 to 323, 331, 341 and kPlayTipId; a new tip needs one
// outside them.
void TipTemplates::AddEvents(EventManager& manager)
{
    // Ids 301 to 351: clear of the menu's fixed ids and of the boosters' (100000 and up).
    AddPerCondition(manager, "ConditionTutorial", 300, PanlarkMessageType::OnGameStart,
                    &ConditionTutorial::conditionTutorialTemplate, kConditionTip);
    auto& limit = AddTip<TimeLimitTutorial>(manager, "TimeLimitTutorial2", 312, PanlarkMessageType::OnGameStart);
    // This tip opens the same panel template as the three condition tips and wakes on the same
    // message, but it is chosen by `limit` instead of `condition`.
    limit.limit = 2;
    limit.conditionTutorialTemplate = std::string(kConditionTip);
    AddPerCondition(manager, "ConditionViolateTutorial", 320, PanlarkMessageType::OnConditionViolate,
                    &ConditionViolateTutorial::conditionViolateTutorialTemplate, kViolateTip);
    auto& toss = AddTip<FoodTossTutorial>(manager, "FoodTossTutorial", 331, PanlarkMessageType::OnFoodBurned);
    toss.foodTossTutorialTemplate = std::string(kFoodTossTip);
    auto& heart = AddTip<HeartGoalTutorial>(manager, "HeartGoalTutorial", 341, PanlarkMessageType::HeartGoal);
    heart.heartTutorialTemplate = std::string(kHeartTip);
    // The first level picked in the menu, after the first restaurant's pointer: Play.
    auto& play = AddTip<PlayBtnTutorial>(manager, "PlayBtnTutorial", kPlayTipId, PanlarkMessageType::OnOpenLevelSelect);
    play.chapter = 1;
    play.level = 2;
    play.playBtnTutorialTemplate = std::string(kPlayTip);
}

void TipTemplates::BuildPreview(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    // The templates go in first, because TipPreview later spawns the food toss tip by its template
    // name. It does so directly, without waiting for a burned-food event.
    Register(engine);
    KitchenScene::BuildPreview1(scene);
    scene.CreateObject(std::string(kPreviewScene))->AddComponent<TipPreview>();
}

}  // namespace game
