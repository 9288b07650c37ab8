/*
 * Follows a profile picture through its life: a social login makes the game download it, the
 * settings panel shows it, and the logout removes the file. The test server supplies both the
 * account and the image, and the checks look at the screen, the file on disk and the state the
 * database controller reports.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/account/DatabaseController.h"
#include "game/account/SettingPanelController.h"
#include "game/scenes/SettingsTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "support/OnlineGameRun.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

// The logged-in player's picture, from the development server's stand-in for the social network.
namespace {

using game::DatabaseController;
using T = game::SettingsTemplates;

TEST(ProfilePicture, ALoggedInPlayersPictureIsKeptShownAndGoneWithTheLogout)
{
    tests::TestServer server;
    tests::TempDir folder;
    tests::OnlineGameRun run(folder.Path() / "data", server.BaseUrl());
    ASSERT_TRUE(run.PlayToMenu());
    ASSERT_TRUE(run.Login("picture_cook"));
    ASSERT_TRUE(run.StepUntil([&] { return run.SettledIn("MainMenu"); }));
    ASSERT_EQ(run.Settings().GetInt(DatabaseController::LOGIN_TYPE, 0), DatabaseController::kLoginTypeSocial);

    game::SettingPanelController* panel = game::SettingPanelController::Find(run.Engine());
    ASSERT_NE(panel, nullptr);
    panel->Init();
    // The download takes frames to arrive, so the picture is polled for; being active in the
    // hierarchy means that its parents are active too.
    ASSERT_TRUE(run.StepUntil([&] {
        const engine::Object* picture = run.Engine().FindObject(T::kProfilePicture);
        return picture && picture->ActiveInHierarchy();
    })) << "no picture shown";
    const std::filesystem::path file = run.Database().PicturePath();
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(run.Database().Picture(), DatabaseController::PictureState::Ready);
    // A .tmp file left beside the picture would mean that the download was not finished off.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    ASSERT_TRUE(run.Tap(std::string(T::kLogoutButton)));
    // The logout completes over the next frames; the picture goes with it.
    EXPECT_TRUE(run.StepUntil([&] { return !std::filesystem::exists(file); })) << "the next login downloads it again";
}

}  // namespace
