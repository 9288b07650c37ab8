#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace game {

// Plays a button's click sound. isNeedOnClickFuncion picks the trigger:
// false, the pointer released on the button (OnPointerClick); true, the
// button's click event (OnClick). Either way one press plays it once.
class ButtonClickAudio : public engine::Component {
public:
    std::string btnClickAudio;
    bool isNeedOnClickFuncion = false;

    void OnPointerClick();
    void OnClick();

private:
    void Play();
};

}  // namespace game
