#include "game/core/ButtonFeedback.h"

#include "game/core/ButtonClickAudio.h"
#include "game/core/ButtonScaler.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"

namespace game {

void ButtonFeedback::Bind(engine::Button& button)
{
    engine::Object& object = button.GetObject();
    if (ButtonScaler* scaler = object.GetComponent<ButtonScaler>()) {
        button.onClick.AddListener(*scaler, [scaler] { scaler->OnClick(); });
    }
    if (ButtonClickAudio* audio = object.GetComponent<ButtonClickAudio>()) {
        // Our buttons report one click on release over them, which is also the pointer click; both triggers
        // hang on it and the component's flag lets exactly one of them play.
        button.onClick.AddListener(*audio, [audio] {
            audio->OnPointerClick();
            audio->OnClick();
        });
    }
}

}  // namespace game
