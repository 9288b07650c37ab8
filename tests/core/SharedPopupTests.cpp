/*
 * Checks the toast, the quit dialog and the scroll arrows by the state they leave behind. Showing
 * a popup pushes its kind on the registry's stack, and hiding pops it at once, while the object
 * itself goes inactive only after a wait in real time. Tests therefore read the stack right after
 * a call, but step the engine before they expect the panel to be gone. The arrows have their own
 * fixture, with a scroll view and tweens in place of panels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/AudioController.h"
#include "game/core/ItemMessagePanel.h"
#include "game/core/QuitPanelController.h"
#include "game/core/ScrollBtnController.h"
#include "game/core/UIController.h"
#include "game/scenes/ItemMessagePanelTemplate.h"
#include "game/scenes/QuitPanelTemplate.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/AudioDevice.h"
#include "platform/services/Files.h"
#include "platform/services/RecordingAudioDevice.h"
#include "platform/services/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/UiBuilders.h"

namespace {

using game::UIType;
using Stack = std::vector<UIType>;

// A scene with the shared popups on a canvas, the panel registry and a sound manager that records.
class SharedPopupTest : public EngineFixture {
protected:
    SharedPopupTest()
    {
        // Files comes first because the settings store is built on it. All services and both
        // templates are in place before the scene loads, as its builder creates the popups by
        // template name.
        auto& files = engine.Services().Add(std::make_unique<services::Files>(folder.Path(), folder.Path()));
        engine.Services().Add(std::make_unique<services::SettingsStore>(files));
        auto recording = std::make_unique<services::RecordingAudioDevice>();
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        // The engine's services own the device from then on.
        device = recording.get();
        engine.Services().Add<services::AudioDevice>(std::move(recording));
        game::ItemMessagePanelTemplate::Register(engine);
        game::QuitPanelTemplate::Register(engine);

        engine.Scenes().Register("Popups", [](engine::Scene& scene) {
            engine::Object* canvas = game::UiKit::MakeCanvas(scene, "Canvas");
            scene.GetEngine().Instantiate(game::ItemMessagePanelTemplate::kName, canvas);
            scene.GetEngine().Instantiate(game::QuitPanelTemplate::kName, canvas);
        });
        engine.Scenes().LoadScene("Popups");
        engine::Object* services = engine.CreateObject("Services");
        registry = services->AddComponent<game::UIController>();
        services->AddComponent<game::AudioController>();
        engine.Step();
        // The lookups wait until the scene is loaded and a frame has run. They give null if a
        // popup is missing, which the first test of each popup asserts before using it.
        toast = engine.FindObjectOfType<game::ItemMessagePanel>();
        quit = engine.FindObjectOfType<game::QuitPanelController>();
    }

    // Seconds of margin on both sides of a wait. Tests step to the delay minus 0.05, where the
    // panel must still be up, then 0.1 more, where it must be gone.
    static constexpr float kSlack = 0.05f;

    tests::TempDir folder;
    services::RecordingAudioDevice* device = nullptr;
    game::UIController* registry = nullptr;
    game::ItemMessagePanel* toast = nullptr;
    game::QuitPanelController* quit = nullptr;
};

TEST_F(SharedPopupTest, TheToastShowsItsMessageWithItsSoundAndRegistersItself)
{
    ASSERT_NE(toast, nullptr);
    toast->Show("Continue playing to unlock this machine");
    EXPECT_TRUE(toast->messagePanel->ActiveSelf());
    EXPECT_EQ(toast->itemMessage->text, "Continue playing to unlock this machine");
    EXPECT_TRUE(toast->anim->IsPlaying(engine::PanelAnimations::kAppear));
    // The whole list is compared, so a sound played twice or an extra one would fail as well as a
    // missing one.
    EXPECT_EQ(device->PlayedSfx(), std::vector<std::string>{toast->popUpClip});
    EXPECT_EQ(registry->UIItemMessage(), toast);
    EXPECT_EQ(registry->Stack(), Stack{UIType::ItemMessagePanel});
}

TEST_F(SharedPopupTest, TheToastHidesAfterItsRealTimeWaitAlsoWithTheClockFrozen)
{
    toast->Show("Hello");
    // The clock stops before Hide is called, so the entire wait passes with game time standing
    // still.
    engine.Time().SetTimeScale(0.0f);
    toast->Hide();
    // The entry leaves the stack at once, although the toast stays visible until its wait is over.
    EXPECT_EQ(registry->StackLenght(), 0);
    EXPECT_TRUE(toast->anim->IsPlaying(engine::PanelAnimations::kDisappear));
    StepSeconds(static_cast<float>(game::ItemMessagePanel::kHideDelay) - kSlack);
    EXPECT_TRUE(toast->messagePanel->ActiveSelf());
    StepSeconds(2.0f * kSlack);
    EXPECT_FALSE(toast->messagePanel->ActiveSelf());
}

TEST_F(SharedPopupTest, ASecondMessageWhileTheToastIsUpReplacesTheTextWithoutASecondEntry)
{
    toast->Show("First");
    toast->Show("Second");
    EXPECT_EQ(toast->itemMessage->text, "Second");
    EXPECT_EQ(registry->Stack(), Stack{UIType::ItemMessagePanel});
}

TEST_F(SharedPopupTest, AMessageWhileTheToastClosesOpensItAgain)
{
    toast->Show("First");
    toast->Hide();
    StepFrames(2);
    toast->Show("Second");
    // Steps past the moment when the first Hide would have switched the toast off. If the new
    // message did not cancel that pending hide, the toast would be gone here.
    StepSeconds(static_cast<float>(game::ItemMessagePanel::kHideDelay) + kSlack);
    EXPECT_TRUE(toast->IsShown());
    EXPECT_EQ(registry->Stack(), Stack{UIType::ItemMessagePanel});
}

TEST_F(SharedPopupTest, TheToastsOkClosesItOnceAndLeavesThePanelBelowInPlace)
{
    // The entry below makes a double pop visible: if the second press popped again, SettingPanel
    // would go too and the stack would be empty.
    registry->PushUitoStack(UIType::SettingPanel);
    toast->Show("Hello");
    ASSERT_TRUE(Tap(game::ItemMessagePanelTemplate::kOkButton));
    EXPECT_EQ(registry->Stack(), Stack{UIType::SettingPanel});
    // Still on screen while it closes: a second press is ignored.
    ASSERT_TRUE(Tap(game::ItemMessagePanelTemplate::kOkButton));
    EXPECT_EQ(registry->Stack(), Stack{UIType::SettingPanel});
}

TEST_F(SharedPopupTest, TheQuitDialogShowsOnceAndPushesForceQuit)
{
    ASSERT_NE(quit, nullptr);
    quit->OnShow();
    // The repeated call must not push a second ForceQuit, which the comparison with a stack of one
    // entry would show.
    quit->OnShow();
    EXPECT_TRUE(quit->backdround->ActiveSelf());
    EXPECT_TRUE(quit->anim->IsPlaying(engine::PanelAnimations::kAppear));
    EXPECT_EQ(registry->Stack(), Stack{UIType::ForceQuit});
}

TEST_F(SharedPopupTest, HidingTheQuitDialogRestoresTheClockAfterItsRealTimeWait)
{
    quit->OnShow();
    engine.Time().SetTimeScale(0.0f);
    quit->OnHide();
    EXPECT_EQ(registry->StackLenght(), 0);
    StepSeconds(static_cast<float>(game::QuitPanelController::kHideDelay) - kSlack);
    EXPECT_TRUE(quit->backdround->ActiveSelf());
    // Until the wait ends the game stays frozen behind the closing dialog; the scale returns to 1
    // in the same short window in which the dialog goes inactive.
    EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 0.0f);
    StepSeconds(2.0f * kSlack);
    EXPECT_FALSE(quit->backdround->ActiveSelf());
    EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 1.0f);
}

TEST_F(SharedPopupTest, StayClosesTheDialogAndASecondPressWhileItClosesIsIgnored)
{
    registry->PushUitoStack(UIType::SettingPanel);
    quit->OnShow();
    ASSERT_TRUE(Tap(game::QuitPanelTemplate::kStayButton));
    // The dialog is still on screen and can still be pressed at this point, so it is the closing
    // state that has to stop the second press from popping SettingPanel.
    EXPECT_TRUE(quit->IsClosing());
    ASSERT_TRUE(Tap(game::QuitPanelTemplate::kStayButton));
    EXPECT_EQ(registry->Stack(), Stack{UIType::SettingPanel});
}

TEST_F(SharedPopupTest, QuitRestoresTheClockAndAsksTheApplicationToQuit)
{
    quit->OnShow();
    engine.Time().SetTimeScale(0.0f);
    ASSERT_TRUE(Tap(game::QuitPanelTemplate::kQuitButton));
    // Quitting is a request recorded by the engine, so the test can read it and carry on.
    EXPECT_TRUE(engine.QuitRequested());
    // No hide wait is stepped here, so the clock has to be back at 1 as soon as the press is
    // handled.
    EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 1.0f);
}

// A 400-wide view over content three times as wide, and its arrows.
class ScrollArrowsTest : public EngineFixture {
protected:
    ScrollArrowsTest()
    {
        engine.Scenes().Register("List", [](engine::Scene&) {});
        engine.Scenes().LoadScene("List");
        engine::Object* canvas = MakeCanvas(engine, "Canvas");
        engine::RectTransform* viewport = MakeRect(*canvas, "Viewport", {}, {400.0f, 100.0f});
        // Content of 1200 in a view of 400 leaves 800 units to scroll; position 0 is the left end
        // and 1 the right end.
        engine::RectTransform* content = MakeRect(viewport->GetObject(), "Content", {}, {1200.0f, 100.0f});
        view = viewport->GetObject().AddComponent<engine::ScrollRect>();
        view->content = content;
        view->vertical = false;
        arrows = canvas->CreateChild("Arrows")->AddComponent<game::ScrollBtnController>();
        arrows->scrollRect = view;
        engine.Step();
        // Set after the first frame, so that each test starts from the left end whatever the
        // layout did before.
        view->SetNormalizedPosition({0.0f, 0.0f});
    }

    engine::ScrollRect* view = nullptr;
    game::ScrollBtnController* arrows = nullptr;
};

TEST_F(ScrollArrowsTest, TheArrowsGlideToTheEndsAndTheViewClampsThem)
{
    arrows->OnRightScroll();
    // Three frames into the glide the view must be strictly between the ends, which rules out a
    // jump.
    StepFrames(3);
    const float midway = view->NormalizedPosition().x;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    StepSeconds(game::ScrollBtnController::kScrollDuration);
    EXPECT_FLOAT_EQ(view->NormalizedPosition().x, 1.0f);

    // Pressing right at the right end aims beyond the content; the position has to hold at 1 and
    // not overshoot.
    arrows->OnRightScroll();
    StepSeconds(game::ScrollBtnController::kScrollDuration + 0.05f);
    EXPECT_FLOAT_EQ(view->NormalizedPosition().x, 1.0f);

    arrows->OnLeftScroll();
    StepSeconds(game::ScrollBtnController::kScrollDuration + 0.05f);
    EXPECT_FLOAT_EQ(view->NormalizedPosition().x, 0.0f);
}

TEST_F(ScrollArrowsTest, PressesInSuccessiveFramesRunSideBySide)
{
    // Tweens already running are counted first, so the check below depends only on the two
    // presses.
    const std::size_t before = engine.Tweens().RunningCount();
    arrows->OnRightScroll();
    engine.Step();
    arrows->OnRightScroll();
    // The second press adds a tween and leaves the first one running. This relies on a glide
    // lasting longer than the single frame between the presses.
    EXPECT_EQ(engine.Tweens().RunningCount(), before + 2);
}

}  // namespace
