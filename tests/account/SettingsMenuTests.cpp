/*
 * Exercises the hamburger menu, the settings popup and the account popups it leads to, on the menu
 * scene with faked services. A typical test opens the menu, clears what its start sequence put on
 * the popup stack, taps its way in and then compares the screen, the stored settings and the
 * stack. Time is stepped by hand, so tap guards and closing animations are passed by explicit
 * waits. Where a network is involved the test answers the requests itself; sound, opened links and
 * analytics are read back from recorders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/account/AccountNotices.h"
#include "game/account/APIController.h"
#include "game/account/DatabaseController.h"
#include "game/account/GiftCodePanelController.h"
#include "game/account/OnlineAddress.h"
#include "game/account/SandwichPanelController.h"
#include "game/account/SettingPanelController.h"
#include "game/account/SubscribeController.h"
#include "game/core/TextField.h"
#include "game/menu/MenuPopups.h"
#include "game/scenes/AccountPopupTemplates.h"
#include "game/scenes/SettingsTemplates.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiTree.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/FakeHttpClient.h"
#include "platform/services/RecordingAudioDevice.h"
#include "retention/RetentionMenuFixture.h"

// The hamburger menu, the settings popup and the account popups, on the menu scene over the store fixture.
namespace {

using game::UIType;
using T = game::SettingsTemplates;

class SettingsMenuTest : public tests::RetentionMenuFixture {
protected:
    SettingsMenuTest()
    {
        // The recorder goes in under the AudioDevice interface, and the engine owns it after the
        // move; the raw pointer is taken first so that tests can ask whether music plays.
        auto device = std::make_unique<services::RecordingAudioDevice>();
        audio = device.get();
        engine.Services().Add<services::AudioDevice>(std::move(device));
        engine.CreateObject("DatabaseController")->AddComponent<game::DatabaseController>();
        engine.Step();
    }

    // The menu with nothing opened over it by its start sequence.
    void OpenMenu()
    {
        LoadMenu();
        StepSeconds(2.0f);
        game::UIController& registry = Registry();
        // The number of popups may differ from test to test, so back is pressed until the stack is
        // empty, with time for each to close.
        while (registry.StackLenght() > 0) {
            PressBack();
            StepSeconds(0.5f);
        }
    }

    // By taps: the hamburger button unless it is open, then (past the tap guard) its settings entry.
    game::SettingPanelController* OpenSettings()
    {
        // The menu can still be open from an earlier visit, and a tap would then close it.
        if (!game::SandwichPanelController::Find(engine)->isSandwichOpen) {
            EXPECT_TRUE(Tap(T::kSandwichButton));
        }
        // 0.6 s is past the 0.5 s in which the settings entry ignores taps after the hamburger
        // press.
        StepSeconds(0.6f);
        EXPECT_TRUE(Tap(T::kSettingEntry));
        StepSeconds(0.3f);
        return game::SettingPanelController::Find(engine);
    }

    // The screen point at `fraction` of the slider's width from its left end.
    engine::Vec2 OnSlider(std::string_view name, float fraction)
    {
        const engine::Object* slider = engine.FindObject(name);
        engine::Vec2 centre;
        EXPECT_TRUE(slider && engine.GetInput().ScreenPointOf(*slider, centre));
        const float width = engine::UiTree::ScreenRectOf(*slider).width;
        // Measured from the centre: with a width of 200, fraction 0.2 gives (0.2 - 0.5) * 200, so
        // 60 to the left of it.
        return {centre.x + (fraction - 0.5f) * width, centre.y};
    }

    const engine::Animator& SandwichAnimator() { return *game::SandwichPanelController::Find(engine)->anim.Get(); }

    game::AudioController& Sound() { return *game::AudioController::Instance(engine); }

    std::vector<std::string> OpenedLinks() const { return m_device().OpenedUrls(); }

    services::RecordingAudioDevice* audio = nullptr;

private:
    // Device() of the fixture is not const; the cast lets OpenedLinks stay const, and the const
    // result keeps callers from changing the device.
    const services::FakeDevice& m_device() const { return const_cast<SettingsMenuTest*>(this)->Device(); }
};

TEST_F(SettingsMenuTest, SlidersSwitchMusicAndSoundBelowTheMiddleOffAndKeepTheSwitch)
{
    struct Case {
        const char* name;
        std::string_view slider;
        float value;
        bool on;
        bool showsOn;
    };
    // The switch and the picture part ways at exactly 0.5: the switch needs more than half to be
    // on, the picture shows on from half upwards.
    const Case cases[] = {
        {"music low", T::kMusicSlider, 0.2f, false, false},
        {"music exactly half", T::kMusicSlider, 0.5f, false, true},
        {"music high", T::kMusicSlider, 0.8f, true, true},
        {"sound low", T::kSfxSlider, 0.1f, false, false},
        {"sound exactly half", T::kSfxSlider, 0.5f, false, true},
        {"sound high", T::kSfxSlider, 0.9f, true, true},
    };
    OpenMenu();
    Sound().PlayMusic("menu_theme", true);
    game::SettingPanelController* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsOpen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool music = c.slider == T::kMusicSlider;
        engine::Object* object = engine.FindObject(c.slider);
        ASSERT_NE(object, nullptr);
        object->GetComponent<engine::Slider>()->SetValue(c.value);
        EXPECT_EQ(music ? Sound().Music() : Sound().SFX(), c.on);
        // -1 stands for a missing key, so a switch that was not stored fails both for on and for
        // off.
        EXPECT_EQ(Settings().GetInt(music ? game::AudioController::kMusicKey : game::AudioController::kSfxKey, -1),
                  c.on ? 1 : 0);
        EXPECT_EQ(object->GetComponent<game::SliderController>()->ShowsOn(), c.showsOn);
        EXPECT_EQ(Shown(std::string(c.slider) + "On"), c.showsOn);
        EXPECT_EQ(Shown(std::string(c.slider) + "Off"), !c.showsOn);
        if (music) {
            // The music itself stops and starts, not only the stored switch.
            EXPECT_EQ(audio->IsMusicPlaying(), c.on);
        }
    }

    // A tap on the left part of the music slider turns the music off; the popup opens again with it off.
    TapAt(OnSlider(T::kMusicSlider, 0.2f));
    EXPECT_FALSE(Sound().Music());
    EXPECT_FALSE(audio->IsMusicPlaying());
    PressBack();
    StepSeconds(0.5f);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(Shown("SettingBoxBackdrop"));
    OpenSettings();
    // The popup restores ends, not positions: the music was tapped at 0.2 and comes back at 0, the
    // sound was last set to 0.9 and comes back at 1.
    EXPECT_FLOAT_EQ(engine.FindObject(T::kMusicSlider)->GetComponent<engine::Slider>()->Value(), 0.0f);
    EXPECT_TRUE(Shown(std::string(T::kMusicSlider) + "Off"));
    EXPECT_FLOAT_EQ(engine.FindObject(T::kSfxSlider)->GetComponent<engine::Slider>()->Value(), 1.0f);
}

TEST_F(SettingsMenuTest, TheCalendarEntryAndItsDotWaitForLevelTwelve)
{
    struct Case {
        const char* name;
        int levelTwelveStage;
        bool dailyShown;
        const char* openState;
        const char* closeState;
    };
    // The state names end in 1 while the calendar entry is hidden and in 0 once it is shown, so
    // each layout has its own opening and closing animation.
    const Case cases[] = {
        {"before level 12", 0, false, "Appear_1", "Disappear_1"},
        {"after level 12", 1, true, "Appear_0", "Disappear_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->SetLevelState(1, 12, c.levelTwelveStage);
        // A reward is there to claim today either way.
        Settings().DeleteKey("last_received_date");
        OpenMenu();
        auto* sandwich = game::SandwichPanelController::Find(engine);
        EXPECT_EQ(sandwich->sandwichNoti->ActiveSelf(), c.dailyShown);
        ASSERT_TRUE(Tap(T::kSandwichButton));
        EXPECT_EQ(SandwichAnimator().CurrentState(), c.openState);
        EXPECT_EQ(Shown(T::kDailyEntry), c.dailyShown);
        EXPECT_TRUE(Shown(T::kSettingEntry));
        // The second press has to fall outside the 0.15 s guard of the first to count.
        StepSeconds(0.2f);
        ASSERT_TRUE(Tap(T::kSandwichButton));
        EXPECT_EQ(SandwichAnimator().CurrentState(), c.closeState);
        StepSeconds(0.5f);
        EXPECT_FALSE(Shown(T::kSettingEntry));
    }
}

TEST_F(SettingsMenuTest, TheEntriesOpenTheGoalsAndTheCalendar)
{
    struct Case {
        const char* name;
        std::string_view entry;
        UIType opened;
    };
    const Case cases[] = {
        {"goals", T::kAchivementEntry, UIType::AchivementPanel},
        {"calendar", T::kDailyEntry, UIType::DailyRewardPanel},
    };
    store->SetLevelState(1, 12, 1);
    OpenMenu();
    // Tapped once for both rows: the hamburger menu stays open under a popup, and the second row
    // relies on finding its entry still there.
    ASSERT_TRUE(Tap(T::kSandwichButton));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row needs this wait to get past the entry guard that follows the hamburger
        // press.
        StepSeconds(0.6f);
        ASSERT_TRUE(Tap(c.entry));
        StepSeconds(0.5f);
        EXPECT_EQ(Registry().GetCurrentUi(), c.opened);
        PressBack();
        StepSeconds(1.0f);
        EXPECT_EQ(Registry().StackLenght(), 0);
    }
}

TEST_F(SettingsMenuTest, TapsInsideTheGuardsAreIgnored)
{
    OpenMenu();
    auto* sandwich = game::SandwichPanelController::Find(engine);
    // Timeline from this press: the second one comes at once and is ignored; the settings entry is
    // tapped at 0.2 s and ignored, then at 0.6 s, past its 0.5 s guard, and accepted.
    ASSERT_TRUE(Tap(T::kSandwichButton));
    ASSERT_TRUE(sandwich->isSandwichOpen);
    // A second press within 0.15 s does not close it again.
    ASSERT_TRUE(Tap(T::kSandwichButton));
    EXPECT_TRUE(sandwich->isSandwichOpen);
    // The settings entry within 0.5 s of the accepted press is ignored.
    StepSeconds(0.2f);
    ASSERT_TRUE(Tap(T::kSettingEntry));
    EXPECT_FALSE(game::SettingPanelController::Find(engine)->IsOpen());
    EXPECT_EQ(Registry().StackLenght(), 0);
    StepSeconds(0.4f);
    ASSERT_TRUE(Tap(T::kSettingEntry));
    EXPECT_TRUE(game::SettingPanelController::Find(engine)->IsOpen());
    // Exactly one entry, so the ignored tap was not kept and played later.
    EXPECT_EQ(Registry().Stack(), std::vector<UIType>{UIType::SettingPanel});
}

TEST_F(SettingsMenuTest, LogoutKeepsTheProgressAndTheReloadedMenuSaysSo)
{
    // The login type is written straight to the settings, which is enough for the popup to offer
    // the logout; no login takes place first.
    Settings().SetInt(game::DatabaseController::LOGIN_TYPE, game::DatabaseController::kLoginTypeSocial);
    store->SetGold(777);
    OpenMenu();
    OpenSettings();
    EXPECT_TRUE(Shown(T::kLogoutButton));
    EXPECT_FALSE(Shown(T::kLoginButton));
    // Proves the reload: the weak reference empties when the old menu is destroyed, while the
    // check after it finds a new object of the same name.
    const engine::WeakRef<engine::Object> menuBefore(engine.FindObject(std::string(game::MainMenuScene::kController)));
    ASSERT_TRUE(Tap(T::kLogoutButton));
    StepSeconds(3.0f);

    EXPECT_EQ(Settings().GetInt(game::DatabaseController::LOGIN_TYPE, 0), game::DatabaseController::kLoginTypeGuest);
    EXPECT_EQ(menuBefore.Get(), nullptr) << "the menu was not reloaded";
    EXPECT_NE(engine.FindObject(std::string(game::MainMenuScene::kController)), nullptr);
    EXPECT_EQ(store->Gold(), 777);
    // The reloaded menu's start sequence shows the logout notice once and forgets the change.
    auto* notice = engine.FindObjectOfType<game::LogOutController>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(Shown("LogoutAlertBox"));
    EXPECT_EQ(Registry().GetCurrentUi(), UIType::LogoutPanel);
    // The stored status tells the reloaded menu that there is a change to announce; it has to be
    // deleted then, or the next menu could announce it again.
    EXPECT_FALSE(Settings().HasKey(game::DatabaseController::kAccountStatusKey));
    ASSERT_TRUE(Tap(T::kNoticeClose));
    StepSeconds(0.5f);
    EXPECT_EQ(engine.FindObjectOfType<game::LogOutController>(), nullptr);
    EXPECT_EQ(Registry().StackLenght(), 0);
}

TEST_F(SettingsMenuTest, LoginWithoutAConnectionOnlyShowsTheNotice)
{
    auto http = std::make_unique<services::FakeHttpClient>();
    // The fake gets no replies here, so a login that does start stays in progress and can be seen
    // by the last check.
    engine.Services().Add<services::IHttpClient>(std::move(http));
    // Without a service address the login button takes no tap, as the next test shows.
    Settings().SetString(game::OnlineAddress::kServiceKey, "http://127.0.0.1:9");
    Device().SetInternetReachable(false);
    // The login dialog's template, registered by the first scene in the game.
    game::AccountPopupTemplates::Register(engine);
    OpenMenu();
    OpenSettings();
    ASSERT_TRUE(Tap(T::kLoginButton));
    StepSeconds(0.3f);
    EXPECT_NE(engine.FindObjectOfType<game::NoInternetPanel>(), nullptr);
    EXPECT_EQ(Registry().GetCurrentUi(), UIType::NoInternetPanel);
    // No status key and no login under way: the refused tap left nothing for a later menu to
    // announce.
    EXPECT_FALSE(Settings().HasKey(game::DatabaseController::kAccountStatusKey));
    EXPECT_FALSE(game::DatabaseController::Instance(engine)->IsLoggingIn());
    ASSERT_TRUE(Tap(T::kNoInternetClose));
    StepSeconds(0.3f);
    EXPECT_EQ(Registry().GetCurrentUi(), UIType::SettingPanel);

    Device().SetInternetReachable(true);
    ASSERT_TRUE(Tap(T::kLoginButton));
    // With a connection the same button stores -1 at once, before a reply has come.
    EXPECT_EQ(Settings().GetInt(game::DatabaseController::kAccountStatusKey, 0), -1);
    EXPECT_TRUE(game::DatabaseController::Instance(engine)->IsLoggingIn());
}

TEST_F(SettingsMenuTest, WithoutAServiceAddressTheLoginButtonSaysOfflineAndTakesNoTap)
{
    OpenMenu();
    OpenSettings();
    const engine::Object* login = engine.FindObject(T::kLoginButton);
    ASSERT_NE(login, nullptr);
    // No service address was stored in this test, which is what turns the button off.
    EXPECT_FALSE(login->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(game::UiKit::ButtonLabel(*login->GetComponent<engine::Button>())->text,
              game::UiKit::Localize(engine, "online_offline"));
}

TEST_F(SettingsMenuTest, RateUsPlaysTheConfiguredStatesAndContinueGoesOnByStars)
{
    struct Case {
        const char* name;
        const char* storedConfig;  // nullptr: never stored
        int stars;                 // -1: closed, -2: later
        const char* appear;
        const char* closing;
        bool feedback;
        bool store;
    };
    // The stored configuration picks the animations: without one, Appear1 goes with Disappear1,
    // and with "0" the names have no 1. Putting the rating off closes with plain Disappear even in
    // the default look. Ratings of 0 and 4 lead to the feedback popup and 5 to the store page;
    // closing or putting off leads to neither.
    const Case cases[] = {
        {"default, closed", nullptr, -1, "Appear1", "Disappear1", false, false},
        {"default, later", nullptr, -2, "Appear1", "Disappear", false, false},
        {"zero, closed", "0", -1, "Appear", "Disappear", false, false},
        {"no star picked", nullptr, 0, "Appear1", "Disappear1", true, false},
        {"four stars", "0", 4, "Appear", "Disappear", true, false},
        {"five stars", nullptr, 5, "Appear1", "Disappear1", false, true},
    };
    OpenMenu();
    OpenSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.storedConfig) {
            Settings().SetString("rate_config", c.storedConfig);
        } else {
            Settings().DeleteKey("rate_config");
        }
        Settings().SetInt(game::RateUsController::kRatingKey, 5);
        // Links add up over the rows, so the count before this row is kept.
        const std::size_t links = OpenedLinks().size();
        // Opens whatever rating was stored.
        ASSERT_TRUE(Tap(T::kRateButton));
        StepFrames(1);
        auto* popup = engine.FindObjectOfType<game::RateUsController>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Registry().GetCurrentUi(), UIType::RatePanel);
        const engine::Animator& animator = *popup->anim.Get();
        EXPECT_EQ(animator.CurrentState(), c.appear);
        EXPECT_FALSE(Shown(T::kRateContinue));
        if (c.stars == -1) {
            ASSERT_TRUE(Tap(T::kRateClose));
        } else if (c.stars == -2) {
            ASSERT_TRUE(Tap(T::kRateLater));
        } else {
            if (c.stars > 0) {
                ASSERT_TRUE(Tap(std::string(T::kStarPrefix) + std::to_string(c.stars)));
            } else {
                // The button stays hidden until a star is picked. To go on with none, the test
                // switches it on by hand, and a rating of 0 is stored.
                popup->continueBtn->SetActive(true);
            }
            // Pressed without a frame: the popup goes at the end of this one, so its state is read first.
            ASSERT_TRUE(engine.FindObject(T::kRateContinue)->GetComponent<engine::Button>()->Press());
            EXPECT_EQ(Settings().GetInt(game::RateUsController::kRatingKey, -1), c.stars);
        }
        EXPECT_EQ(animator.CurrentState(), c.closing);
        StepFrames(1);
        // Feedback takes the place of the rating popup; otherwise the settings are on top again.
        EXPECT_EQ(Registry().GetCurrentUi(), c.feedback ? UIType::FeedBackPanel : UIType::SettingPanel);
        StepSeconds(0.5f);
        EXPECT_EQ(engine.FindObjectOfType<game::RateUsController>(), nullptr);
        auto* feedback = engine.FindObjectOfType<game::FeedbackController>();
        EXPECT_EQ(feedback != nullptr, c.feedback);
        if (feedback) {
            EXPECT_EQ(Registry().GetCurrentUi(), UIType::FeedBackPanel);
            PressBack();
            StepSeconds(0.5f);
            EXPECT_EQ(Registry().GetCurrentUi(), UIType::SettingPanel);
        }
        ASSERT_EQ(OpenedLinks().size(), links + (c.store ? 1 : 0));
        if (c.store) {
            EXPECT_EQ(OpenedLinks().back(), game::SupportMail::kStorePage);
        }
    }
}

TEST_F(SettingsMenuTest, MailLinksEncodeEveryValueTheyCarry)
{
    // Copied raw, this id would break the link: its "&body=x" would end the subject and add a
    // second body. Encoded, a space is %20, & is %26, = is %3D, ? is %3F, @ is %40, and the # of
    // the device id is %23.
    store->gameData.userID = "chef anna&body=x?cc=all@x";
    Device().SetModel("Desk Top 3000");
    Device().SetUniqueIdentifier("id#1");
    OpenMenu();
    OpenSettings();
    ASSERT_TRUE(Tap(T::kContactButton));
    ASSERT_EQ(OpenedLinks().size(), 1u);
    EXPECT_EQ(OpenedLinks()[0], "mailto:support@pellbright.com?subject=Panlark%20Feedback_id_"
                                "chef%20anna%26body%3Dx%3Fcc%3Dall%40x_id%231_Desk%20Top%203000_" GAME_VERSION
                                "&body=Here%20is%20some%20thoughts");

    // The feedback popup's mail carries the user id alone.
    auto* feedback = game::FeedbackController::Spawn(engine, game::FeedbackController::kTemplate,
                                                     engine.FindObject("OverlayCanvas"));
    ASSERT_NE(feedback, nullptr);
    StepFrames(1);
    ASSERT_TRUE(Tap(T::kFeedbackSend));
    ASSERT_EQ(OpenedLinks().size(), 2u);
    EXPECT_EQ(OpenedLinks()[1], "mailto:support@pellbright.com?subject=Panlark%20Feedback_id_"
                                "chef%20anna%26body%3Dx%3Fcc%3Dall%40x&body=Here%20is%20some%20thoughts");
}

TEST_F(SettingsMenuTest, TheGiftCodeButtonWaitsForLevelSevenAndTheUpdateButtonTakesItsPlace)
{
    struct Case {
        const char* name;
        int levelSevenStage;
        bool giftShown;
        bool newsletterShown;
    };
    const Case cases[] = {
        {"before level 7", 0, false, false},
        {"after level 7", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level 7 is the gate for both buttons; the menu is loaded anew for each row so that it
        // reads the changed state.
        store->SetLevelState(1, 7, c.levelSevenStage);
        OpenMenu();
        OpenSettings();
        StepFrames(2);
        EXPECT_EQ(Shown(T::kGiftCodeButton), c.giftShown);
        EXPECT_EQ(Shown(T::kNewsletterButton), c.newsletterShown);
        const engine::Vec2 update =
            engine.FindObject(T::kNewVersionButton)->GetComponent<engine::RectTransform>()->AnchoredPosition();
        // With the gift button hidden the update button stands at (0, -260); once the gift button
        // is shown, the update button has to be at another height, whatever the exact spot.
        if (!c.giftShown) {
            EXPECT_EQ(update.x, 0.0f);
            EXPECT_EQ(update.y, -260.0f);
        } else {
            EXPECT_NE(update.y, -260.0f);
        }
        EXPECT_FALSE(Shown(T::kCheatBox));
    }
}

TEST_F(SettingsMenuTest, TheLanguageListScrollsToTheRowOfTheCurrentLanguage)
{
    struct Case {
        const char* name;
        int index;
        float target;
    };
    // The scroll target moves in steps, not row by row: index 2 stays at 0, 4 and 7 share 450, 8
    // and 10 share 760. The indices count from zero, so the ninth language is index 8 and lands on
    // 760.
    const Case cases[] = {
        {"first row", 2, 0.0f},
        {"fifth language", 4, 450.0f},
        {"eighth language", 7, 450.0f},
        {"ninth language", 8, 760.0f},
        {"eleventh language", 10, 760.0f},
    };
    OpenMenu();
    OpenSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Tap(T::kLanguageButton));
        auto* picker = engine.FindObjectOfType<game::LanguagesPanel>();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(Registry().GetCurrentUi(), UIType::LanguagePanel);
        StepFrames(1);
        // English, the only language with texts here, is on and first.
        EXPECT_EQ(picker->index, 0);
        EXPECT_TRUE(picker->toggles[0]->IsOn());
        // The test sets the index itself, since only English has texts here, and raises isScrolled
        // to start the scroll; the panel lowers the flag when it arrives.
        picker->index = c.index;
        picker->isScrolled = true;
        StepSeconds(3.0f);
        EXPECT_FALSE(picker->isScrolled);
        // The scroll ends within kStopDistance of the target and not exactly on it, hence the
        // tolerance.
        EXPECT_NEAR(picker->ContentRect->AnchoredPosition().y, c.target, game::LanguagesPanel::kStopDistance);
        ASSERT_TRUE(Tap(T::kLanguageClose));
        StepSeconds(0.5f);
        EXPECT_EQ(engine.FindObjectOfType<game::LanguagesPanel>(), nullptr);
        EXPECT_EQ(Registry().GetCurrentUi(), UIType::SettingPanel);
    }
}

TEST_F(SettingsMenuTest, TheLoginRewardPaysOnceForTwoTaps)
{
    OpenMenu();
    const int rubies = store->Ruby();
    // Opened straight through the popup helper, so the test does not wait for the menu to offer
    // it.
    game::SceneMenuPopups popups(engine);
    ASSERT_TRUE(popups.TryOpenLoginReward());
    EXPECT_EQ(Registry().GetCurrentUi(), UIType::LoginPanel);
    StepFrames(1);
    ASSERT_TRUE(Tap(T::kLoginClaim));
    // The second press comes before time has been stepped for the popup to close. Its result is
    // not looked at, as what counts is that the reward is paid once.
    engine.FindObject(T::kLoginClaim)->GetComponent<engine::Button>()->Press();
    // The counter counts up once, to the new total, not past it.
    int highest = 0;
    const auto* menu = engine.FindObjectOfType<game::MainMenuController>();
    for (int frame = 0; frame < 180; ++frame) {
        StepFrames(1);
        // The peak is kept, not just the end value: a counter that ran past the total and came
        // back would otherwise go unnoticed.
        highest = std::max(highest, menu->targetGem);
    }
    EXPECT_EQ(highest, rubies + game::LoginPanelController::kRewardRubies);
    EXPECT_EQ(store->Ruby(), rubies + game::LoginPanelController::kRewardRubies);
    EXPECT_EQ(store->GetGameData().hasClaimLoginReward, 1);
    EXPECT_GT(store->GetGameData().unlimitedEnergyTime, 0);
    // One analytics event as well: a second payout would show up here too.
    EXPECT_EQ(BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, "earn_ruby").size(), 1u);
    EXPECT_EQ(engine.FindObjectOfType<game::LoginPanelController>(), nullptr);
    EXPECT_EQ(Registry().StackLenght(), 0);
}

TEST_F(SettingsMenuTest, TheLoginOfferHidesItsButtonForALoggedInPlayer)
{
    struct Case {
        const char* name;
        int loginType;
        bool signInShown;
    };
    // Types 1 and 3 hide the button; the guest type 2 and a type that was never set, 0, show it.
    const Case cases[] = {{"guest", 2, true}, {"logged in", 1, false}, {"hidden type", 3, false}, {"never set", 0, true}};
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().SetInt(game::DatabaseController::LOGIN_TYPE, c.loginType);
        game::SceneMenuPopups popups(engine);
        ASSERT_TRUE(popups.TryOpenLoginOffer());
        StepFrames(1);
        EXPECT_EQ(Shown(T::kLoginSignIn), c.signInShown);
        // The button is inactive in two rows, so the lookup has to include inactive objects; its
        // place is the same in all four.
        const engine::Vec2 at =
            engine.FindObjectIncludingInactive(T::kLoginSignIn)->GetComponent<engine::RectTransform>()->AnchoredPosition();
        EXPECT_EQ(at.y, -225.0f);
        PressBack();
        StepSeconds(0.5f);
        EXPECT_EQ(engine.FindObjectOfType<game::LoginPanelController>(), nullptr);
        EXPECT_EQ(Registry().StackLenght(), 0);
    }
}

TEST_F(SettingsMenuTest, TheAccountNoticeFollowsTheLoginType)
{
    struct Case {
        const char* name;
        bool guest;
        const char* box;
    };
    const Case cases[] = {{"logged out", true, "LogoutAlertBox"}, {"logged in", false, "LoginAlertBox"}};
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::SceneMenuPopups popups(engine);
        // The argument picks the box, and this test stores no login type. Both notices use the
        // same controller and stand on the stack as LogoutPanel.
        ASSERT_TRUE(popups.TryOpenAccountAlert(c.guest));
        StepFrames(1);
        EXPECT_TRUE(Shown(c.box));
        EXPECT_EQ(Registry().GetCurrentUi(), UIType::LogoutPanel);
        EXPECT_EQ(engine.FindObjectOfType<game::LogOutController>()->anim->CurrentState(), "Appear");
        PressBack();
        StepSeconds(0.5f);
        EXPECT_EQ(engine.FindObjectOfType<game::LogOutController>(), nullptr);
        EXPECT_EQ(Registry().StackLenght(), 0);
    }
}

TEST_F(SettingsMenuTest, TheNewsletterFormOpensOnlyWithConsent)
{
    // Past level 7 the newsletter button is shown, and the service address is what the two links
    // below are built on.
    store->SetLevelState(1, 7, 1);
    Settings().SetString(game::OnlineAddress::kServiceKey, "https://service.example");
    OpenMenu();
    OpenSettings();
    StepFrames(1);
    ASSERT_TRUE(Tap(T::kNewsletterButton));
    StepFrames(1);
    auto* popup = engine.FindObjectOfType<game::SubscribePanelController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->sendBtn->interactable);
    // Called directly, since a disabled button would not pass a tap on: the handler has to refuse
    // without consent too.
    popup->OnClickSendGift();
    EXPECT_TRUE(OpenedLinks().empty());
    ASSERT_TRUE(Tap(T::kNewsletterConsent));
    EXPECT_TRUE(popup->sendBtn->interactable);
    ASSERT_TRUE(Tap(T::kNewsletterSend));
    ASSERT_TRUE(Tap(T::kNewsletterPrivacy));
    EXPECT_EQ(OpenedLinks(), (std::vector<std::string>{"https://service.example/newsletter",
                                                        "https://service.example/privacy-policy"}));
    ASSERT_TRUE(Tap(T::kNewsletterClose));
    StepSeconds(0.5f);
    EXPECT_EQ(engine.FindObjectOfType<game::SubscribePanelController>(), nullptr);

    // A subscribed player sees no button when the popup opens next.
    store->SetSubcribed(1);
    game::SubscribeController::Find(engine)->SetSubscribeBtnActive(false);
    EXPECT_FALSE(Shown(T::kNewsletterButton));
}

TEST_F(SettingsMenuTest, ShowingTheAppAgainRestoresTheTimeScaleItHad)
{
    struct Case {
        const char* name;
        float scale;
        int hides;
    };
    // The scale is 0 while hidden. In the last row the second hide finds that 0 and must not take
    // it for the scale to restore, or showing would give 0 in place of 0.75. A game paused at 0
    // stays paused.
    const Case cases[] = {{"running", 1.0f, 1}, {"slowed", 0.5f, 1}, {"paused", 0.0f, 1}, {"hidden twice", 0.75f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Time().SetTimeScale(c.scale);
        for (int i = 0; i < c.hides; ++i) {
            engine.ApplicationPause(true);
            EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
        }
        engine.ApplicationPause(false);
        EXPECT_EQ(engine.Time().TimeScale(), c.scale);
    }
}

TEST_F(SettingsMenuTest, TheTrackingAnswerIsReportedByName)
{
    struct Case {
        int status;
        const char* event;  // nullptr: none
    };
    // The numbers 0 to 3 have a name each; 7 lies outside them and must be passed over without a
    // log line.
    const Case cases[] = {{0, "att_NOT_DETERMINED"}, {1, "att_RESTRICTED"}, {2, "att_DENIED"}, {3, "att_AUTHORIZED"},
                          {7, nullptr}};
    OpenMenu();
    auto* receiver = engine.FindObjectOfType<game::AppTrackingTransparencyPanelController>();
    ASSERT_NE(receiver, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Recorder and log are emptied for each row; the last row would otherwise find the log
        // line of the one before.
        BackEnd().Recorder().Clear();
        log.Clear();
        receiver->OnAuthorizationRequestDone(c.status);
        if (!c.event) {
            EXPECT_FALSE(log.Contains("AuthorizationStatus"));
            continue;
        }
        const auto events = BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, c.event);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].parameters,
                  (std::vector<services::AnalyticsParameter>{{"selected", static_cast<std::int64_t>(1)}}));
        // Adding 4 skips the att_ prefix: att_DENIED is logged as DENIED.
        EXPECT_TRUE(log.Contains(std::string("AuthorizationStatus: ") + (c.event + 4)));
    }
}

TEST_F(SettingsMenuTest, APictureThatIsNoWebImageOrTooLargeIsNotKept)
{
    struct Case {
        const char* name;
        bool addressOk;
        std::string addressBody;
        std::string image;  // empty: no image request is expected
    };
    // One byte over the limit, the smallest size that must be refused.
    const std::string big(game::DatabaseController::kMaxPictureBytes + 1, 'x');
    // The rows fail at successive steps of the download: the request, its JSON, the kind of
    // address, the size, the content. The first three must stop before an image is asked for.
    const Case cases[] = {
        {"address request failed", false, "", ""},
        {"unreadable reply", true, "{\"data\":", ""},
        {"not a web address", true, R"({"data":{"url":"file:///etc/hostname"}})", ""},
        {"too large", true, R"({"data":{"url":"https://pictures.example/p.png"}})", big},
        {"not an image", true, R"({"data":{"url":"https://pictures.example/p.png"}})", "hello"},
    };
    auto client = std::make_unique<services::FakeHttpClient>();
    services::FakeHttpClient* http = client.get();
    engine.Services().Add<services::IHttpClient>(std::move(client));
    Settings().SetString(game::OnlineAddress::kServiceKey, "https://service.example");
    auto* database = game::DatabaseController::Instance(engine);
    // Logging in first gives the picture request an account to ask for; the fake answers with the
    // id u1.
    database->PassiveLoginInFacebook("token-1");
    ASSERT_TRUE(http->RespondOk(R"({"uid":"u1"})"));
    http->DeliverCompleted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database->GetFacebookProfilePicture();
        ASSERT_EQ(database->Picture(), game::DatabaseController::PictureState::Loading);
        // The latest request asks for the picture's address; its answer names the image, which is
        // then fetched by a second request.
        const services::HttpRequest& ask = http->Requests().back();
        EXPECT_NE(ask.url.find("/me/picture?redirect=false&width=100&height=100"), std::string::npos);
        if (c.addressOk) {
            ASSERT_TRUE(http->RespondOk(c.addressBody));
        } else {
            ASSERT_TRUE(http->RespondFailure("refused"));
        }
        http->DeliverCompleted();
        if (!c.image.empty()) {
            ASSERT_TRUE(http->RespondOk(c.image, "https://pictures.example/"));
            http->DeliverCompleted();
        }
        // Nothing is left open: for the rows without an image this shows that no second request is
        // waiting.
        EXPECT_EQ(http->OpenRequestCount(), 0u);
        EXPECT_EQ(database->Picture(), game::DatabaseController::PictureState::Failed);
        EXPECT_FALSE(std::filesystem::exists(database->PicturePath()));
    }
}

TEST_F(SettingsMenuTest, ASubscriptionCodeClosesTheSettingsHidesTheNewsletterButtonAndPays)
{
    auto client = std::make_unique<services::FakeHttpClient>();
    services::FakeHttpClient* http = client.get();
    engine.Services().Add<services::IHttpClient>(std::move(client));
    Settings().SetString(game::OnlineAddress::kServiceKey, "https://service.example");
    store->SetLevelState(1, 7, 1);
    // The gift-code popup's template, registered by the first scene in the game, and the web-service client.
    game::AccountPopupTemplates::Register(engine);
    engine.CreateObject("APIController")->AddComponent<game::APIController>();
    engine.Step();
    OpenMenu();
    game::SettingPanelController* panel = OpenSettings();
    ASSERT_TRUE(Shown(T::kNewsletterButton));
    ASSERT_TRUE(Tap(T::kGiftCodeButton));
    StepSeconds(0.3f);
    ASSERT_NE(engine.FindObjectOfType<game::GiftCodePanelController>(), nullptr);
    // The tap puts the focus in the field before the text is queued.
    ASSERT_TRUE(Tap(game::AccountPopupTemplates::kGiftField));
    engine.GetInput().QueueText("NEWS");
    StepFrames(2);
    auto* gift = engine.FindObjectOfType<game::GiftCodePanelController>();
    ASSERT_EQ(gift->giftCodeInput->Value(), "NEWS");
    ASSERT_TRUE(gift->sendBtn->interactable);
    ASSERT_TRUE(Tap(game::AccountPopupTemplates::kGiftSend));
    StepFrames(2);
    // Gift type 2 is the subscription; it carries a gift like any other, and its 5 rubies wait in
    // the reward popup.
    ASSERT_TRUE(http->RespondOk(R"({"code":0,"result":{"giftType":2,"gift":{"RubyAmount":5,"GoldAmount":0,)"
                                R"("UnlimitedEnergyTime":0,"ItemId":[],"ItemAmount":[]},"message":""}})"));
    http->DeliverCompleted();
    // One reply sets off the chain checked below: the subscription is stored, the newsletter
    // button hidden, the gift-code and settings popups closed, and the reward popup left on top.
    StepSeconds(0.5f);
    EXPECT_EQ(store->Subcribed(), 1);
    EXPECT_FALSE(Shown(T::kNewsletterButton));
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(Shown("SettingBoxBackdrop"));
    EXPECT_EQ(engine.FindObjectOfType<game::GiftCodePanelController>(), nullptr);
    ASSERT_NE(RewardPopup(), nullptr);
    EXPECT_EQ(Registry().GetCurrentUi(), UIType::RewardPanel);
}

}  // namespace
