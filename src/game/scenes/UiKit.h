#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {
class Animator;
class Button;
class Engine;
class Image;
class Object;
class RectTransform;
class Scene;
class ScrollRect;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

// The shared look of every screen and the few calls that build it, so scenes
// and templates stay short and read like the screen they make. Positions are
// anchored positions from the parent's centre, in canvas units (720 high).
class UiKit {
public:
    // --- Theme ---
    static constexpr engine::Color kBackground = engine::Color::Hex(0xF4A259);
    static constexpr engine::Color kBackdrop = engine::Color::Hex(0x1B1B2F, 0.6f);
    static constexpr engine::Color kPanelFill = engine::Color::Hex(0xFFF6E5);
    static constexpr engine::Color kPanelOutline = engine::Color::Hex(0x8C5A2B);
    static constexpr engine::Color kBarFill = engine::Color::Hex(0x3D2B1F, 0.85f);
    static constexpr engine::Color kButtonFill = engine::Color::Hex(0x2A9D8F);
    static constexpr engine::Color kButtonOutline = engine::Color::Hex(0x1D6F65);
    static constexpr engine::Color kAlertButtonFill = engine::Color::Hex(0xE76F51);
    static constexpr engine::Color kAlertButtonOutline = engine::Color::Hex(0xA34A33);
    static constexpr engine::Color kTextDark = engine::Color::Hex(0x3D2B1F);
    static constexpr engine::Color kTextLight = engine::Color::White();

    static constexpr int kTitleFontSize = 64;
    static constexpr int kHeadingFontSize = 44;
    static constexpr int kBodyFontSize = 32;
    static constexpr int kButtonFontSize = 34;
    static constexpr int kSmallFontSize = 26;

    static constexpr float kCornerRadius = 0.25f;
    static constexpr engine::Vec2 kButtonSize{280.0f, 90.0f};
    static constexpr std::string_view kClickClip = "button_click";

    // The parts of a panel: `root` is what is shown and hidden (the backdrop
    // when there is one), `body` the rounded box that plays the animations.
    struct Panel {
        engine::Object* root = nullptr;
        engine::Object* body = nullptr;
        engine::Animator* animator = nullptr;
    };

    // A screen-overlay canvas as a root object of `scene`, stretched over the screen.
    static engine::Object* MakeCanvas(engine::Scene& scene, std::string name, int sortOrder = 0);
    // A plain rectangle (no graphic) under `parent`.
    static engine::Object* MakeElement(engine::Object& parent, std::string name, engine::Vec2 position,
                                       engine::Vec2 size);
    // A list that scrolls up and down over `background`: its content ("contentName") is anchored to the top and
    // grows downwards.
    static engine::ScrollRect* MakeVerticalList(engine::Object& parent, std::string name, engine::Vec2 position,
                                                engine::Vec2 size, const engine::Sprite& background,
                                                std::string contentName = "Content");
    // A rectangle stretched over `parent` filled with `color`; it takes taps, so it blocks what lies behind.
    static engine::Image* MakeFill(engine::Object& parent, std::string name, engine::Color color);
    static engine::Image* MakeImage(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                                    engine::Color color);
    // A panel box centred under `parent`, optionally on a full-screen backdrop
    // that swallows taps. Its animator runs on real time: panels open while the
    // game clock is frozen.
    static Panel MakePanel(engine::Object& parent, std::string name, engine::Vec2 size, bool withBackdrop = true);
    // A rounded button with the squeeze and the click sound bound, and a label child "Label".
    static engine::Button* MakeButton(engine::Object& parent, std::string name, engine::Vec2 position,
                                      engine::Vec2 size, std::string label, engine::Color fill = kButtonFill,
                                      engine::Color outline = kButtonOutline);
    static engine::Text* MakeLabel(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                                   std::string text, int fontSize = kBodyFontSize, engine::Color color = kTextDark);
    // The label of a button made by MakeButton, or null.
    static engine::Text* ButtonLabel(const engine::Button& button);
    // An emoji picture that takes no taps.
    static engine::Image* MakeEmoji(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                                    const char* glyph);

    // The player's text for `key` in the current language; the key itself when
    // the engine has no localisation (a missing text stays visible).
    static std::string Localize(engine::Engine& engine, std::string_view key);
};

}  // namespace game
