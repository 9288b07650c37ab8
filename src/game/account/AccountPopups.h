#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "game/data/GameData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class TextField;

// The social login's stand-in: asks for an account name. Log in hands the name to onSubmit, Cancel (or the
// back key's close) calls onCancel; either closes the dialog, once.
class LoginDialog : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "LoginDialog";

    engine::WeakRef<TextField> accountField;
    engine::WeakRef<engine::Button> loginBtn;
    std::function<void(const std::string&)> onSubmit;
    std::function<void()> onCancel;

    void OnClickLogin();
    void OnClickCancel();

protected:
    void Update() override;

private:
    void Close();
    bool m_closed = false;
};

// The cloud choice: both sides' gold, rubies and player level; Continue stays off until a side is chosen.
class AccountAlert : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "AccountAlert";
    static constexpr double kCloseDelay = 0.2;
    static constexpr float kDimmedAlpha = 0.5f;

    engine::WeakRef<engine::Text> localGold, localRuby, localLevel;
    engine::WeakRef<engine::Text> remoteGold, remoteRuby, remoteLevel;
    // Index 0 keeps this device's progress, index 1 takes the cloud's.
    std::array<engine::WeakRef<engine::Toggle>, 2> toogles;
    engine::WeakRef<engine::Button> continueBtn;

    // Creates the popup from its template under `parent` and fills it.
    static AccountAlert* Spawn(engine::Engine& engine, engine::Object* parent, const GameData& localData,
                               const GameData& remoteData);
    void Init(const GameData& localData, const GameData& remoteData);
    void OnClickToggle(bool state);
    void OnClickContinue();
    void OnClickClose();

private:
    void Close();
    void SetContinueEnabled(bool enabled);
    bool m_chosen = false;
    bool m_closed = false;
};

}  // namespace game
