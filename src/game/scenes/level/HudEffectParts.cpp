/*
 * Builds the feedback layer of a level: templates for flying props and combo effects, the combo
 * bar, the goals popup and the factory that spawns the props. Templates are registered with the
 * engine and referred to by name, so the combo bar and the prop factory hold strings, not objects.
 * The level flow object supplies the icons that get a pulse and the sprites the popup shows, so it
 * has to be in the scene beforehand. If the flow or a canvas is absent, a warning is logged and
 * only the parts that depend on it are left out or keep their defaults.
 */
#include "game/scenes/level/HudEffectParts.h"

#include <memory>
#include <string>

#include "game/kitchen/KitchenSprites.h"
#include "game/play/CoinPropController.h"
#include "game/play/ComboBarController.h"
#include "game/play/ComboTextController.h"
#include "game/play/DishPropController.h"
#include "game/play/GameController.h"
#include "game/play/GoalsTarget.h"
#include "game/play/HeartPropController.h"
#include "game/play/PropFactory.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/level/LevelScene.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/AnimationCurves.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// Props and effects draw over the kitchen and its customers.
constexpr int kPropSortingOrder = 50;
// Effects sit above the props at 50 and the coin's x2 badge at 51, and below the combo labels at
// 60. Keep that order when adding a layer.
constexpr int kEffectSortingOrder = 55;
constexpr int kLabelSortingOrder = 60;
constexpr engine::Vec2 kPropSize{0.6f, 0.6f};
constexpr engine::Vec2 kEffectSize{1.3f, 1.3f};
constexpr engine::Color kBonusGold = engine::Color::Hex(0xFFC93C);

// Combo bar: in the top bar, between the close sign and the ice cream button.
constexpr engine::Vec2 kComboBarPosition{316.0f, 0.0f};
constexpr engine::Vec2 kComboBarSize{200.0f, 56.0f};
constexpr engine::Color kComboBarFill = engine::Color::Hex(0x1B1B2F, 0.55f);
constexpr int kComboFontSize = 22;
constexpr engine::Vec2 kComboTitlePosition{-53.0f, 11.0f};
constexpr engine::Vec2 kComboTitleSize{90.0f, 26.0f};
constexpr engine::Vec2 kComboCountPosition{-53.0f, -13.0f};
constexpr engine::Vec2 kComboCountSize{90.0f, 26.0f};
// Pips are 18 wide at a step of 20, which leaves gaps of 2. The fifth would be centred at 10 + 4 *
// 20 = 90 and end at 99, just inside the bar's half width of 100, so a longer row needs a wider
// bar or a smaller step.
constexpr float kPipStartX = 10.0f;
constexpr float kPipStep = 20.0f;
constexpr float kPipY = 11.0f;
constexpr engine::Vec2 kPipSize{18.0f, 18.0f};
constexpr engine::Vec2 kGaugePosition{50.0f, -14.0f};
constexpr engine::Vec2 kGaugeSize{96.0f, 10.0f};
constexpr engine::Color kGaugeBack = engine::Color::Hex(0x1B1B2F, 0.8f);
constexpr engine::Color kGaugeFill = engine::Color::Hex(0xF6C744);

// Goals popup.
constexpr float kPopupDim = 0.45f;
// Used both as the length of the dim's fade and in the lifetime of the box below, which comes to
// 2.3 s, so changing it keeps the two in step.
constexpr float kPopupHideSeconds = 0.3f;
// The box goes once its hide has played: 1 + 0.4 + 0.2 + 0.4 s of show, then the hide.
constexpr float kBlankLayerSeconds = 2.0f + kPopupHideSeconds;
constexpr engine::Vec2 kPopupBoxSize{620.0f, 220.0f};
constexpr engine::Vec2 kPopupTitlePosition{0.0f, 70.0f};
constexpr engine::Vec2 kPopupTitleSize{400.0f, 50.0f};
constexpr engine::Vec2 kPopupIconSize{80.0f, 80.0f};
// Each amount stands right of its icon. Without a condition the popup moves the objective by 0.65 and
// the limit by 1 world unit to the left; the gaps leave room for that.
constexpr engine::Vec2 kPopupObjectivePosition{-215.0f, -20.0f};
constexpr engine::Vec2 kPopupObjectiveTextPosition{-110.0f, -20.0f};
constexpr engine::Vec2 kPopupObjectiveTextSize{120.0f, 60.0f};
constexpr engine::Vec2 kPopupLimitPosition{20.0f, -20.0f};
// The limit icon spans -20 to 60 and this text box 60 to 150, so the two touch without
// overlapping; the condition icon starts at 180.
constexpr engine::Vec2 kPopupLimitTextPosition{105.0f, -20.0f};
constexpr engine::Vec2 kPopupLimitTextSize{90.0f, 60.0f};
constexpr engine::Vec2 kPopupConditionPosition{220.0f, -20.0f};
constexpr float kTurnSeconds = 0.4f;
constexpr float kPulseSeconds = 0.25f;

// Expects an object without an Animator, since it adds one unconditionally. Call it once per
// object.
void AddTurn(engine::Object& object)
{
    auto* animator = object.AddComponent<engine::Animator>();
    // A turn about the vertical axis, drawn as the width folding and opening again.
    engine::AnimationCurves curves;
    // The width reaches zero halfway, at 0.2 s of the 0.4 s turn, while the height stays at 1.
    // Starting and ending at full scale leaves the object in its normal shape afterwards.
    curves.scale = {{0.0f, engine::Vec3::One()}, {0.5f, {0.0f, 1.0f, 1.0f}}, {1.0f, engine::Vec3::One()}};
    curves.scaleEase = engine::Ease::InOutSine;
    animator->AddState("ObjectRotate", kTurnSeconds, false, curves);
}

// Can be called again on the same icon: an Animator that already has the ObjectScale state is left
// alone, so the state is not added twice.
void AddPulse(engine::Object& object)
{
    if (auto* existing = object.GetComponent<engine::Animator>(); existing && existing->HasState("ObjectScale")) {
        return;
    }
    // An icon may carry an Animator for other states. The pulse joins that one, and a new Animator
    // is added only when there is none.
    auto* animator = object.GetComponent<engine::Animator>();
    if (!animator) {
        animator = object.AddComponent<engine::Animator>();
    }
    engine::AnimationCurves curves;
    // Swells to 1.3 times the size halfway through the 0.25 s and returns to exactly 1, so
    // repeated pulses do not add up to a larger icon.
    curves.scale = {{0.0f, engine::Vec3::One()}, {0.5f, {1.3f, 1.3f, 1.0f}}, {1.0f, engine::Vec3::One()}};
    curves.scaleEase = engine::Ease::OutQuad;
    animator->AddState("ObjectScale", kPulseSeconds, false, curves);
}

engine::SpriteRenderer* AddSprite(engine::Object& object, engine::Sprite sprite, engine::Vec2 size, int order)
{
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

// A name that is already registered keeps its first builder. The builder stores the bare glyph
// pointer and reads it whenever an effect is created, so pass a string literal or other text that
// outlives the registry.
void RegisterEffect(engine::TemplateRegistry& templates, std::string_view name, const char* glyph)
{
    if (templates.Has(name)) {
        return;
    }
    templates.Register(std::string(name), [glyph](engine::Object& root) {
        AddSprite(root, engine::Sprite::Emoji(glyph), kEffectSize, kEffectSortingOrder);
        auto* animator = root.AddComponent<engine::Animator>();
        animator->AddState("Pop", 0.3f, false,
                           engine::AnimationCurves::ScaleFromTo({0.2f, 0.2f, 1.0f}, engine::Vec3::One(),
                                                                engine::Ease::OutBack));
        // The pop starts as part of building the object, so whoever creates an effect from the
        // template need not play anything.
        animator->Play("Pop");
    });
}

engine::Image* MakeEmojiImage(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                              const char* glyph)
{
    engine::Image* image = UiKit::MakeImage(parent, std::move(name), position, size, engine::Color::White());
    image->sprite = engine::Sprite::Emoji(glyph);
    image->preserveAspect = true;
    return image;
}

// Returns null both when the flow object is absent and when it has no GameController; callers have
// to handle either case the same way.
GameController* FlowOf(const LevelSceneContext& context)
{
    engine::Object* object = context.scene.FindDeep(LevelScene::kFlowObject);
    return object ? object->GetComponent<GameController>() : nullptr;
}

void BuildComboBar(LevelSceneContext& context)
{
    engine::Engine& engine = context.scene.GetEngine();
    // The top bar is preferred and the whole canvas is the fallback. The bar's position was chosen
    // for the top bar, so on the canvas the same offset counts from a different parent.
    engine::Object* parent = context.topBar ? context.topBar : context.hudCanvas;
    if (!parent) {
        LOG_WARNING << "No heads-up display to hang the combo bar on; the level has no combo";
        return;
    }
    engine::Image* bar = UiKit::MakeImage(*parent, "ComboBar", kComboBarPosition, kComboBarSize, kComboBarFill);
    engine::Object& root = bar->GetObject();
    auto* combo = root.AddComponent<ComboBarController>();
    // These are template names, not objects, and must match the names HudEffectTemplates::Register
    // uses. The gold bonus takes the world variant of the combo text, which draws through a sprite
    // and not through a UI text.
    combo->goldBonusEffect = std::string(ComboTextController::kWorldTemplate);
    combo->combo3Effect = std::string(HudEffectTemplates::kCombo3Effect);
    combo->combo4Effect = std::string(HudEffectTemplates::kCombo4Effect);
    combo->combo5Effect = std::string(HudEffectTemplates::kCombo5Effect);
    combo->comboSoundSfx = {"combo_3", "combo_4", "combo_5"};

    engine::Text* title = UiKit::MakeLabel(root, "Title", kComboTitlePosition, kComboTitleSize,
                                           UiKit::Localize(engine, "hud_combo"), kComboFontSize, UiKit::kTextLight);
    title->bold = true;
    engine::Text* count = UiKit::MakeLabel(root, "Count", kComboCountPosition, kComboCountSize, "", kComboFontSize,
                                           kBonusGold);
    count->bold = true;
    combo->comboCountText = count;

    // Pips are appended from left to right, so index 0 of comboLevels is Pip1. They start hidden,
    // which together with the blank count and the empty gauge gives the bar its look before any
    // combo.
    for (int i = 0; i < ComboBarController::kMaxCombo; ++i) {
        engine::Image* pip = UiKit::MakeImage(root, "Pip" + std::to_string(i + 1),
                                              {kPipStartX + kPipStep * static_cast<float>(i), kPipY}, kPipSize,
                                              engine::Color::White());
        pip->sprite = engine::Sprite::Circle(kGaugeFill);
        pip->GetObject().SetActive(false);
        combo->comboLevels.emplace_back(pip);
    }
    UiKit::MakeImage(root, "CountDownBack", kGaugePosition, kGaugeSize, kGaugeBack);
    // Shares position and size with its back and is built after it, so the fill covers the dark
    // strip as far as fillAmount reaches. Swapping the two would hide the gauge.
    engine::Image* gauge = UiKit::MakeImage(root, "CountDown", kGaugePosition, kGaugeSize, kGaugeFill);
    gauge->fillMethod = engine::Image::FillMethod::Horizontal;
    gauge->fillAmount = 0.0f;
    combo->comboCountDown = gauge;
}

// Accepts a null flow: the popup is still built, with its emoji icons and without the flow's
// sprite sets.
void BuildGoalsPopup(LevelSceneContext& context, const GameController* flow)
{
    engine::Engine& engine = context.scene.GetEngine();
    if (!context.panelCanvas) {
        LOG_WARNING << "No panel canvas for the goals popup; the level starts without it";
        return;
    }
    engine::Image* dim = UiKit::MakeFill(*context.panelCanvas, "GoalsTarget", engine::Color::Hex(0x1B1B2F, kPopupDim));
    // The dim only darkens the kitchen; taps still reach it.
    dim->raycastTarget = false;
    engine::Object& root = dim->GetObject();
    auto* goals = root.AddComponent<GoalsTarget>();
    auto* animator = root.AddComponent<engine::Animator>();
    engine::AnimationCurves hide;
    // The fade starts from the dim's own opacity of 0.45; starting from 1 would make the screen
    // flash dark before the popup goes.
    hide.alpha = {{0.0f, kPopupDim}, {1.0f, 0.0f}};
    animator->AddState("GoalPanelHide", kPopupHideSeconds, false, hide);

    engine::Image* box = UiKit::MakeImage(root, "BlankLayer", {}, kPopupBoxSize, UiKit::kPanelFill);
    box->sprite.outline = UiKit::kPanelOutline;
    UiKit::MakeLabel(box->GetObject(), "Title", kPopupTitlePosition, kPopupTitleSize,
                     UiKit::Localize(engine, "level_goals_title"), UiKit::kHeadingFontSize, UiKit::kTextDark)
        ->bold = true;
    // Only the title is a child of the box. Icons and amounts hang on the root beside it, so they
    // survive when the box is destroyed after 2.3 s. Anything that should vanish with the box must
    // be created under it.
    goals->blankLayer = &box->GetObject();

    engine::Image* objective = MakeEmojiImage(root, "ObjectiveIcon", kPopupObjectivePosition, kPopupIconSize, "🪙");
    engine::Text* amount = UiKit::MakeLabel(root, "ObjectiveText", kPopupObjectiveTextPosition,
                                            kPopupObjectiveTextSize, "0", UiKit::kHeadingFontSize, UiKit::kTextDark);
    amount->bold = true;
    engine::Image* limit = MakeEmojiImage(root, "LimitIcon", kPopupLimitPosition, kPopupIconSize, "⏱️");
    engine::Text* limitAmount = UiKit::MakeLabel(root, "LimitText", kPopupLimitTextPosition, kPopupLimitTextSize, "0",
                                                 UiKit::kHeadingFontSize, UiKit::kTextDark);
    limitAmount->bold = true;
    engine::Image* condition = MakeEmojiImage(root, "ConditionIcon", kPopupConditionPosition, kPopupIconSize, "🔥");
    // Icons and amounts turn separately, each about its own centre, so each needs its own
    // Animator. The root's Animator holds only the fade of the dim.
    for (engine::Object* turning : {&objective->GetObject(), &amount->GetObject(), &limit->GetObject(),
                                    &limitAmount->GetObject(), &condition->GetObject()}) {
        AddTurn(*turning);
    }
    goals->objectiveIcon = objective;
    goals->objectiveText = amount;
    goals->limitIcon = limit;
    goals->limitText = limitAmount;
    goals->conditionIcon = condition;
    if (flow) {
        // The popup shows the same icons the heads-up display will hold.
        goals->objectiveSprites = flow->objectiveSprites;
        goals->limitSprites = flow->limitSprites;
        goals->conditionSprites = flow->conditionSprites;
    }
    // Stands in for the hide animation's end event, which removes the box behind the icons.
    engine.Tweens().DelayedCall(*goals, kBlankLayerSeconds, [goals] { goals->DestroyBlankLayer(); });
}

// The factory knows its props by template name alone, so HudEffectTemplates::Register must have
// run on this engine before a prop is created.
void BuildPropFactory(LevelSceneContext& context)
{
    engine::Object* object = context.scene.CreateObject("PropFactory");
    auto* factory = object->AddComponent<PropFactory>();
    factory->coinTemplate = std::string(HudEffectTemplates::kCoin);
    factory->dishTemplate = std::string(HudEffectTemplates::kDish);
    factory->heartTemplate = std::string(HudEffectTemplates::kHeart);
}

}  // namespace

// Every registration checks its name first, so a later level on the same engine can call this
// again and keeps the builders already there. Builders run once per created object, so what they
// capture has to stay valid as long as the registry holds them.
void HudEffectTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    if (!templates.Has(kCoin)) {
        templates.Register(std::string(kCoin), [](engine::Object& root) {
            AddSprite(root, engine::Sprite::Emoji("🪙"), kPropSize, kPropSortingOrder);
            auto* coin = root.AddComponent<CoinPropController>();
            engine::Object* badge = root.CreateChild("DoubleCoin");
            badge->SetLocalPosition({0.25f, 0.25f, 0.0f});
            AddSprite(*badge, engine::Sprite::Label("x2", kBonusGold), {0.4f, 0.3f}, kPropSortingOrder + 1);
            // The x2 badge is part of each coin but starts hidden; the controller gets a handle to
            // it, so a coin is single until the badge is switched on.
            badge->SetActive(false);
            coin->doubleCoin = badge;
        });
    }
    if (!templates.Has(kDish)) {
        // The pictures are loaded only when the dish template is new. The builder keeps a shared
        // pointer to them, so all dish props use one table instead of loading it per dish.
        auto sprites = std::make_shared<const KitchenSprites>(KitchenSprites::Load(engine));
        templates.Register(std::string(kDish), [sprites](engine::Object& root) {
            // The plate is the starting picture. The controller receives this renderer along with
            // the table, so it can change the picture without searching for it.
            auto* icon = AddSprite(root, engine::Sprite::Emoji("🍽️"), kPropSize, kPropSortingOrder);
            auto* dish = root.AddComponent<DishPropController>();
            dish->icon = icon;
            dish->sprites = sprites;
        });
    }
    if (!templates.Has(kHeart)) {
        templates.Register(std::string(kHeart), [](engine::Object& root) {
            AddSprite(root, engine::Sprite::Emoji("❤️"), kPropSize, kPropSortingOrder);
            root.AddComponent<HeartPropController>();
        });
    }
    RegisterEffect(templates, kCombo3Effect, "✨");
    RegisterEffect(templates, kCombo4Effect, "🔥");
    RegisterEffect(templates, kCombo5Effect, "🌟");

    if (!templates.Has(ComboTextController::kWorldTemplate)) {
        // The world and UI templates share one controller class but fill different fields: this
        // one sets comboSprite, the UI one comboText. Code in the controller must therefore expect
        // one of them to be unset.
        templates.Register(std::string(ComboTextController::kWorldTemplate), [](engine::Object& root) {
            auto* label = root.AddComponent<ComboTextController>();
            label->comboSprite = AddSprite(root, engine::Sprite::Label("", kBonusGold), {1.4f, 0.5f},
                                           kLabelSortingOrder);
        });
    }
    if (!templates.Has(ComboTextController::kUiTemplate)) {
        templates.Register(std::string(ComboTextController::kUiTemplate), [](engine::Object& root) {
            auto* label = root.AddComponent<ComboTextController>();
            root.AddComponent<engine::RectTransform>()->sizeDelta = {220.0f, 60.0f};
            auto* text = root.AddComponent<engine::Text>();
            text->fontSize = UiKit::kHeadingFontSize;
            text->color = kBonusGold;
            text->bold = true;
            label->comboText = text;
        });
    }
}

// Templates come first because the combo bar and the prop factory refer to them by name. The flow
// is looked up once and may be null, which costs the icon pulses and the popup's sprites but not
// the rest.
void BuildHudEffectParts(LevelSceneContext& context)
{
    engine::Engine& engine = context.scene.GetEngine();
    HudEffectTemplates::Register(engine);

    GameController* flow = FlowOf(context);
    if (flow) {
        // The props and the popup pulse these icons when they land.
        for (engine::Image* icon : {flow->objectiveIcon.Get(), flow->limitIcon.Get(), flow->conditionIcon.Get()}) {
            // Each icon is checked on its own, so a level without, say, a condition icon still
            // gets the pulse on the other two.
            if (icon) {
                AddPulse(icon->GetObject());
            }
        }
    } else {
        LOG_WARNING << "No level flow in the scene; the heads-up icons get no pulse";
    }

    // The world parent of the combo effects.
    if (!context.scene.FindDeep(ComboBarController::kEffectParentName)) {
        // Created only when no object of that name exists, so the scene does not end up with two
        // parents under one name.
        context.scene.CreateObject(ComboBarController::kEffectParentName);
    }
    BuildComboBar(context);
    // Event levels skip the goals popup but still get the combo bar, the effects and the props.
    if (!context.isEvent) {
        BuildGoalsPopup(context, flow);
    }
    BuildPropFactory(context);
}

}  // namespace game
