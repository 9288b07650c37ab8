#include "game/core/LoginController.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "data/StoreFixture.h"
#include "game/core/SceneController.h"
#include "game/data/SaveFileStream.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/LoginScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

// The real "Login" and "Loading" scenes with the progress store and the loader; "MainMenu" is a stand-in.
class LoginTest : public tests::StoreFixture {
protected:
    LoginTest()
    {
        engine.Scenes().Register(std::string(LoginScene::kName), LoginScene::Build);
        engine.Scenes().Register(std::string(LoadingScene::kName), LoadingScene::Build);
        // Counting the builds shows a menu loaded twice, which the name of the active scene alone
        // would hide.
        engine.Scenes().Register(std::string(DataController::kMainMenuScene), [this](engine::Scene&) { ++menuBuilds; });
        AddNeighbours();
        store = &StartStore();
        // The loader is created before the login scene and has to outlive scene loads, since it
        // carries out the changes between them.
        engine.CreateObject("SceneController")->AddComponent<SceneController>();
        engine.Step();
        engine.Scenes().LoadScene(std::string(LoginScene::kName));
        engine.Step();
    }

    // A save on disk in which level 1-1 has a stage: a player who has been here before.
    void WritePlayedSave()
    {
        store->LoadLocalData();
        // This level state is what separates a returning player from a new one: with it Play leads
        // to the main menu, without it Play asks for the first level.
        store->gameData.SetLevelState(1, 1, 1);
        ASSERT_TRUE(store->SaveData(false));
    }

    void RunChange()
    {
        const SceneController* loader = SceneController::Instance(engine);
        // The limit of 600 frames turns a change that never ends into failed checks instead of a
        // hanging test. If no change is running, the loop ends at once.
        for (int frame = 0; frame < 600 && loader && loader->IsLoading(); ++frame) {
            engine.Step();
        }
    }

    std::string ActiveName()
    {
        const engine::Scene* active = engine.Scenes().ActiveScene();
        return active ? active->Name() : std::string();
    }

    std::size_t LogCount(const std::string& text) const
    {
        const auto lines = log.Lines();
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; }));
    }

    DataController* store = nullptr;
    int menuBuilds = 0;
};

TEST_F(LoginTest, PlaySetsTheLoginTypeByRunAndLoadsThePlayer)
{
    struct Case {
        const char* name;
        std::optional<int> storedType;  // nullopt: the first run
        int expectedType;
        bool expectedCloudSignIn;
    };
    const Case cases[] = {
        {"first run", std::nullopt, DataController::kLoginTypeGuest, false},
        {"a guest again", DataController::kLoginTypeGuest, DataController::kLoginTypeGuest, false},
        {"a social account", DataController::kLoginTypeSocial, DataController::kLoginTypeSocial, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the key is what makes a first run; it also keeps the type stored by the row
        // before from leaking into this one.
        Settings().DeleteKey(DataController::kLoginTypeKey);
        if (c.storedType) {
            Settings().SetInt(DataController::kLoginTypeKey, *c.storedType);
        }
        // Cleared before each press, so a true value afterwards can only have been set by that
        // press.
        store->SetCanAuthenFirbase(false);
        // Play works once per opened screen, so each row needs a freshly built login scene.
        engine.Scenes().LoadScene(std::string(LoginScene::kName));
        engine.Step();

        ASSERT_TRUE(Tap(LoginScene::kPlayButton));
        EXPECT_EQ(Settings().GetInt(DataController::kLoginTypeKey, 0), c.expectedType);
        EXPECT_EQ(store->CanAuthenFirbase(), c.expectedCloudSignIn);
        EXPECT_TRUE(DataFileExists("data.dat"));
    }
}

TEST_F(LoginTest, FirstRunAsksForTheFirstLevelWhichIsNoSceneYetAndStays)
{
    // With no save on disk the load makes a new one without any level state, so the request is for
    // the first level. The loader refuses a name that is not registered, and the login screen
    // stays active.
    ASSERT_TRUE(Tap(LoginScene::kPlayButton));
    RunChange();

    EXPECT_TRUE(log.Contains("Scene Restaurant1_1 is not a scene of this game"));
    EXPECT_EQ(ActiveName(), "Login");
    EXPECT_EQ(menuBuilds, 0);
    // The guest's device id survives into the new save that the load made.
    EXPECT_EQ(store->gameData.userID, Device().UniqueIdentifier());
}

TEST_F(LoginTest, AGuestWhoseDamagedSaveIsReplacedKeepsTheDeviceId)
{
    Settings().SetInt(DataController::kLoginTypeKey, DataController::kLoginTypeGuest);
    WriteDataFile("data.dat", "no save in here");

    ASSERT_TRUE(Tap(LoginScene::kPlayButton));

    EXPECT_EQ(store->gameData.userID, Device().UniqueIdentifier());
    std::string error;
    // Reading the file back shows that the id was written to disk as well, and not just set on the
    // data in memory.
    const auto text = SaveFileStream::Decode(ReadDataFile("data.dat"), error);
    ASSERT_TRUE(text.has_value()) << error;
    EXPECT_EQ(GameData::FromJsonText(*text).userID, Device().UniqueIdentifier());
}

TEST_F(LoginTest, LaterRunReachesTheMainMenuThroughTheLoadingScreen)
{
    Settings().SetInt(DataController::kLoginTypeKey, DataController::kLoginTypeGuest);
    WritePlayedSave();

    ASSERT_TRUE(Tap(LoginScene::kPlayButton));
    // The change must already be under way here, because RunChange returns at once when the loader
    // is idle.
    EXPECT_TRUE(SceneController::Instance(engine)->IsLoading());
    RunChange();

    EXPECT_EQ(ActiveName(), DataController::kMainMenuScene);
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_EQ(engine.Scenes().GetSceneByName(LoadingScene::kName), nullptr);
}

TEST_F(LoginTest, SecondPressDoesNothing)
{
    Settings().SetInt(DataController::kLoginTypeKey, DataController::kLoginTypeGuest);
    WritePlayedSave();
    auto* play = engine.FindObject(LoginScene::kPlayButton)->GetComponent<engine::Button>();

    // Both presses land before the loading screen covers the button.
    play->Press();
    play->Press();
    RunChange();

    EXPECT_EQ(menuBuilds, 1);
    // The second press must stop at the login screen. One that got as far as the loader and was
    // turned away there would also leave a single menu build, so the log is checked too.
    EXPECT_EQ(LogCount("ignored"), 0u);
    EXPECT_EQ(LogCount("Scene \"Loading\" loaded"), 1u);
}

TEST_F(LoginTest, PlayPressedAsTheLoadingScreenLeavesStillLeadsOn)
{
    Settings().SetInt(DataController::kLoginTypeKey, DataController::kLoginTypeGuest);
    WritePlayedSave();
    // The change under test has to lead into the login scene, so the test first moves away from
    // the one that the fixture opened.
    engine.Scenes().Register("Start", [](engine::Scene&) {});
    engine.Scenes().LoadScene("Start");
    engine.Step();
    SceneController* loader = SceneController::Instance(engine);
    ASSERT_TRUE(loader->LoadScene(std::string(LoginScene::kName), false));

    // Up to the frame in which "Loading" has gone but the change to "Login" has not finished.
    const auto loadingShown = [&] { return engine.Scenes().GetSceneByName(LoadingScene::kName) != nullptr; };
    // Two waits are needed: right after the request the loading screen is not there yet, so
    // waiting just for its absence would end before it had appeared.
    for (int frame = 0; frame < 600 && !loadingShown(); ++frame) {
        engine.Step();
    }
    for (int frame = 0; frame < 600 && loadingShown(); ++frame) {
        engine.Step();
    }
    ASSERT_EQ(ActiveName(), LoginScene::kName);
    // Both conditions pin down the narrow moment meant here: the login screen can be pressed, but
    // the loader is still busy with the change that brought it up.
    ASSERT_TRUE(loader->IsLoading());

    ASSERT_TRUE(Tap(LoginScene::kPlayButton));
    // RunChange would not do here, since it stops as soon as the loader is idle, which may be
    // between the two changes. This loop also waits for the menu to be the active scene.
    for (int frame = 0; frame < 600 && (ActiveName() != DataController::kMainMenuScene || loader->IsLoading());
         ++frame) {
        engine.Step();
    }

    EXPECT_EQ(ActiveName(), DataController::kMainMenuScene);
    EXPECT_EQ(menuBuilds, 1);
}

TEST_F(LoginTest, SecondTapOnAFirstRunDoesNotLoadAgain)
{
    ASSERT_TRUE(Tap(LoginScene::kPlayButton));
    // After a refused first level no loading screen covers the button, so the second tap really
    // reaches it; one log line shows that it did nothing.
    ASSERT_TRUE(Tap(LoginScene::kPlayButton));

    EXPECT_EQ(LogCount("Scene Restaurant1_1 is not a scene of this game"), 1u);
}

// The whole start from the first scene, over the shipped English texts, for what the login screen tells.
class LoginNoticeTest : public tests::StoreFixture {
protected:
    LoginNoticeTest()
    {
        std::filesystem::create_directories(resourceDir / "localization");
        // The shipped texts are copied into the test's resource directory before the Localization
        // service is made from it.
        std::filesystem::copy_file(services::Files::DefaultResourcesRoot() / "localization" / "en.json",
                                   resourceDir / "localization" / "en.json");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        RegisterScenes(engine);
    }

    void StartGame()
    {
        engine.Scenes().LoadScene(std::string(kFirstScene));
        // Two seconds leave time for the first scene to hand over to the login screen; the check
        // below fails if it has not.
        StepSeconds(2.0f);
        ASSERT_EQ(engine.Scenes().ActiveScene()->Name(), LoginScene::kName);
    }

    const engine::Text* Notice() const
    {
        const engine::Object* notice = engine.FindObject(LoginController::kNoticeName);
        return notice ? notice->GetComponent<engine::Text>() : nullptr;
    }
};

TEST_F(LoginNoticeTest, ASaveKeptAsideIsToldOnTheLoginScreenOnce)
{
    WriteDataFile("data.dat", "no save in here");
    // The two files are damaged at different depths: the first cannot be decoded at all, while
    // this one is encoded properly but holds JSON that breaks off. Both have to be kept aside.
    WriteDataFile("event_data.dat", SaveFileStream::Encode("{\"levelStates\":"));

    StartGame();

    ASSERT_NE(Notice(), nullptr);
    const std::string english = engine.Service<services::Localization>()->Get(LoginController::kNoticeKey);
    // If the text were missing and the key itself came back, the comparison below could pass with
    // the bare key on the screen.
    EXPECT_NE(english, LoginController::kNoticeKey);
    EXPECT_EQ(Notice()->text, english);
    // The set-aside copy must hold the original content unchanged, so that nothing of the player's
    // file is lost.
    EXPECT_EQ(ReadDataFile("data.dat.bad"), "no save in here");
    EXPECT_TRUE(DataFileExists("event_data.dat.bad"));

    // Told once: the next time the screen opens it says nothing more.
    engine.Scenes().LoadScene(std::string(LoginScene::kName));
    engine.Step();
    EXPECT_EQ(Notice(), nullptr);
}

TEST_F(LoginNoticeTest, SoundFilesShowNoNotice)
{
    // No data file is written here, so a start without earlier saves must not be taken for a
    // damaged one.
    StartGame();

    EXPECT_EQ(Notice(), nullptr);
}

}  // namespace
}  // namespace game
