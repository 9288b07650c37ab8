/*
 * Checks how command-line arguments become an Options value, which limits on a run follow from it,
 * and where the game data folder is taken from. The parsing tests are tables: each row is an
 * argument list without the program name, paired with either the complete Options it must yield or
 * a piece of the error it must cause. Accepted rows are compared as whole objects, so an option
 * that disturbs an unrelated field fails too. The frame limit and data folder tests skip parsing
 * and set the fields directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Options.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using app::Options;

// Starts from default Options and applies one change, so a table row states just the fields that
// differ from the defaults. The parameter is a plain function pointer, which means the lambdas
// passed in cannot capture anything.
Options With(void (*change)(Options&))
{
    Options options;
    change(options);
    return options;
}

TEST(OptionsTest, ReadsEveryOption)
{
    const struct {
        std::vector<std::string> args;
        Options expected;
    } cases[] = {
        {{}, Options{}},
        {{"--headless", "--frames", "120"}, With([](Options& o) {
             o.headless = true;
             o.frames = 120;
         })},
        {{"--data-dir", "/tmp/d", "--seed", "42", "--scene", "Start", "--seconds", "2.5", "--screenshot", "out/s.png"},
         With([](Options& o) {
             o.dataDir = "/tmp/d";
             o.seed = 42;
             o.scene = "Start";
             o.seconds = 2.5;
             o.screenshot = "out/s.png";
         })},
        {{"--tap", "Play", "--tap=Close", "--frames=30"}, With([](Options& o) {
             // A repeated option adds to the list in the order given, and the separate and the "="
             // spelling can be mixed: "--tap Play --tap=Close" gives Play, then Close.
             o.taps = {"Play", "Close"};
             o.frames = 30;
         })},
        {{"--help"}, With([](Options& o) { o.help = true; })},
        {{"--clock", "1805112000"}, With([](Options& o) { o.clock = 1805112000.0; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Options parsed;
        std::string error;
        // ASSERT leaves the whole test at the first refused row, since comparing the fields after
        // a failed parse would say nothing useful.
        ASSERT_TRUE(Options::Parse(c.args, parsed, error)) << error;
        EXPECT_EQ(parsed, c.expected);
    }
}

TEST(OptionsTest, RefusesBadArgumentsWithAMessage)
{
    // The second column is a fragment, not the full message, so wording may change as long as the
    // offending option or the reason stays in it.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"level1"}, "level1"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seed", "abc"}, "--seed"},
        {{"--clock", "-5"}, "--clock"},
        {{"--headless=yes"}, "takes no value"},
        {{"--tap", ""}, "--tap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Options parsed;
        std::string error;
        // EXPECT rather than ASSERT, so one wrongly accepted row does not hide the results of the
        // rows after it.
        EXPECT_FALSE(Options::Parse(c.args, parsed, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(OptionsTest, HeadlessRunsStopAtTheDefaultFrameCountUnlessToldOtherwise)
{
    Options headless;
    headless.headless = true;
    EXPECT_EQ(headless.FrameLimit(), Options::kDefaultHeadlessFrames);

    // Copying the headless options keeps that flag set, so the explicit count of 5 is seen to win
    // over the default.
    Options counted = headless;
    counted.frames = 5;
    EXPECT_EQ(counted.FrameLimit(), 5u);

    Options timed = headless;
    timed.seconds = 1.0;
    // A time limit replaces the default frame count: with seconds set and no frames, no frame
    // limit remains.
    EXPECT_EQ(timed.FrameLimit(), std::nullopt);

    EXPECT_EQ(Options{}.FrameLimit(), std::nullopt);  // a window runs until closed
}

TEST(OptionsTest, ReadsTheBotOptions)
{
    const struct {
        std::vector<std::string> args;
        Options expected;
    } cases[] = {
        {{"--bot", "--level", "1-1"}, With([](Options& o) {
             // The arguments hold no --headless here, yet the flag is expected: --bot switches it
             // on by itself.
             o.bot = o.headless = true;
             o.level = Options::LevelRef{1, 1};
         })},
        {{"--headless", "--bot", "--level=12-15", "--stage=3", "--seed", "9"}, With([](Options& o) {
             o.bot = o.headless = true;
             o.level = Options::LevelRef{12, 15};
             o.stage = 3;
             o.seed = 9;
         })},
        {{"--stage", "0", "--level", "51-2", "--bot", "--frames", "100"}, With([](Options& o) {
             o.bot = o.headless = true;
             o.level = Options::LevelRef{51, 2};
             // Zero is a valid stage, the lowest of the accepted 0 to 3.
             o.stage = 0;
             o.frames = 100;
         })},
        {{"--bot", "--upgraded", "--level", "3-20"}, With([](Options& o) {
             o.bot = o.headless = o.upgraded = true;
             o.level = Options::LevelRef{3, 20};
         })},
        {{"--journey", "--until", "4", "--seed=3"}, With([](Options& o) {
             // Like --bot, --journey implies headless.
             o.journey = o.headless = true;
             o.until = 4;
             o.seed = 3;
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Options parsed;
        std::string error;
        ASSERT_TRUE(Options::Parse(c.args, parsed, error)) << error;
        EXPECT_EQ(parsed, c.expected);
    }
    // A bot run ends with its level, not at the headless default.
    Options bot;
    bot.headless = bot.bot = true;
    EXPECT_EQ(bot.FrameLimit(), std::nullopt);
    Options journey;
    journey.headless = journey.journey = true;
    EXPECT_EQ(journey.FrameLimit(), std::nullopt);
}

TEST(OptionsTest, RefusesBadBotOptionsWithAMessage)
{
    // Rows for a bad level or stage are otherwise complete bot runs, so the bad value is the only
    // thing to refuse. In the last row both modes have what they need, leaving just their
    // combination as the error.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bot"}, "--bot needs --level"},
        {{"--bot=1", "--level", "1-1"}, "takes no value"},
        {{"--bot", "--level"}, "needs a value"},
        {{"--bot", "--level", "1"}, "C-L"},
        {{"--bot", "--level", "1-"}, "C-L"},
        {{"--bot", "--level", "0-3"}, "C-L"},
        {{"--bot", "--level", "1-x"}, "C-L"},
        {{"--bot", "--level", "-1-2"}, "C-L"},
        {{"--bot", "--level", "1-2-3"}, "C-L"},
        {{"--bot", "--level", "1-1", "--stage", "4"}, "0 to 3"},
        {{"--bot", "--level", "1-1", "--stage", "-1"}, "0 to 3"},
        {{"--bot", "--level", "1-1", "--stage", ""}, "0 to 3"},
        {{"--level", "1-1"}, "--level needs --bot"},
        {{"--stage", "1"}, "--stage needs --bot"},
        {{"--upgraded"}, "--upgraded needs --bot"},
        {{"--bot", "--level", "1-1", "--upgraded=yes"}, "takes no value"},
        {{"--journey"}, "--journey needs --until"},
        {{"--until", "2"}, "--until needs --journey"},
        {{"--journey", "--until", "0"}, "from 1 to 99"},
        {{"--journey", "--until", "two"}, "from 1 to 99"},
        {{"--journey", "--until", "2", "--bot", "--level", "1-1"}, "runs of their own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Options parsed;
        std::string error;
        EXPECT_FALSE(Options::Parse(c.args, parsed, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(OptionsTest, DataDirectoryComesFromTheOptionElseTheEnvironment)
{
    tests::TempDir folder;
    // Declared after the folder and therefore destroyed before it, so the variable's scope ends
    // while the directory object still exists.
    tests::ScopedEnv env("GAME_DATA_DIR", folder.Path().string());
    EXPECT_EQ(app::Application::DataDirectory(Options{}), folder.Path());
    // The variable is still set at this point, which shows that the option takes precedence over
    // it.
    EXPECT_EQ(app::Application::DataDirectory(With([](Options& o) { o.dataDir = "/tmp/chosen"; })), "/tmp/chosen");
}

}  // namespace
