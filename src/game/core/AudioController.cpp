/*
 * Turns sound requests into calls on the engine's audio device, gated by two mute flags. Start
 * fills the flags from the settings store, and the two setters change flag and store together. The
 * device and the store are looked up at each use; when one is missing, this component logs it once
 * and carries on without it.
 */
#include "game/core/AudioController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/AudioDevice.h"
#include "platform/services/SettingsStore.h"

namespace game {

AudioController* AudioController::Instance(engine::Engine& engine)
{
    return engine.Instance<AudioController>();
}

void AudioController::Start()
{
    // A later copy stays passive rather than destroying itself: its object may carry other things.
    if (!GetEngine().ClaimInstance(*this)) {
        return;
    }
    // Later play calls test these flags, not the store, so a switch has to be changed through its
    // setter to take effect.
    isMusicMute = !Music();
    isSfxMute = !SFX();
    GetObject().DontDestroyOnLoad();
}

services::AudioDevice* AudioController::Device()
{
    services::AudioDevice* device = GetEngine().Service<services::AudioDevice>();
    if (!device && !m_reportedNoDevice) {
        m_reportedNoDevice = true;
        LOG_WARNING << "No audio device is registered; the sound manager on " << DebugName() << " stays silent";
    }
    return device;
}

services::SettingsStore* AudioController::Store() const
{
    services::SettingsStore* store = GetEngine().Service<services::SettingsStore>();
    if (!store && !m_reportedNoStore) {
        m_reportedNoStore = true;
        LOG_WARNING << "No settings store is registered; music and effects read as on and are not kept";
    }
    return store;
}

bool AudioController::ReadSwitch(std::string_view key) const
{
    const services::SettingsStore* store = Store();
    return (store ? store->GetInt(key, 1) : 1) == 1;
}

void AudioController::WriteSwitch(std::string_view key, bool on)
{
    if (services::SettingsStore* store = Store()) {
        store->SetInt(key, on ? 1 : 0);
    }
}

bool AudioController::Music() const
{
    return ReadSwitch(kMusicKey);
}

void AudioController::SetMusic(bool on)
{
    WriteSwitch(kMusicKey, on);
    // Set even when no store or device exists, so the switch still holds while this manager lives.
    isMusicMute = !on;
    services::AudioDevice* device = Device();
    if (!device) {
        return;
    }
    if (!on) {
        // The clip name is kept, which lets switching the music on again start it.
        device->StopMusic();
    } else if (!m_musicClip.empty()) {
        // The device keeps a clip that already plays going, and starts a stopped one from the beginning.
        device->PlayMusic(m_musicClip, m_musicLoop);
    }
}

bool AudioController::SFX() const
{
    return ReadSwitch(kSfxKey);
}

void AudioController::SetSFX(bool on)
{
    WriteSwitch(kSfxKey, on);
    isSfxMute = !on;
}

void AudioController::PlaySfx(const std::string& clip)
{
    // Tested before the device lookup, so a muted or empty effect never triggers the
    // missing-device warning.
    if (isSfxMute || clip.empty()) {
        return;
    }
    if (services::AudioDevice* device = Device()) {
        device->PlaySfx(clip);
    }
}

void AudioController::PlayMusic(const std::string& clip, bool loop)
{
    // Remembered before the mute check: a clip requested while music is off starts once SetMusic
    // turns it on.
    m_musicClip = clip;
    m_musicLoop = loop;
    if (isMusicMute) {
        return;
    }
    services::AudioDevice* device = Device();
    if (!device) {
        return;
    }
    if (clip.empty()) {
        // The source holds no clip now, so whatever played before ends.
        device->StopMusic();
        return;
    }
    device->PlayMusic(clip, loop);
}

void AudioController::PauseMusic()
{
    m_musicPaused = true;
    if (services::AudioDevice* device = Device()) {
        // Volume zero instead of a stop, since a stopped clip would start again from its
        // beginning.
        device->SetMusicVolume(0.0f);
    }
}

void AudioController::UnPauseMusic()
{
    // Only the volume comes back here; with music switched off, no clip is started.
    m_musicPaused = false;
    if (services::AudioDevice* device = Device()) {
        device->SetMusicVolume(kAudibleVolume);
    }
}

void AudioController::PlayTapNone()
{
    PlaySfx(tapNoneClip);
}

}  // namespace game
