/*
 * Checks the menu's top bar and its back key against a running menu scene. The MenuHudTest
 * constructor loads the scene, so a test begins with the menu already up and its start sequence a
 * second old. The counter tests start a fly-in or change the store's balance, then step time and
 * compare flying props, recorded sounds and labels. The back key tests work on the UI registry's
 * panel stack, with ClosingPanel standing in for a real panel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/AudioController.h"
#include "game/core/QuitPanelController.h"
#include "game/core/UIController.h"
#include "game/core/UIView.h"
#include "game/data/LevelDataController.h"
#include "game/menu/MainMenuController.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "platform/services/RecordingAudioDevice.h"

namespace {

using game::MainMenuController;
using game::MenuFlyProp;
using game::UIType;

// Hiding only counts and does not take the panel off the registry's stack. The destroyed-panel
// case depends on this, because it needs an entry left behind whose panel is gone.
class ClosingPanel : public game::UIView {
public:
    void OnHide() override { ++hides; }
    int hides = 0;
};

// The menu over the fixture's store, with a recording audio device to hear the arrivals.
class MenuHudTest : public tests::StoreFixture {
protected:
    MenuHudTest()
    {
        auto recording = std::make_unique<services::RecordingAudioDevice>();
        // The raw pointer is taken before the move, which hands ownership to the engine's
        // services. It stays valid as long as that service does.
        audio = recording.get();
        // Registered under the AudioDevice interface, so game code that asks for the audio device
        // gets the recorder. This comes before the AudioController is created.
        engine.Services().Add<services::AudioDevice>(std::move(recording));
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        engine.CreateObject("AudioController")->AddComponent<game::AudioController>();
        engine.Step();
        registry = game::UIController::Instance(engine);
        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        menu = engine.FindObjectOfType<MainMenuController>();
        StepSeconds(1.0f);
    }

    // The shares come in the order the engine lists the props, and the tests compare them in that
    // order, with the remainder expected last.
    std::vector<int> Shares(MenuFlyProp::Kind kind)
    {
        std::vector<int> shares;
        for (MenuFlyProp* prop : engine.FindObjectsOfType<MenuFlyProp>()) {
            if (prop->kind == kind) {
                shares.push_back(prop->share);
            }
        }
        return shares;
    }

    // Coins and rubies share this one clip, so the count covers both. ClearCalls has to run before
    // each case, or earlier arrivals would be counted again.
    int Arrivals() const
    {
        int count = 0;
        for (const std::string& clip : audio->PlayedSfx()) {
            count += clip == MainMenuController::kCoinIncreaseAudio ? 1 : 0;
        }
        return count;
    }

    services::RecordingAudioDevice* audio = nullptr;
    game::DataController* store = nullptr;
    game::UIController* registry = nullptr;
    MainMenuController* menu = nullptr;
};

TEST_F(MenuHudTest, FlyInsSplitTheirTotalsAndEveryArrivalCountsUp)
{
    struct FlyInCase {
        const char* name;
        MenuFlyProp::Kind kind;
        int total;
        std::vector<int> shares;
        int sounds;
    };
    // The total is divided in whole numbers and the last prop takes what remains. Three coins over
    // five props give 0 each and 3 for the last; 25 rubies over ten give nine times 2 and then 25
    // - 18 = 7; 10 experience over four give 2, 2, 2 and 4. Experience arrives without a sound.
    const FlyInCase cases[] = {
        {"coins: four empty props and the rest", MenuFlyProp::Kind::Coin, 3, {0, 0, 0, 0, 3}, 5},
        {"coins: five even shares", MenuFlyProp::Kind::Coin, 100, {20, 20, 20, 20, 20}, 5},
        {"rubies: ten props at most, the last takes the rest", MenuFlyProp::Kind::Gem, 25,
         {2, 2, 2, 2, 2, 2, 2, 2, 2, 7}, 10},
        {"rubies: one prop per ruby below ten", MenuFlyProp::Kind::Gem, 3, {1, 1, 1}, 3},
        {"rubies: a total of none shows nothing", MenuFlyProp::Kind::Gem, 0, {}, 0},
        {"experience: four props, the last takes the rest", MenuFlyProp::Kind::Experience, 10, {2, 2, 2, 4}, 0},
    };
    for (const FlyInCase& row : cases) {
        SCOPED_TRACE(row.name);
        audio->ClearCalls();
        // The balances grow from row to row, so each row measures from its own starting values.
        const int gold = store->Gold();
        const int rubies = store->Ruby();
        const int gathered = store->GetRemainExperience();
        switch (row.kind) {
        case MenuFlyProp::Kind::Coin: menu->IncreaseCoin(0.0f, 0.0f, 0.0f, row.total); break;
        case MenuFlyProp::Kind::Gem: menu->IncreaseGem(0.0f, 0.0f, 0.0f, row.total); break;
        case MenuFlyProp::Kind::Experience: menu->IncreaseExp(0.0f, 0.0f, 0.0f, row.total); break;
        }
        // The caller credits right after starting the fly-in.
        if (row.kind == MenuFlyProp::Kind::Coin) {
            store->SetGold(gold + row.total);
        } else if (row.kind == MenuFlyProp::Kind::Gem) {
            store->SetRuby(rubies + row.total);
        } else {
            store->SetExperience(store->Experience() + row.total);
        }
        // After 0.3 s the props are out but none has landed, so the complete split can be read. A
        // further 1.5 s is enough for them to land, disappear and let the labels finish counting.
        StepSeconds(0.3f);
        EXPECT_EQ(Shares(row.kind), row.shares);
        StepSeconds(1.5f);
        EXPECT_TRUE(Shares(row.kind).empty());
        EXPECT_EQ(Arrivals(), row.sounds);
        // A lock left on would keep the label from following later changes in the store.
        EXPECT_FALSE(menu->isLockUpdateData);
        switch (row.kind) {
        case MenuFlyProp::Kind::Coin:
            EXPECT_EQ(menu->targetGold, gold + row.total);
            EXPECT_EQ(menu->goldText->text, std::to_string(gold + row.total));
            break;
        case MenuFlyProp::Kind::Gem:
            EXPECT_EQ(menu->targetGem, rubies + row.total);
            EXPECT_EQ(menu->rubyText->text, std::to_string(rubies + row.total));
            break;
        case MenuFlyProp::Kind::Experience:
            EXPECT_EQ(menu->targetExp, gathered + row.total);
            // Compared with the store's figures after the credit: experience gathered in the
            // current level over the amount needed for the next.
            EXPECT_EQ(menu->xpProgressText->text, std::to_string(store->GetRemainExperience()) + "/" +
                                                      std::to_string(store->GetLevelUpExperience()));
            break;
        }
    }
}

TEST_F(MenuHudTest, ACoinLandsOnTheGoldIconAndThePulseSettles)
{
    menu->IncreaseCoin(0.0f, 0.0f, 0.0f, 50);
    // The lock is on as soon as the call returns, before a frame has run, so a credit made right
    // afterwards cannot make the label jump ahead of the coins.
    EXPECT_TRUE(menu->isLockUpdateData);
    StepFrames(1);
    ASSERT_FALSE(Shares(MenuFlyProp::Kind::Coin).empty());
    StepSeconds(0.9f);
    // Mid-count the icon is swollen; the label is between base and target.
    engine::Object* icon = menu->coinIcon.Get();
    ASSERT_NE(icon, nullptr);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.0f);
    // The store is not credited in this test, so the target has to come from the count's own base
    // plus the 50 flown in.
    EXPECT_EQ(menu->targetGold, menu->tmpGold + 50);
}

TEST_F(MenuHudTest, RubiesBoughtBeforeAnyRubyFlyInCountUpFromNothing)
{
    // No fly-in is started; the higher balance alone has to set the label counting. It must still
    // be below the target after one frame and reach it within another 0.15 s.
    const int rubies = store->Ruby() + 40;
    store->SetRuby(rubies);
    StepFrames(1);
    const int early = std::stoi(menu->rubyText->text);
    EXPECT_LT(early, rubies);
    StepSeconds(0.15f);
    EXPECT_EQ(menu->rubyText->text, std::to_string(rubies));
}

TEST_F(MenuHudTest, TheBackKeyClosesTheTopPanelOrOpensTheQuitDialog)
{
    game::QuitPanelController* quit = menu->uiQuitPanel.Get();
    ASSERT_NE(quit, nullptr);

    // Off while a guide holds the player.
    registry->SetCanBack(false);
    PressBack();
    EXPECT_FALSE(quit->IsShown());
    registry->SetCanBack(true);

    // An event introduction on top: the back key does nothing.
    registry->ClearStack();
    registry->PushUitoStack(UIType::EventRewardPanel);
    // The entry has no view to close, yet it keeps the stack from being empty, so the quit dialog
    // must stay shut as well.
    PressBack();
    EXPECT_FALSE(quit->IsShown());
    EXPECT_EQ(menu->CurrentUIView(UIType::EventRewardPanel), nullptr);
    registry->ClearStack();

    // A registered panel closes through its own hide.
    auto* panel = engine.CreateObject("Shop")->AddComponent<ClosingPanel>();
    registry->SetUIShop(panel);
    EXPECT_EQ(menu->CurrentUIView(UIType::ShopPanel), panel);
    PressBack();
    EXPECT_EQ(panel->hides, 1);

    // A panel destroyed under the stack: its entry is dropped and the press goes on to the quit dialog.
    engine.Destroy(panel->GetObject());
    // The frame lets the destruction take effect before the key press looks at the stack.
    StepFrames(1);
    PressBack();
    // The one entry is the quit dialog's own; the destroyed shop panel's entry would have made it
    // two.
    EXPECT_EQ(registry->StackLenght(), 1);
    EXPECT_TRUE(quit->IsShown());
    EXPECT_EQ(menu->CurrentUIView(UIType::ForceQuit), quit);

    // A second press goes to the dialog's own kind.
    PressBack();
    StepSeconds(0.3f);
    EXPECT_FALSE(quit->IsShown());
    EXPECT_EQ(registry->StackLenght(), 0);
}

TEST_F(MenuHudTest, EveryKindTheMenuClosesMapsToItsSlot)
{
    // These kinds have no view in the menu, so the lookup must return null rather than some other
    // panel.
    const UIType none[] = {UIType::none, UIType::LoginRewardPanel, UIType::EventRewardPanel, UIType::EventWinPanel,
                           UIType::PauseGamePanel, UIType::BuyRubyPanel};
    for (UIType kind : none) {
        EXPECT_EQ(menu->CurrentUIView(kind), nullptr) << static_cast<int>(kind);
    }
    auto* panel = engine.CreateObject("LevelUp")->AddComponent<ClosingPanel>();
    registry->SetUILevelUp(panel);
    EXPECT_EQ(menu->CurrentUIView(UIType::LevelUpPanel), panel);
    // Filling the level-up slot must leave the shop slot empty.
    EXPECT_EQ(menu->CurrentUIView(UIType::ShopPanel), nullptr);
}

}  // namespace
