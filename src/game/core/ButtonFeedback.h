#pragma once

namespace engine {
class Button;
}

namespace game {

// Scene builders' one call to wire a button's feedback: binds the
// ButtonScaler and ButtonClickAudio on the button's object (whichever are
// there) to its click. Each handler is owned by its component, so it goes
// with it.
class ButtonFeedback {
public:
    static void Bind(engine::Button& button);
};

}  // namespace game
