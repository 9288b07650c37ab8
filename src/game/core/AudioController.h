#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace services {
class AudioDevice;
class SettingsStore;
}  // namespace services

namespace game {

// The one sound manager: sound effects (one shot each, overlapping) and the
// background music, behind the two switches of the settings panel. The
// switches live in the settings store, so they hold across runs; a paused
// music is not stored.
//
// Clips are names; an empty name is no clip and is skipped silently. Sound
// goes through the engine's AudioDevice service; without one the manager is
// silent (one log line).
class AudioController : public engine::Component {
public:
    // Settings-store keys; 1 is on, anything else off, absent reads as 1.
    static constexpr std::string_view kMusicKey = "music_audio";
    static constexpr std::string_view kSfxKey = "sfx_audio";
    static constexpr float kAudibleVolume = 1.0f;

    // Null until the first sound manager has started.
    static AudioController* Instance(engine::Engine& engine);

    bool isSfxMute = false;
    bool isMusicMute = false;
    std::string tapNoneClip;

    bool Music() const;
    // Stores the switch; on starts the current clip, off stops it at once.
    void SetMusic(bool on);
    bool SFX() const;
    // Stores the switch; off silences later effects, not one already playing.
    void SetSFX(bool on);

    void PlaySfx(const std::string& clip);
    // Sets the music clip and loop flag; plays it unless music is off.
    void PlayMusic(const std::string& clip, bool loop);
    // Mutes the music while it keeps running, so it resumes where it got to.
    void PauseMusic();
    void UnPauseMusic();
    void PlayTapNone();

    const std::string& MusicClip() const { return m_musicClip; }
    bool IsMusicPaused() const { return m_musicPaused; }

protected:
    void Start() override;

private:
    services::AudioDevice* Device();
    services::SettingsStore* Store() const;
    bool ReadSwitch(std::string_view key) const;
    void WriteSwitch(std::string_view key, bool on);

    std::string m_musicClip;
    bool m_musicLoop = false;
    bool m_musicPaused = false;
    bool m_reportedNoDevice = false;
    mutable bool m_reportedNoStore = false;
};

}  // namespace game
