/*
 * Opens the account popups that the main menu asks for and tells the caller whether each one is
 * there. Most calls instantiate a template under the menu's overlay canvas, fetch the expected
 * component and register it with UIController; the rate-us request goes through the settings panel
 * instead.
 */
#include "game/account/AccountNotices.h"
#include "game/account/SettingPanelController.h"
#include "game/core/UIController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuPopups.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

// The menu's start sequence opens these popups of the account screens.
namespace game {
namespace {

// Gives null when there is no main menu or its canvas is gone; the popup is then instantiated with
// a null parent.
engine::Object* Overlay(engine::Engine& engine)
{
    MainMenuController* menu = engine.FindObjectOfType<MainMenuController>();
    return menu ? menu->overlayCanvas.Get() : nullptr;
}

// Returns the popup only if the created object carries a T. An object without one is destroyed, so
// a wrong template leaves nothing on the overlay.
template <typename T>
T* OpenOnOverlay(engine::Engine& engine, std::string_view templateName)
{
    engine::Object* object = engine.Instantiate(templateName, Overlay(engine));
    T* popup = object ? object->GetComponent<T>() : nullptr;
    if (!popup) {
        LOG_WARNING << "The menu has no popup \"" << templateName << "\" to open";
        if (object) {
            object->Destroy();
        }
    }
    return popup;
}

bool OpenLoginPopup(engine::Engine& engine, std::string_view templateName)
{
    auto* popup = OpenOnOverlay<LoginPanelController>(engine, templateName);
    if (popup) {
        // Registration is optional: without a UIController the popup is still open and the result
        // is still true.
        if (UIController* registry = UIController::Instance(engine)) {
            registry->SetUILogin(popup);
        }
    }
    return popup != nullptr;
}

}  // namespace

bool SceneMenuPopups::TryOpenAccountAlert(bool guest)
{
    auto* alert = OpenOnOverlay<LogOutController>(m_engine, guest ? LogOutController::kLogoutAlert
                                                                  : LogOutController::kLoginAlert);
    if (alert) {
        if (UIController* registry = UIController::Instance(m_engine)) {
            registry->SetUILogOut(alert);
        }
    }
    return alert != nullptr;
}

bool SceneMenuPopups::TryOpenLoginReward()
{
    return OpenLoginPopup(m_engine, LoginPanelController::kRewardTemplate);
}

bool SceneMenuPopups::TryOpenLoginOffer()
{
    return OpenLoginPopup(m_engine, LoginPanelController::kOfferTemplate);
}

bool SceneMenuPopups::TryOpenRateUs()
{
    SettingPanelController* settings = SettingPanelController::Find(m_engine);
    if (!settings) {
        return false;
    }
    settings->OnClickRateUs();
    // The click handler's outcome is not used here, so success is judged by looking for a
    // RateUsController in the scene afterwards.
    return m_engine.FindObjectOfType<RateUsController>() != nullptr;
}

}  // namespace game
