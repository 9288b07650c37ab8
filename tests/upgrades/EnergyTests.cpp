/*
 * Checks how energy refills over wall-clock time, how unlimited energy runs out and how the refill
 * popup pays out. A test sets the energy and the time its current step began, then loads the menu,
 * whose start applies the time already passed. Pass() then moves the wall clock and runs the
 * display's loop. Wall clock and engine time move separately, so an animation can run while a
 * countdown stands still. Energy and its stamp live in the store, which the tests compare with
 * what the display shows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/AudioController.h"
#include "game/core/QuitPanelController.h"
#include "game/core/UIController.h"
#include "game/menu/MainMenuController.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/AdsSettings.h"
#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/monetisation/ShopController.h"
#include "game/scenes/EnergyTemplates.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/level/OfferParts.h"
#include "game/upgrades/EnergyController.h"
#include "game/upgrades/EnergyPanelController.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "support/AdProviders.h"

namespace {

using game::EnergyController;
using game::EnergyPanelController;
using game::UIType;

// The time one unit of energy takes. The countdowns below put it at 1800 s: 20 minutes into a
// step, 10:00 is left.
constexpr double kStep = EnergyController::ENERGY_REPLENISH_TIME;

// The menu over the fixture's store and wall clock; the energy state is set before the menu loads.
class EnergyTest : public tests::StoreFixture {
protected:
    EnergyTest()
    {
        store = &StartMenuStore();
        engine.CreateObject("AudioController")->AddComponent<game::AudioController>();
        auto* broker = engine.CreateObject("AdsController")->AddComponent<game::AdsController>();
        game::AdsSettings settings;
        settings.adsSettings = {{"default", 5, 0}};
        broker->SetAdsSettings(settings);
        engine.Step();
        registry = game::UIController::Instance(engine);
        // Past the first lessons, so the menu takes taps at once.
        store->SetLevelState(1, 15, 1);
        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
    }

    // Energy `energy` whose step started `secondsAgo` before now.
    void SetEnergy(int energy, double secondsAgo)
    {
        // Written straight into the game data, because the store's own SetEnergy can move the
        // stamp when the energy drops from full.
        store->GetGameData().energy = energy;
        // A negative secondsAgo puts the stamp in the future, as if the clock had been set back
        // since.
        store->SetEnergyTimeStamp(store->Now() - secondsAgo);
    }

    // A load builds the menu again, so the display is looked up anew. Set the store's state first:
    // the menu's start catches up from it.
    EnergyController& LoadMenu()
    {
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        display = EnergyController::Find(engine);
        EXPECT_NE(display, nullptr);
        return *display;
    }

    // `seconds` of wall clock pass, then one pass of the display's loop runs.
    void Pass(double seconds = 1.0)
    {
        // The clock moves before the loop runs, so that the pass sees the new time. A negative
        // value sets the clock back.
        Clock().Advance(seconds);
        StepSeconds(static_cast<float>(EnergyController::kPassSeconds));
    }

    std::string Count() const { return display->energyCount->text; }
    bool CountShown() const { return display->energyCount->GetObject().ActiveSelf(); }
    std::string CountDown() const { return display->timeCountDown->text; }
    bool PlusShown() const { return display->buyEnergyBtn->ActiveSelf(); }
    // Recognised by the icon holding the image at index 1.
    bool UnlimitedLook() const
    {
        return display->energyIcon->sprite.content == display->imageEneryIcons[1].content;
    }
    // Counts the tokens still flying; a landed one is gone from the scene.
    int Tokens() const { return static_cast<int>(engine.FindObjectsOfType<game::MenuTokenProp>().size()); }

    game::DataController* store = nullptr;
    game::UIController* registry = nullptr;
    EnergyController* display = nullptr;
};

// Whole steps turn into units up to the limit of 5, and the rest of a step keeps running. 70
// minutes are 4200 s, two steps and 600 s: 3 + 2 is full, so the 600 s are dropped. A day is 48
// steps but still gives 5. A stamp an hour ahead starts a fresh step instead of taking energy
// away.
TEST_F(EnergyTest, TheMenuStartCatchesUpWholeStepsAndShowsTheRightLook)
{
    struct Case {
        const char* name;
        int energy;
        double secondsAgo;
        int unlimitedMinutes;
        int shown;
        std::string countDown;
        bool plus;
    };
    const Case cases[] = {
        {"70 min from 3: full, the surplus lost", 3, 70 * 60.0, 0, 5, "Full", false},
        {"20 min from 3: unchanged", 3, 20 * 60.0, 0, 3, "10:00", false},
        {"a day away from 0: at most full", 0, 86400.0, 0, 5, "Full", false},
        {"clock set back an hour: nothing given or taken", 3, -3600.0, 0, 3, "30:00", false},
        {"empty: the plus button", 0, 60.0, 0, 0, "29:00", true},
        {"empty with unlimited energy: no plus button", 0, 60.0, 30, 0, "30:00", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetEnergy(row.energy, row.secondsAgo);
        // The rows share one store, so unlimited time is cleared before a row grants its own.
        store->SetUnlimitedEnergyDuration(0);
        if (row.unlimitedMinutes > 0) {
            store->AddUnlimitedEnergy(row.unlimitedMinutes);
        }
        LoadMenu();
        EXPECT_EQ(store->Energy(), row.shown);
        EXPECT_EQ(Count(), std::to_string(row.shown));
        EXPECT_EQ(CountDown(), row.countDown);
        EXPECT_EQ(PlusShown(), row.plus);
        // After the menu's start the stamp may not lie in the future, give or take a second.
        EXPECT_GE(store->Now() + 1.0, store->EnergyTimeStamp());
    }
}

// The stamp three steps back means nothing while the energy is full. Dropping to 4 must replace it
// with now, or the menu would pay those steps out at once. Dropping to 3 must keep it: 600 s of
// 1800 s have passed, so 20:00 is left.
TEST_F(EnergyTest, TheFirstLevelFromFullStartsAStepAndTheNextLeavesItRunning)
{
    SetEnergy(5, 3 * kStep);
    store->SetEnergy(4);
    EXPECT_NEAR(store->EnergyTimeStamp(), store->Now(), 1e-6);
    Clock().Advance(600.0);
    store->SetEnergy(3);
    LoadMenu();
    EXPECT_EQ(Count(), "3");
    EXPECT_EQ(CountDown(), "20:00");
}

// Half a second is left at the load, which rounds down to 00:00. The next pass is at 1800.5 s, so
// it adds the unit and still shows zero. One second later the new step is 1.5 s old, and 1798.5 s
// shows as 29:58.
TEST_F(EnergyTest, ThePassThatAddsAUnitShowsZeroThenTheNewStepCountsDown)
{
    SetEnergy(3, kStep - 0.5);
    LoadMenu();
    EXPECT_EQ(CountDown(), "00:00");
    Pass();
    EXPECT_EQ(store->Energy(), 4);
    EXPECT_EQ(Count(), "4");
    EXPECT_EQ(CountDown(), "00:00");
    // The new step began where the last one ended, half a second before that pass.
    Pass();
    EXPECT_EQ(CountDown(), "29:58");
    EXPECT_EQ(store->Energy(), 4);
}

// Guards the remainder carried from step to step. If a new step began at the pass that added the
// unit, two passes of 1000.6 s would give one unit and lose 201.2 s, and nine passes would end at
// 4 instead of 5.
TEST_F(EnergyTest, ManyPassesLoseNoFractionOfAStep)
{
    SetEnergy(0, 0.0);
    LoadMenu();
    // Nine uneven passes make 9005.4 s: five whole steps.
    for (int pass = 0; pass < 9; ++pass) {
        Pass(1000.6);
    }
    EXPECT_EQ(store->Energy(), 5);
}

// Two hours back leave a stamp from 600 s ago 6600 s in the future. Unless it is moved to now, the
// next unit would take 8400 s instead of 1800 s.
TEST_F(EnergyTest, AClockSetBackInTheMenuRestartsTheStepAtNow)
{
    SetEnergy(3, 600.0);
    LoadMenu();
    Pass(-7200.0);
    EXPECT_EQ(store->Energy(), 3);
    EXPECT_EQ(CountDown(), "30:00");
    EXPECT_NEAR(store->EnergyTimeStamp(), store->Now(), 1e-6);
    Pass(kStep + 0.5);
    EXPECT_EQ(store->Energy(), 4);
}

// While unlimited time runs, its countdown replaces the number and the icon changes. 30 minutes
// less 10 in the menu and 5 away leave 15, and the pass that uses them up brings the normal look
// back.
TEST_F(EnergyTest, UnlimitedEnergyCountsDownInTheMenuAndWhileAway)
{
    store->AddUnlimitedEnergy(30);
    LoadMenu();
    EXPECT_EQ(CountDown(), "30:00");
    EXPECT_FALSE(CountShown());
    EXPECT_TRUE(UnlimitedLook());
    Pass(600.0);
    EXPECT_EQ(CountDown(), "20:00");

    // The game closed for five minutes: the next menu takes them off.
    Clock().Advance(300.0);
    LoadMenu();
    EXPECT_EQ(CountDown(), "15:00");
    Pass(15 * 60.0);
    EXPECT_EQ(store->UnlimitedEnergyDuration(), 0);
    EXPECT_TRUE(CountShown());
    EXPECT_FALSE(UnlimitedLook());
}

// The first grant of 30 minutes ran out 10 minutes before the menu loads. The second must count
// from its own moment, or the 40 minutes since the first would swallow it.
TEST_F(EnergyTest, UnlimitedMinutesOnAnOldGrantFlyInAndCountFromNow)
{
    store->AddUnlimitedEnergy(30);
    Clock().Advance(40 * 60.0);
    // Stamped after the clock has moved, so the 40 minutes add no energy and the plus button would
    // show but for the new grant.
    SetEnergy(0, 0.0);
    LoadMenu();
    EXPECT_FALSE(UnlimitedLook());
    store->AddUnlimitedEnergy(30);
    display->PlayUnlimitedEnergyEffect();
    EXPECT_FALSE(PlusShown());
    EXPECT_EQ(Tokens(), 1);
    // The token lands in engine time while the wall clock stands still, so the countdown below is
    // still at the full 30:00.
    StepSeconds(1.2f);
    EXPECT_EQ(Tokens(), 0);
    EXPECT_TRUE(UnlimitedLook());
    EXPECT_FALSE(CountShown());
    EXPECT_EQ(CountDown(), "30:00");
}

// 40 rubies fill from 0 to 5 and send five tokens; a video adds one unit and sends one. Having
// exactly the price is enough.
TEST_F(EnergyTest, TheRefillPopupFillsForFortyRubiesOrGivesAUnitForAVideo)
{
    struct Case {
        const char* name;
        int rubies;
        const char* button;
        int energy;
        int rubiesLeft;
        int tokens;
    };
    const Case cases[] = {
        {"exactly 40 rubies", 40, "EnergyBuyRuby", 5, 0, 5},
        {"a video", 0, "EnergyWatchAds", 1, 0, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetEnergy(0, 0.0);
        store->SetRuby(row.rubies);
        LoadMenu();
        ASSERT_TRUE(Tap(game::EnergyTemplates::kPlusButton));
        StepFrames(1);
        EXPECT_EQ(registry->GetCurrentUi(), UIType::EnergyPanel);
        ASSERT_TRUE(Tap(row.button));
        // Long enough for the payout, too short for the tokens to land. The count and the hidden
        // plus button must not wait for them.
        StepSeconds(0.15f);
        EXPECT_EQ(store->Energy(), row.energy);
        EXPECT_EQ(store->Ruby(), row.rubiesLeft);
        EXPECT_EQ(Count(), std::to_string(row.energy));
        EXPECT_FALSE(PlusShown());
        EXPECT_EQ(Tokens(), row.tokens);
        StepSeconds(1.0f);
        EXPECT_EQ(engine.FindObjectOfType<EnergyPanelController>(), nullptr);
        // The popup left the stack: the back key reaches the menu below it.
        EXPECT_EQ(registry->GetCurrentUi(), UIType::none);
        PressBack();
        EXPECT_TRUE(engine.FindObjectOfType<game::QuitPanelController>(true)->IsShown());
        // Closes the quit panel again, so that the next row starts from the plain menu.
        engine.FindObjectOfType<game::QuitPanelController>(true)->OnHide();
        StepSeconds(0.5f);
    }
}

// A level's lose panel opens the popup after the game clock has stopped.
TEST_F(EnergyTest, AFrozenGameClockHoldsNeitherTheVideoUnitNorTheClosing)
{
    SetEnergy(0, 0.0);
    LoadMenu();
    StepSeconds(0.5f);  // past the menu's own thaw of the clock
    // Scaled time stands still from here, so payout and closing must run on unscaled time to be
    // done within the half second below.
    engine.Time().SetTimeScale(0.0f);
    ASSERT_NE(EnergyPanelController::Spawn(engine, *display->cameraCanvas.Get(), {}), nullptr);
    StepFrames(1);
    ASSERT_TRUE(Tap("EnergyWatchAds"));
    StepSeconds(0.5f);
    EXPECT_EQ(store->Energy(), 1);
    EXPECT_EQ(engine.FindObjectOfType<EnergyPanelController>(true), nullptr);
    EXPECT_EQ(registry->GetCurrentUi(), UIType::none);
}

// 39 is one short of the price of 40. Both paths must leave energy and rubies untouched and offer
// rubies instead; the callback given to the popup decides whether that is the shop or the level's
// ruby popup.
TEST_F(EnergyTest, ThirtyNineRubiesOpenTheShopInTheMenuAndTheRubyPopupInALevel)
{
    SetEnergy(0, 0.0);
    store->SetRuby(39);
    LoadMenu();
    auto* shop = game::ShopController::Find(engine);
    ASSERT_NE(shop, nullptr);
    StepFrames(1);

    ASSERT_NE(display->OpenBuyEnergyPanel(), nullptr);
    StepFrames(1);
    Tap("EnergyBuyRuby");
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_EQ(registry->GetCurrentUi(), UIType::ShopPanel);
    EXPECT_EQ(store->Energy(), 0);
    EXPECT_EQ(store->Ruby(), 39);
    // The refill popup stays open beneath the shop.
    EXPECT_NE(engine.FindObjectOfType<EnergyPanelController>(), nullptr);
    shop->OnHide();
    // Both panels are closed and given time to go, so that the next tap on EnergyBuyRuby reaches
    // the popup spawned below.
    engine.FindObjectOfType<EnergyPanelController>()->OnHide();
    StepSeconds(0.5f);

    // Without a callback (a lose panel's popup) the level's ruby popup opens above it.
    game::RegisterOfferTemplates(engine);
    EnergyPanelController* level = EnergyPanelController::Spawn(engine, *display->cameraCanvas.Get(), {});
    ASSERT_NE(level, nullptr);
    StepFrames(1);
    Tap("EnergyBuyRuby");
    EXPECT_NE(engine.FindObjectOfType<game::GamePlayBuyRuby>(), nullptr);
    EXPECT_EQ(registry->GetCurrentUi(), UIType::BuyRubyPanel);
    EXPECT_EQ(store->Energy(), 0);
    EXPECT_EQ(store->Ruby(), 39);
}

}  // namespace
