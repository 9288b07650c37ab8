/*
 * Builds a yes-or-no dialog in code: title, message and two buttons laid out on a UiKit panel.
 * Register only stores the builder under its name; the widgets appear when Build runs on a root
 * object. That root carries one QuitPanelController, which both buttons call and which is handed
 * the panel's animator and root object at the end.
 */
#include "game/scenes/QuitPanelTemplate.h"

#include <string>

#include "game/core/QuitPanelController.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Vec2 kBoxSize{640.0f, 340.0f};
constexpr engine::Vec2 kTitlePosition{0.0f, 105.0f};
constexpr engine::Vec2 kTitleSize{580.0f, 70.0f};
constexpr engine::Vec2 kMessagePosition{0.0f, 25.0f};
constexpr engine::Vec2 kMessageSize{560.0f, 80.0f};
// The buttons mirror each other at x=±140. Each is 240 wide, so they run from 20 to 260 either
// side of the centre, leaving a 40 gap and staying inside the box's half width of 320.
constexpr float kButtonOffsetX = 140.0f;
constexpr float kButtonY = -100.0f;
constexpr engine::Vec2 kButtonSize{240.0f, 84.0f};

}  // namespace

void QuitPanelTemplate::Register(engine::Engine& engine)
{
    engine.Templates().Register(std::string(kName), Build);
}

void QuitPanelTemplate::Build(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    auto* dialog = root.AddComponent<QuitPanelController>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "QuitDialog", kBoxSize);
    UiKit::MakeLabel(*panel.body, "QuitTitle", kTitlePosition, kTitleSize, UiKit::Localize(engine, "quit_panel_title"),
                     UiKit::kHeadingFontSize, UiKit::kTextDark)
        ->bold = true;
    UiKit::MakeLabel(*panel.body, "QuitMessage", kMessagePosition, kMessageSize,
                     UiKit::Localize(engine, "quit_panel_message"), UiKit::kBodyFontSize, UiKit::kTextDark);

    engine::Button* stay = UiKit::MakeButton(*panel.body, std::string(kStayButton), {-kButtonOffsetX, kButtonY},
                                             kButtonSize, UiKit::Localize(engine, "quit_panel_stay"));
    stay->onClick.AddListener(*dialog, [dialog] { dialog->OnHide(); });
    engine::Button* quit = UiKit::MakeButton(*panel.body, std::string(kQuitButton), {kButtonOffsetX, kButtonY},
                                             kButtonSize, UiKit::Localize(engine, "quit_panel_quit"),
                                             UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    quit->onClick.AddListener(*dialog, [dialog] { dialog->OnClickQuit(); });

    dialog->anim = panel.animator;
    dialog->backdround = panel.root;
    // Switched off last, once everything is wired. The controller holds this same object in
    // backdround.
    panel.root->SetActive(false);
}

}  // namespace game
