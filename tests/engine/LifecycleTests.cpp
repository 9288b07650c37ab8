/*
 * Checks when the engine calls the hooks of components and when objects come and go, by stepping
 * frames by hand and comparing what was recorded. Recorder writes its calls to a journal owned by
 * the fixture, and comparing the whole journal catches a wrong order as well as a call too many.
 * Teardown and OnAwake run a closure inside a hook, which lets a test change the object tree while
 * the engine is walking it. Destroy waits for the end of the frame, so tests step once more before
 * they expect an object to be gone. The threaded test at the end uses no fixture and builds one
 * engine per thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::Object;
using engine::WeakRef;

// Records every lifecycle call into a shared journal.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* journal, std::string tag = "r")
        : m_journal(journal), m_tag(std::move(tag))
    {
    }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Entries read tag, colon, call, such as "child:Awake", so that several recorders can share
    // one journal and still be told apart.
    void Note(const char* call) { m_journal->push_back(m_tag + ":" + call); }
    std::vector<std::string>* m_journal;
    std::string m_tag;
};

// Runs `action` from OnDisable or from OnDestroy.
class Teardown : public Component {
public:
    enum class When { Disable, Destroy };
    Teardown(When when, std::function<void(Teardown&)> action) : m_when(when), m_action(std::move(action)) {}

    void OnDisable() override { Run(When::Disable); }
    void OnDestroy() override { Run(When::Destroy); }

private:
    void Run(When when)
    {
        if (when == m_when && m_action) {
            // The action is taken out of the member before it runs, so it runs once at most, even
            // if what it does makes the same hook fire again. The callable lives in a temporary
            // until the call returns.
            std::exchange(m_action, nullptr)(*this);
        }
    }
    When m_when;
    std::function<void(Teardown&)> m_action;
};

// Runs `action` from Awake.
class OnAwake : public Component {
public:
    explicit OnAwake(std::function<void(OnAwake&)> action) : m_action(std::move(action)) {}
    // Needs no guard against a second run, unlike Teardown, because Awake comes once in a
    // component's life. The action must not be empty: calling an empty std::function throws.
    void Awake() override { m_action(*this); }

private:
    std::function<void(OnAwake&)> m_action;
};

// Each overrides one frame call only.
class UpdateOnly : public Component {
public:
    explicit UpdateOnly(std::vector<std::string>* journal) : m_journal(journal) {}
    void Update() override { m_journal->push_back("Update"); }

private:
    std::vector<std::string>* m_journal;
};

class LateOnly : public Component {
public:
    explicit LateOnly(std::vector<std::string>* journal) : m_journal(journal) {}
    void LateUpdate() override { m_journal->push_back("LateUpdate"); }

private:
    std::vector<std::string>* m_journal;
};

class Thrower : public Component {
public:
    int updates = 0;
    void Update() override
    {
        // Counted before the throw, so the number shows how often the engine called in, not how
        // often the call succeeded.
        ++updates;
        throw std::runtime_error("boom");
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Loads an empty scene so that tests start with an active one. The teardown test relies on its
    // name to choose which scene to load next.
    LifecycleTest()
    {
        engine.Scenes().Register("Test", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Test");
    }
    std::vector<std::string> journal;  // outlives the engine: components note their OnDestroy into it
    Engine engine;
};

TEST_F(LifecycleTest, CallsHooksInOrderAcrossFramesAndDestroy)
{
    Object* object = engine.CreateObject("A");
    object->AddComponent<Recorder>(&journal);
    // Awake and OnEnable run inside AddComponent when the object is active. Start waits for the
    // first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));

    engine.Step();
    engine.Step();
    object->Destroy();
    EXPECT_EQ(journal.back(), "r:LateUpdate") << "destroy waits for the end of the frame";
    // The doomed object still gets a full third frame, Update and LateUpdate, before OnDisable and
    // OnDestroy. That is why the list below holds three pairs of frame calls but a single Start.
    engine.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate",
                                                 "r:Update", "r:LateUpdate", "r:Update", "r:LateUpdate",
                                                 "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated)
{
    Object* parent = engine.CreateObject("Parent");
    parent->SetActive(false);
    // The child is not switched off itself; it is inactive because its parent is, and that is
    // enough to hold back Awake.
    Object* child = parent->CreateChild("Child");
    child->AddComponent<Recorder>(&journal);
    engine.Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    // Switching off and on before any frame has run repeats OnDisable and OnEnable but not Awake,
    // and the pending Start still comes just once, in the next step.
    parent->SetActive(false);
    parent->SetActive(true);
    engine.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable", "r:Start",
                                                 "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, TemplatesWakeAfterTheirBuilderFilledThem)
{
    engine.Templates().Register("Pair", [this](Object& root) {
        root.AddComponent<Recorder>(&journal, "root");
        root.CreateChild("Child")->AddComponent<Recorder>(&journal, "child");
        // Last statement of the builder, yet first in the journal: components added while a
        // template is being built stay asleep until the builder returns, then wake from the root
        // down.
        journal.push_back("built");
    });
    Object* made = engine.Instantiate("Pair", engine::Vec3{2, 3, 0});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Position(), (engine::Vec3{2, 3, 0}));
    EXPECT_EQ(journal, (std::vector<std::string>{"built", "root:Awake", "root:OnEnable", "child:Awake",
                                                 "child:OnEnable"}));

    engine::LogCapture log;
    EXPECT_EQ(engine.Instantiate("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Missing"));
}

TEST_F(LifecycleTest, WeakReferencesReadNullOnceTheTargetIsGone)
{
    Object* object = engine.CreateObject("A");
    Recorder* recorder = object->AddComponent<Recorder>(&journal);
    WeakRef<Object> objectRef(object);
    WeakRef<Recorder> componentRef(recorder);
    // A reference converted to the base type has to follow the same target, and so read null along
    // with the one it was made from.
    WeakRef<Component> baseRef = componentRef;

    object->Destroy();
    // A weak reference that is not null may therefore point to an object already marked for
    // destruction; code that cares has to ask IsDestroying().
    EXPECT_EQ(objectRef.Get(), object) << "still there until the end of the frame";
    engine.Step();
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_EQ(baseRef.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterDelayCountsGameTime)
{
    Object* object = engine.CreateObject("A");
    WeakRef<Object> ref(object);
    object->Destroy(0.5f);
    engine.Time().SetTimeScale(0.0f);
    for (int i = 0; i < 60; ++i) {
        engine.Step();
    }
    EXPECT_TRUE(ref) << "a frozen clock holds the delayed destroy";
    engine.Time().SetTimeScale(1.0f);
    // The 31 frames must add up to at least 0.5 s of game time, so a step has to last about 16.2
    // ms or more. At 1/60 s the delay takes 30 frames, with one to spare for rounding.
    for (int i = 0; i < 31; ++i) {
        engine.Step();
    }
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, AFailingHandlerIsLoggedAndTheFrameGoesOn)
{
    engine::LogCapture log;
    // Created before Good, so its exception comes earlier in the frame than the Update that must
    // still run.
    Object* bad = engine.CreateObject("Bad");
    auto* thrower = bad->AddComponent<Thrower>();
    engine.CreateObject("Good")->AddComponent<Recorder>(&journal);
    engine.Step();
    engine.Step();
    // Two calls in two frames: a component that throws is not switched off and is called again in
    // the next frame.
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:Update"), 2);
    EXPECT_TRUE(log.Contains("Update failed on Bad: boom"));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPositionAndRefusesCycles)
{
    Object* a = engine.CreateObject("A");
    a->SetLocalPosition({10, 0, 0});
    a->SetLocalScale({2, 2, 1});
    Object* b = engine.CreateObject("B");
    b->SetLocalPosition({4, 6, 0});
    b->SetParent(a);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(b->Position(), (engine::Vec3{4, 6, 0}));
    // The local position is the world offset divided by the parent's scale: (4 - 10) / 2 = -3 and
    // (6 - 0) / 2 = 3.
    EXPECT_EQ(b->LocalPosition(), (engine::Vec3{-3, 3, 0}));
    EXPECT_EQ(a->Find("B"), b);
    EXPECT_EQ(engine.FindObject("A/B"), b);

    engine::LogCapture log;
    // b is already a child of a, so this would close a loop. The call is refused with a log
    // message and a stays a root.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(log.Contains("own descendant"));
}

TEST_F(LifecycleTest, KeptObjectsSurviveASingleSceneLoad)
{
    engine.Scenes().Register("Other", [](engine::Scene& scene) { scene.CreateObject("Fresh"); });
    Object* kept = engine.CreateObject("Kept");
    kept->AddComponent<Recorder>(&journal);
    kept->DontDestroyOnLoad();
    WeakRef<Object> lost(engine.CreateObject("Lost"));

    auto load = engine.Scenes().LoadSceneAsync("Other");
    // The load is spread over two frames: the first only moves the progress on, and the second
    // swaps the scenes and reports done.
    engine.Step();
    EXPECT_FALSE(load->isDone);
    EXPECT_GT(load->progress, 0.0f);
    engine.Step();
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(lost);
    EXPECT_NE(engine.FindObject("Kept"), nullptr);
    EXPECT_NE(engine.FindObject("Fresh"), nullptr);
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Other");
}

TEST_F(LifecycleTest, SingletonsLetTheFirstLiveInstanceWin)
{
    Object* first = engine.CreateObject("First");
    auto* a = first->AddComponent<Recorder>(&journal);
    auto* b = engine.CreateObject("Second")->AddComponent<Recorder>(&journal);
    EXPECT_TRUE(engine.ClaimInstance(*a));
    // Refused because the first instance of this type is still alive; the claim held by a stays as
    // it was.
    EXPECT_FALSE(engine.ClaimInstance(*b));
    EXPECT_EQ(engine.Instance<Recorder>(), a);
    first->Destroy();
    engine.Step();
    // The place falls empty when its holder dies. It does not pass to b, which has been alive all
    // along and has to claim it again.
    EXPECT_EQ(engine.Instance<Recorder>(), nullptr);
    EXPECT_TRUE(engine.ClaimInstance(*b));
}

TEST_F(LifecycleTest, ATreeBeingTornDownWakesNothingNew)
{
    engine.Scenes().Register("Other", [](engine::Scene&) {});
    enum class Action { AddComponent, ActivateSibling, AdoptLiveObject };
    // Three actions, two hooks and two ways to end the tree make 12 runs, all of them in the same
    // engine.
    const std::pair<Action, const char*> actions[] = {{Action::AddComponent, "adds a component"},
                                                      {Action::ActivateSibling, "activates a sibling"},
                                                      {Action::AdoptLiveObject, "adopts a live object"}};
    const std::pair<Teardown::When, const char*> hooks[] = {{Teardown::When::Disable, "in OnDisable"},
                                                            {Teardown::When::Destroy, "in OnDestroy"}};
    for (const auto& [action, actionName] : actions) {
        for (const auto& [when, hookName] : hooks) {
            for (const bool unload : {false, true}) {
                SCOPED_TRACE(std::string(actionName) + " " + hookName + (unload ? " of an unloaded scene" : ""));
                Object* root = engine.CreateObject("Root");
                Object* sibling = root->CreateChild("Sibling");  // first: the teardown has passed it already
                sibling->SetActive(false);
                // This recorder never wakes, as its object is inactive from the start, so any
                // entry in the journal means that the teardown woke something. The empty journal
                // also shows that a component that never woke gets no OnDestroy.
                sibling->AddComponent<Recorder>(&journal, "sibling");
                Object* child = root->CreateChild("Child");
                const WeakRef<Object> visitor(engine.CreateObject("Visitor"));
                visitor->AddComponent<Component>();  // live: on the frame list
                visitor->DontDestroyOnLoad();        // outlives the unloads too
                bool sawTreeDoomed = false;
                // Most captures are references to locals of this loop body, so the hook has to run
                // before the iteration ends. The steps further down see to that.
                child->AddComponent<Teardown>(when, [&, sibling](Teardown& self) {
                    // The whole tree must be marked before the first hook runs, including the
                    // inactive sibling and its component. Otherwise the actions below could not be
                    // told from changes to a live tree.
                    sawTreeDoomed = self.IsDestroying() && self.GetObject().IsDestroying() && sibling->IsDestroying() &&
                                    sibling->GetComponent<Recorder>()->IsDestroying();
                    switch (action) {
                    case Action::AddComponent: self.GetObject().AddComponent<Recorder>(&journal, "late"); break;
                    case Action::ActivateSibling: sibling->SetActive(true); break;
                    case Action::AdoptLiveObject: visitor->SetParent(&self.GetObject()); break;
                    }
                });
                if (unload) {
                    // Every unloading run leaves the other scene active, so the target alternates:
                    // from "Test" to "Other", and from there back to "Test".
                    engine.Scenes().LoadScene(engine.Scenes().ActiveScene()->Name() == "Test" ? "Other" : "Test");
                } else {
                    root->Destroy();
                }
                engine.Step();
                engine.Step();
                EXPECT_TRUE(sawTreeDoomed);
                EXPECT_EQ(engine.FindObjectIncludingInactive("Root"), nullptr);
                // The message after << is evaluated only when the check fails, so front() is not
                // called on an empty vector.
                EXPECT_TRUE(journal.empty()) << journal.front();
                // Whether the visitor went down with the tree or stayed alive is left open. If it
                // is still there it has to go now, or it would pile up over the runs, since no
                // scene load removes it.
                if (Object* left = visitor.Get()) {
                    left->Destroy();
                }
                engine.Step();
            }
        }
    }
}

TEST_F(LifecycleTest, AwakeThatMovesItsObjectLeavesTheWalkWhole)
{
    engine.Scenes().Register("Moves", [this](engine::Scene& scene) {
        // Keeper leaves the scene's roots from inside Awake, while those roots are being woken. A
        // walk by index over the live list would then skip Next, which moves into the freed place.
        scene.CreateObject("Keeper")->AddComponent<OnAwake>(
            [](OnAwake& self) { self.GetObject().DontDestroyOnLoad(); });
        scene.CreateObject("Next")->AddComponent<Recorder>(&journal, "root");
    });
    engine.Templates().Register("Family", [this](Object& root) {
        // The same trap one level down: Leaver drops out of its parent's children during the walk,
        // and Stayer must still wake exactly once.
        root.CreateChild("Leaver")->AddComponent<OnAwake>([](OnAwake& self) { self.GetObject().SetParent(nullptr); });
        root.CreateChild("Stayer")->AddComponent<Recorder>(&journal, "child");
    });
    engine.Scenes().LoadScene("Moves");
    engine.Instantiate("Family");
    engine.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable",
                                                 "root:Start", "child:Start", "root:Update", "child:Update",
                                                 "root:LateUpdate", "child:LateUpdate"}));
}

TEST_F(LifecycleTest, EveryRootABuildCreatesOrActivatesWakes)
{
    engine.Templates().Register("Loose", [this](Object& root) { root.AddComponent<Recorder>(&journal, "loose"); });
    engine.Templates().Register("Maker", [this](Object& root) {
        root.AddComponent<Recorder>(&journal, "maker");
        // The inner call returns before its object is awake: the journal shows maker waking first
        // and loose after it, once the outer build is over. Waking only the tree of the outer root
        // would leave loose asleep for good.
        root.GetEngine().Instantiate("Loose");  // no parent: a root of its own
    });
    engine.Instantiate("Maker");
    EXPECT_EQ(journal, (std::vector<std::string>{"maker:Awake", "maker:OnEnable", "loose:Awake", "loose:OnEnable"}));

    Object* kept = engine.CreateObject("Kept");
    kept->AddComponent<Recorder>(&journal, "kept");
    kept->DontDestroyOnLoad();
    // The recorder has already woken by now, so the clear below leaves the later activation to add
    // OnEnable alone, without a second Awake.
    kept->SetActive(false);
    journal.clear();
    engine.Scenes().Register("Wakes", [kept](engine::Scene&) { kept->SetActive(true); });
    engine.Scenes().LoadScene("Wakes", engine::LoadSceneMode::Additive);
    // Checked without a step: a root that the scene's builder switched on must be enabled by the
    // time LoadScene returns.
    EXPECT_EQ(journal, (std::vector<std::string>{"kept:OnEnable"}));
}

TEST_F(LifecycleTest, AComponentWithOneFrameCallKeepsItAcrossReEnablesAndNewInstances)
{
    Object* object = engine.CreateObject("A");
    auto* early = object->AddComponent<UpdateOnly>(&journal);
    auto* late = object->AddComponent<LateOnly>(&journal);
    engine.Step();
    engine.Step();  // by now the engine has met each type's missing call
    // Switching off and on must give each component back the one frame call it has, whatever the
    // engine has noted about the call it lacks.
    early->SetEnabled(false);
    late->SetEnabled(false);
    early->SetEnabled(true);
    late->SetEnabled(true);
    object->AddComponent<LateOnly>(&journal);
    journal.clear();
    engine.Step();
    // One Update and two LateUpdate entries, the second from the instance added last. Both come
    // after Update, since the phases run one after the other for the whole scene.
    EXPECT_EQ(journal, (std::vector<std::string>{"Update", "LateUpdate", "LateUpdate"}));
}

TEST_F(LifecycleTest, LookupsByTypeTellEachComponentTypeApart)
{
    Object* object = engine.CreateObject("A");
    auto* early = object->AddComponent<UpdateOnly>(&journal);
    auto* late = object->AddComponent<LateOnly>(&journal);
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learned
        SCOPED_TRACE(pass);
        EXPECT_EQ(object->GetComponent<LateOnly>(), late);
        EXPECT_EQ(object->GetComponent<UpdateOnly>(), early);
        // Asking for the base type matches both components, and the one added first is returned.
        EXPECT_EQ(object->GetComponent<Component>(), early);
        EXPECT_EQ(object->GetComponents<Component>().size(), 2u);
        // A type that is not there must give null on the second pass too, so a remembered miss has
        // to stay a miss.
        EXPECT_EQ(object->GetComponent<Thrower>(), nullptr);
    }
}

// Engines run side by side on threads (the roster sweep does): the first lookups of never-seen component
// types, made on every thread at once, must still tell each type apart.
template <int N>
class Numbered : public Component {};

template <int... N>
void AddAndFindNumbered(std::integer_sequence<int, N...>, bool& allFound)
{
    Engine engine;
    Object* object = engine.CreateObject("A");
    // A braced list is evaluated from left to right, so entry i belongs to type i here and in the
    // list below. Comparing the two vectors therefore checks each type on its own, and one mix-up
    // makes them differ.
    const std::vector<Component*> added{object->AddComponent<Numbered<N>>()...};
    const std::vector<Component*> found{object->GetComponent<Numbered<N>>()...};
    allFound = added == found;
}

TEST(LookupsOnThreads, EnginesOnManyThreadsTellNewComponentTypesApart)
{
    constexpr int kThreads = 8;
    // Holds the threads until all eight have arrived, so that their first lookups of the same 200
    // types fall as close together as possible.
    std::latch go(kThreads);
    // Not vector<bool>, which packs its elements into shared words: threads writing neighbouring
    // results would race. Separate chars can be written at the same time.
    std::vector<char> allFound(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            go.arrive_and_wait();
            // A local is needed because the result comes back through a bool&, which cannot bind
            // to a char element.
            bool found = false;
            AddAndFindNumbered(std::make_integer_sequence<int, 200>{}, found);
            allFound[i] = found;
        });
    }
    // Joining makes the results visible to this thread, so they can be counted without a lock.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::count(allFound.begin(), allFound.end(), 1), kThreads);
}

}  // namespace
