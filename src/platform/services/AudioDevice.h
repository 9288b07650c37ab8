#pragma once

#include <string>

namespace services {

// Music and sound effects by clip name. One music clip plays at a time; sound effects overlap.
// Volumes are 0..1 (values outside are clamped). Music at volume 0 is silent but keeps running, so turning the
// volume back up resumes it where it is rather than from the start.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Playing the clip that already plays keeps it going instead of restarting it.
    virtual void PlayMusic(const std::string& clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
    virtual bool IsMusicPlaying() const = 0;
    // Empty when no music plays.
    virtual std::string CurrentMusic() const = 0;

    virtual void PlaySfx(const std::string& clip) = 0;
    virtual void SetSfxVolume(float volume) = 0;
    virtual float SfxVolume() const = 0;

protected:
    // Into 0..1; NaN counts as silence.
    static float ClampVolume(float volume) { return volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f; }
};

}  // namespace services
