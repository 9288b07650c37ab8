/*
 * Checks the loading screen: which tip it shows, how it counts play days, and how its bar, fade
 * and spinner move. Most tests load the real scene additively over the store fixture, with
 * settings, resources and clock prepared beforehand, because the tip is picked while the screen
 * starts. The choice of list and the handling of a bad date are also tested by calling TipAndTrick
 * directly. The last test leaves the fixture aside and reads the tips and English texts that ship
 * with the game.
 */
#include "game/core/TipAndTrick.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "data/StoreFixture.h"
#include "game/core/LoadingSceneController.h"
#include "game/scenes/LoadingScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Files.h"
#include "platform/services/Localization.h"
#include "support/TempDir.h"

namespace game {
namespace {

using Group = TipAndTrick::TipGroup;

constexpr double kSecondsPerDay = 24.0 * 60.0 * 60.0;

// The real "Loading" scene over the stores' services, with English texts holding one tip key.
class LoadingScreenTest : public tests::StoreFixture {
protected:
    LoadingScreenTest()
    {
        WriteResource("localization/en", R"({"tip_key": "A localised tip"})");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        engine.Scenes().Register(std::string(LoadingScene::kName), LoadingScene::Build);
    }

    // Loads the loading screen, lets its tip start, and removes it again.
    std::string ShowLoadingScreen()
    {
        // Additive loading leaves the scene already open in place, so the loading screen can be
        // removed again without needing another scene to go to.
        engine.Scenes().LoadScene(std::string(LoadingScene::kName), engine::LoadSceneMode::Additive);
        engine.Step();
        const engine::Object* tip = engine.FindObject("Tip");
        // The fallback text differs from the single space of an empty tip, so a missing label
        // cannot pass for a blank line.
        const std::string shown = tip ? tip->GetComponent<engine::Text>()->text : std::string("(no tip label)");
        engine.Scenes().UnloadSceneAsync(std::string(LoadingScene::kName));
        // The unload is asynchronous; this step lets it go through, so that the next call does not
        // find the old "Tip" object by name.
        engine.Step();
        return shown;
    }

    // Unlike ShowLoadingScreen, this leaves the scene loaded. A caller that loads it again in the
    // same test has to unload it first, or lookups by name could find the older copy.
    LoadingSceneController& LoadScreen()
    {
        engine.Scenes().LoadScene(std::string(LoadingScene::kName), engine::LoadSceneMode::Additive);
        engine.Step();
        return *engine.FindObjectOfType<LoadingSceneController>();
    }

    // The stored date carries a time part that is fixed at midnight, so two screens on one day
    // compare as equal.
    std::string TodayText() { return services::WallClock::Format(Clock().Today(), "yyyy/MM/dd") + " 00:00:00"; }
};

TEST_F(LoadingScreenTest, ListIsChosenByPlayDaysSpendingAndTheDraw)
{
    struct Case {
        int days;
        float iapValue;
        float r;
        Group expected;
    };
    // The rows sit on both sides of each limit. Up to day 7 a draw of 0.7 still gives NewUser and
    // 0.71 moves on; on day 8 the same 0.7 gives CasualUser. From day 16 spending decides: nothing
    // spent gives None whatever the draw, while 4.99 gives CasualUser at 0.3 and PaidUser at 0.31.
    const Case cases[] = {
        {0, 0.0f, 0.0f, Group::NewUser},      {7, 0.0f, 0.7f, Group::NewUser},
        {7, 0.0f, 0.71f, Group::CasualUser},  {8, 0.0f, 0.7f, Group::CasualUser},
        {15, 9.99f, 0.71f, Group::PaidUser},  {16, 0.0f, 0.0f, Group::None},
        {40, 0.0f, 1.0f, Group::None},        {16, 4.99f, 0.3f, Group::CasualUser},
        {16, 4.99f, 0.31f, Group::PaidUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.days) + ", spent " + std::to_string(c.iapValue) + ", r " +
                     std::to_string(c.r));
        EXPECT_EQ(TipAndTrick::ChooseGroup(c.days, c.iapValue, c.r), c.expected);
    }
}

TEST_F(LoadingScreenTest, TipLineShowsAnEntryOrASingleSpace)
{
    struct Case {
        const char* name;
        std::optional<const char*> tips;  // nullopt: no tips text at all
        int days;
        float iapValue;
        const char* expected;
    };
    // The draw is random here, so each list that a row's player could be given holds the same
    // content. On day 3 that is NewUser or CasualUser, on day 30 with money spent CasualUser or
    // PaidUser. The day 16 row has "x" in all three lists and still expects a space, because no
    // list is chosen.
    const Case cases[] = {
        {"one entry in every list", R"({"NewUser":["Same"],"CasualUser":["Same"],"PaidUser":["Same"]})", 3, 0.0f,
         "Same"},
        {"a long-time player who paid", R"({"NewUser":[],"CasualUser":["Same"],"PaidUser":["Same"]})", 30, 2.0f,
         "Same"},
        {"a long-time player who never paid", R"({"NewUser":["x"],"CasualUser":["x"],"PaidUser":["x"]})", 16,
         0.0f, " "},
        {"empty lists", R"({"NewUser":[],"CasualUser":[],"PaidUser":[]})", 3, 0.0f, " "},
        {"only empty entries", R"({"NewUser":[""],"CasualUser":[""]})", 3, 0.0f, " "},
        {"a text that is not JSON", "NewUser: tips", 3, 0.0f, " "},
        {"no tips text", std::nullopt, 3, 0.0f, " "},
        {"an entry that is a text key", R"({"NewUser":["tip_key"],"CasualUser":["tip_key"]})", 3, 0.0f,
         "A localised tip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tips) {
            WriteResource(TipAndTrick::kTipsText, *c.tips);
        } else {
            // The resource written by the previous row would otherwise still be there, and this
            // row would show its tip.
            RemoveResource(TipAndTrick::kTipsText);
        }
        Settings().SetInt(TipAndTrick::kTotalDayPlayKey, c.days);
        // With today as the last date the screen counts no new day, so the list is chosen for
        // exactly the number of days in the row.
        Settings().SetString(TipAndTrick::kLastDateKey, TodayText());
        Settings().SetFloat("user_iap_value", c.iapValue);
        EXPECT_EQ(ShowLoadingScreen(), c.expected);
    }
}

TEST_F(LoadingScreenTest, PlayDaysCountEachNewDayOnce)
{
    WriteResource(TipAndTrick::kTipsText, R"({"NewUser":["Tip"],"CasualUser":["Tip"]})");
    ASSERT_FALSE(Settings().HasKey(TipAndTrick::kTotalDayPlayKey));

    // Screens 1 and 2 fall on the first day and leave 0. The clock moves a day before screen 3,
    // giving 1; screen 4 is on that same day and adds nothing; another day before screen 5 gives
    // 2.
    const int expectedDays[] = {0, 0, 1, 1, 2};
    const bool nextDayBefore[] = {false, false, true, false, true};
    for (std::size_t i = 0; i < std::size(expectedDays); ++i) {
        SCOPED_TRACE("loading screen " + std::to_string(i + 1));
        if (nextDayBefore[i]) {
            Clock().Advance(kSecondsPerDay);
        }
        ShowLoadingScreen();
        // The default of -1 tells a key that was never written from a stored count of 0, which the
        // first screen must write.
        EXPECT_EQ(Settings().GetInt(TipAndTrick::kTotalDayPlayKey, -1), expectedDays[i]);
        EXPECT_EQ(Settings().GetString(TipAndTrick::kLastDateKey), TodayText());
    }
}

TEST_F(LoadingScreenTest, UnreadableLastDateIsReplacedByTodayWithoutCountingADay)
{
    Settings().SetInt(TipAndTrick::kTotalDayPlayKey, 4);
    Settings().SetString(TipAndTrick::kLastDateKey, "yesterday-ish");

    // A date that cannot be read gives no way to tell whether a day has passed, so the count stays
    // at 4 and today's date becomes the new starting point.
    EXPECT_EQ(TipAndTrick::CountPlayDay(Settings(), Clock().Today()), 4);
    EXPECT_EQ(Settings().GetString(TipAndTrick::kLastDateKey), TodayText());
    EXPECT_TRUE(log.Contains("is no date"));
}

TEST_F(LoadingScreenTest, BarAndMaskShowTheFillWithinZeroToOne)
{
    struct Case {
        float fill;
        float shown;
    };
    // Values outside the range are clamped. NaN needs its own row because comparisons with it are
    // false, so a plain clamp would let it through to the bar and the mask width.
    const Case cases[] = {{0.0f, 0.0f},  {0.5f, 0.5f}, {1.0f, 1.0f},
                          {-0.5f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    LoadingSceneController& loading = LoadScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        loading.UpdateLoadingBar(c.fill);
        EXPECT_FLOAT_EQ(loading.loadingForground->fillAmount, c.shown);
        EXPECT_FLOAT_EQ(loading.loadingMask->sizeDelta.x, c.shown * LoadingSceneController::kMaskWidth);
        EXPECT_FLOAT_EQ(loading.loadingMask->sizeDelta.y, LoadingSceneController::kMaskHeight);
    }
}

TEST_F(LoadingScreenTest, FadeClearsBarBackgroundAndTipInAQuarterSecondAlsoWhenTheGameIsFrozen)
{
    LoadingSceneController& loading = LoadScreen();
    // The fade has to finish while the game clock stands still, so its tween must run on unscaled
    // time; otherwise the alphas would stay where they were.
    engine.Time().SetTimeScale(0.0f);

    EXPECT_FLOAT_EQ(loading.FadeOutScene(), LoadingSceneController::kFadeDuration);
    EXPECT_TRUE(engine.Tweens().IsKeyRunning(std::string(LoadingSceneController::kFadeTweenKey)));
    StepSeconds(LoadingSceneController::kFadeDuration);

    EXPECT_FLOAT_EQ(loading.loadingForground->color.a, 0.0f);
    EXPECT_FLOAT_EQ(loading.loadingBackground->color.a, 0.0f);
    EXPECT_FLOAT_EQ(loading.tmpTip->color.a, 0.0f);
}

TEST_F(LoadingScreenTest, SpinnerTurnsClockwiseOnTheGameClock)
{
    struct Case {
        const char* name;
        float timeScale;
        float degrees;
    };
    // Half a second giving -50 degrees means 100 degrees a second, with negative angles turning
    // clockwise. At a time scale of 0 the angle must not move.
    const Case cases[] = {{"running", 1.0f, -50.0f}, {"frozen", 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScreen();
        engine::Object* spinner = engine.FindObject("Spinner");
        ASSERT_NE(spinner, nullptr);
        // The step inside LoadScreen may already have turned the spinner, so the angle is set to
        // zero before measuring.
        spinner->SetLocalRotation(0.0f);
        engine.Time().SetTimeScale(c.timeScale);
        StepSeconds(0.5f);
        EXPECT_NEAR(spinner->LocalRotation(), c.degrees, 0.01f);
        engine.Scenes().UnloadSceneAsync(std::string(LoadingScene::kName));
        engine.Step();
    }
}

TEST(ShippedTips, EveryListHasTipsAndEveryTipHasAnEnglishText)
{
    // The data directory is an empty temporary one, while the resources come from the default
    // root, so the test sees the shipped texts and no player's files.
    tests::TempDir dataDir;
    const services::Files files(dataDir.Path(), services::Files::DefaultResourcesRoot());
    const services::Localization english(files);
    const std::optional<std::string> text = files.LoadResourceText(TipAndTrick::kTipsText);
    ASSERT_TRUE(text.has_value());
    const std::optional<TipList> tips = TipList::FromJson(*text);
    ASSERT_TRUE(tips.has_value());

    for (const auto* list : {&tips->NewUser, &tips->CasualUser, &tips->PaidUser}) {
        EXPECT_FALSE(list->empty());
        for (const std::string& entry : *list) {
            // Shipped entries are text keys, not finished sentences. A key without an English text
            // would put the bare key on the screen.
            EXPECT_TRUE(english.HasKey(entry)) << entry;
        }
    }
}

}  // namespace
}  // namespace game
