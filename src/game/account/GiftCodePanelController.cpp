/*
 * Takes a typed gift code, sends it to the server and turns the reply into a payout or an error
 * view. Update decides each frame whether the send button may be pressed, and OnClickRewardBtn
 * starts the request with three callbacks: gift, message and completion. A gift goes through
 * GetGiftPack, which closes this popup and the settings before PayGift runs; a message goes
 * through GetGiftMessage, which swaps to the failure view until OnClickRetryBtn swaps back. The
 * flag m_sending allows one request at a time, and m_closed marks a popup that is on its way out.
 */
#include "game/account/GiftCodePanelController.h"

#include "game/account/OnlineAddress.h"
#include "game/account/SettingPanelController.h"
#include "game/core/TextField.h"
#include "game/data/DataController.h"
#include "game/menu/RewardEntry.h"
#include "game/menu/RewardPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace game {

void GiftCodePanelController::Start()
{
    // Read once: a refused address would otherwise be reported every frame.
    m_online = OnlineAddress::Service(GetEngine()).has_value();
    if (auto* animator = GetObject().GetComponentInChildren<engine::Animator>()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    if (TextField* field = giftCodeInput.Get()) {
        field->Focus();
    }
}

// Polls instead of reacting to events: the typed text and m_sending can change between frames, so
// the button state is worked out anew each time. A missing input field counts as an empty one.
void GiftCodePanelController::Update()
{
    const bool online = m_online;
    const TextField* field = giftCodeInput.Get();
    if (engine::Button* send = sendBtn.Get()) {
        send->interactable = online && !m_sending && field && !field->Value().empty();
    }
    if (engine::Text* label = sendLabel.Get()) {
        label->text = online ? sendText : offlineText;
    }
}

void GiftCodePanelController::OnClickRewardBtn()
{
    const TextField* field = giftCodeInput.Get();
    APIController* api = APIController::Instance(GetEngine());
    // Repeats the button's conditions because this method is public and can be called without the
    // button. m_closed matters during the closing delay, when the object still exists but must not
    // start another request.
    if (m_sending || m_closed || !field || field->Value().empty() || !api) {
        return;
    }
    m_sending = true;
    engine::Engine& engine = GetEngine();
    // The reply may arrive after the popup is destroyed, so the callbacks hold it weakly and check
    // it on each use. The engine is captured by plain reference and has to outlive the request.
    engine::WeakRef<GiftCodePanelController> self(this);
    api->CheckGiftCode(
        field->Value(),
        [&engine, self](const GiftPack& gift) {
            if (GiftCodePanelController* popup = self.Get()) {
                popup->GetGiftPack(gift);
            } else {
                PayGift(engine, gift);
            }
        },
        [self](const std::string& message) {
            if (GiftCodePanelController* popup = self.Get()) {
                popup->GetGiftMessage(message);
            }
        },
        [self] {
            // Also after an empty reply, which calls neither: the entry view takes a new code.
            if (GiftCodePanelController* popup = self.Get()) {
                popup->m_sending = false;
            }
        });
}

void GiftCodePanelController::GetGiftPack(const GiftPack& gift)
{
    m_sending = false;
    engine::Engine& engine = GetEngine();
    // Set before the object goes away, so that an OnClickClose arriving later does nothing. After
    // Destroy the method relies only on the local engine reference and the reply, not on members.
    m_closed = true;
    GetObject().Destroy();
    if (SettingPanelController* settings = SettingPanelController::Find(engine)) {
        settings->OnClickClose();
    }
    PayGift(engine, gift);
}

void GiftCodePanelController::PayGift(engine::Engine& engine, const GiftPack& gift)
{
    if (auto* reward = engine.FindObjectOfType<RewardPanelController>(true)) {
        reward->Init(gift.GoldAmount, gift.RubyAmount, gift.UnlimitedEnergyTime, gift.ItemId, gift.ItemAmount, false,
                     "", nullptr);
        return;
    }
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "A redeemed gift found neither the reward popup nor the progress store; it is not paid";
        return;
    }
    LOG_INFO << "No reward popup in this scene; the gift is credited at once";
    store->SetGold(RewardEntry::Added(store->Gold(), gift.GoldAmount));
    store->SetRuby(RewardEntry::Added(store->Ruby(), gift.RubyAmount));
    store->AddUnlimitedEnergy(gift.UnlimitedEnergyTime);
    // The two lists are read in parallel: ItemAmount needs at least as many entries as ItemId.
    for (std::size_t i = 0; i < gift.ItemId.size(); ++i) {
        store->AddItem(gift.ItemId[i], gift.ItemAmount[i]);
    }
    // Saved once, after gold, ruby, energy and items are all in the store, so the save holds the
    // whole gift.
    store->SaveData(true);
}

void GiftCodePanelController::GetGiftMessage(const std::string& message)
{
    m_sending = false;
    if (engine::Text* text = failureText.Get()) {
        text->text = message;
    }
    if (engine::Object* entry = sendGiftCodePanel.Get()) {
        entry->SetActive(false);
    }
    if (engine::Object* failure = sendFailurePanel.Get()) {
        failure->SetActive(true);
    }
}

void GiftCodePanelController::OnClickRetryBtn()
{
    if (engine::Object* entry = sendGiftCodePanel.Get()) {
        entry->SetActive(true);
    }
    if (engine::Object* failure = sendFailurePanel.Get()) {
        failure->SetActive(false);
    }
}

void GiftCodePanelController::OnClickClose()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    // The object lives on for kCloseDelay seconds so that the closing animation can be seen.
    if (auto* animator = GetObject().GetComponentInChildren<engine::Animator>()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    GetObject().Destroy(static_cast<float>(kCloseDelay));
}

}  // namespace game
