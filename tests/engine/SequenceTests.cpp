/*
 * Exercises coroutine sequences that a component starts and the engine resumes frame by frame. The
 * host's coroutines write to a journal as they pass each wait, and the tests step the engine a
 * fixed number of frames and compare the journal, so both the order and the timing of resumption
 * are checked. StartSequence runs a coroutine up to its first wait before returning; later parts
 * run inside Engine::Step. Other tests cover what ends a sequence early: stopping by id, disabling
 * or destroying the owner, an exception, or a scene load that frees the owner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::Object;
using engine::Sequence;

class Host : public Component {
public:
    std::vector<std::string> journal;

    Sequence IEGameAndReal()
    {
        journal.push_back("begin");
        co_await engine::WaitRealSeconds(0.5);
        journal.push_back("real");
        co_await engine::WaitSeconds(0.5);
        journal.push_back("game");
    }

    Sequence IEChild(int value)
    {
        co_await engine::NextFrame{};
        journal.push_back("child " + std::to_string(value));
    }

    // The child's end resumes the parent in the same frame, so one step yields both journal lines.
    Sequence IEParent()
    {
        co_await IEChild(1);
        journal.push_back("parent");
    }

    Sequence IEImmediateChild()
    {
        journal.push_back("immediate");
        co_return;
    }

    // The child finishes without suspending, so the parent passes the first co_await while
    // StartSequence is still running. The trailing wait leaves the parent suspended after its
    // note.
    Sequence IEParentOfImmediate()
    {
        co_await IEImmediateChild();
        journal.push_back("after immediate");
        co_await engine::NextFrame{};
    }

    Sequence IEThrowsAfterAFrame()
    {
        co_await engine::NextFrame{};
        throw std::runtime_error("step failed");
    }

    // Disabling the owner doesn't cut off the step in progress: code up to the next co_await still
    // runs, and the sequence isn't resumed after that.
    Sequence IEDisablesOwner()
    {
        co_await engine::NextFrame{};
        GetObject().SetActive(false);
        journal.push_back("still running this step");
        co_await engine::NextFrame{};
        journal.push_back("never");
    }

    // The pointer is read again at each check, so the caller's flag must outlive the sequence.
    Sequence IEWaitsUntil(const bool* flag)
    {
        engine::WaitUntil raised{[flag] { return *flag; }};
        co_await raised;
        journal.push_back("condition");
    }

    // Takes the name by value so that the coroutine frame owns it; a reference to the caller's
    // temporary string would dangle after the first wait.
    Sequence IEWaitThenNote(std::string name, double seconds, bool real)
    {
        if (real) {
            co_await engine::WaitRealSeconds(seconds);
        } else {
            co_await engine::WaitSeconds(seconds);
        }
        journal.push_back(name);
    }

    Sequence IEAwaitsASleeper(std::string name, double seconds)
    {
        co_await IEWaitThenNote(name + " child", seconds, false);
        journal.push_back(name);
    }

    Sequence IENotesEveryFrame(std::string name)
    {
        for (;;) {
            journal.push_back(name);
            co_await engine::NextFrame{};
        }
    }

    // Frees this host: it lives in the scene the load replaces.
    Sequence IELoadsScene(std::string scene, bool waitFirst)
    {
        if (waitFirst) {
            co_await engine::NextFrame{};
        }
        // Must stay the last statement, since the host may be gone afterwards and touching a
        // member would use freed memory. Without the wait this runs inside StartSequence itself.
        GetEngine().Scenes().LoadScene(scene);
    }
};

// Gives each test an active Host in an otherwise empty scene. The scene has to be registered
// before it can be loaded by name. The object and host pointers own nothing, so they mustn't be
// used once a test has destroyed the object or replaced its scene.
class SequenceTest : public ::testing::Test {
protected:
    SequenceTest()
    {
        engine.Scenes().Register("Test", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Test");
        object = engine.CreateObject("Host");
        host = object->AddComponent<Host>();
    }
    void Steps(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine.Step();
        }
    }
    Engine engine;
    Object* object;
    Host* host;
};

TEST_F(SequenceTest, StartsEagerlyAndCountsRealTimeWhileTheGameIsFrozen)
{
    engine.Time().SetTimeScale(0.0f);
    host->StartSequence(host->IEGameAndReal());
    EXPECT_EQ(host->journal, (std::vector<std::string>{"begin"})) << "runs up to its first wait at once";
    // At 60 frames a second 0.5 s is 30 frames, and the extra one leaves a margin. The game-time
    // wait begins only after this real-time wait ends.
    Steps(31);
    EXPECT_EQ(host->journal.back(), "real");
    Steps(120);
    EXPECT_EQ(host->journal.back(), "real") << "game seconds stand still at time scale 0";
    engine.Time().SetTimeScale(1.0f);
    Steps(31);
    EXPECT_EQ(host->journal.back(), "game");
}

TEST_F(SequenceTest, AwaitsAnotherSequenceToItsEnd)
{
    host->StartSequence(host->IEParent());
    EXPECT_TRUE(host->journal.empty());
    Steps(1);
    EXPECT_EQ(host->journal, (std::vector<std::string>{"child 1", "parent"}));

    host->journal.clear();
    host->StartSequence(host->IEParentOfImmediate());
    EXPECT_EQ(host->journal, (std::vector<std::string>{"immediate", "after immediate"}));
}

TEST_F(SequenceTest, StopsWhenOwnerIsDisabledOrDestroyed)
{
    const engine::SequenceId id = host->StartSequence(host->IEDisablesOwner());
    Steps(3);
    EXPECT_EQ(host->journal, (std::vector<std::string>{"still running this step"}));
    EXPECT_FALSE(host->IsSequenceRunning(id));
    EXPECT_EQ(engine.Sequences().RunningCount(), 0u);

    // An inactive owner would refuse the next StartSequence, leaving the destruction check with
    // nothing to observe.
    object->SetActive(true);
    bool flag = false;
    host->StartSequence(host->IEWaitsUntil(&flag));
    object->Destroy();
    Steps(1);
    // Raised only after the owner is destroyed: a sequence still being polled would now read true
    // and resume. The host can't be asked any more, so the check uses the engine's running count.
    flag = true;
    Steps(2);
    EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, AFailingStepIsLoggedAndEndsOnlyThatSequence)
{
    engine::LogCapture log;
    bool flag = false;
    host->StartSequence(host->IEThrowsAfterAFrame());
    host->StartSequence(host->IEWaitsUntil(&flag));
    // The exception comes in the first of these frames; the second shows that stepping goes on for
    // the other sequence.
    Steps(2);
    EXPECT_TRUE(log.Contains("Sequence failed on Host: step failed"));
    flag = true;
    Steps(1);
    EXPECT_EQ(host->journal, (std::vector<std::string>{"condition"}));
}

TEST_F(SequenceTest, StopByIdAndInactiveOwnersRefuse)
{
    bool flag = false;
    const engine::SequenceId id = host->StartSequence(host->IEWaitsUntil(&flag));
    host->StopSequence(id);
    flag = true;
    Steps(2);
    EXPECT_TRUE(host->journal.empty());

    engine::LogCapture log;
    object->SetActive(false);
    // An id of 0 means that no sequence was started.
    EXPECT_EQ(host->StartSequence(host->IEParent()), 0u);
    EXPECT_TRUE(log.Contains("not active"));
}

TEST_F(SequenceTest, WaitsForAnAsynchronousSceneLoad)
{
    engine.Scenes().Register("Next", [](engine::Scene& scene) { scene.CreateObject("Loaded"); });
    object->DontDestroyOnLoad();
    auto operation = engine.Scenes().LoadSceneAsync("Next", engine::LoadSceneMode::Additive);
    struct Waiter {
        // The host and the operation are parameters, so the coroutine frame holds its own copies
        // across the wait.
        static Sequence Run(Host* h, std::shared_ptr<engine::AsyncOperation> op)
        {
            engine::WaitUntil loaded = engine::WaitAsync(op);
            co_await loaded;
            h->journal.push_back("loaded");
        }
    };
    host->StartSequence(Waiter::Run(host, operation));
    Steps(4);
    EXPECT_EQ(host->journal, (std::vector<std::string>{"loaded"}));
    EXPECT_NE(engine.FindObject("Loaded"), nullptr);
}

TEST_F(SequenceTest, ASceneLoadInsideAStepMayFreeItsOwner)
{
    engine.Scenes().Register("Next", [](engine::Scene& scene) { scene.CreateObject("Loaded"); });
    // The second round creates its owner in the scene that the first round loaded, and then loads
    // that scene by name again.
    for (const bool waitFirst : {false, true}) {
        SCOPED_TRACE(waitFirst ? "in a later step" : "in the first step");
        Host* owner = engine.CreateObject("Owner")->AddComponent<Host>();
        // The raw pointer can't tell whether its host was freed; the weak reference becomes false
        // when it is.
        const engine::WeakRef<Host> ref(owner);
        owner->StartSequence(owner->IELoadsScene("Next", waitFirst));
        Steps(2);
        EXPECT_FALSE(ref);
        EXPECT_NE(engine.FindObject("Loaded"), nullptr);
        EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
    }
}

TEST_F(SequenceTest, SequencesDueInOneFrameRunInStartOrderWhetherTheySleptOrNot)
{
    // All are due in frame 30 (0.5 s); the later ones wait a little less or on another clock.
    host->StartSequence(host->IEWaitThenNote("game 0.5", 0.5, false));
    host->StartSequence(host->IENotesEveryFrame("every frame"));
    // 0.495 s is 29.7 frames and 0.49 s is 29.4, so both round up to frame 30.
    host->StartSequence(host->IEWaitThenNote("game 0.495", 0.495, false));
    host->StartSequence(host->IEWaitThenNote("real 0.49", 0.49, true));
    host->StartSequence(host->IEAwaitsASleeper("parent", 0.49));
    Steps(29);
    // One note at the start plus one in each of 29 frames makes 30.
    EXPECT_EQ(std::count(host->journal.begin(), host->journal.end(), "every frame"), 30);
    EXPECT_EQ(host->journal.back(), "every frame") << "nothing else is due before frame 30";
    host->journal.clear();
    Steps(1);
    EXPECT_EQ(host->journal, (std::vector<std::string>{"game 0.5", "every frame", "game 0.495", "real 0.49",
                                                       "parent child", "parent"}));
}

TEST_F(SequenceTest, AStoppedSleeperNeverWakesAndItsPlaceGoesToTheNextSequenceAlone)
{
    // 0.1 s is 6 frames, so the 20 steps below would expose a stopped sleeper that still woke.
    const engine::SequenceId stopped = host->StartSequence(host->IEWaitThenNote("stopped", 0.1, false));
    host->StopSequence(stopped);
    const engine::SequenceId next = host->StartSequence(host->IENotesEveryFrame("next"));
    EXPECT_NE(next, stopped);
    EXPECT_FALSE(host->IsSequenceRunning(stopped));
    Steps(20);
    EXPECT_EQ(host->journal, std::vector<std::string>(21, "next")) << "once a frame, after its first step";
    EXPECT_TRUE(host->IsSequenceRunning(next));
    // Stops with the stale id on purpose while the newer sequence is running.
    host->StopSequence(stopped);
    EXPECT_TRUE(host->IsSequenceRunning(next)) << "stopping by the old id leaves the new one alone";
}

}  // namespace
