/*
 * Shows the newsletter button once level 1-7 has a state above zero, unless the player is
 * subscribed, and runs the popup that the button opens. In the popup the consent toggle enables
 * the send button, and the send handler reads the toggle again before it opens a page. The form
 * page comes from a stored setting or else from the service address, the privacy page from the
 * service address alone. When no address results, a click only logs a warning.
 */
#include "game/account/SubscribeController.h"

#include "game/account/AccountNotices.h"
#include "game/account/OnlineAddress.h"
#include "game/data/DataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/services/SettingsStore.h"

namespace game {

// --- Newsletter button ---

SubscribeController* SubscribeController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<SubscribeController>(true);
}

void SubscribeController::Start()
{
    // The state is read once, at start; a later change shows only when SetSubscribeBtnActive is
    // called. Without a data store the button hides too.
    DataController* store = DataController::Instance(GetEngine());
    if (!store || store->Subcribed() == 1) {
        SetSubscribeBtnActive(false);
        return;
    }
    SetSubscribeBtnActive(store->GetLevelState(kChapter, kLevel) > 0);
}

void SubscribeController::SetSubscribeBtnActive(bool active)
{
    GetObject().SetActive(active);
}

void SubscribeController::OnClickSubscribe()
{
    if (!GetEngine().Instantiate(subscribePanel, canvas.Get())) {
        LOG_WARNING << "No newsletter popup to open from \"" << subscribePanel << "\"";
    }
}

// --- Newsletter popup ---

void SubscribePanelController::Start()
{
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    // Sets the send button before the first toggle event; a missing toggle counts as no consent.
    const engine::Toggle* toggle = consentToggle.Get();
    ToggleValueChange(toggle && toggle->IsOn());
}

void SubscribePanelController::ToggleValueChange(bool on)
{
    if (engine::Button* button = sendBtn.Get()) {
        button->interactable = on;
    }
}

std::optional<std::string> SubscribePanelController::FormPage(engine::Engine& engine)
{
    const auto* settings = engine.Service<services::SettingsStore>();
    // The key's presence decides, not its value: when Accept turns the stored address down, the
    // service page is not tried instead.
    if (settings && settings->HasKey(kFormKey)) {
        return OnlineAddress::Accept(settings->GetString(kFormKey));
    }
    const std::optional<std::string> service = OnlineAddress::Service(engine);
    return service ? std::optional<std::string>(*service + std::string(kFormPath)) : std::nullopt;
}

std::optional<std::string> SubscribePanelController::PrivacyPage(engine::Engine& engine)
{
    const std::optional<std::string> service = OnlineAddress::Service(engine);
    return service ? std::optional<std::string>(*service + std::string(kPrivacyPath)) : std::nullopt;
}

void SubscribePanelController::OnClickSendGift()
{
    const engine::Toggle* toggle = consentToggle.Get();
    if (!toggle || !toggle->IsOn()) {
        return;
    }
    if (const std::optional<std::string> page = FormPage(GetEngine())) {
        SupportMail::Open(GetEngine(), *page);
    } else {
        LOG_WARNING << "No newsletter page is configured; the game is offline";
    }
}

void SubscribePanelController::OnClickUrl()
{
    if (const std::optional<std::string> page = PrivacyPage(GetEngine())) {
        SupportMail::Open(GetEngine(), *page);
    } else {
        LOG_WARNING << "No privacy page is configured; the game is offline";
    }
}

void SubscribePanelController::OnClickClose()
{
    if (m_closed) {
        return;
    }
    // Further clicks during the 0.2 second delay return above, so the closing animation is not
    // restarted.
    m_closed = true;
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    GetObject().Destroy(static_cast<float>(kCloseDelay));
}

}  // namespace game
