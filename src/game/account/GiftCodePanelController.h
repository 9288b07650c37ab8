#pragma once

#include <string>
#include <string_view>

#include "game/account/APIController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace game {

class TextField;

// The gift-code popup: an entry view (the code field and the send button) and a failure view (the message
// and a retry button). Send is off while a request is in flight and while the game is offline (its label
// says so). Replies reach the popup only while it exists: a success that comes after it closed still pays
// through the menu's reward popup (the code is used up on the server), a late failure is dropped.
class GiftCodePanelController : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "GiftCodePanel";
    static constexpr double kCloseDelay = 0.2;

    engine::WeakRef<engine::Object> sendGiftCodePanel;
    engine::WeakRef<engine::Object> sendFailurePanel;
    engine::WeakRef<TextField> giftCodeInput;
    engine::WeakRef<engine::Text> failureText;
    engine::WeakRef<engine::Button> sendBtn;
    engine::WeakRef<engine::Text> sendLabel;
    std::string sendText;
    std::string offlineText;

    void OnClickRewardBtn();
    void OnClickRetryBtn();
    void OnClickClose();
    void GetGiftPack(const GiftPack& gift);
    void GetGiftMessage(const std::string& message);
    bool IsSending() const { return m_sending; }

    // Opens the menu's reward popup with the gift (it pays and saves); without one the gift is credited at once.
    static void PayGift(engine::Engine& engine, const GiftPack& gift);

protected:
    void Start() override;
    void Update() override;

private:
    bool m_sending = false;
    bool m_closed = false;
    bool m_online = false;
};

}  // namespace game
