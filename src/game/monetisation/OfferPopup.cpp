#include "game/monetisation/OfferPopup.h"

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/monetisation/PurchaseStandIn.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"

namespace game {

bool OfferPopup::IsOpen() const
{
    const engine::Object* shown = panel.Get();
    return shown && shown->ActiveSelf();
}

void OfferPopup::Open(UIType uiType)
{
    engine::Object* shown = panel.Get();
    if (!shown || IsOpen()) {
        return;
    }
    shown->SetActive(true);
    // Opened over the continue offer (made later in the scene), so it must come to the front.
    GetObject().SetAsLastSibling();
    m_openedAs = uiType;
    if (uiType != UIType::none) {
        if (UIController* registry = UIController::Instance(GetEngine())) {
            registry->Register(uiType, this);
        }
    }
    if (auto* animator = shown->GetComponentInChildren<engine::Animator>()) {
        animator->Play("Appear");
    }
    if (!popUpClip.empty()) {
        if (AudioController* audio = AudioController::Instance(GetEngine())) {
            audio->PlaySfx(popUpClip);
        }
    }
}

void OfferPopup::OnClickClose()
{
    if (!IsOpen()) {
        return;
    }
    ClosePanel();
    OnClosedByButton();
}

void OfferPopup::ClosePanel()
{
    if (!IsOpen()) {
        return;
    }
    panel.Get()->SetActive(false);
    if (m_openedAs != UIType::none) {
        if (UIController* registry = UIController::Instance(GetEngine()); registry && registry->GetCurrentUi() == m_openedAs) {
            registry->PopUiOutStack();
        }
    }
    m_openedAs = UIType::none;
}

void OfferPopup::OnClickBuy()
{
    if (!IsOpen()) {
        return;
    }
    if (PurchaseStandIn::Purchase(GetEngine(), productId)) {
        OnPurchased();
    }
}

}  // namespace game
