/*
 * Opens and closes the quit dialog and passes a confirmed quit to the engine. From OnHide until
 * IEHide ends, m_closing makes show, hide and quit do nothing, so a closing dialog always finishes
 * closing before it can open again. m_quitting is not reset here, so a second confirmation has no
 * effect.
 */
#include "game/core/QuitPanelController.h"

#include "game/core/UIController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"

namespace game {

bool QuitPanelController::IsShown() const
{
    const engine::Object* dialog = backdround.Get();
    return dialog && dialog->ActiveSelf() && !m_closing;
}

void QuitPanelController::OnShow()
{
    engine::Object* dialog = backdround.Get();
    if (!dialog) {
        LOG_WARNING << "The quit dialog on " << DebugName() << " has no backdrop; it cannot open";
        return;
    }
    if (m_closing || dialog->ActiveSelf()) {
        return;
    }
    // Pushed only after the checks above, so a repeated call on an open dialog adds no second
    // entry.
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PushUitoStack(UIType::ForceQuit);
    }
    dialog->SetActive(true);
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
}

void QuitPanelController::OnHide()
{
    if (m_closing) {
        return;
    }
    // Pops only when ForceQuit is on top, which leaves another panel's entry in place.
    if (UIController* registry = UIController::Instance(GetEngine());
        registry && registry->GetCurrentUi() == UIType::ForceQuit) {
        registry->PopUiOutStack();
    }
    if (!IsShown()) {
        return;
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    m_closing = true;
    StartSequence(IEHide());
}

engine::Sequence QuitPanelController::IEHide()
{
    // Waits in real time, because the game clock may be stopped until the next line sets its scale
    // back to 1.
    co_await engine::WaitRealSeconds(kHideDelay);
    GetEngine().Time().SetTimeScale(1.0f);
    if (engine::Object* dialog = backdround.Get()) {
        dialog->SetActive(false);
    }
    m_closing = false;
}

void QuitPanelController::OnClickQuit()
{
    if (m_closing || m_quitting) {
        return;
    }
    m_quitting = true;
    // Quitting does not go through IEHide, so the time scale is restored here as well.
    GetEngine().Time().SetTimeScale(1.0f);
    LOG_INFO << "The player quits the game";
    GetEngine().RequestQuit();
}

}  // namespace game
