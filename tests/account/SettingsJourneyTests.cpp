/*
 * Plays the settings through real launches: one data folder is opened by three game runs in turn,
 * the first to make a save, the second to turn the music off by a tap, the third to see that it
 * stays off. Because the runs share nothing but the folder, what the third one sees must have been
 * written to disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/account/SettingPanelController.h"
#include "game/core/AudioController.h"
#include "game/monetisation/VideoGifts.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/scenes/SettingsTemplates.h"
#include "game/upgrades/DetailPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiTree.h"
#include "platform/services/AudioDevice.h"
#include "support/OnlineGameRun.h"
#include "support/TempDir.h"

// The settings as a player reaches them: the first scene, Play, the menu over a save of an earlier launch, and
// taps; what is switched there holds in the next launch.
namespace {

using T = game::SettingsTemplates;

// From the first scene to the menu by taps, with whatever the menu opened over it closed by taps too.
void ReachTheMenu(tests::OnlineGameRun& run)
{
    // The waits belong to the taps after them: a scene that has not settled, or the menu's
    // BlockLayer, could swallow a tap. A failed assert leaves just this function, so callers wrap
    // it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(run.StepUntil([&] { return run.SettledIn("Login"); }));
    ASSERT_TRUE(run.Tap("Play"));
    ASSERT_TRUE(run.StepUntil([&] { return run.SettledIn("MainMenu"); }));
    ASSERT_TRUE(run.StepUntil([&] { return run.Engine().FindObject("BlockLayer") == nullptr; }));
    run.StepSeconds(1.0);
    // Both popups are optional, so they are looked for and not asserted.
    if (const auto* detail = run.Engine().FindObjectOfType<game::DetailPanelController>();
        detail && detail->IsShown()) {
        ASSERT_TRUE(run.Tap(std::string(game::DetailPanelTemplates::kCloseButton)));
        run.StepSeconds(0.5);
    }
    if (run.Engine().FindObjectOfType<game::FreeCoinPanelController>()) {
        ASSERT_TRUE(run.Tap("FreeCoinClose"));
        run.StepSeconds(0.5);
    }
}

// A tap on the slider at `fraction` of its width from the left end.
void TapSlider(tests::OnlineGameRun& run, std::string_view name, float fraction)
{
    const engine::Object* slider = run.Engine().FindObject(name);
    ASSERT_NE(slider, nullptr);
    const engine::ScreenRect rect = engine::UiTree::ScreenRectOf(*slider);
    // Half the height hits the middle of the bar. A slider at x 100 and 200 wide, tapped at
    // fraction 0.15, gets the point x 130.
    const engine::Vec2 point{rect.x + rect.width * fraction, rect.y + rect.height * 0.5f};
    run.Engine().GetInput().QueuePointerDown(point);
    run.Engine().GetInput().QueuePointerUp(point);
    run.Frame();
}

TEST(SettingsJourney, MusicTurnedOffInTheSettingsStaysOffInTheNextLaunch)
{
    tests::TempDir folder;
    const auto dataDir = folder.Path() / "data";
    {
        // Its own scope ends this run before the next one opens the same folder.
        tests::OnlineGameRun first(dataDir, "");
        ASSERT_TRUE(first.PlayToMenu());
    }
    {
        tests::OnlineGameRun run(dataDir, "");
        ASSERT_NO_FATAL_FAILURE(ReachTheMenu(run));
        const auto* device = run.Engine().Service<services::AudioDevice>();
        ASSERT_NE(device, nullptr);
        EXPECT_TRUE(device->IsMusicPlaying()) << "the menu plays its music";
        ASSERT_TRUE(run.Tap(std::string(T::kSandwichButton)));
        run.StepSeconds(0.6);
        ASSERT_TRUE(run.Tap(std::string(T::kSettingEntry)));
        run.StepSeconds(0.5);
        ASSERT_TRUE(game::SettingPanelController::Find(run.Engine())->IsOpen());
        // 0.15 lies in the lower half, where a tap switches the music off.
        ASSERT_NO_FATAL_FAILURE(TapSlider(run, T::kMusicSlider, 0.15f));
        EXPECT_FALSE(game::AudioController::Instance(run.Engine())->Music());
        EXPECT_FALSE(device->IsMusicPlaying());
        ASSERT_TRUE(run.Tap(std::string(T::kSettingClose)));
        run.StepSeconds(0.5);
    }
    tests::OnlineGameRun next(dataDir, "");
    ASSERT_NO_FATAL_FAILURE(ReachTheMenu(next));
    EXPECT_FALSE(game::AudioController::Instance(next.Engine())->Music());
    EXPECT_FALSE(next.Engine().Service<services::AudioDevice>()->IsMusicPlaying());
    ASSERT_TRUE(next.Tap(std::string(T::kSandwichButton)));
    next.StepSeconds(0.6);
    ASSERT_TRUE(next.Tap(std::string(T::kSettingEntry)));
    next.StepSeconds(0.5);
    // The switch is stored and not the position: the tap was at 0.15, yet the slider comes back at
    // 0. The untouched sound slider stands at 1, its on end.
    EXPECT_FLOAT_EQ(next.Engine().FindObject(T::kMusicSlider)->GetComponent<engine::Slider>()->Value(), 0.0f);
    EXPECT_FLOAT_EQ(next.Engine().FindObject(T::kSfxSlider)->GetComponent<engine::Slider>()->Value(), 1.0f);
}

}  // namespace
