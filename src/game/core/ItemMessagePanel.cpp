/*
 * Opens and closes the toast, with m_closing marking the span from Hide until IEHide has switched
 * the panel off. Show fills in the text and registers the toast with the UI registry. Hide drops
 * that entry, starts the closing animation and leaves the deactivation to IEHide, whose sequence
 * id is kept so that a Show in between can stop it.
 */
#include "game/core/ItemMessagePanel.h"

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Text.h"

namespace game {

bool ItemMessagePanel::IsShown() const
{
    const engine::Object* panel = messagePanel.Get();
    // The panel stays active while "Disappear" plays, so the flag is needed to count a closing
    // toast as not shown.
    return panel && panel->ActiveSelf() && !m_closing;
}

void ItemMessagePanel::Show(std::string_view message)
{
    engine::Object* panel = messagePanel.Get();
    if (!panel) {
        LOG_WARNING << "The message toast on " << DebugName() << " has no panel; \"" << message << "\" is not shown";
        return;
    }
    // Read before m_closing is cleared below, so a Show during the closing counts as a new opening
    // and registers again.
    const bool alreadyUp = IsShown();
    if (m_closing) {
        // A new message wins over the closing one.
        StopSequence(m_hideSequence);
        m_closing = false;
    }
    if (AudioController* audio = AudioController::Instance(GetEngine())) {
        audio->PlaySfx(popUpClip);
    }
    panel->SetActive(true);
    if (engine::Text* label = itemMessage.Get()) {
        label->text = std::string(message);
    }
    PlayAnimation(engine::PanelAnimations::kAppear);
    // Already on the stack while it is up: a second entry would outlive the toast.
    if (alreadyUp) {
        return;
    }
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->SetUIItemMessage(this);
    }
}

void ItemMessagePanel::Hide()
{
    if (m_closing) {
        return;
    }
    // Only its own entry: a panel opened over the toast keeps its place.
    if (UIController* registry = UIController::Instance(GetEngine());
        registry && registry->GetCurrentUi() == UIType::ItemMessagePanel) {
        registry->PopUiOutStack();
    }
    // Tested after the pop, so the stack entry goes even when the panel is already inactive or
    // destroyed.
    if (!IsShown()) {
        return;
    }
    PlayAnimation(engine::PanelAnimations::kDisappear);
    m_closing = true;
    m_hideSequence = StartSequence(IEHide());
}

engine::Sequence ItemMessagePanel::IEHide()
{
    co_await engine::WaitRealSeconds(kHideDelay);
    if (engine::Object* panel = messagePanel.Get()) {
        panel->SetActive(false);
    }
    m_closing = false;
}

void ItemMessagePanel::PlayAnimation(std::string_view state)
{
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(state);
    }
}

}  // namespace game
