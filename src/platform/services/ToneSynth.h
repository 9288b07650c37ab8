#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace services {

// Makes the game's sounds until it has sound files: each clip name always gives the same short tone (a sound
// effect) or the same soft melody (music), so clips stay recognisable. Samples are mono, signed 16-bit.
class ToneSynth {
public:
    // FNV-1a: stable across compilers and runs, unlike std::hash.
    static std::uint32_t Hash(std::string_view name);

    // A 0.08 to 0.22 second tone whose pitch, length and sweep come from the name.
    static std::vector<std::int16_t> Effect(std::string_view clip, int sampleRate);
    // A melody of kTuneNotes notes that starts and ends at silence, so it loops without a click.
    static std::vector<std::int16_t> Tune(std::string_view clip, int sampleRate);

    // The samples as a complete WAV file, so an audio library can convert them to its device format.
    static std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

    static constexpr int kTuneNotes = 16;
    static constexpr double kTuneNoteSeconds = 0.25;
};

}  // namespace services
