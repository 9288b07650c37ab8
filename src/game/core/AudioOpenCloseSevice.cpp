/*
 * Plays a panel's two configured clips through the shared sound manager, which applies the effects
 * switch and skips empty names.
 */
#include "game/core/AudioOpenCloseSevice.h"

#include "game/core/AudioController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

void AudioOpenCloseSevice::OpenSeviceAudio()
{
    Play(openSevice);
}

void AudioOpenCloseSevice::CloseSeviceAudio()
{
    Play(closeSevice);
}

void AudioOpenCloseSevice::Play(const std::string& clip)
{
    // Looked up at each call, so a manager that starts later is still found.
    AudioController* audio = AudioController::Instance(GetEngine());
    if (!audio) {
        LOG_WARNING << "Panel sound on " << DebugName() << " is silent: no sound manager has started";
        return;
    }
    audio->PlaySfx(clip);
}

}  // namespace game
