#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "support/TempDir.h"

namespace {

class HeadlessRunnerTest : public ::testing::Test {
protected:
    app::Options Headless()
    {
        app::Options options;
        options.headless = true;
        options.dataDir = folder / "data";
        return options;
    }

    int Run(const app::Options& options) { return app::HeadlessRunner::Run(options, out, err); }

    tests::TempDir folder;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(HeadlessRunnerTest, RunsTheFramesAskedAndWritesTheScreenshot)
{
    app::Options options = Headless();
    options.frames = 120;
    options.screenshot = folder / "shots" / "start.png";

    ASSERT_EQ(Run(options), 0) << err.str();

    const std::string line = out.str();
    ASSERT_EQ(line.find('\n'), line.size() - 1) << "exactly one line: " << line;
    const auto summary = nlohmann::json::parse(line);
    EXPECT_EQ(summary["frames"], 120);
    EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 2.0);
    // Two seconds are enough for the start-up to open the login scene.
    EXPECT_EQ(summary["scene"], "Login");
    ASSERT_TRUE(std::filesystem::exists(*options.screenshot));
    EXPECT_GT(std::filesystem::file_size(*options.screenshot), 1000u);
}

TEST_F(HeadlessRunnerTest, StopsAfterTheGameSecondsAsked)
{
    app::Options options = Headless();
    options.seconds = 0.5;

    ASSERT_EQ(Run(options), 0) << err.str();
    const auto summary = nlohmann::json::parse(out.str());
    EXPECT_EQ(summary["frames"], 30);
    EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 0.5);
}

TEST_F(HeadlessRunnerTest, ReportsTapsWhoseObjectNeverAppeared)
{
    app::Options options = Headless();
    options.frames = 120;
    options.taps = {"Play", "NoSuchButton"};

    ASSERT_EQ(Run(options), 0);
    EXPECT_NE(err.str().find("NoSuchButton"), std::string::npos);
    EXPECT_EQ(err.str().find("'Play'"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, UnknownSceneIsAUsageError)
{
    app::Options options = Headless();
    options.scene = "Nowhere";

    EXPECT_EQ(Run(options), 2);
    EXPECT_NE(err.str().find("Nowhere"), std::string::npos);
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
