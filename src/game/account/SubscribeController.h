#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Button;
class Engine;
class Object;
class Toggle;
}  // namespace engine

namespace game {

// The newsletter button: shown after level 1-7 until the player is subscribed; opens the newsletter popup.
class SubscribeController : public engine::Component {
public:
    static constexpr int kChapter = 1;
    static constexpr int kLevel = 7;

    std::string subscribePanel;
    engine::WeakRef<engine::Object> canvas;

    static SubscribeController* Find(engine::Engine& engine);
    void SetSubscribeBtnActive(bool active);
    void OnClickSubscribe();

protected:
    void Start() override;
};

// The newsletter popup: a consent toggle, the send button that opens the newsletter form in the browser, and
// the privacy page.
class SubscribePanelController : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "SubscribePanel";
    static constexpr double kCloseDelay = 0.2;
    // The form page; unset: the service's "/newsletter".
    static constexpr std::string_view kFormKey = "newsletter_form_url";
    static constexpr std::string_view kFormPath = "/newsletter";
    static constexpr std::string_view kPrivacyPath = "/privacy-policy";

    engine::WeakRef<engine::Toggle> consentToggle;
    engine::WeakRef<engine::Button> sendBtn;
    engine::WeakRef<engine::Animator> anim;

    void ToggleValueChange(bool on);
    void OnClickSendGift();
    void OnClickUrl();
    void OnClickClose();

    // The pages, checked like the service's address; nullopt when there is none to open.
    static std::optional<std::string> FormPage(engine::Engine& engine);
    static std::optional<std::string> PrivacyPage(engine::Engine& engine);

protected:
    void Start() override;

private:
    bool m_closed = false;
};

}  // namespace game
