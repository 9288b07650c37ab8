#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PanelStandIns.h"
#include "game/core/QuitPanelController.h"
#include "game/core/UIController.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using game::UIController;
using game::UIType;
using Stack = std::vector<UIType>;

// Stands in for a level's flow: it hands the released back key to the panel
// stack with the level's column, the pause panel opening on an empty stack.
class StandInLevelFlow : public engine::Component {
public:
    engine::WeakRef<tests::StandInPausePanel> pausePanel;

protected:
    void Update() override
    {
        // The key counts on release, and for one frame, so a press reaches the controller once
        // however long it is held.
        if (!GetEngine().GetInput().BackKeyReleasedThisFrame()) {
            return;
        }
        UIController::BackKeyScene scene;
        scene.onEmptyStack = [this] {
            // The panel is held weakly, so if it has been destroyed a press on an empty stack
            // opens nothing.
            if (auto* pause = pausePanel.Get()) {
                pause->OnShow();
            }
        };
        scene.scenePanel = [this](UIType uiType) {
            // The pause panel is the one kind this level supplies itself; an empty reference for
            // other kinds says that the scene has no panel to offer.
            return uiType == UIType::PauseGamePanel ? engine::WeakRef<game::UIView>(pausePanel)
                                                    : engine::WeakRef<game::UIView>();
        };
        UIController::Instance(GetEngine())->OnBackKey(UIController::BackKeyColumn::Level, scene);
    }
};

class BackKeyTest : public EngineFixture {
protected:
    BackKeyTest()
    {
        engine.Scenes().Register("Boot", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Boot");
        registry = engine.CreateObject("UIController")->AddComponent<UIController>();
        // StandInLevelFlow uses UIController::Instance without a null check, so the controller is
        // created and stepped here, before a level can run.
        engine.Step();
    }

    void LoadMenu()
    {
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        quit = engine.FindObjectOfType<game::QuitPanelController>();
        ASSERT_NE(quit, nullptr);
    }

    void LoadLevel()
    {
        engine.Scenes().Register("TestLevel", [](engine::Scene& scene) {
            auto* flow = scene.CreateObject("GameController")->AddComponent<StandInLevelFlow>();
            // The reference is filled in while the scene is still being built, so it is in place
            // before the flow's first Update looks for it.
            flow->pausePanel = scene.CreateObject("Pause")->AddComponent<tests::StandInPausePanel>();
        });
        engine.Scenes().LoadScene("TestLevel");
        engine.Step();
        pause = engine.FindObjectOfType<tests::StandInPausePanel>();
        ASSERT_NE(pause, nullptr);
    }

    // A live stand-in stored in the kind's property (which pushes it), or pushed when the kind has none.
    tests::CountingView* Open(UIType kind)
    {
        auto* view =
            engine.CreateObject("Panel" + std::to_string(static_cast<int>(kind)))->AddComponent<tests::CountingView>();
        // The two branches are exclusive because Register already pushes the kind. Pushing again
        // would leave two entries, and the length checks of 0 or 1 after a press would fail.
        if (UIController::HasProperty(kind)) {
            registry->Register(kind, view);
        } else {
            registry->PushUitoStack(kind);
        }
        return view;
    }

    UIController* registry = nullptr;
    game::QuitPanelController* quit = nullptr;
    tests::StandInPausePanel* pause = nullptr;
};

TEST_F(BackKeyTest, InTheMenuBackOpensTheQuitDialogAndBackAgainClosesIt)
{
    LoadMenu();
    PressBack();
    // The log reports the length before the press acts: the first press logs 0 and leaves one
    // entry, the second logs 1 and leaves none.
    EXPECT_EQ(registry->Stack(), Stack{UIType::ForceQuit});
    EXPECT_TRUE(quit->IsShown());
    EXPECT_TRUE(log.Contains("Stack Lenght :0"));

    // Freezing the game first shows that the hide delay does not run on scaled time; with a scale
    // of 0 such a delay would never end.
    engine.Time().SetTimeScale(0.0f);
    PressBack();
    EXPECT_TRUE(log.Contains("Stack Lenght :1"));
    EXPECT_EQ(registry->StackLenght(), 0);
    EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 0.0f);
    // The stack is emptied at once, but the time scale and the background change after the hide
    // delay. The extra 0.05 s steps safely past its end.
    StepSeconds(static_cast<float>(game::QuitPanelController::kHideDelay) + 0.05f);
    EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_FALSE(quit->backdround->ActiveSelf());
}

struct ColumnCase {
    UIType kind;
    bool closes;  // the back key calls the panel's OnHide
};

TEST_F(BackKeyTest, InTheMenuTheTopKindClosesItsPanelOnlyWhereTheMenuColumnSaysSo)
{
    LoadMenu();
    const ColumnCase cases[] = {
        {UIType::ShopPanel, true},           {UIType::ItemMessagePanel, true},  {UIType::FreeGiftPanel, true},
        {UIType::ChrismateEventPanel, true}, {UIType::LoginRewardPanel, false}, {UIType::EventRewardPanel, false},
        {UIType::EventWinPanel, false},      {UIType::PauseGamePanel, false},   {UIType::UseItemPanel, false},
        {UIType::BuyRubyPanel, false},
    };
    for (const ColumnCase& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        // Rows that do not close leave their kind behind. Without clearing, EventRewardPanel would
        // find LoginRewardPanel still there and the length would be 2, not 1.
        registry->ClearStack();
        tests::CountingView* panel = Open(row.kind);
        PressBack();
        EXPECT_EQ(panel->hides, row.closes ? 1 : 0);
        EXPECT_EQ(registry->StackLenght(), row.closes ? 0 : 1);
        // A kind that back may not close still blocks the press; it must not be treated like an
        // empty stack, which would open the quit dialog.
        EXPECT_FALSE(quit->IsShown());
    }
}

TEST_F(BackKeyTest, InALevelBackOpensThePausePanelAndBackAgainClosesIt)
{
    LoadLevel();
    PressBack();
    EXPECT_EQ(pause->shows, 1);
    // The second press can find the pause panel because opening it put its kind on the stack.
    EXPECT_EQ(registry->Stack(), Stack{UIType::PauseGamePanel});
    PressBack();
    EXPECT_EQ(pause->hides, 1);
    EXPECT_EQ(registry->StackLenght(), 0);
}

TEST_F(BackKeyTest, InALevelTheTopKindClosesItsPanelOnlyWhereTheLevelColumnSaysSo)
{
    LoadLevel();
    const ColumnCase cases[] = {
        {UIType::ItemMessagePanel, true}, {UIType::EventWinPanel, true},  {UIType::WatchOrBuyItemPanel, true},
        {UIType::BuyRubyPanel, true},     {UIType::ShopPanel, false},     {UIType::SettingPanel, false},
        {UIType::ForceQuit, false},       {UIType::QuitGamePanel, false},
    };
    for (const ColumnCase& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        registry->ClearStack();
        tests::CountingView* panel = Open(row.kind);
        PressBack();
        EXPECT_EQ(panel->hides, row.closes ? 1 : 0);
        EXPECT_EQ(registry->StackLenght(), row.closes ? 0 : 1);
        // As in the menu, a top kind that stays open must not let the press through to
        // onEmptyStack, which would raise this count.
        EXPECT_EQ(pause->shows, 0);
    }
}

TEST_F(BackKeyTest, WithTheBackKeyOffNothingOpensOrCloses)
{
    LoadMenu();
    registry->SetCanBack(false);
    PressBack();
    EXPECT_FALSE(quit->IsShown());
    EXPECT_EQ(registry->StackLenght(), 0);

    tests::CountingView* shop = Open(UIType::ShopPanel);
    PressBack();
    EXPECT_EQ(shop->hides, 0);
    EXPECT_EQ(registry->Stack(), Stack{UIType::ShopPanel});
    // The press is still logged while back is off. The earlier press met an empty stack, so this
    // line with length 1 comes from the second one.
    EXPECT_TRUE(log.Contains("Stack Lenght :1"));
}

TEST_F(BackKeyTest, AKindWhosePanelWasNeverStoredLeavesThePressWithoutEffect)
{
    LoadMenu();
    // Pushing the bare kind leaves the stack naming a panel that was never registered. Such an
    // entry stays, unlike one whose panel was destroyed, which is dropped.
    registry->PushUitoStack(UIType::ShopPanel);
    PressBack();
    EXPECT_EQ(registry->Stack(), Stack{UIType::ShopPanel});
    EXPECT_FALSE(quit->IsShown());
}

TEST_F(BackKeyTest, ADestroyedPanelOnTopIsDroppedAndThePressGoesOnBelow)
{
    struct DeadCase {
        const char* name;
        bool liveBelow;
    };
    const DeadCase cases[] = {{"a live panel below closes", true},
                              {"an empty stack then opens the quit dialog", false}};
    LoadMenu();
    for (const DeadCase& row : cases) {
        SCOPED_TRACE(row.name);
        registry->ClearStack();
        // The setting panel must be opened before the shop so that it lies underneath and becomes
        // the top once the dead entry is dropped.
        tests::CountingView* setting = row.liveBelow ? Open(UIType::SettingPanel) : nullptr;
        tests::CountingView* shop = Open(UIType::ShopPanel);
        shop->GetObject().Destroy();
        engine.Step();

        PressBack();
        EXPECT_TRUE(log.Contains("kind 1 on top of the stack is gone"));
        if (row.liveBelow) {
            EXPECT_EQ(setting->hides, 1);
            EXPECT_EQ(registry->StackLenght(), 0);
            EXPECT_FALSE(quit->IsShown());
        } else {
            EXPECT_EQ(registry->Stack(), Stack{UIType::ForceQuit});
            EXPECT_TRUE(quit->IsShown());
            // The dialog is closed and its delay run out, so that a hide still in progress does
            // not carry over into whatever follows.
            quit->OnHide();
            StepSeconds(static_cast<float>(game::QuitPanelController::kHideDelay) + 0.05f);
        }
    }
}

TEST_F(BackKeyTest, TheMenuEmptiesTheStackWhenItStarts)
{
    // No back press happens in this test, so the stack can become empty only through loading the
    // menu.
    registry->PushUitoStack(UIType::PauseGamePanel);
    registry->SetCanBack(false);
    LoadMenu();
    EXPECT_EQ(registry->StackLenght(), 0);
}

}  // namespace
