#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace game {

// A panel's opening and closing sounds, bound to its animations or buttons.
class AudioOpenCloseSevice : public engine::Component {
public:
    std::string openSevice;
    std::string closeSevice;

    void OpenSeviceAudio();
    void CloseSeviceAudio();

private:
    void Play(const std::string& clip);
};

}  // namespace game
