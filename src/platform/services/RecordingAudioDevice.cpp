/*
 * Appends each playback or volume request to a call log, then updates the music name or the
 * volume, so the log tells what was asked while the getters tell the resulting state. Asking for
 * the clip that is already current is logged again.
 */
#include "platform/services/RecordingAudioDevice.h"

namespace services {

void RecordingAudioDevice::PlayMusic(const std::string& clip, bool loop)
{
    m_calls.push_back(Call{CallKind::PlayMusic, clip, loop, 0.0f});
    m_music = clip;
}

void RecordingAudioDevice::StopMusic()
{
    m_calls.push_back(Call{CallKind::StopMusic, {}, false, 0.0f});
    m_music.clear();
}

void RecordingAudioDevice::SetMusicVolume(float volume)
{
    m_calls.push_back(Call{CallKind::SetMusicVolume, {}, false, volume});
    m_musicVolume = ClampVolume(volume);
}

void RecordingAudioDevice::PlaySfx(const std::string& clip)
{
    m_calls.push_back(Call{CallKind::PlaySfx, clip, false, 0.0f});
}

void RecordingAudioDevice::SetSfxVolume(float volume)
{
    m_calls.push_back(Call{CallKind::SetSfxVolume, {}, false, volume});
    m_sfxVolume = ClampVolume(volume);
}

// Builds a fresh list from the log, so a clip played twice appears twice and clips from before
// ClearCalls are gone.
std::vector<std::string> RecordingAudioDevice::PlayedSfx() const
{
    std::vector<std::string> clips;
    for (const Call& call : m_calls) {
        if (call.kind == CallKind::PlaySfx) {
            clips.push_back(call.clip);
        }
    }
    return clips;
}

}  // namespace services
