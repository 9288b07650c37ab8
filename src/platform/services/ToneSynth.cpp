#include "platform/services/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace services {
namespace {

// Pentatonic steps: any two of them sound fine together, so overlapping effects never clash.
constexpr int kPentatonic[] = {0, 2, 4, 7, 9};
constexpr int kScaleSize = 5;
constexpr int kEffectBaseNote = 72;  // C5: high enough to cut through music
constexpr int kTuneBaseNote = 60;    // C4
constexpr double kEffectPeak = 0.35;
constexpr double kTunePeak = 0.18;  // music sits under the effects
constexpr double kAttackSeconds = 0.005;

double NoteFrequency(int midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

std::int16_t ToSample(double value)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

// Soft attack, then a decay that reaches exactly zero at the end.
double Envelope(double t, double duration)
{
    const double attack = std::min(1.0, t / kAttackSeconds);
    const double remaining = std::max(0.0, 1.0 - t / duration);
    return attack * remaining * remaining;
}

// Writes `value` as `size` little-endian bytes at `offset` and returns the offset after them.
std::size_t PutLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes[offset++] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xffu);
    }
    return offset;
}

std::size_t PutTag(std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view tag)
{
    for (char c : tag) {
        bytes[offset++] = static_cast<std::uint8_t>(c);
    }
    return offset;
}

}  // namespace

std::uint32_t ToneSynth::Hash(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::vector<std::int16_t> ToneSynth::Effect(std::string_view clip, int sampleRate)
{
    const std::uint32_t hash = Hash(clip);
    const int note = kEffectBaseNote + 12 * static_cast<int>((hash >> 3) % 2) + kPentatonic[hash % kScaleSize];
    const double duration = 0.08 + 0.02 * static_cast<double>((hash >> 8) % 8);
    // Up, down or level: a rising chirp reads as a reward, a falling one as a miss.
    const double sweep = static_cast<double>(static_cast<int>((hash >> 12) % 3) - 1) * 0.25;
    const double frequency = NoteFrequency(note);
    const auto count = static_cast<std::size_t>(duration * sampleRate);

    std::vector<std::int16_t> samples(count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double bent = frequency * (1.0 + sweep * t / duration);
        phase += 2.0 * std::numbers::pi * bent / sampleRate;
        const double wave = std::sin(phase) + 0.3 * std::sin(2.0 * phase);
        samples[i] = ToSample(kEffectPeak * Envelope(t, duration) * wave / 1.3);
    }
    return samples;
}

std::vector<std::int16_t> ToneSynth::Tune(std::string_view clip, int sampleRate)
{
    std::uint32_t state = Hash(clip) | 1u;
    const auto noteSamples = static_cast<std::size_t>(kTuneNoteSeconds * sampleRate);
    std::vector<std::int16_t> samples;
    samples.reserve(noteSamples * kTuneNotes);
    int step = 0;
    for (int n = 0; n < kTuneNotes; ++n) {
        // A small random walk over the scale keeps the melody stepwise, which sounds calmer than jumps.
        state = state * 1664525u + 1013904223u;
        step = std::clamp(step + static_cast<int>((state >> 24) % 5) - 2, 0, 2 * kScaleSize - 1);
        const int note = kTuneBaseNote + 12 * (step / kScaleSize) + kPentatonic[step % kScaleSize];
        const double frequency = NoteFrequency(note);
        for (std::size_t i = 0; i < noteSamples; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double wave = std::sin(2.0 * std::numbers::pi * frequency * t);
            samples.push_back(ToSample(kTunePeak * Envelope(t, kTuneNoteSeconds) * wave));
        }
    }
    return samples;
}

std::vector<std::uint8_t> ToneSynth::EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate)
{
    constexpr std::uint32_t kHeaderBytes = 44;
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> bytes(kHeaderBytes + dataBytes);

    std::size_t at = PutTag(bytes, 0, "RIFF");
    at = PutLittleEndian(bytes, at, kHeaderBytes - 8 + dataBytes, 4);
    at = PutTag(bytes, at, "WAVEfmt ");
    at = PutLittleEndian(bytes, at, 16, 4);  // size of the format block
    at = PutLittleEndian(bytes, at, 1, 2);   // PCM
    at = PutLittleEndian(bytes, at, kChannels, 2);
    at = PutLittleEndian(bytes, at, rate, 4);
    at = PutLittleEndian(bytes, at, rate * kChannels * kBytesPerSample, 4);
    at = PutLittleEndian(bytes, at, kChannels * kBytesPerSample, 2);
    at = PutLittleEndian(bytes, at, 8 * kBytesPerSample, 2);
    at = PutTag(bytes, at, "data");
    at = PutLittleEndian(bytes, at, dataBytes, 4);
    for (std::int16_t sample : samples) {
        at = PutLittleEndian(bytes, at, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

}  // namespace services
