#include "game/scenes/GameScenes.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Color kBackground = engine::Color::Hex(0xF4A259);
constexpr engine::Color kTitle = engine::Color::White();
constexpr engine::Color kPlayFill = engine::Color::Hex(0x2A9D8F);
constexpr engine::Color kPlayOutline = engine::Color::Hex(0x1D6F65);

engine::Object* AddElement(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size)
{
    engine::Object* object = parent.CreateChild(std::move(name));
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return object;
}

engine::Text* AddText(engine::Object& object, std::string text, int fontSize, engine::Color color)
{
    auto* label = object.AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->bold = true;
    label->color = color;
    return label;
}

void BuildStartScene(engine::Scene& scene)
{
    engine::Object* root = scene.CreateObject("StartCanvas");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::RectTransform>()->Stretch();

    engine::Object* background = AddElement(*root, "Background", {}, {});
    background->GetComponent<engine::RectTransform>()->Stretch();
    background->AddComponent<engine::Image>()->color = kBackground;

    engine::Object* title = AddElement(*root, "Title", {0.0f, 210.0f}, {1000.0f, 120.0f});
    AddText(*title, "Restaurant Rush", 84, kTitle);

    engine::Object* chef = AddElement(*root, "Chef", {0.0f, 20.0f}, {220.0f, 220.0f});
    auto* chefImage = chef->AddComponent<engine::Image>();
    chefImage->sprite = engine::Sprite::Emoji("👩‍🍳");
    chefImage->raycastTarget = false;

    // Play does nothing yet: the game's own scenes will give it a target.
    engine::Object* play = AddElement(*root, "PlayButton", {0.0f, -200.0f}, {320.0f, 100.0f});
    auto* playImage = play->AddComponent<engine::Image>();
    playImage->sprite = engine::Sprite::Rounded(kPlayFill, 0.3f);
    playImage->sprite.outline = kPlayOutline;
    play->AddComponent<engine::Button>();
    engine::Object* label = AddElement(*play, "Label", {}, {});
    label->GetComponent<engine::RectTransform>()->Stretch();
    AddText(*label, "Play", 48, engine::Color::White());
}

}  // namespace

void RegisterScenes(engine::Engine& engine)
{
    engine.Scenes().Register(std::string(kFirstScene), BuildStartScene);
}

}  // namespace game
