#pragma once

#include "platform/services/AudioDevice.h"

#include <string>
#include <vector>

namespace services {

// A silent audio device for headless runs and tests: it keeps the state a real device would have and records
// every call. Music never ends by itself here, looping or not, since no time passes for it.
class RecordingAudioDevice : public AudioDevice {
public:
    enum class CallKind { PlayMusic, StopMusic, SetMusicVolume, PlaySfx, SetSfxVolume };

    struct Call {
        CallKind kind;
        std::string clip;     // PlayMusic, PlaySfx
        bool loop = false;    // PlayMusic
        float volume = 0.0f;  // SetMusicVolume, SetSfxVolume (as requested, before clamping)
    };

    void PlayMusic(const std::string& clip, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return m_musicVolume; }
    bool IsMusicPlaying() const override { return !m_music.empty(); }
    std::string CurrentMusic() const override { return m_music; }

    void PlaySfx(const std::string& clip) override;
    void SetSfxVolume(float volume) override;
    float SfxVolume() const override { return m_sfxVolume; }

    const std::vector<Call>& Calls() const { return m_calls; }
    // The clips of every PlaySfx call, in order.
    std::vector<std::string> PlayedSfx() const;
    void ClearCalls() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
    std::string m_music;
    float m_musicVolume = 1.0f;
    float m_sfxVolume = 1.0f;
};

}  // namespace services
