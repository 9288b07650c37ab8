/*
 * Runs the headless game inside the test process over a temporary data folder and checks what a
 * caller of the program would see: the exit code, the JSON summary on one stream, the messages on
 * the other and the files left on disk. A test takes its options from Headless(), changes what its
 * case needs, writes any files the run should find, and then calls Run. The whole run happens
 * inside that call, so files have to be in place before it. The test framework builds a new
 * fixture for each test, so no folder or stream text carries over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "game/data/GameData.h"
#include "game/data/SaveFileStream.h"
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

    void WriteDataFile(std::string_view name, std::string_view bytes)
    {
        // An output file stream does not create missing folders, so without this the write below
        // would be lost silently. Repeated calls are fine, as an existing folder is no error.
        std::filesystem::create_directories(folder / "data");
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before Run starts.
        std::ofstream(folder / "data" / name, std::ios::binary) << bytes;
    }

    // A missing file reads as an empty string, so comparing with non-empty bytes also shows that
    // the file still exists.
    std::string ReadDataFile(std::string_view name)
    {
        std::ifstream in(folder / "data" / name, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        return contents.str();
    }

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
    // The first newline must also be the last character: for "{}\n" both sides are 2.
    ASSERT_EQ(line.find('\n'), line.size() - 1) << "exactly one line: " << line;
    const auto summary = nlohmann::json::parse(line);
    EXPECT_EQ(summary["frames"], 120);
    // The run steps 60 frames per game second, so 120 frames make 2.0.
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
    // No frame count is set here, so the seconds decide: 0.5 * 60 = 30.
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
    // The quotes are part of the search, so the word Play elsewhere in the messages would not fail
    // this.
    EXPECT_EQ(err.str().find("'Play'"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, QuittingAtTheLoginScreenKeepsBothSaveFiles)
{
    // A played folder: stage counts and machine levels in both stores.
    game::GameData progress =
        game::GameData::FromJsonText(R"({"gold":120,"levelStates":[{"chapterId":1,"id":1,"level":2}]})");
    game::GameData events = game::GameData::FromJsonText(
        R"({"levelStates":[{"chapterId":51,"id":1,"level":3}],"machineStates":[{"id":5105,"level":3}]})");
    // The encoded bytes are kept so the files can be compared byte for byte after the run; a save
    // that dropped a level or machine would differ.
    const std::string progressBytes = game::SaveFileStream::Encode(progress.ToJsonText());
    const std::string eventBytes = game::SaveFileStream::Encode(events.ToJsonText());
    WriteDataFile("data.dat", progressBytes);
    WriteDataFile("event_data.dat", eventBytes);
    app::Options options = Headless();
    options.frames = 120;  // from the first scene to Login, then the run quits

    ASSERT_EQ(Run(options), 0) << err.str();

    EXPECT_EQ(nlohmann::json::parse(out.str())["scene"], "Login");
    EXPECT_EQ(ReadDataFile("event_data.dat"), eventBytes);
    EXPECT_EQ(ReadDataFile("data.dat"), progressBytes);
}

TEST_F(HeadlessRunnerTest, ADataFolderThatIsAFileIsRefusedBeforeAnythingStarts)
{
    // Called for its side effect of creating the data folder, which the direct write below needs.
    WriteDataFile("placeholder", "");
    const std::filesystem::path file = folder / "data" / "notes.txt";
    std::ofstream(file) << "not a folder";
    app::Options options = Headless();
    options.dataDir = file;
    options.frames = 10;

    EXPECT_NE(Run(options), 0);

    EXPECT_NE(err.str().find("is not a folder"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(ReadDataFile("notes.txt"), "not a folder");
}

TEST_F(HeadlessRunnerTest, TemporaryFilesOfInterruptedWritesAreRemovedAtStart)
{
    // Both leftovers have ".tmp." and a suffix after the real file name; notes.txt has neither and
    // must survive.
    WriteDataFile("data.dat.tmp.Qx81Za", "half a save");
    WriteDataFile("settings.json.tmp.000aaa", "{");
    WriteDataFile("notes.txt", "the player's own");
    app::Options options = Headless();
    options.frames = 1;

    ASSERT_EQ(Run(options), 0) << err.str();

    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "data.dat.tmp.Qx81Za"));
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "settings.json.tmp.000aaa"));
    EXPECT_EQ(ReadDataFile("notes.txt"), "the player's own");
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
