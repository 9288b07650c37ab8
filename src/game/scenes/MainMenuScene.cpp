#include "game/scenes/MainMenuScene.h"

#include <string>

#include "game/core/QuitPanelController.h"
#include "game/menu/MainMenuController.h"
#include "game/scenes/ItemMessagePanelTemplate.h"
#include "game/scenes/MainMenuLevelButtonTemplate.h"
#include "game/scenes/QuitPanelTemplate.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Vec2 kHudPosition{0.0f, 315.0f};
constexpr engine::Vec2 kHudSize{1240.0f, 76.0f};
constexpr engine::Vec2 kHudIconSize{56.0f, 56.0f};
constexpr engine::Vec2 kHudValueSize{170.0f, 60.0f};
// Each counter is an icon with its value just right of it.
constexpr float kHudValueOffset = 125.0f;
constexpr float kGoldX = -560.0f;
constexpr float kRubyX = -300.0f;
constexpr float kEnergyX = 380.0f;

constexpr engine::Vec2 kTitlePosition{0.0f, 228.0f};
constexpr engine::Vec2 kTitleSize{900.0f, 80.0f};

constexpr engine::Vec2 kListPosition{0.0f, -70.0f};
constexpr engine::Vec2 kListSize{780.0f, 500.0f};
constexpr engine::Color kListFill = engine::Color::Hex(0xFFF6E5, 0.35f);
constexpr float kListPadding = 14.0f;

engine::Text* MakeCounter(engine::Object& bar, const std::string& name, const char* glyph, float x)
{
    engine::Image* icon = UiKit::MakeImage(bar, name + "Icon", {x, 0.0f}, kHudIconSize, engine::Color::White());
    icon->sprite = engine::Sprite::Emoji(glyph);
    engine::Text* value = UiKit::MakeLabel(bar, name + "Text", {x + kHudValueOffset, 0.0f}, kHudValueSize, "0",
                                           UiKit::kHeadingFontSize, UiKit::kTextLight);
    value->alignment = engine::Text::Align::Left;
    value->bold = true;
    return value;
}

void BuildHud(engine::Object& canvas, MainMenuController& controller)
{
    engine::Object& bar = UiKit::MakeImage(canvas, "HudBar", kHudPosition, kHudSize, UiKit::kBarFill)->GetObject();
    controller.goldText = MakeCounter(bar, "Gold", "🪙", kGoldX);
    controller.rubyText = MakeCounter(bar, "Ruby", "💎", kRubyX);
    controller.energyText = MakeCounter(bar, "Energy", "⚡", kEnergyX);
}

void BuildLevelList(engine::Object& canvas, MainMenuController& controller)
{
    engine::Object* list = UiKit::MakeElement(canvas, std::string(MainMenuScene::kLevelList), kListPosition, kListSize);
    auto* background = list->AddComponent<engine::Image>();
    background->sprite = engine::Sprite::Rounded(kListFill, UiKit::kCornerRadius * 0.2f);
    list->AddComponent<engine::RectMask>();

    engine::Object* content = list->CreateChild("LevelListContent");
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    contentRect->anchorMin = {0.0f, 1.0f};
    contentRect->anchorMax = {1.0f, 1.0f};
    contentRect->pivot = {0.5f, 1.0f};
    contentRect->sizeDelta = {0.0f, 0.0f};

    auto* scroll = list->AddComponent<engine::ScrollRect>();
    scroll->content = contentRect;
    scroll->horizontal = false;

    controller.levelList = scroll;
    controller.levelListContent = contentRect;
    controller.levelButtonTemplate = std::string(MainMenuLevelButtonTemplate::kName);
    controller.levelRowHeight = MainMenuLevelButtonTemplate::kRowHeight;
    controller.levelListPadding = kListPadding;
}

}  // namespace

void MainMenuScene::RegisterTemplates(engine::Engine& engine)
{
    ItemMessagePanelTemplate::Register(engine);
    QuitPanelTemplate::Register(engine);
    MainMenuLevelButtonTemplate::Register(engine);
}

void MainMenuScene::Build(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    RegisterTemplates(engine);

    engine::Object* canvas = UiKit::MakeCanvas(scene, "MainMenuCanvas");
    UiKit::MakeFill(*canvas, "Background", UiKit::kBackground)->raycastTarget = false;

    engine::Object* controllerObject = scene.CreateObject(std::string(kController));
    auto* controller = controllerObject->AddComponent<MainMenuController>();

    BuildHud(*canvas, *controller);
    UiKit::MakeLabel(*canvas, "MenuTitle", kTitlePosition, kTitleSize, UiKit::Localize(engine, "menu_title"),
                     UiKit::kTitleFontSize, UiKit::kTextLight)
        ->bold = true;
    BuildLevelList(*canvas, *controller);

    // Popups last, so they draw over the menu.
    engine.Instantiate(ItemMessagePanelTemplate::kName, canvas);
    engine::Object* quit = engine.Instantiate(QuitPanelTemplate::kName, canvas);
    controller->quitPanel = quit ? quit->GetComponent<QuitPanelController>() : nullptr;
}

}  // namespace game
