/*
 * Checks how two stored switches, for music and for effects, decide what the sound manager asks of
 * the audio device, and how buttons and panels reach that manager. The device is a recording one,
 * so the tests read back the calls it received. The controller takes its mute flags from the
 * settings when it starts, so stored values have to be in place before it is created. A second
 * fixture builds on the first with a real button that squeezes and clicks, driven by taps and
 * engine steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/AudioController.h"
#include "game/core/AudioOpenCloseSevice.h"
#include "game/core/ButtonClickAudio.h"
#include "game/core/ButtonFeedback.h"
#include "game/core/ButtonScaler.h"
#include "platform/services/AudioDevice.h"
#include "platform/services/Files.h"
#include "platform/services/RecordingAudioDevice.h"
#include "platform/services/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/UiBuilders.h"

namespace {

using game::AudioController;
using services::RecordingAudioDevice;
using services::SettingsStore;
using Kind = RecordingAudioDevice::CallKind;

class AudioControllerTest : public EngineFixture {
protected:
    AudioControllerTest()
    {
        engine.Scenes().Register("Menu", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Menu");
        // The settings store is built on this file service, so the files have to be registered
        // first.
        files = &engine.Services().Add(std::make_unique<services::Files>(folder.Path(), folder.Path()));
        engine.Services().Add(std::make_unique<SettingsStore>(*files));
        auto recording = std::make_unique<RecordingAudioDevice>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. The device
        // is registered under its base type, the same type by which a test below removes it.
        device = recording.get();
        engine.Services().Add<services::AudioDevice>(std::move(recording));
    }
    // A settings file as a previous run left it, read by a fresh store.
    void StoreSettings(const std::string& json)
    {
        ASSERT_TRUE(files->WriteFileAtomic(files->DataPath(SettingsStore::kFileName), json));
        // The constructor's store was built before this file was written, so a new one is added to
        // pick up the values. Call this before the controller is created.
        engine.Services().Add(std::make_unique<SettingsStore>(*files));
    }
    SettingsStore& Store() { return *engine.Service<SettingsStore>(); }
    AudioController* StartController(const char* name = "Audio")
    {
        auto* audio = engine.CreateObject(name)->AddComponent<AudioController>();
        // One step lets the new component start, which is when the stored switches reach its mute
        // flags.
        engine.Step();
        return audio;
    }
    Kind LastCall() const { return device->Calls().back().kind; }

    tests::TempDir folder;
    // Both pointers are borrowed; the engine's services own the objects. Once the audio device
    // service has been removed, `device` must not be used.
    services::Files* files;
    RecordingAudioDevice* device;
};

TEST_F(AudioControllerTest, BothSwitchesAreOnWhenNothingIsStored)
{
    AudioController* audio = StartController();
    EXPECT_EQ(AudioController::Instance(engine), audio);
    EXPECT_TRUE(audio->Music());
    EXPECT_TRUE(audio->SFX());
    EXPECT_FALSE(audio->isMusicMute);
    EXPECT_FALSE(audio->isSfxMute);
}

TEST_F(AudioControllerTest, OnlyAStoredOneReadsAsOn)
{
    struct Row {
        const char* settings;
        bool music;
        bool sfx;
    };
    // Only the integer 1 means on, so 2 and -1 both read as off. In the last row the text "1" and
    // the absent effects key both fall back to the default, which is on.
    const Row rows[] = {
        {R"({"music_audio": 2, "sfx_audio": 1})", false, true},
        {R"({"music_audio": 1, "sfx_audio": 0})", true, false},
        {R"({"music_audio": -1, "sfx_audio": 2})", false, false},
        {R"({"music_audio": "1"})", true, true},  // not an integer: the default
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings);
        StoreSettings(row.settings);
        auto* audio = engine.CreateObject("Audio")->AddComponent<AudioController>();
        engine.Step();
        ASSERT_EQ(AudioController::Instance(engine), audio);
        EXPECT_EQ(audio->Music(), row.music);
        EXPECT_EQ(audio->SFX(), row.sfx);
        EXPECT_EQ(audio->isMusicMute, !row.music) << "read into the mute flags at start";
        EXPECT_EQ(audio->isSfxMute, !row.sfx);
        // The controller must be gone before the next row, since a later copy does not take over
        // as the instance while the first one lives.
        audio->GetObject().Destroy();
        engine.Step();
    }
}

TEST_F(AudioControllerTest, MusicOffStopsAtOnceAndOnStartsTheClipAgain)
{
    AudioController* audio = StartController();
    audio->PlayMusic("menu_theme", true);
    EXPECT_EQ(device->CurrentMusic(), "menu_theme");

    audio->SetMusic(false);
    EXPECT_FALSE(device->IsMusicPlaying());
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Store().GetInt(AudioController::kMusicKey, -1), 0);
    EXPECT_TRUE(audio->isMusicMute);

    audio->SetMusic(true);
    EXPECT_EQ(Store().GetInt(AudioController::kMusicKey, -1), 1);
    EXPECT_EQ(device->CurrentMusic(), "menu_theme");
    // Switching on sends a new PlayMusic call for the remembered clip, with the loop flag it was
    // first given.
    const auto& last = device->Calls().back();
    EXPECT_EQ(last.kind, Kind::PlayMusic) << "a stopped clip plays again from its beginning";
    EXPECT_TRUE(last.loop);
}

TEST_F(AudioControllerTest, MusicChosenWhileOffPlaysWhenSwitchedOn)
{
    AudioController* audio = StartController();
    audio->SetMusic(false);
    // While music is off the choice is only remembered: the device stays silent, but the clip is
    // kept for the moment the switch goes on.
    audio->PlayMusic("level_theme", true);
    EXPECT_FALSE(device->IsMusicPlaying());
    EXPECT_EQ(audio->MusicClip(), "level_theme");
    audio->SetMusic(true);
    EXPECT_EQ(device->CurrentMusic(), "level_theme");
}

TEST_F(AudioControllerTest, EffectsOffSilencesLaterEffectsAndMissingClipsAreSkipped)
{
    AudioController* audio = StartController();
    audio->tapNoneClip = "tap_none";
    audio->PlaySfx("coin");
    audio->PlayTapNone();
    audio->SetSFX(false);
    EXPECT_EQ(Store().GetInt(AudioController::kSfxKey, -1), 0);
    audio->PlaySfx("burn");
    audio->PlayTapNone();
    audio->SetSFX(true);
    audio->PlaySfx("");
    audio->PlaySfx("serve");
    // "coin" and the first "tap_none" are heard. "burn" and the second "tap_none" fall in the
    // muted stretch and are dropped, not queued for later. The empty name is skipped although
    // effects are on again, which leaves "serve".
    EXPECT_EQ(device->PlayedSfx(), (std::vector<std::string>{"coin", "tap_none", "serve"}));
}

TEST_F(AudioControllerTest, PausedMusicKeepsRunningSilently)
{
    AudioController* audio = StartController();
    audio->PlayMusic("menu_theme", true);
    // Forgets the PlayMusic call made above, because the loop below accepts nothing but volume
    // changes.
    device->ClearCalls();
    audio->PauseMusic();
    EXPECT_TRUE(device->IsMusicPlaying());
    EXPECT_FLOAT_EQ(device->MusicVolume(), 0.0f);
    audio->UnPauseMusic();
    EXPECT_FLOAT_EQ(device->MusicVolume(), 1.0f);
    for (const auto& call : device->Calls()) {
        EXPECT_EQ(call.kind, Kind::SetMusicVolume) << "resumed, not restarted";
    }
    EXPECT_FALSE(Store().HasUnsavedChanges()) << "a pause is not kept in the settings";
}

TEST_F(AudioControllerTest, LaterCopyStaysPassive)
{
    AudioController* first = StartController();
    // The weak reference can be asked whether the copy still exists without touching an object
    // that might have been destroyed. The copy must survive without replacing the first as the
    // instance.
    const engine::WeakRef<AudioController> second(StartController("AudioCopy"));
    EXPECT_EQ(AudioController::Instance(engine), first);
    EXPECT_TRUE(second.IsAlive());
}

TEST_F(AudioControllerTest, WithoutAnAudioDeviceItIsSilentWithOneLogLine)
{
    // Removed before the controller is created, so it never sees a device. Three separate requests
    // follow, yet they may add only one line to the log between them.
    engine.Services().Remove<services::AudioDevice>();
    AudioController* audio = StartController();
    audio->PlaySfx("coin");
    audio->PlayMusic("menu_theme", true);
    audio->PauseMusic();
    int lines = 0;
    for (const std::string& line : log.Lines()) {
        lines += line.find("No audio device") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(AudioControllerTest, ClickAudioPlaysOnTheTriggerItsFlagPicks)
{
    StartController();
    struct Row {
        const char* name;
        bool isNeedOnClickFuncion;
        void (game::ButtonClickAudio::*trigger)();
        bool plays;
    };
    // The flag picks exactly one of the two triggers. Each trigger is tried with the flag on and
    // off, so a button that plays on both, or on neither, fails a row.
    const Row rows[] = {
        {"pointer click, flag off", false, &game::ButtonClickAudio::OnPointerClick, true},
        {"click event, flag off", false, &game::ButtonClickAudio::OnClick, false},
        {"pointer click, flag on", true, &game::ButtonClickAudio::OnPointerClick, false},
        {"click event, flag on", true, &game::ButtonClickAudio::OnClick, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The recorded calls are cleared for each row, so the count is 1 or 0 for this button
        // alone.
        device->ClearCalls();
        auto* click = engine.CreateObject("Button")->AddComponent<game::ButtonClickAudio>();
        click->btnClickAudio = "click";
        click->isNeedOnClickFuncion = row.isNeedOnClickFuncion;
        (click->*row.trigger)();
        EXPECT_EQ(device->PlayedSfx().size(), row.plays ? 1u : 0u);
    }
}

TEST_F(AudioControllerTest, PanelSoundsPlayThroughTheSoundManager)
{
    // The controller is not passed to the panel, which has to find the running one by itself.
    StartController();
    auto* panel = engine.CreateObject("Panel")->AddComponent<game::AudioOpenCloseSevice>();
    panel->openSevice = "panel_open";
    panel->closeSevice = "panel_close";
    panel->OpenSeviceAudio();
    panel->CloseSeviceAudio();
    EXPECT_EQ(device->PlayedSfx(), (std::vector<std::string>{"panel_open", "panel_close"}));
}

class ButtonScalerTest : public AudioControllerTest {
protected:
    ButtonScalerTest()
    {
        StartController();
        engine::Object* canvas = MakeCanvas(engine, "Canvas");
        button = MakeButton(*canvas, "Play", {0.0f, 0.0f}, {200.0f, 80.0f});
        // Set before the scaler is added and stepped, because the scaler takes its rest scale from
        // the button when it starts.
        button->GetObject().SetLocalScale(kRest);
        scaler = button->GetObject().AddComponent<game::ButtonScaler>();
        auto* click = button->GetObject().AddComponent<game::ButtonClickAudio>();
        click->btnClickAudio = "click";
        // Bound once both components are on the button; the tap test below depends on a tap
        // reaching the squeeze as well as the click.
        game::ButtonFeedback::Bind(*button);
        engine.Step();
    }
    // Deliberately not 1, so a scaler that returned to a fixed scale of 1 instead of the button's
    // own would fail.
    static constexpr engine::Vec3 kRest{1.2f, 1.2f, 1.0f};
    engine::Button* button;
    game::ButtonScaler* scaler;
};

TEST_F(ButtonScalerTest, SqueezesAndReturnsToTheRestScaleTakenAtStart)
{
    EXPECT_EQ(scaler->originScale, kRest);
    scaler->OnClick();
    engine.Step();
    const engine::Vec3 mid = button->GetObject().LocalScale();
    EXPECT_LT(mid.x, kRest.x);
    // One frame in, the width lies between the full squeeze, 1.2 times kSqueeze, and the rest
    // width of 1.2. The small margin absorbs float rounding.
    EXPECT_GE(mid.x, kRest.x * game::ButtonScaler::kSqueeze - 1e-4f);
    StepSeconds(0.2f);
    EXPECT_EQ(button->GetObject().LocalScale(), kRest);
}

TEST_F(ButtonScalerTest, TwoQuickTapsEndAtTheRestScaleWithTwoClicksHeard)
{
    ASSERT_TRUE(Tap("Play"));
    ASSERT_TRUE(Tap("Play"));
    // If a tap took the current scale as its rest, a second tap at 1.1, for example, would leave
    // the button at 1.1 for good. Coming back to 1.2 shows that the scale taken at start is used.
    EXPECT_LT(button->GetObject().LocalScale().x, kRest.x) << "the second squeeze starts mid-way";
    StepSeconds(0.2f);
    EXPECT_EQ(button->GetObject().LocalScale(), kRest);
    EXPECT_EQ(device->PlayedSfx(), (std::vector<std::string>{"click", "click"}));
}

}  // namespace
