#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/core/UIType.h"
#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace game {

class PanlarkIAPButton;

// What the offer popups share: a panel object (`panel`) shown by Open and hidden by the close button or the
// back key, a store purchase button (whose completed purchase runs the popup's grant) and, while the continue offer is open, a hand-over to its purchase-offer
// chain when the popup is closed with its close button. The popup's kind is pushed on the panel stack when it
// opens and popped when it closes. Presses while it is closed do nothing.
class OfferPopup : public UIView {
public:
    engine::WeakRef<engine::Object> panel;
    engine::WeakRef<engine::Text> titleText;
    std::string popUpClip;
    // The product the buy button asks the store for.
    std::string productId;
    engine::WeakRef<PanlarkIAPButton> purchaseButton;

    // Makes `buy` the popup's store purchase button: its completed purchase runs the popup's grant.
    static PanlarkIAPButton& AttachPurchaseButton(engine::Button& buy, OfferPopup& popup,
                                                  engine::Text* priceText = nullptr);

    void OnHide() override { OnClickClose(); }
    void OnClickClose();
    bool IsOpen() const;

protected:
    // Shows the panel and registers it under `uiType`.
    void Open(UIType uiType);
    // Hides the popup and pops its panel-stack entry, without handing on to another offer (after a purchase).
    void ClosePanel();
    // Runs after the close button (or the back key) hid the popup.
    virtual void OnClosedByButton() {}
    // The grant of a completed purchase of `productId`.
    virtual void OnPurchased() {}

private:
    UIType m_openedAs = UIType::none;
};

}  // namespace game
