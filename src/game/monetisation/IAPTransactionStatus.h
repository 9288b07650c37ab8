#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/services/Store.h"

namespace engine {
class Engine;
class Object;
class Text;
}  // namespace engine

namespace game {

// The purchase overlay, one for the whole run (the first instance wins, a later copy removes its object).
// It shows "Processing" while a purchase runs, hides on success and shows "Failed" with the reason on a
// failure, which stays up for 7 s of game time or until a double tap; other answers meanwhile are ignored.
class IAPTransactionStatus : public engine::Component {
public:
    static constexpr std::string_view kTemplateName = "IAPTransactionStatus";
    static constexpr double kAutoCloseSeconds = 7.0;
    static constexpr double kDoubleTapSeconds = 0.25;
    static constexpr std::string_view kDoubleTapHint = "\n\n<color=#005ed2>Double tap to close.</color>";

    engine::WeakRef<engine::Text> transactionStatus;
    engine::WeakRef<engine::Text> buyStatus;
    engine::WeakRef<engine::Object> panel;
    bool autoClose = false;
    float timeStamp = 0.0f;
    float clickTimeStamp = 0.0f;

    // Null when none exists.
    static IAPTransactionStatus* Instance(engine::Engine& engine);
    // The instance, made from its template when there is none yet; null when the template is unknown.
    static IAPTransactionStatus* Obtain(engine::Engine& engine);

    void OpenTransactionOverlay();
    // `product` may be absent (a failure before the store knew the product).
    void ShowStatus(bool isSuccess, const services::StoreProduct* product, services::PurchaseFailureReason reason);
    bool IsShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Hide();
    float GameClock() const;
};

}  // namespace game
