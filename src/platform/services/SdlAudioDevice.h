#pragma once

#include "platform/services/AudioDevice.h"

#include <memory>
#include <string>

namespace services {

// Audio through SDL_mixer. There are no sound files yet, so each clip is a tone made by ToneSynth from its name
// (music: a soft melody on a reserved channel). When no audio device can be opened it logs a warning once and
// stays silent, still answering for music state and volumes as if it played. The mixer is process-wide, so keep
// one at a time.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // False when the device could not be opened and every call is silent.
    bool IsOpen() const;

    void PlayMusic(const std::string& clip, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override;
    bool IsMusicPlaying() const override;
    std::string CurrentMusic() const override;

    void PlaySfx(const std::string& clip) override;
    void SetSfxVolume(float volume) override;
    float SfxVolume() const override;

private:
    struct Impl;  // keeps SDL out of this header
    std::unique_ptr<Impl> m_impl;
};

}  // namespace services
