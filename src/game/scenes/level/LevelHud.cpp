#include "game/scenes/level/LevelHud.h"

#include <string>

#include "game/play/GameController.h"
#include "game/play/ToppanelController.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/level/LevelScene.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/AnimationCurves.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr int kHudSortOrder = 10;
constexpr int kPanelSortOrder = 20;

// The top bar spans the screen's top edge; the kitchen's seats row starts below it.
constexpr engine::Vec2 kTopBarPosition{0.0f, 326.0f};
constexpr engine::Vec2 kTopBarSize{1280.0f, 68.0f};
constexpr engine::Vec2 kIconSize{52.0f, 52.0f};

// The top bar, left to right: objective, limit, condition, the boosters (BoosterParts), the close
// sign, the combo bar (HudEffectParts), ice cream and pudding (BoosterParts), pause. Each keeps its own
// stretch of the bar, so nothing covers another when all of them show.
// Objective group: icon, gauge with its "n/N" label. The flow sits on the group, so its gauge pulse
// scales the whole group.
constexpr engine::Vec2 kObjectivePosition{-510.0f, 0.0f};
constexpr engine::Vec2 kObjectiveSize{250.0f, 60.0f};
constexpr engine::Vec2 kObjectiveIconPosition{-99.0f, 0.0f};
constexpr engine::Vec2 kGaugePosition{26.0f, 0.0f};
constexpr engine::Vec2 kGaugeSize{180.0f, 34.0f};

constexpr engine::Vec2 kLimitIconPosition{-358.0f, 0.0f};
constexpr engine::Vec2 kLimitTextPosition{-292.0f, 0.0f};
constexpr engine::Vec2 kLimitTextSize{70.0f, 52.0f};
constexpr engine::Vec2 kConditionIconPosition{-222.0f, 0.0f};

constexpr engine::Vec2 kCloseSignPosition{138.0f, 0.0f};
constexpr engine::Vec2 kCloseSignSize{140.0f, 50.0f};
constexpr float kCloseSignSeconds = 0.4f;

// The developer button hangs below the pause button: the bar has no room left for it.
constexpr engine::Vec2 kCheatPosition{596.0f, -66.0f};
constexpr engine::Vec2 kCheatSize{64.0f, 52.0f};
constexpr engine::Vec2 kPausePosition{596.0f, 0.0f};
constexpr engine::Vec2 kPauseSize{64.0f, 56.0f};

constexpr engine::Color kGaugeBack = engine::Color::Hex(0x1B1B2F, 0.8f);
constexpr engine::Color kGaugeFill = engine::Color::Hex(0xF6C744);
constexpr engine::Color kCloseSignFill = engine::Color::Hex(0xC0392B);

engine::Image* MakeIcon(engine::Object& parent, std::string name, engine::Vec2 position, const char* glyph)
{
    engine::Image* icon = UiKit::MakeImage(parent, std::move(name), position, kIconSize, engine::Color::White());
    icon->sprite = engine::Sprite::Emoji(glyph);
    icon->preserveAspect = true;
    return icon;
}

void SetIconTables(GameController& flow)
{
    // Indexed by type - 1: gold, hearts, dishes; seconds, customers; no burn, no toss, no unserved.
    flow.objectiveSprites = {engine::Sprite::Emoji("🪙"), engine::Sprite::Emoji("❤️"), engine::Sprite::Emoji("🍽️")};
    flow.limitSprites = {engine::Sprite::Emoji("⏱️"), engine::Sprite::Emoji("🧑")};
    flow.conditionSprites = {engine::Sprite::Emoji("🔥"), engine::Sprite::Emoji("🗑️"), engine::Sprite::Emoji("😠")};
}

void BuildObjective(engine::Object& group, GameController& flow)
{
    flow.objectiveIcon = MakeIcon(group, "ObjectiveIcon", kObjectiveIconPosition, "🪙");
    UiKit::MakeImage(group, "ObjectiveGauge", kGaugePosition, kGaugeSize, kGaugeBack);
    engine::Image* fill = UiKit::MakeImage(group, "ObjectiveProgress", kGaugePosition, kGaugeSize, kGaugeFill);
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    flow.objectiveProgress = fill;
    engine::Text* label = UiKit::MakeLabel(group, "ObjectiveProgressText", kGaugePosition, kGaugeSize, "0/0",
                                           UiKit::kSmallFontSize, UiKit::kTextLight);
    label->bold = true;
    flow.objectiveProgressText = label;
}

void BuildCloseSign(engine::Object& topBar, engine::Engine& engine)
{
    engine::Image* sign = UiKit::MakeImage(topBar, "CloseSign", kCloseSignPosition, kCloseSignSize, kCloseSignFill);
    sign->sprite.outline = engine::Color::White();
    engine::Text* label = UiKit::MakeLabel(sign->GetObject(), "Label", {}, kCloseSignSize,
                                           UiKit::Localize(engine, "level_close_sign"), UiKit::kSmallFontSize,
                                           UiKit::kTextLight);
    label->bold = true;
    // Hidden until the shop closes; the clock is frozen by then, so the sign runs on real time.
    sign->GetObject().AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    auto* animator = sign->GetObject().AddComponent<engine::Animator>();
    animator->useUnscaledTime = true;
    animator->AddState(std::string(GameController::kCloseShopState), kCloseSignSeconds, false,
                       engine::AnimationCurves::ScaleFromTo({1.6f, 1.6f, 1.0f}, engine::Vec3::One(), engine::Ease::OutBack)
                           .WithAlpha(0.0f, 1.0f));
    animator->AddState(std::string(ToppanelController::kOpenShopState), kCloseSignSeconds, false,
                       engine::AnimationCurves::ScaleFromTo(engine::Vec3::One(), {0.6f, 0.6f, 1.0f}, engine::Ease::InQuad)
                           .WithAlpha(1.0f, 0.0f));
    topBar.AddComponent<ToppanelController>()->closeIcon = sign;
}

}  // namespace

GameController* LevelHud::Build(LevelSceneContext& context)
{
    engine::Scene& scene = context.scene;
    engine::Engine& engine = scene.GetEngine();
    context.hudCanvas = UiKit::MakeCanvas(scene, "HudCanvas", kHudSortOrder);
    context.panelCanvas = UiKit::MakeCanvas(scene, "PanelCanvas", kPanelSortOrder);

    engine::Image* bar = UiKit::MakeImage(*context.hudCanvas, "TopBar", kTopBarPosition, kTopBarSize, UiKit::kBarFill);
    bar->raycastTarget = true;
    engine::Object& topBar = bar->GetObject();
    context.topBar = &topBar;

    engine::Object* group = UiKit::MakeElement(topBar, std::string(LevelScene::kFlowObject), kObjectivePosition,
                                               kObjectiveSize);
    auto* flow = group->AddComponent<GameController>();
    flow->runsLevel = true;
    flow->isEvent = context.isEvent;
    flow->backgroundMusic = "level_music";
    flow->winAudio = "level_win";
    flow->loseAudio = "level_lose";
    flow->objectiveUpdateAudio = "objective_tick";
    SetIconTables(*flow);
    BuildObjective(*group, *flow);

    flow->limitIcon = MakeIcon(topBar, "LimitIcon", kLimitIconPosition, "⏱️");
    engine::Text* limit = UiKit::MakeLabel(topBar, "LimitText", kLimitTextPosition, kLimitTextSize, "0",
                                           UiKit::kBodyFontSize, UiKit::kTextLight);
    limit->bold = true;
    limit->alignment = engine::Text::Align::Left;
    flow->limitText = limit;
    engine::Image* condition = MakeIcon(topBar, "ConditionIcon", kConditionIconPosition, "🔥");
    // Shown by the flow when the level has a condition.
    condition->GetObject().SetActive(false);
    flow->conditionIcon = condition;

    BuildCloseSign(topBar, engine);

    engine::Button* cheat = UiKit::MakeButton(topBar, "CheatButton", kCheatPosition, kCheatSize, "✅",
                                              UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    cheat->onClick.AddListener(*cheat, [&engine] {
        if (GameController* found = GameController::Find(engine)) {
            found->OnClickCompleteLevel();
        }
    });
    cheat->GetObject().SetActive(false);
    flow->btnCheat = cheat;

    engine::Button* pause = UiKit::MakeButton(topBar, "PauseButton", kPausePosition, kPauseSize, "⏸️");
    pause->onClick.AddListener(*pause, [&engine] {
        if (GameController* found = GameController::Find(engine)) {
            found->OnClickPause();
        }
    });
    return flow;
}

}  // namespace game
