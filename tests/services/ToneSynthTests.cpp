#include "platform/services/ToneSynth.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace services {
namespace {

TEST(ToneSynth, AClipNameAlwaysGivesTheSameSound)
{
    for (int rate : {22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(ToneSynth::Effect("coin", rate), ToneSynth::Effect("coin", rate));
        EXPECT_EQ(ToneSynth::Tune("menu", rate), ToneSynth::Tune("menu", rate));
        EXPECT_NE(ToneSynth::Effect("coin", rate), ToneSynth::Effect("tap", rate));
        EXPECT_NE(ToneSynth::Tune("menu", rate), ToneSynth::Tune("kitchen", rate));
    }
}

TEST(ToneSynth, SoundsAreShortAndStartAndEndAtSilence)
{
    constexpr int kRate = 44100;
    constexpr int kNearSilence = 200;  // of 32767
    struct Case {
        const char* name;
        std::vector<std::int16_t> samples;
        std::size_t minimum;
        std::size_t maximum;
    };
    const std::size_t tuneLength =
        static_cast<std::size_t>(ToneSynth::kTuneNoteSeconds * kRate) * ToneSynth::kTuneNotes;
    const Case cases[] = {
        {"effect tap", ToneSynth::Effect("tap", kRate), kRate * 8 / 100, kRate * 22 / 100},
        {"effect order_ready", ToneSynth::Effect("order_ready", kRate), kRate * 8 / 100, kRate * 22 / 100},
        {"tune menu", ToneSynth::Tune("menu", kRate), tuneLength, tuneLength},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_GE(row.samples.size(), row.minimum);
        ASSERT_LE(row.samples.size(), row.maximum);
        EXPECT_LT(std::abs(row.samples.front()), kNearSilence);
        EXPECT_LT(std::abs(row.samples.back()), kNearSilence);
        const auto loudest = std::max_element(row.samples.begin(), row.samples.end(),
                                              [](int a, int b) { return std::abs(a) < std::abs(b); });
        EXPECT_GT(std::abs(*loudest), 1000) << "audible";
    }
}

TEST(ToneSynth, EncodesAMonoSixteenBitWavFile)
{
    const std::vector<std::int16_t> samples = {0, 1, -1, 0x1234};
    const std::vector<std::uint8_t> wav = ToneSynth::EncodeWav(samples, 22050);

    ASSERT_EQ(wav.size(), 44u + 2 * samples.size());
    auto text = [&](std::size_t at) { return std::string(wav.begin() + at, wav.begin() + at + 4); };
    auto number = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) {
            value = value << 8 | wav[at + i];
        }
        return value;
    };
    EXPECT_EQ(text(0), "RIFF");
    EXPECT_EQ(number(4, 4), wav.size() - 8);
    EXPECT_EQ(text(8), "WAVE");
    EXPECT_EQ(text(12), "fmt ");
    EXPECT_EQ(number(20, 2), 1u);      // PCM
    EXPECT_EQ(number(22, 2), 1u);      // mono
    EXPECT_EQ(number(24, 4), 22050u);  // sample rate
    EXPECT_EQ(number(34, 2), 16u);     // bits per sample
    EXPECT_EQ(text(36), "data");
    EXPECT_EQ(number(40, 4), 2 * samples.size());
    EXPECT_EQ(number(44 + 4, 2), 0xffffu);  // -1
    EXPECT_EQ(number(44 + 6, 2), 0x1234u);
}

}  // namespace
}  // namespace services
