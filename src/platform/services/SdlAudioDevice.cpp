/*
 * Turns clip names into synthesized WAV chunks and plays them through SDL_mixer, with music on
 * channel 0 and effects on whichever other channel is free. The constructor tries once to open the
 * mixer; the `open` flag it leaves decides whether later calls touch the mixer or just keep the
 * music name and volumes. Chunks are made on first use, cached by name and owned until the
 * destructor, which halts playback before freeing them.
 */
#include "platform/services/SdlAudioDevice.h"

#include "platform/engine/Log.h"
#include "platform/services/ToneSynth.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <map>

namespace services {
namespace {

// Only asked for; the rate in use is read back from the mixer in Open.
constexpr int kRequestedRate = 44100;
constexpr int kChunkSamples = 1024;  // about 23 ms of latency: fine for taps
constexpr int kMixChannels = 16;     // room for many overlapping effects
constexpr int kMusicChannel = 0;     // reserved, so effects never cut the music

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

// Scales to the mixer's range of 0 to 128 and adds 0.5 so the cast rounds to nearest: 0.7 gives
// 89.6, then 90.1, so 90 instead of 89. Callers pass volumes that went through ClampVolume.
int MixerVolume(float volume)
{
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct SdlAudioDevice::Impl {
    bool open = false;
    int sampleRate = kRequestedRate;
    std::map<std::string, ChunkPtr, std::less<>> effects;
    // Apart from the effects, since one name gives a different sound as a tune than as an effect.
    std::map<std::string, ChunkPtr, std::less<>> tunes;
    // The last requested clip, kept even if it could not start or has ended; IsMusicPlaying asks
    // the mixer whether it still sounds.
    std::string music;
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;

    bool Open();
    Mix_Chunk* Chunk(std::map<std::string, ChunkPtr, std::less<>>& cache, const std::string& clip, bool tune);
};

// Leaves nothing half open: when the mixer fails, the SDL audio subsystem started just before is
// shut down again.
bool SdlAudioDevice::Impl::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LOG_WARNING << "No audio: SDL audio could not start (" << SDL_GetError() << "); playing silently";
        return false;
    }
    if (Mix_OpenAudio(kRequestedRate, AUDIO_S16SYS, 2, kChunkSamples) != 0) {
        LOG_WARNING << "No audio: the audio device could not open (" << Mix_GetError() << "); playing silently";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0) {
        sampleRate = frequency;
    }
    Mix_AllocateChannels(kMixChannels);
    // Takes channel 0 out of the automatic choice, so playing on channel -1 picks among the other
    // 15.
    Mix_ReserveChannels(kMusicChannel + 1);
    return true;
}

// Returns the cached sound or synthesizes it now. The cache keeps ownership, so the pointer stays
// valid until the destructor clears the maps. A failure is not cached: the next request for that
// clip tries, and may warn, again.
Mix_Chunk* SdlAudioDevice::Impl::Chunk(std::map<std::string, ChunkPtr, std::less<>>& cache, const std::string& clip,
                                       bool tune)
{
    auto it = cache.find(clip);
    if (it != cache.end()) {
        return it->second.get();
    }
    const std::vector<std::uint8_t> wav = ToneSynth::EncodeWav(
        tune ? ToneSynth::Tune(clip, sampleRate) : ToneSynth::Effect(clip, sampleRate), sampleRate);
    // The mixer converts the WAV to the device format and keeps its own copy, so `wav` may go.
    ChunkPtr chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
    if (!chunk) {
        LOG_WARNING << "Could not make the sound for '" << clip << "' (" << Mix_GetError() << "); it stays silent";
        return nullptr;
    }
    return cache.emplace(clip, std::move(chunk)).first->second.get();
}

SdlAudioDevice::SdlAudioDevice() : m_impl(std::make_unique<Impl>())
{
    m_impl->open = m_impl->Open();
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (!m_impl->open) {
        return;
    }
    // Channels must stop before their chunks are freed.
    Mix_HaltChannel(-1);
    // Freed by hand while the mixer is still open; left to the destruction of Impl, the chunks
    // would be freed after Mix_CloseAudio.
    m_impl->effects.clear();
    m_impl->tunes.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::IsOpen() const
{
    return m_impl->open;
}

// Asking for the tune that is already sounding lets it run on, and the new `loop` value is
// ignored. A tune that has ended starts again from the beginning.
void SdlAudioDevice::PlayMusic(const std::string& clip, bool loop)
{
    if (clip == m_impl->music && IsMusicPlaying()) {
        return;
    }
    StopMusic();
    // Set after StopMusic, which clears the name, and before the check for an open device, so a
    // silent device still reports the music.
    m_impl->music = clip;
    if (!m_impl->open) {
        return;
    }
    Mix_Chunk* chunk = m_impl->Chunk(m_impl->tunes, clip, true);
    if (!chunk) {
        return;
    }
    Mix_Volume(kMusicChannel, MixerVolume(m_impl->musicVolume));
    if (Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) < 0) {
        LOG_WARNING << "Could not play music '" << clip << "': " << Mix_GetError();
    }
}

void SdlAudioDevice::StopMusic()
{
    m_impl->music.clear();
    if (m_impl->open) {
        Mix_HaltChannel(kMusicChannel);
    }
}

void SdlAudioDevice::SetMusicVolume(float volume)
{
    m_impl->musicVolume = ClampVolume(volume);
    if (m_impl->open) {
        Mix_Volume(kMusicChannel, MixerVolume(m_impl->musicVolume));
    }
}

float SdlAudioDevice::MusicVolume() const
{
    return m_impl->musicVolume;
}

bool SdlAudioDevice::IsMusicPlaying() const
{
    if (m_impl->music.empty()) {
        return false;
    }
    // Silent, nothing ends by itself; a tune that was not looped ends on the device.
    return !m_impl->open || Mix_Playing(kMusicChannel) != 0;
}

std::string SdlAudioDevice::CurrentMusic() const
{
    // A tune that ran out leaves its name in `music`, so the name counts only while it plays.
    return IsMusicPlaying() ? m_impl->music : std::string();
}

void SdlAudioDevice::PlaySfx(const std::string& clip)
{
    if (!m_impl->open) {
        return;
    }
    Mix_Chunk* chunk = m_impl->Chunk(m_impl->effects, clip, false);
    if (!chunk) {
        return;
    }
    // Set on the chunk before it starts, so no sample plays at an old volume.
    Mix_VolumeChunk(chunk, MixerVolume(m_impl->sfxVolume));
    if (Mix_PlayChannel(-1, chunk, 0) < 0) {
        // Every channel busy: dropping one more effect is better than cutting one off.
        LOG_DEBUG << "Dropped sound '" << clip << "': " << Mix_GetError();
    }
}

void SdlAudioDevice::SetSfxVolume(float volume)
{
    // Nothing is sent to the mixer here; PlaySfx applies the volume to a chunk when it next starts
    // one.
    m_impl->sfxVolume = ClampVolume(volume);
}

float SdlAudioDevice::SfxVolume() const
{
    return m_impl->sfxVolume;
}

}  // namespace services
