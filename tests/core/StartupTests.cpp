/*
 * Runs the game's start-up from its first scene and checks where it ends: in Login, held back in
 * the first scene, or in the main menu after Play. A test sets the back end's answers and the
 * stored settings before StartGame, because the start-up uses them while the two seconds are
 * stepped. The outcome is read from the active scene, the log and the back end's counters. A
 * parameterised test repeats the start with different stored versions.
 */
#include <string>

#include <gtest/gtest.h>

#include "data/StoreFixture.h"
#include "game/account/APIController.h"
#include "game/account/DatabaseController.h"
#include "game/core/AudioController.h"
#include "game/core/MessageManager.h"
#include "game/core/SceneController.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/IAPSilentProcesser.h"
#include "game/retention/AchivementController.h"
#include "game/retention/PushNotification.h"
#include "game/retention/QuestController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoginScene.h"
#include "game/tutorials/EventManager.h"
#include "platform/engine/Object.h"

namespace game {
namespace {

// The game's own scenes from the first one on, over the stores' services and their small configuration.
// "MainMenu" is a stand-in, so these tests see the start-up alone.
class StartupTest : public tests::StoreFixture {
protected:
    // The start wait, the back end's answers, and a whole change behind the loading screen.
    static constexpr float kStartUpSeconds = 2.0f;

    StartupTest()
    {
        RegisterScenes(engine);
        // Comes after RegisterScenes, so that this empty builder is the last one registered under
        // the main menu's name.
        engine.Scenes().Register(std::string(DataController::kMainMenuScene), [](engine::Scene&) {});
    }

    // Steps a fixed time instead of waiting for a scene, so the same helper serves the start that
    // is meant to stop early.
    void StartGame()
    {
        engine.Scenes().LoadScene(std::string(kFirstScene));
        StepSeconds(kStartUpSeconds);
    }

    std::string ActiveName()
    {
        const engine::Scene* active = engine.Scenes().ActiveScene();
        return active ? active->Name() : std::string();
    }
};

TEST_F(StartupTest, FirstSceneReachesLoginThroughTheLoadingScreenWithItsServicesKept)
{
    StartGame();

    EXPECT_EQ(ActiveName(), "Login");
    EXPECT_EQ(engine.Scenes().GetSceneByName(kFirstScene), nullptr);
    // The loading screen is gone again by the end, so the log is the evidence that the change went
    // through it.
    EXPECT_TRUE(log.Contains("Scene \"Loading\" loaded"));
    EXPECT_EQ(engine.Scenes().GetSceneByName(SceneController::kLoadingScene), nullptr);
    // The first scene is already unloaded here, so a service that is found lives on outside it.
    EXPECT_NE(MessageManager::Instance(engine), nullptr);
    EXPECT_NE(AudioController::Instance(engine), nullptr);
    EXPECT_NE(SceneController::Instance(engine), nullptr);
    EXPECT_NE(DataController::Instance(engine), nullptr);
    EXPECT_NE(EventDataController::Instance(engine), nullptr);
    EXPECT_NE(LevelDataController::Instance(engine), nullptr);
    EXPECT_NE(PlayerClassifyController::Instance(engine), nullptr);
    EXPECT_NE(AchivementController::Instance(engine), nullptr);
    EXPECT_NE(QuestController::Instance(engine), nullptr);
    EXPECT_NE(AdsController::Instance(engine), nullptr);
    EXPECT_NE(APIController::Instance(engine), nullptr);
    EXPECT_NE(DatabaseController::Instance(engine), nullptr);
    EXPECT_NE(FirebaseServiceController::Instance(engine), nullptr);
    EXPECT_NE(engine.FindObjectOfType<PushNotification>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<EventManager>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<IAPSilentProcesser>(), nullptr);
}

TEST_F(StartupTest, FailedDependencyCheckStaysInTheFirstScene)
{
    BackEnd().SetDependencyStatus(services::DependencyStatus::UnavailableOther);
    StartGame();

    EXPECT_EQ(ActiveName(), kFirstScene);
    EXPECT_TRUE(log.Contains("UnavailableOther"));
    EXPECT_FALSE(log.Contains("Scene \"Loading\" loaded"));
    // The failed check ends the start-up before the configuration is even requested.
    EXPECT_EQ(BackEnd().FetchCount(), 0);
}

TEST_F(StartupTest, FailedFetchStillReachesLoginOnce)
{
    BackEnd().SetFetchSucceeds(false);
    log.Clear();  // the fixture's own stand-in "Login" is not counted
    StartGame();
    // An extra second gives a late, second change to Login time to show up in the count below.
    StepSeconds(1.0f);

    EXPECT_EQ(ActiveName(), "Login");
    EXPECT_TRUE(log.Contains("cant fetch remote config"));
    // Without a successful fetch there is nothing to activate; the game goes on to Login with what
    // it has.
    EXPECT_EQ(BackEnd().ActivateCount(), 0);
    std::size_t loginLoads = 0;
    for (const std::string& line : log.Lines()) {
        loginLoads += line.find("Scene \"Login\" loaded") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(loginLoads, 1u);
}

// A fresh engine per row: the configuration service starts once per run.
struct VersionCase {
    const char* name;
    // What the settings hold under FB_CACHE before the start: no entry, another version, or the
    // application's own.
    enum class Stored { Nothing, OlderVersion, SameVersion } stored;
    // Whether this start is expected to hand the default values to the back end.
    bool installs;
};

class StartupVersionTest : public StartupTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(StartupVersionTest, DefaultsAreInstalledOnlyWhenTheApplicationVersionChanged)
{
    const VersionCase& c = GetParam();
    // A row with Nothing takes neither branch and leaves the key unset. The text "0.0.1" stands
    // for an older version and only has to differ from the one the device reports.
    if (c.stored == VersionCase::Stored::OlderVersion) {
        Settings().SetString(FirebaseServiceController::FB_CACHE, "0.0.1");
    } else if (c.stored == VersionCase::Stored::SameVersion) {
        Settings().SetString(FirebaseServiceController::FB_CACHE, Device().ApplicationVersion());
    }
    StartGame();

    // The list has one entry per hand-over, so the expected size is 1 or 0, and a second
    // installation in the same run would fail.
    EXPECT_EQ(BackEnd().DefaultsHandedOver().size(), c.installs ? 1u : 0u);
    // Whatever was stored before, the current version is there afterwards, so the next start with
    // the same version counts as unchanged.
    EXPECT_EQ(Settings().GetString(FirebaseServiceController::FB_CACHE), Device().ApplicationVersion());
    EXPECT_EQ(BackEnd().FetchCount(), 1);
    EXPECT_EQ(ActiveName(), "Login");
}

const VersionCase kVersionCases[] = {
    {"FirstStart", VersionCase::Stored::Nothing, true},
    {"Update", VersionCase::Stored::OlderVersion, true},
    {"SameVersion", VersionCase::Stored::SameVersion, false},
};

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores; a space would be rejected.
INSTANTIATE_TEST_SUITE_P(Versions, StartupVersionTest, ::testing::ValuesIn(kVersionCases),
                         [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

TEST_F(StartupTest, PlayOnAPlayedSaveReachesTheMainMenuAndFinishesThePreparation)
{
    StartGame();
    ASSERT_EQ(ActiveName(), "Login");
    DataController* store = DataController::Instance(engine);
    ASSERT_NE(store, nullptr);
    store->LoadLocalData();
    // Marks level 1-1 as played. With a save where it was never played, the store would ask for
    // the scene of that level instead of the main menu.
    store->gameData.SetLevelState(1, 1, 1);
    // The changed state is written to disk before Play is pressed, so the stored save is a played
    // one as well as the copy in memory.
    ASSERT_TRUE(store->SaveData(false));
    Settings().SetInt(DataController::kLoginTypeKey, DataController::kLoginTypeGuest);

    ASSERT_TRUE(Tap(LoginScene::kPlayButton));
    StepSeconds(kStartUpSeconds);

    EXPECT_EQ(ActiveName(), DataController::kMainMenuScene);
    EXPECT_TRUE(engine.FindObjectOfType<PushNotification>()->IsSetUp());
    EXPECT_TRUE(engine.FindObjectOfType<EventManager>()->IsInitiated());
}

}  // namespace
}  // namespace game
