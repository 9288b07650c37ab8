/*
 * Builds the pieces that screens and popups are made of, by creating objects and attaching engine
 * components to them. Nearly every call starts from MakeElement, which gives a named child its
 * rectangle, and then adds an image, text, button or scroll view. Callers mostly get the component
 * back and adjust it afterwards, reaching its object through GetObject. The class keeps no state:
 * what it makes lives in the object tree.
 */
#include "game/scenes/UiKit.h"

#include <utility>

#include "game/core/ButtonClickAudio.h"
#include "game/core/ButtonFeedback.h"
#include "game/core/ButtonScaler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

// MakeButton names the label with this and ButtonLabel searches for it, so both must use the same
// constant.
constexpr const char* kLabelName = "Label";

}  // namespace

engine::Object* UiKit::MakeCanvas(engine::Scene& scene, std::string name, int sortOrder)
{
    engine::Object* object = scene.CreateObject(std::move(name));
    object->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    object->AddComponent<engine::RectTransform>()->Stretch();
    return object;
}

engine::ScrollRect* UiKit::MakeVerticalList(engine::Object& parent, std::string name, engine::Vec2 position,
                                            engine::Vec2 size, const engine::Sprite& background, std::string contentName)
{
    engine::Object* list = MakeElement(parent, std::move(name), position, size);
    list->AddComponent<engine::Image>()->sprite = background;
    list->AddComponent<engine::RectMask>();
    // The content is as wide as the list and hangs from its top edge, with no height yet. With the
    // pivot at the top, a height of 500 reaches 500 units down from that edge, and the mask cuts
    // off what passes the list's bounds.
    auto* content = list->CreateChild(std::move(contentName))->AddComponent<engine::RectTransform>();
    content->anchorMin = {0.0f, 1.0f};
    content->anchorMax = {1.0f, 1.0f};
    content->pivot = {0.5f, 1.0f};
    content->sizeDelta = {0.0f, 0.0f};
    auto* scroll = list->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    return scroll;
}

engine::Object* UiKit::MakeElement(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size)
{
    engine::Object* object = parent.CreateChild(std::move(name));
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return object;
}

// The empty position and size are placeholders that Stretch replaces with the parent's rectangle.
// Unlike MakeImage, this leaves raycastTarget alone, which lets a fill catch taps.
engine::Image* UiKit::MakeFill(engine::Object& parent, std::string name, engine::Color color)
{
    engine::Object* object = MakeElement(parent, std::move(name), {}, {});
    object->GetComponent<engine::RectTransform>()->Stretch();
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

// The colour is baked into the rounded sprite, not set on the image. A caller that puts in its own
// sprite therefore loses it, and passes white. Taps pass through unless the caller turns
// raycastTarget on.
engine::Image* UiKit::MakeImage(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                                engine::Color color)
{
    engine::Object* object = MakeElement(parent, std::move(name), position, size);
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Rounded(color, kCornerRadius);
    image->raycastTarget = false;
    return image;
}

UiKit::Panel UiKit::MakePanel(engine::Object& parent, std::string name, engine::Vec2 size, bool withBackdrop)
{
    Panel panel;
    engine::Object* holder = &parent;
    if (withBackdrop) {
        // The backdrop's name is built before `name` is moved into the body: "Shop" gives
        // "ShopBackdrop" and "Shop".
        engine::Image* backdrop = MakeFill(parent, name + "Backdrop", kBackdrop);
        panel.root = &backdrop->GetObject();
        holder = panel.root;
    }
    panel.body = MakeElement(*holder, std::move(name), {}, size);
    // Without a backdrop the body is also the root, so callers can show and hide `root` in either
    // case.
    if (!panel.root) {
        panel.root = panel.body;
    }
    auto* box = panel.body->AddComponent<engine::Image>();
    box->sprite = engine::Sprite::Rounded(kPanelFill, kCornerRadius * 0.5f);
    box->sprite.outline = kPanelOutline;
    // The group takes the animator's alpha, so the whole box fades together.
    panel.body->AddComponent<engine::CanvasGroup>();
    panel.animator = panel.body->AddComponent<engine::Animator>();
    panel.animator->useUnscaledTime = true;
    engine::PanelAnimations::AddTo(*panel.animator);
    return panel;
}

engine::Button* UiKit::MakeButton(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                                  std::string label, engine::Color fill, engine::Color outline)
{
    engine::Object* object = MakeElement(parent, std::move(name), position, size);
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Rounded(fill, kCornerRadius);
    image->sprite.outline = outline;
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<ButtonScaler>();
    object->AddComponent<ButtonClickAudio>()->btnClickAudio = std::string(kClickClip);
    // Bind runs once the scaler and the click sound are on the object; keep it after them.
    ButtonFeedback::Bind(*button);

    // The label is made even for an empty text, so ButtonLabel still finds it on a button without
    // words. It covers the whole button, whatever its size.
    engine::Object* labelObject = MakeElement(*object, kLabelName, {}, {});
    labelObject->GetComponent<engine::RectTransform>()->Stretch();
    auto* text = labelObject->AddComponent<engine::Text>();
    text->text = std::move(label);
    text->fontSize = kButtonFontSize;
    text->bold = true;
    text->color = kTextLight;
    return button;
}

engine::Text* UiKit::MakeLabel(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                               std::string text, int fontSize, engine::Color color)
{
    engine::Object* object = MakeElement(parent, std::move(name), position, size);
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

// Null when the button has no child with the label's name, so callers with buttons from elsewhere
// must check the result.
engine::Text* UiKit::ButtonLabel(const engine::Button& button)
{
    engine::Object* label = button.GetObject().Find(kLabelName);
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

// White is only a filler here, since the glyph replaces the rounded sprite at once.
engine::Image* UiKit::MakeEmoji(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                               const char* glyph)
{
    engine::Image* image = MakeImage(parent, std::move(name), position, size, engine::Color::White());
    image->sprite = engine::Sprite::Emoji(glyph);
    image->raycastTarget = false;
    return image;
}

// Returns a plain string, read at the moment of the call. A label filled from it does not change
// by itself when the language does; it has to be set again.
std::string UiKit::Localize(engine::Engine& engine, std::string_view key)
{
    if (auto* localization = engine.Service<services::Localization>()) {
        return localization->Get(key);
    }
    return std::string(key);
}

}  // namespace game
