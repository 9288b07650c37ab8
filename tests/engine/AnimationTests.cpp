/*
 * Tests the three kinds of motion the engine offers: named states on an Animator, tracks of
 * animations on a SkeletonAnimation, and bursts of a ParticleSystem. Each test sets up a
 * component, lets StepSeconds run frames, and reads back times, poses, sprites or callbacks.
 * Results that depend on frame steps are compared with a tolerance, while poses set at once or
 * held at an end are compared closely. The skeleton tests also cover the lifetime of track
 * entries, which the skeleton owns and callers may hold only through a WeakRef once they can end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

namespace {

using engine::Animator;
using engine::Object;
using engine::PanelAnimations;
using engine::SkeletonAnimation;
using engine::Sprite;
using engine::TrackEntry;

// Gives each test a loaded, empty scene and one object to put components on. Tests that need a
// fresh component per row create objects of their own.
class AnimationTest : public EngineFixture {
protected:
    AnimationTest()
    {
        engine.Scenes().Register("Test", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Test");
        object = engine.CreateObject("Actor");
    }
    // Owned by the engine; once a test destroys it, neither this pointer nor one to its components
    // may be used.
    Object* object;
};

// --- Animator ---------------------------------------------------------------------------------------------------

TEST_F(AnimationTest, AnimatorPlaysStatesAndRestartsOnPlay)
{
    auto* animator = object->AddComponent<Animator>();
    animator->AddState("Pop", 0.5f, false);
    animator->AddState("Idle", 1.0f, true);
    EXPECT_EQ(animator->CurrentState(), "");

    animator->Play("Pop");
    StepSeconds(0.25f);
    EXPECT_EQ(animator->CurrentState(), "Pop");
    // A quarter of a second into a state half a second long is 0.25 / 0.5 = 0.5. The tolerance
    // leaves room for time that advances in whole frames.
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 0.02f);
    EXPECT_TRUE(animator->IsPlaying("Pop"));
    StepSeconds(0.5f);
    // 0.75 seconds have passed, which would be 1.5 lengths, but a state that does not loop is held
    // at 1.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f) << "a one-shot stops at its end";
    EXPECT_FALSE(animator->IsPlaying("Pop"));

    animator->Play("Idle");
    StepSeconds(1.5f);
    // The whole loops stay in the number: 1.5 means halfway through the second round, so a caller
    // that wants the phase must take the fraction.
    EXPECT_NEAR(animator->NormalizedTime(), 1.5f, 0.02f) << "a loop keeps counting";
    EXPECT_TRUE(animator->IsPlaying("Idle"));
    // Playing the state that is already running starts it again from zero; it is not ignored.
    animator->Play("Idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
}

TEST_F(AnimationTest, AnimatorRefusesAnUnknownStateAndKeepsItsOwn)
{
    auto* animator = object->AddComponent<Animator>();
    animator->AddState("Idle", 1.0f, true);
    animator->Play("Idle");
    StepSeconds(0.5f);
    animator->Play("Dance");
    // The refusal is reported in the log, and the running state goes on from where it was instead
    // of restarting.
    EXPECT_TRUE(log.Contains("Dance"));
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 0.02f);
}

TEST_F(AnimationTest, AnimatorTimeFollowsTheClockItWasGiven)
{
    struct Row {
        const char* name;
        float timeScale;
        bool unscaled;
        float speed;
        float expected;  // normalised time after half a second of frames
    };
    // The state lasts one second, so the expected value is 0.5 times the speed, times the time
    // scale unless the animator is unscaled. Slow motion gives 0.5 * 0.5 = 0.25 and double speed
    // 0.5 * 2 = 1.0. The state loops, so that 1.0 is a counted time and not a stop at the end.
    const Row rows[] = {
        {"game time", 1.0f, false, 1.0f, 0.5f},
        {"frozen game", 0.0f, false, 1.0f, 0.0f},
        {"frozen game, unscaled", 0.0f, true, 1.0f, 0.5f},
        {"slow motion", 0.5f, false, 1.0f, 0.25f},
        {"double speed", 1.0f, false, 2.0f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Object* actor = engine.CreateObject(row.name);
        auto* animator = actor->AddComponent<Animator>();
        animator->AddState("Idle", 1.0f, true);
        animator->useUnscaledTime = row.unscaled;
        animator->speed = row.speed;
        animator->Play("Idle");
        // Set only around the steps and put back afterwards, because the engine's time is shared
        // by all rows and a frozen scale would carry over into the next one.
        engine.Time().SetTimeScale(row.timeScale);
        StepSeconds(0.5f);
        engine.Time().SetTimeScale(1.0f);
        EXPECT_NEAR(animator->NormalizedTime(), row.expected, 0.02f);
    }
}

TEST_F(AnimationTest, AnimatorHoldsItsPoseWhileDisabled)
{
    auto* animator = object->AddComponent<Animator>();
    animator->AddState("Idle", 1.0f, true);
    animator->Play("Idle");
    StepSeconds(0.25f);
    const float before = animator->NormalizedTime();
    animator->SetEnabled(false);
    StepSeconds(0.5f);
    // Time spent disabled is not made up later: after the second quarter on, the state stands near
    // 0.5, not near the 1.0 that the clock has reached.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), before);
    animator->SetEnabled(true);
    StepSeconds(0.25f);
    EXPECT_NEAR(animator->NormalizedTime(), before + 0.25f, 0.02f);
}

TEST_F(AnimationTest, PanelStatesStartAndEndAtTheirPoses)
{
    struct Row {
        std::string_view state;
        bool canvasGroup;  // else the alpha lands on a SpriteRenderer
        float startScale, startAlpha, endScale, endAlpha;
    };
    // Appear grows from 0.8 to full size while fading in, and Disappear runs the same way back.
    // The last row has no canvas group, so the fade has to show on the sprite's own colour.
    const Row rows[] = {
        {PanelAnimations::kAppear, true, 0.8f, 0.0f, 1.0f, 1.0f},
        {PanelAnimations::kDisappear, true, 1.0f, 1.0f, 0.8f, 0.0f},
        {PanelAnimations::kAppear, false, 0.8f, 0.0f, 1.0f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.state) + (row.canvasGroup ? " on a canvas group" : " on a sprite"));
        Object* panel = engine.CreateObject("Panel");
        auto* group = row.canvasGroup ? panel->AddComponent<engine::CanvasGroup>() : nullptr;
        // Added in every row, even beside a canvas group, so that the last check can prove the
        // sprite's alpha was left at 1.
        auto* sprite = panel->AddComponent<engine::SpriteRenderer>();
        auto alpha = [&] { return group ? group->alpha : sprite->color.a; };
        auto* animator = panel->AddComponent<Animator>();
        PanelAnimations::AddTo(*animator);

        animator->Play(row.state);
        // Read before any frame has run: Play itself must apply the first pose, or a panel would
        // show for one frame at full size before it starts to appear.
        EXPECT_FLOAT_EQ(panel->LocalScale().x, row.startScale) << "the first pose shows at once";
        EXPECT_FLOAT_EQ(alpha(), row.startAlpha);
        // Long enough for either state to finish, so what follows are end poses that must be exact
        // and not merely close.
        StepSeconds(0.3f);
        EXPECT_FALSE(animator->IsPlaying(row.state));
        EXPECT_FLOAT_EQ(panel->LocalScale().x, row.endScale);
        EXPECT_FLOAT_EQ(panel->LocalScale().y, row.endScale);
        EXPECT_FLOAT_EQ(alpha(), row.endAlpha);
        if (group) {
            EXPECT_FLOAT_EQ(sprite->color.a, 1.0f) << "a canvas group takes the alpha alone";
        }
    }
}

// --- SkeletonAnimation ------------------------------------------------------------------------------------------

class SkeletonTest : public AnimationTest {
protected:
    // Adds the sprite renderer on which the looks appear, then a skeleton with three animations
    // and two skins.
    SkeletonTest()
    {
        renderer = object->AddComponent<engine::SpriteRenderer>();
        skeleton = object->AddComponent<SkeletonAnimation>();
        // The tests' timings rest on these lengths in seconds: idle 1.0, eat 0.5 and angry 0.4.
        // Changing one moves the loop ends and takeovers they expect.
        skeleton->skeletonData.animations = {{"idle", 1.0f}, {"eat", 0.5f}, {"angry", 0.4f}};
        skeleton->skeletonData.skins = {"boy", "girl"};
        skeleton->SetLook("idle", Sprite::Emoji("🙂"));
        skeleton->SetLook("eat", Sprite::Emoji("😋"));
        // A look for one skin only: with "girl" chosen it takes the place of the general idle look
        // set above.
        skeleton->SetLook("idle", Sprite::Emoji("👧"), "girl");
    }
    engine::SpriteRenderer* renderer;
    SkeletonAnimation* skeleton;
};

TEST_F(SkeletonTest, CompletesAtEveryLoopEndOrOnceForAOneShot)
{
    struct Row {
        const char* name;
        bool loop;
        float stateTimeScale;
        float entryTimeScale;
        float seconds;
        int completions;
    };
    // Completions are the whole number of 0.5 second rounds in the scaled time. The plain loop has
    // 1.6 / 0.5 = 3.2, so 3; at double speed it is 3.2 / 0.5 = 6.4, so 6; at half speed 0.8 / 0.5
    // = 1.6, so 1. The unfinished one-shot reaches 0.4 of 0.5 and gives none.
    const Row rows[] = {
        {"one-shot", false, 1.0f, 1.0f, 1.6f, 1},
        {"loop", true, 1.0f, 1.0f, 1.6f, 3},
        {"loop at double state speed", true, 2.0f, 1.0f, 1.6f, 6},
        {"loop at half entry speed", true, 1.0f, 0.5f, 1.6f, 1},
        {"one-shot not yet at its end", false, 1.0f, 1.0f, 0.4f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        skeleton->timeScale = row.stateTimeScale;
        int starts = 0;
        int completions = 0;
        // Replaces the previous row's entry on track 0, whose callbacks still refer to that row's
        // counters; no frame may run between the two.
        TrackEntry* entry = skeleton->SetAnimation(0, "eat", row.loop);
        ASSERT_NE(entry, nullptr);
        entry->timeScale = row.entryTimeScale;
        // Assigned after SetAnimation has returned and still called once, so the start is reported
        // by a later frame and not from inside SetAnimation.
        entry->onStart = [&](TrackEntry&) { ++starts; };
        entry->onComplete = [&](TrackEntry&) { ++completions; };
        StepSeconds(row.seconds);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(completions, row.completions);
        // The track time is neither wrapped at a loop end nor held at the end of a one-shot: the
        // first row expects 1.6 although the animation lasts 0.5.
        EXPECT_NEAR(entry->trackTime, row.seconds * row.stateTimeScale * row.entryTimeScale, 0.05f);
    }
}

TEST_F(SkeletonTest, QueuedAnimationTakesOverAtTheEndOfTheOneBefore)
{
    std::vector<std::string> started;
    auto note = [&](TrackEntry& entry) { started.push_back(entry.animationName); };
    skeleton->SetAnimation(0, "eat", false)->onStart = note;
    // A delay of zero means the end of the entry before, here after 0.5 seconds, and not at once:
    // the checks at 0.4 and 0.6 lie on either side of it.
    TrackEntry* idle = skeleton->AddAnimation(0, "idle", true, 0.0f);
    ASSERT_NE(idle, nullptr);
    idle->onStart = note;
    // The look is already set although no frame has run since SetAnimation.
    EXPECT_EQ(renderer->sprite, Sprite::Emoji("😋"));

    StepSeconds(0.4f);
    EXPECT_EQ(skeleton->GetCurrent(0)->animationName, "eat");
    StepSeconds(0.2f);
    EXPECT_EQ(skeleton->GetCurrent(0), idle);
    EXPECT_EQ(renderer->sprite, Sprite::Emoji("🙂")) << "the look follows the animation";
    StepSeconds(0.1f);
    EXPECT_EQ(started, (std::vector<std::string>{"eat", "idle"}));
}

TEST_F(SkeletonTest, QueuedAnimationWithADelayStartsThatLongAfterTheOneBefore)
{
    skeleton->SetAnimation(0, "idle", true);
    // A delay above zero counts from the start of the entry before and does not wait for its loop
    // to end: angry takes over at 0.3, well inside idle's one second. The checks at 0.2 and 0.4
    // lie on either side.
    skeleton->AddAnimation(0, "angry", false, 0.3f);
    StepSeconds(0.2f);
    EXPECT_EQ(skeleton->GetCurrent(0)->animationName, "idle");
    StepSeconds(0.2f);
    EXPECT_EQ(skeleton->GetCurrent(0)->animationName, "angry");
}

TEST_F(SkeletonTest, AnimationAddedToAnEmptyTrackPlaysAtOnceAndTheHigherTrackShows)
{
    skeleton->SetAnimation(0, "idle", true);
    // With nothing on track 1 to wait for, the added entry is current before any frame runs, and
    // its look covers that of track 0, which goes on underneath.
    TrackEntry* eat = skeleton->AddAnimation(1, "eat", false, 0.0f);
    EXPECT_EQ(skeleton->GetCurrent(1), eat);
    EXPECT_EQ(renderer->sprite, Sprite::Emoji("😋"));
    skeleton->ClearTrack(1);
    EXPECT_EQ(renderer->sprite, Sprite::Emoji("🙂")) << "the track below shows again";
}

TEST_F(SkeletonTest, ReplacingTheAnimationFromItsOwnCallbackIsSafe)
{
    TrackEntry* eat = skeleton->SetAnimation(0, "eat", false);
    const engine::WeakRef<TrackEntry> eatRef(eat);
    // The callback replaces the very entry it belongs to, so the skeleton has to cope with its
    // current entry changing while it is still reporting that entry's completion.
    eat->onComplete = [&](TrackEntry&) { skeleton->SetAnimation(0, "idle", true); };
    StepSeconds(0.6f);
    EXPECT_EQ(skeleton->GetCurrent(0)->animationName, "idle");
    EXPECT_FALSE(eatRef.IsAlive()) << "a replaced entry goes";
}

// Entries that end hand their storage to later ones: what a caller kept of an ended entry must still read
// as gone, its callbacks must never run again and their captures must go with it.
TEST_F(SkeletonTest, AnEndedEntryStaysGoneWhenLaterAnimationsPlay)
{
    struct Row {
        const char* name;
        // Ends the given entry in the row's own way; the checks after it are the same for all.
        std::function<void(TrackEntry& eat)> end;
    };
    // The four ways an entry can end here: two happen directly in the call, and two while frames
    // run, since 0.6 seconds carry the 0.5 second eat past its end.
    const Row rows[] = {
        {"replaced", [&](TrackEntry&) { skeleton->SetAnimation(0, "idle", true); }},
        {"cleared", [&](TrackEntry&) { skeleton->ClearTrack(0); }},
        {"taken over by the queued one",
         [&](TrackEntry&) {
             skeleton->AddAnimation(0, "idle", true, 0.0f);
             StepSeconds(0.6f);
         }},
        {"replaced from its own callback",
         [&](TrackEntry& eat) {
             eat.onComplete = [&](TrackEntry&) { skeleton->SetAnimation(0, "idle", true); };
             StepSeconds(0.6f);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row left playing, so that each row begins with an empty track.
        skeleton->ClearTracks();
        TrackEntry* eat = skeleton->SetAnimation(0, "eat", false);
        ASSERT_NE(eat, nullptr);
        const engine::WeakRef<TrackEntry> eatRef(eat);
        // Counts the holders: the callback's copy raises the use count to 2, so a count of 1 after
        // the end proves that the callback itself was destroyed and not just left uncalled.
        const auto capture = std::make_shared<int>(0);
        int eatCallbacks = 0;
        eat->onStart = [&eatCallbacks, capture](TrackEntry&) { ++eatCallbacks; };
        row.end(*eat);
        // Some rows run frames before the end and some do not, so the calls made so far are the
        // baseline instead of a fixed number.
        const int callbacksAtEnd = eatCallbacks;
        EXPECT_FALSE(eatRef.IsAlive());
        EXPECT_EQ(capture.use_count(), 1) << "the ended entry's callbacks are gone";

        // Several changes, so the ended entry's storage plays again.
        for (const char* name : {"angry", "eat", "idle", "eat"}) {
            const engine::WeakRef<TrackEntry> later(skeleton->SetAnimation(0, name, false));
            ASSERT_TRUE(later.IsAlive());
            EXPECT_FALSE(eatRef.IsAlive()) << "after " << name;
            // The new entry may sit in the same storage, so two references must be told apart by
            // more than the address they were made from.
            EXPECT_FALSE(eatRef == later);
            StepSeconds(0.6f);
            // A one-shot remains the current entry after its end until something replaces it:
            // angry lasts 0.4 seconds and is still current after 0.6.
            EXPECT_EQ(later.Get(), skeleton->GetCurrent(0));
        }
        EXPECT_EQ(eatCallbacks, callbacksAtEnd) << "the ended entry's callbacks never run again";
        EXPECT_EQ(eatRef.Get(), nullptr);
    }

    const engine::WeakRef<TrackEntry> last(skeleton->GetCurrent(0));
    ASSERT_TRUE(last.IsAlive());
    // The frame after this carries the destruction through, and object, renderer and skeleton must
    // not be touched from here on.
    engine.Destroy(*object);
    StepFrames(1);
    EXPECT_FALSE(last.IsAlive()) << "entries go with their skeleton";
}

TEST_F(SkeletonTest, SkinChoosesTheLookAndUnknownNamesAreRefused)
{
    skeleton->SetAnimation(0, "idle", true);
    EXPECT_EQ(renderer->sprite, Sprite::Emoji("🙂"));
    // The new skin shows at once, without a frame and without playing the animation again.
    EXPECT_TRUE(skeleton->SetSkin("girl"));
    EXPECT_EQ(skeleton->Skin(), "girl");
    EXPECT_EQ(renderer->sprite, Sprite::Emoji("👧"));

    EXPECT_FALSE(skeleton->SetSkin("robot"));
    EXPECT_EQ(skeleton->Skin(), "girl");
    // An unknown animation and a negative track both give a null entry, so a caller must check the
    // result before setting callbacks on it. Neither call disturbs what is playing on track 0.
    EXPECT_EQ(skeleton->SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(skeleton->SetAnimation(-1, "idle", true), nullptr);
    EXPECT_EQ(skeleton->GetCurrent(0)->animationName, "idle");
    EXPECT_TRUE(log.Contains("robot"));
    EXPECT_TRUE(log.Contains("dance"));
}

// --- ParticleSystem ---------------------------------------------------------------------------------------------

TEST_F(AnimationTest, ParticleBurstFliesOutFadesAndIsDestroyedAfterItsDuration)
{
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->sprite = Sprite::Emoji("🎉");
    particles->burstCount = 6;
    particles->duration = 0.5f;
    particles->Play();
    // Each particle is a child object, and all six exist as soon as Play returns.
    ASSERT_EQ(object->ChildCount(), 6u);
    EXPECT_TRUE(particles->IsPlaying());

    StepSeconds(0.25f);
    Object* first = object->Child(0);
    EXPECT_GT(first->LocalPosition().Length(), 0.0f);
    auto* renderer = first->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(renderer->sprite, Sprite::Emoji("🎉"));
    // Halfway through the half second a particle must be partly faded, so both ends of the alpha
    // range are ruled out.
    EXPECT_GT(renderer->color.a, 0.0f);
    EXPECT_LT(renderer->color.a, 1.0f);

    // Brings the total to 0.55 seconds, just past the duration, by when the children themselves
    // must be gone and not merely invisible.
    StepSeconds(0.3f);
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_EQ(object->ChildCount(), 0u);
}

TEST_F(AnimationTest, ParticleStopEndsTheBurstAtOnce)
{
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->Play();
    engine.Step();
    particles->Stop();
    EXPECT_FALSE(particles->IsPlaying());
    // The count drops to zero with Stop itself, but the child objects are checked only after a
    // further frame.
    EXPECT_EQ(particles->ParticleCount(), 0u);
    engine.Step();
    EXPECT_EQ(object->ChildCount(), 0u);
}

TEST_F(AnimationTest, ParticlesPlayOnAwakeOnlyWhenAsked)
{
    auto* quiet = object->AddComponent<engine::ParticleSystem>();
    auto* eager = engine.CreateObject("Eager")->AddComponent<engine::ParticleSystem>();
    // Set after the component was added and still obeyed, so the flag is read in the first frame
    // and not while the component is being created.
    eager->playOnAwake = true;
    engine.Step();
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_TRUE(eager->IsPlaying());
}

}  // namespace
