#pragma once

#include "platform/engine/Component.h"

namespace game {

// The Play button of "Login": completes the first-run account set-up and hands over to the progress store,
// whose loading ends by opening the main menu or the first level. It acts once per scene.
class LoginController : public engine::Component {
public:
    // The Play button has been handled.
    bool isClicked = false;

    void OnBtnPlayClick();
};

}  // namespace game
