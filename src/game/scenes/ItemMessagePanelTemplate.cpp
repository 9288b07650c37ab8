/*
 * Supplies the engine's template registry with a builder for the message toast. Build puts the
 * controller on the root first, since the OK listener and the panel references are tied to it,
 * then makes the box, label and button, hands those parts over and hides the panel.
 */
#include "game/scenes/ItemMessagePanelTemplate.h"

#include <string>

#include "game/core/ItemMessagePanel.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Vec2 kBoxSize{660.0f, 320.0f};
// The message spans y -40 to 130 and the OK button -135 to -55, so 15 units stay free between
// them.
constexpr engine::Vec2 kMessagePosition{0.0f, 45.0f};
constexpr engine::Vec2 kMessageSize{580.0f, 170.0f};
constexpr engine::Vec2 kOkPosition{0.0f, -95.0f};
constexpr engine::Vec2 kOkSize{220.0f, 80.0f};

}  // namespace

void ItemMessagePanelTemplate::Register(engine::Engine& engine)
{
    engine.Templates().Register(std::string(kName), Build);
}

void ItemMessagePanelTemplate::Build(engine::Object& root)
{
    auto* toast = root.AddComponent<ItemMessagePanel>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "MessageBox", kBoxSize);
    engine::Text* message = UiKit::MakeLabel(*panel.body, "ItemMessage", kMessagePosition, kMessageSize, "",
                                             UiKit::kBodyFontSize, UiKit::kTextDark);
    engine::Button* ok = UiKit::MakeButton(*panel.body, std::string(kOkButton), kOkPosition, kOkSize,
                                           UiKit::Localize(root.GetEngine(), "ok"));
    ok->onClick.AddListener(*toast, [toast] { toast->Hide(); });

    toast->popUpClip = std::string(kPopUpClip);
    toast->itemMessage = message;
    toast->messagePanel = panel.root;
    toast->anim = panel.animator;
    // Hidden last, once the controller holds this same object as messagePanel.
    panel.root->SetActive(false);
}

}  // namespace game
