/*
 * Sends a button's click sound to the shared audio controller. The two triggers test the same flag
 * in opposite senses, so a caller that fires both, as ButtonFeedback does, gets one sound.
 */
#include "game/core/ButtonClickAudio.h"

#include "game/core/AudioController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

void ButtonClickAudio::OnPointerClick()
{
    if (!isNeedOnClickFuncion) {
        Play();
    }
}

void ButtonClickAudio::OnClick()
{
    if (isNeedOnClickFuncion) {
        Play();
    }
}

void ButtonClickAudio::Play()
{
    AudioController* audio = AudioController::Instance(GetEngine());
    if (!audio) {
        LOG_WARNING << "Click on " << DebugName() << " is silent: no sound manager has started";
        return;
    }
    audio->PlaySfx(btnClickAudio);
}

}  // namespace game
