#pragma once

#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Object;
class Text;
}  // namespace engine

namespace game {

// The message toast every screen shares, one per scene (found by searching
// the scene). Show opens it with a translated text and registers it as
// UIItemMessage; Hide (also the back key) closes it after its "Disappear".
// Its own object stays active; `messagePanel` is what shows and hides.
class ItemMessagePanel : public UIView {
public:
    // Real seconds the "Disappear" plays before the panel is hidden.
    static constexpr double kHideDelay = 0.25;

    std::string popUpClip;
    engine::WeakRef<engine::Text> itemMessage;
    engine::WeakRef<engine::Object> messagePanel;
    // The animator that plays "Appear" and "Disappear" (on the panel's box).
    engine::WeakRef<engine::Animator> anim;

    // A second Show while the toast is up only changes its text; one while it
    // closes opens it again.
    void Show(std::string_view message);
    // Ignored while it closes.
    void Hide();
    void OnHide() override { Hide(); }

    bool IsShown() const;
    bool IsClosing() const { return m_closing; }

private:
    engine::Sequence IEHide();
    void PlayAnimation(std::string_view state);

    bool m_closing = false;
    engine::SequenceId m_hideSequence = 0;
};

}  // namespace game
