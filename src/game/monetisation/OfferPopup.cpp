/*
 * Runs the open and close cycle that offer popups inherit. Open shows the panel and remembers the
 * kind it registered in m_openedAs; ClosePanel hides it and uses that kind to take the entry off
 * the panel stack again. OnClickClose adds the OnClosedByButton hook, and a completed purchase
 * reaches OnPurchased through the listener that AttachPurchaseButton adds.
 */
#include "game/monetisation/OfferPopup.h"

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/monetisation/PanlarkIAPButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace game {

bool OfferPopup::IsOpen() const
{
    const engine::Object* shown = panel.Get();
    return shown && shown->ActiveSelf();
}

void OfferPopup::Open(UIType uiType)
{
    engine::Object* shown = panel.Get();
    // Refusing a second Open while the panel shows keeps it to one stack entry per opening, which
    // ClosePanel's single pop relies on.
    if (!shown || IsOpen()) {
        return;
    }
    // Copied at each opening, so a productId changed since the button was attached still reaches
    // the store button.
    if (PanlarkIAPButton* purchase = purchaseButton.Get()) {
        purchase->productId = productId;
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
    // The panel is hidden and off the stack before the hook runs, so the hook can open another
    // offer.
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
        // If another panel has become current, its entry is left alone.
        if (UIController* registry = UIController::Instance(GetEngine()); registry && registry->GetCurrentUi() == m_openedAs) {
            registry->PopUiOutStack();
        }
    }
    m_openedAs = UIType::none;
}

PanlarkIAPButton& OfferPopup::AttachPurchaseButton(engine::Button& buy, OfferPopup& popup, engine::Text* priceText)
{
    auto* purchase = buy.GetObject().AddComponent<PanlarkIAPButton>();
    purchase->productId = popup.productId;
    purchase->priceRichText = priceText;
    OfferPopup* target = &popup;
    // Bound first, so the grant is saved before the button's own bookkeeping and the confirmation.
    purchase->onPurchaseComplete.AddListener(popup, [target](const services::StoreProduct& product) {
        // Compared when the purchase completes, against the popup's productId at that moment;
        // other products grant nothing here.
        if (product.definitionId == target->productId) {
            target->OnPurchased();
        }
    });
    popup.purchaseButton = purchase;
    return *purchase;
}

}  // namespace game
