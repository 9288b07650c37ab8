#pragma once

#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine

namespace game {

// The "quit the game?" dialog. The back key opens it on an empty menu stack
// (it pushes ForceQuit) and closes it again when it is on top. Its own object
// stays active; `backdround` is what shows and hides.
class QuitPanelController : public UIView {
public:
    // Real seconds the "Disappear" plays before the dialog is hidden.
    static constexpr double kHideDelay = 0.2;

    engine::WeakRef<engine::Animator> anim;
    engine::WeakRef<engine::Object> backdround;

    // Ignored while it is shown or closing.
    void OnShow() override;
    using UIView::OnShow;
    // Ignored while it closes.
    void OnHide() override;
    // Quits once; ignored while the dialog closes.
    void OnClickQuit();

    bool IsShown() const;
    bool IsClosing() const { return m_closing; }

private:
    engine::Sequence IEHide();

    bool m_closing = false;
    bool m_quitting = false;
};

}  // namespace game
