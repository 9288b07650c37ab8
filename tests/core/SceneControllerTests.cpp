#include "game/core/SceneController.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/StoreFixture.h"
#include "game/core/LoadingSceneController.h"
#include "game/data/LevelData.h"
#include "game/scenes/LoadingScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// The real loading screen over a stand-in "Login" (the scene the fixture starts in), a stand-in target, a
// progress store and the loader.
class SceneControllerTest : public tests::StoreFixture {
protected:
    SceneControllerTest()
    {
        engine.Scenes().Register(std::string(LoadingScene::kName), LoadingScene::Build);
        // The builder counts its own runs, so a test can tell that one change built the target
        // once and not twice.
        engine.Scenes().Register("Target", [this](engine::Scene&) { ++targetBuilds; });
        engine.Scenes().Register("Other", [](engine::Scene&) {});
        AddNeighbours();
        store = &StartStore();
        // A record made in memory, as after Play, so a change that asks for saving has one to write.
        store->gameData = GameData(store->itemsData, {}, {}, 0.0, {});
        loader = engine.CreateObject("SceneController")->AddComponent<SceneController>();
        engine.Step();
    }

    bool LoadingShown() { return engine.Scenes().GetSceneByName(LoadingScene::kName) != nullptr; }
    // Gives an empty string when no scene is active, so a comparison fails with a readable text
    // instead of following a null pointer.
    std::string ActiveName()
    {
        const engine::Scene* active = engine.Scenes().ActiveScene();
        return active ? active->Name() : std::string();
    }

    // Steps until the change is over (a generous bound: a change takes well under two seconds).
    void FinishChange()
    {
        // If the change hangs, the loop gives up after 600 frames and the assertion below reports
        // it. A failed ASSERT returns only from this helper, so the checks after FinishChange in
        // the calling test still run.
        for (int frame = 0; frame < 600 && loader->IsLoading(); ++frame) {
            engine.Step();
        }
        ASSERT_FALSE(loader->IsLoading());
    }

    DataController* store = nullptr;
    SceneController* loader = nullptr;
    int targetBuilds = 0;
};

TEST_F(SceneControllerTest, ChangesSceneBehindTheLoadingScreenAndRemovesIt)
{
    // No frame has been stepped when the next two checks run: the change counts as running, and
    // its target is known, from the call itself.
    ASSERT_TRUE(loader->LoadScene("Target", false));
    EXPECT_TRUE(loader->IsLoading());
    EXPECT_EQ(loader->TargetScene(), "Target");
    FinishChange();

    EXPECT_EQ(ActiveName(), "Target");
    EXPECT_EQ(targetBuilds, 1);
    EXPECT_EQ(engine.Scenes().GetSceneByName("Login"), nullptr);
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(loader->TargetScene(), "");
    EXPECT_EQ(SceneController::Instance(engine), loader);
}

TEST_F(SceneControllerTest, BarStaysInItsShareOfEachPhaseThenCountsUpAndFades)
{
    // What one frame shows of the loading screen. The last two fields tell the phase: old scene
    // still loaded, neither scene in place, or target active.
    struct Sample {
        double time;
        float fill;
        float maskWidth;
        float tipAlpha;
        bool oldLoaded;
        bool targetActive;
    };
    std::vector<Sample> samples;
    double goneAt = -1.0;
    ASSERT_TRUE(loader->LoadScene("Target", false));
    // Frames before the screen appears find no controller, and the check for existing samples
    // keeps them from being taken for its removal. The lookup follows the step, so the frame that
    // ends the change is examined too.
    while (loader->IsLoading()) {
        engine.Step();
        ASSERT_LT(engine.Time().FrameCount(), 1000u);
        const auto* loading = engine.FindObjectOfType<LoadingSceneController>();
        if (!loading) {
            if (!samples.empty() && goneAt < 0.0) {
                goneAt = engine.Time().RealTime();
            }
            continue;
        }
        samples.push_back({engine.Time().RealTime(), loading->loadingForground->fillAmount,
                           loading->loadingMask->sizeDelta.x, loading->tmpTip->color.a,
                           engine.Scenes().GetSceneByName("Login") != nullptr, ActiveName() == "Target"});
    }
    ASSERT_FALSE(samples.empty());

    std::vector<float> finish;
    std::vector<double> changedAt;
    double fullAt = -1.0;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.time);
        EXPECT_FLOAT_EQ(sample.maskWidth, sample.fill * LoadingSceneController::kMaskWidth);
        if (sample.oldLoaded) {
            EXPECT_LE(sample.fill, SceneController::kUnloadShare);
        } else if (!sample.targetActive) {
            EXPECT_LE(sample.fill, SceneController::kLoadCeiling);
        } else if (finish.empty() || finish.back() != sample.fill) {
            // Takes a fill only when it differs from the last one kept, with the time of the first
            // frame that showed it: 0.82, 0.82, 0.88 becomes two entries.
            finish.push_back(sample.fill);
            changedAt.push_back(sample.time);
        }
        if (sample.fill == 1.0f && fullAt < 0.0) {
            fullAt = sample.time;
        }
    }
    // From 0.82 the bar climbs in three steps of 0.06 to 1. The vectors are compared exactly,
    // without a tolerance.
    const std::vector<float> expected{0.82f, 0.88f, 0.94f, 1.0f};
    ASSERT_EQ(finish, expected);
    // Each later step follows the one before after one wait, give or take the frame it ends in.
    for (std::size_t i = 2; i < changedAt.size(); ++i) {
        // Starting at index 2 leaves the gap from 0.82 to 0.88 unchecked; only 0.88 to 0.94 and
        // 0.94 to 1 are held to the wait.
        SCOPED_TRACE(finish[i]);
        EXPECT_GE(changedAt[i] - changedAt[i - 1], SceneController::kStepWait - 1e-6);
        EXPECT_LE(changedAt[i] - changedAt[i - 1], SceneController::kStepWait + engine::Engine::kFixedStep + 1e-6);
    }
    // Then the fade runs its 0.25 s down to clear, and the screen goes in the frame it ends.
    EXPECT_LT(samples.back().tipAlpha, 0.01f);
    EXPECT_GE(goneAt - fullAt, LoadingSceneController::kFadeDuration - 1e-6);
    EXPECT_LE(goneAt - fullAt, LoadingSceneController::kFadeDuration + engine::Engine::kFixedStep + 1e-6);
    EXPECT_FALSE(LoadingShown());
}

TEST_F(SceneControllerTest, SavesOnceBeforeAnythingElseOnlyWhenAsked)
{
    struct Case {
        const char* name;
        bool saveData;
    };
    const Case cases[] = {{"without saving", false}, {"with saving", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without a file, so the one found after the call can only come from that
        // call. The second row asks for the scene that is already active, and that change is
        // accepted as well.
        std::filesystem::remove(dataDir.Path() / "data.dat");
        ASSERT_TRUE(loader->LoadScene("Target", c.saveData));
        // Checked before any frame runs: the save has to happen inside LoadScene, ahead of the
        // loading screen.
        EXPECT_EQ(DataFileExists("data.dat"), c.saveData);
        EXPECT_FALSE(LoadingShown());

        // Deleting the file a second time would expose another save later in the same change.
        std::filesystem::remove(dataDir.Path() / "data.dat");
        FinishChange();
        EXPECT_FALSE(DataFileExists("data.dat"));
        EXPECT_EQ(ActiveName(), "Target");
    }
}

TEST_F(SceneControllerTest, SecondChangeWhileOneRunsIsIgnored)
{
    ASSERT_TRUE(loader->LoadScene("Target", false));
    StepFrames(3);
    EXPECT_FALSE(loader->LoadScene("Other", false));
    EXPECT_TRUE(log.Contains("Scene change to Other ignored"));
    FinishChange();

    EXPECT_EQ(ActiveName(), "Target");
    EXPECT_EQ(engine.Scenes().GetSceneByName("Other"), nullptr);
    // Once the first change is over the next one goes through.
    EXPECT_TRUE(loader->LoadScene("Other", false));
    FinishChange();
    EXPECT_EQ(ActiveName(), "Other");
}

TEST_F(SceneControllerTest, NamesThatAreNoSceneOfTheGameAreRefusedAndTheGameStays)
{
    // "Loading" is registered by the fixture and refused all the same, so being registered is not
    // enough to be a valid target.
    const char* names[] = {"Restaurant1_1", "", "Loading", "../Login"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_FALSE(loader->LoadScene(name, false));
        EXPECT_FALSE(loader->IsLoading());
        StepFrames(5);
        EXPECT_TRUE(log.Contains("is not a scene of this game"));
        EXPECT_EQ(ActiveName(), "Login");
        EXPECT_FALSE(LoadingShown());
    }
}

TEST_F(SceneControllerTest, RefusedChangeStillKeepsTheSaveItWasAskedFor)
{
    EXPECT_FALSE(loader->LoadScene("Restaurant1_1", true));
    EXPECT_TRUE(DataFileExists("data.dat"));
}

TEST_F(SceneControllerTest, ChangeRunsWhileTheGameClockIsFrozen)
{
    // With a time scale of zero, waits counted in game time would never end, so the waits and the
    // fade have to run on real time.
    engine.Time().SetTimeScale(0.0f);
    ASSERT_TRUE(loader->LoadScene("Target", false));
    FinishChange();
    EXPECT_EQ(ActiveName(), "Target");
}

TEST_F(SceneControllerTest, StoreRequestsGoThroughTheLoader)
{
    store->LoadData();  // level 1-1 never played: the store asks for "Restaurant1_1", which is no scene yet
    EXPECT_TRUE(log.Contains("Scene Restaurant1_1 is not a scene of this game"));
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_EQ(ActiveName(), "Login");
}

TEST_F(SceneControllerTest, LaterLoaderRemovesItsObject)
{
    engine::Object* copy = engine.CreateObject("SecondLoader");
    copy->AddComponent<SceneController>();
    // The copy is destroyed during the steps below, so its raw pointer must not be used
    // afterwards; the weak reference can still be asked.
    engine::WeakRef<engine::Object> weakCopy(copy);
    StepFrames(2);

    EXPECT_FALSE(weakCopy);
    EXPECT_EQ(SceneController::Instance(engine), loader);
}

}  // namespace
}  // namespace game
