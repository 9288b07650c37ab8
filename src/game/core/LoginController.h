#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

namespace game {

// The Play button of "Login": completes the first-run account set-up and hands over to the progress store,
// whose loading ends by opening the main menu or the first level. It acts once per scene. A press while the
// change that opened "Login" is still finishing waits for the loader, which would refuse the scene request.
class LoginController : public engine::Component {
public:
    // The Play button has been handled.
    bool isClicked = false;

    void OnBtnPlayClick();

private:
    void Play();
    engine::Sequence IEPlayWhenLoaded();
};

}  // namespace game
