/*
 * Runs two account dialogs: one collects an account name and answers through callbacks, the other
 * shows local and cloud progress side by side and applies the player's pick. Both set m_closed
 * before their object goes away, and their click handlers for finishing test it, so a dialog gives
 * one answer at most. A confirmed pick passes to DatabaseController, then the login type is
 * stored, and the progress is saved last.
 */
#include "game/account/AccountPopups.h"

#include <string>

#include "game/account/DatabaseController.h"
#include "game/core/TextField.h"
#include "game/data/DataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/services/SettingsStore.h"

namespace game {

// --- Login dialog ---

void LoginDialog::Update()
{
    engine::Button* login = loginBtn.Get();
    const TextField* field = accountField.Get();
    if (login && field) {
        // Checked every frame, so the button follows the text without a change event from the
        // field.
        login->interactable = !field->Value().empty();
    }
    // The back key takes the same path as the cancel button, including its guard against a second
    // close.
    if (GetEngine().GetInput().BackKeyReleasedThisFrame()) {
        OnClickCancel();
    }
}

void LoginDialog::OnClickLogin()
{
    const TextField* field = accountField.Get();
    if (m_closed || !field || field->Value().empty()) {
        return;
    }
    // The name is copied out while the field is still at hand, since Close destroys the dialog's
    // object.
    const std::string name = field->Value();
    // Close clears both callbacks, so the chosen one is moved out first. It runs last, when the
    // dialog is already marked closed, and cannot submit or cancel it again.
    auto submit = std::move(onSubmit);
    Close();
    if (submit) {
        submit(name);
    }
}

void LoginDialog::OnClickCancel()
{
    if (m_closed) {
        return;
    }
    auto cancel = std::move(onCancel);
    Close();
    if (cancel) {
        cancel();
    }
}

void LoginDialog::Close()
{
    m_closed = true;
    onSubmit = nullptr;
    onCancel = nullptr;
    GetObject().Destroy();
}

// --- Cloud choice ---

AccountAlert* AccountAlert::Spawn(engine::Engine& engine, engine::Object* parent, const GameData& localData,
                                  const GameData& remoteData)
{
    // When the popup cannot be built there is nobody to ask, so PrepareGameData is called on the
    // data store at once and the caller gets null.
    engine::Object* object = engine.Instantiate(kTemplate, parent);
    AccountAlert* alert = object ? object->GetComponent<AccountAlert>() : nullptr;
    if (!alert) {
        LOG_ERROR << "The cloud choice popup could not be shown; the local progress stays";
        if (DataController* store = DataController::Instance(engine)) {
            store->PrepareGameData();
        }
        return nullptr;
    }
    alert->Init(localData, remoteData);
    return alert;
}

// Fills in both columns and starts with no choice made. Labels that are not wired up are skipped.
void AccountAlert::Init(const GameData& localData, const GameData& remoteData)
{
    auto set = [](engine::WeakRef<engine::Text>& label, int value) {
        if (engine::Text* text = label.Get()) {
            text->text = std::to_string(value);
        }
    };
    set(localGold, localData.gold);
    set(localRuby, localData.ruby);
    set(localLevel, localData.Level());
    set(remoteGold, remoteData.gold);
    set(remoteRuby, remoteData.ruby);
    set(remoteLevel, remoteData.Level());
    m_chosen = false;
    SetContinueEnabled(false);
    if (auto* animator = GetObject().GetComponentInChildren<engine::Animator>()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
}

void AccountAlert::SetContinueEnabled(bool enabled)
{
    engine::Button* button = continueBtn.Get();
    if (!button) {
        return;
    }
    button->interactable = enabled;
    if (auto* animator = button->GetObject().GetComponent<engine::Animator>()) {
        // The button's animator is switched along with the button, and the label is dimmed to
        // kDimmedAlpha while it cannot be pressed.
        animator->SetEnabled(enabled);
    }
    if (auto* label = button->GetObject().GetComponentInChildren<engine::Text>()) {
        label->color.a = enabled ? 1.0f : kDimmedAlpha;
    }
}

void AccountAlert::OnClickToggle(bool /*state*/)
{
    // The first toggle event unlocks Continue, whatever its state; which side is wanted is read
    // from the toggles only in OnClickContinue.
    if (!m_chosen) {
        m_chosen = true;
        SetContinueEnabled(true);
    }
}

void AccountAlert::OnClickContinue()
{
    if (m_closed || !m_chosen) {
        return;
    }
    engine::Engine& engine = GetEngine();
    // Index 1 is the cloud side. If that toggle is gone or off, the local progress is taken.
    const engine::Toggle* cloud = toogles[1].Get();
    const bool takeCloud = cloud && cloud->IsOn();
    Close();
    if (DatabaseController* database = DatabaseController::Instance(engine)) {
        // Must come before SaveData below, so that the save writes the progress the player picked.
        database->ProgressAfterLogin(takeCloud);
    }
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        settings->SetInt(DatabaseController::LOGIN_TYPE, DatabaseController::kLoginTypeSocial);
    }
    // The chosen progress becomes the cloud record.
    if (DataController* store = DataController::Instance(engine)) {
        store->SaveData(true);
    }
}

void AccountAlert::OnClickClose()
{
    if (m_closed) {
        return;
    }
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        // Leaving without a pick records the guest login type and does not touch the progress.
        settings->SetInt(DatabaseController::LOGIN_TYPE, DatabaseController::kLoginTypeGuest);
    }
    Close();
}

void AccountAlert::Close()
{
    // The object stays for kCloseDelay while the closing state plays; the flag makes Continue and
    // Close ignore clicks in that time.
    m_closed = true;
    if (auto* animator = GetObject().GetComponentInChildren<engine::Animator>()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    GetObject().Destroy(static_cast<float>(kCloseDelay));
}

}  // namespace game
