#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

namespace game {

// The Play button of "Login": completes the first-run account set-up and hands over to the progress store,
// whose loading ends by opening the main menu or the first level. It acts once per scene. A press while the
// change that opened "Login" is still finishing waits for the loader, which would refuse the scene request.
//
// When files were kept aside as unreadable since start, the screen says so once, under the button.
class LoginController : public engine::Component {
public:
    static constexpr std::string_view kNoticeName = "KeptAsideNotice";
    static constexpr std::string_view kNoticeKey = "login_save_kept_aside";

    // The Play button has been handled.
    bool isClicked = false;

    void OnBtnPlayClick();
    // The social login button: the same first-run set-up, then the login, which loads the progress.
    void OnBtnSocialLoginClick();

protected:
    void Start() override;

private:
    void Play();
    // The first-run account set-up; false when no progress store runs.
    bool SetUpAccount();
    engine::Sequence IEPlayWhenLoaded();
    void ShowKeptAsideNotice();
};

}  // namespace game
