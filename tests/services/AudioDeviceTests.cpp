/*
 * Holds the recording device and the SDL device to one set of expectations, then tests what is
 * particular to each. The shared tests are typed: they reach the device through the AudioDevice
 * interface and run once per implementation. The separate tests cover the recorder's call list and
 * how the SDL device behaves with and without a driver it can open. SDL takes its driver name from
 * the environment, so that variable has to be set before a device is built.
 */
#include "platform/services/RecordingAudioDevice.h"
#include "platform/services/SdlAudioDevice.h"

#include "platform/engine/Log.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace services {
namespace {

// Both devices keep the same contract; SDL runs on its dummy driver, so nothing is heard.
template <typename Device>
class AudioDeviceContract : public ::testing::Test {
protected:
    // Must stay declared before m_device: members are built in order, so the driver is chosen
    // before the device opens and restored after it is destroyed.
    tests::ScopedEnv m_driver{"SDL_AUDIODRIVER", "dummy"};
    Device m_device;
};

using Devices = ::testing::Types<RecordingAudioDevice, SdlAudioDevice>;
// A device type added to the list above gets all the typed tests without further code.
TYPED_TEST_SUITE(AudioDeviceContract, Devices);

TYPED_TEST(AudioDeviceContract, MusicStateFollowsTheCalls)
{
    AudioDevice& audio = this->m_device;
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), "");

    audio.PlayMusic("menu", true);
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), "menu");

    audio.PlayMusic("kitchen", true);
    EXPECT_EQ(audio.CurrentMusic(), "kitchen");

    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), "");
}

TYPED_TEST(AudioDeviceContract, MutedMusicKeepsRunning)
{
    AudioDevice& audio = this->m_device;
    audio.PlayMusic("menu", true);

    // Volume zero is not a stop: the clip stays current, so raising the volume later needs no new
    // PlayMusic.
    audio.SetMusicVolume(0.0f);
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), "menu");

    audio.SetMusicVolume(1.0f);
    EXPECT_TRUE(audio.IsMusicPlaying());
}

TYPED_TEST(AudioDeviceContract, VolumesAreClampedToTheUnitRange)
{
    struct Case {
        float requested;
        float kept;
    };
    // Values outside 0 to 1 move to the nearer end, so 3 becomes 1. NaN compares false with
    // everything and can slip through a plain clamp, so it has its own row and must become 0.
    const Case cases[] = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f},
        {1.0f, 1.0f},  {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    AudioDevice& audio = this->m_device;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.requested);
        audio.SetMusicVolume(row.requested);
        audio.SetSfxVolume(row.requested);
        EXPECT_EQ(audio.MusicVolume(), row.kept);
        EXPECT_EQ(audio.SfxVolume(), row.kept);
    }
}

TYPED_TEST(AudioDeviceContract, OverlappingEffectsLeaveTheMusicAlone)
{
    AudioDevice& audio = this->m_device;
    audio.PlayMusic("menu", true);

    // Forty effects start without a pause, 20 taps and 20 coins in turn, to crowd whatever the
    // device plays them on.
    for (int i = 0; i < 40; ++i) {
        audio.PlaySfx(i % 2 ? "coin" : "tap");
    }

    EXPECT_EQ(audio.CurrentMusic(), "menu");
}

TEST(RecordingAudioDevice, RecordsEveryCallInOrder)
{
    RecordingAudioDevice audio;
    audio.PlayMusic("menu", false);
    audio.PlaySfx("tap");
    audio.SetMusicVolume(2.0f);
    audio.PlaySfx("coin");
    audio.StopMusic();

    using Kind = RecordingAudioDevice::CallKind;
    const std::vector<Kind> expected = {Kind::PlayMusic, Kind::PlaySfx, Kind::SetMusicVolume, Kind::PlaySfx,
                                        Kind::StopMusic};
    // Stops the test on a wrong count, so the indexing below stays in range.
    ASSERT_EQ(audio.Calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(audio.Calls()[i].kind, expected[i]);
    }
    EXPECT_EQ(audio.Calls()[0].clip, "menu");
    EXPECT_FALSE(audio.Calls()[0].loop);
    // The call list keeps the volume as requested, 2, even though MusicVolume would answer the
    // clamped 1.
    EXPECT_EQ(audio.Calls()[2].volume, 2.0f);
    EXPECT_EQ(audio.PlayedSfx(), (std::vector<std::string>{"tap", "coin"}));
}

TEST(SdlAudioDevice, OpensOnTheDummyDriver)
{
    const tests::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const SdlAudioDevice audio;
    EXPECT_TRUE(audio.IsOpen());
}

TEST(SdlAudioDevice, PlaysSilentlyWhenNoDeviceOpens)
{
    const tests::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // The capture begins before the device is built, so a line logged while opening is caught.
    engine::LogCapture log;

    SdlAudioDevice audio;
    audio.PlayMusic("menu", true);
    audio.PlaySfx("tap");

    EXPECT_FALSE(audio.IsOpen());
    EXPECT_TRUE(log.Contains("No audio"));
    // The music state is still tracked without an open device, so callers need no special case.
    EXPECT_EQ(audio.CurrentMusic(), "menu");
}

}  // namespace
}  // namespace services
