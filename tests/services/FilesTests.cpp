/*
 * Checks how Files confines paths to its data and resource folders, replaces files atomically,
 * keeps damaged files aside, clears leftovers and picks its default folders. Every fixture test
 * works on a data and a resources folder inside a temporary folder of its own. WriteText plants
 * input without going through Files; results are then read back through Files or listed with
 * FileNamesIn. Refused paths and failed writes are checked by log text as well as by the returned
 * value.
 */
#include "platform/services/Files.h"

#include "platform/engine/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace services {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, because an ofstream does not create them. Opening truncates, so
// writing to the same path again replaces the content.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Sorts because directory_iterator gives entries in no fixed order. Folders are listed too, but
// not what is inside them, and a missing directory throws.
std::vector<std::string> FileNamesIn(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FilesTest : public ::testing::Test {
protected:
    tests::TempDir m_dir;
    // Must stay below m_dir: members are initialised in declaration order, and both paths are
    // built from it.
    Files m_files{m_dir / "data", m_dir / "resources"};
};

TEST_F(FilesTest, DataPathRefusesPathsThatLeaveTheFolder)
{
    struct Case {
        const char* relative;
        bool accepted;
    };
    // "saves/../../outside" starts inside but climbs two levels, ending beside the data folder.
    // "saves/.." never leaves, yet it resolves to the data folder itself and so names no file; it
    // is refused, as is the empty path.
    const Case cases[] = {
        {"settings.json", true}, {"saves/slot1.json", true}, {"./settings.json", true},      {"", false},
        {"/etc/passwd", false},  {"../outside", false},      {"saves/../../outside", false}, {"saves/..", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.relative);
        // One capture for each row, so a refusal logged for an earlier row cannot satisfy the
        // check below.
        engine::LogCapture log;
        const fs::path path = m_files.DataPath(row.relative);
        if (row.accepted) {
            // Path equality compares element by element without normalising, so "./settings.json"
            // has to come back with its dot still in it.
            EXPECT_EQ(path, m_dir / "data" / row.relative);
        } else {
            EXPECT_TRUE(path.empty());
            EXPECT_TRUE(log.Contains("Refused data path"));
        }
    }
}

TEST_F(FilesTest, AtomicWriteCreatesFoldersReplacesContentAndLeavesNoTemporaryFile)
{
    const fs::path path = m_files.DataPath("saves/slot.json");

    // The first write finds no "saves" folder and covers creating it; the second finds a file and
    // covers replacing it.
    ASSERT_TRUE(m_files.WriteFileAtomic(path, "first"));
    ASSERT_TRUE(m_files.WriteFileAtomic(path, "second"));

    EXPECT_EQ(m_files.ReadFile(path), "second");
    // Comparing the whole listing catches a leftover temporary file under any name.
    EXPECT_EQ(FileNamesIn(path.parent_path()), std::vector<std::string>{"slot.json"});
}

TEST_F(FilesTest, FailedAtomicWriteKeepsTheOldFileAtEveryStage)
{
    const Files::WriteStage stages[] = {Files::WriteStage::Open, Files::WriteStage::Write, Files::WriteStage::Sync,
                                        Files::WriteStage::Rename};
    const fs::path path = m_files.DataPath("settings.json");
    ASSERT_TRUE(m_files.WriteFileAtomic(path, "old"));
    for (Files::WriteStage stage : stages) {
        SCOPED_TRACE(static_cast<int>(stage));
        engine::LogCapture log;
        // Each round replaces the stage set before. The setting outlives the write it breaks, so
        // it is cleared with nullopt after the loop before the write that should succeed.
        m_files.SimulateWriteFailure(stage);

        EXPECT_FALSE(m_files.WriteFileAtomic(path, "new"));

        EXPECT_EQ(m_files.ReadFile(path), "old");
        // Even a failure at Rename, the last stage listed, has to clean up its temporary file.
        EXPECT_EQ(FileNamesIn(path.parent_path()), std::vector<std::string>{"settings.json"});
        EXPECT_TRUE(log.Contains("the previous file is kept"));
    }
    m_files.SimulateWriteFailure(std::nullopt);
    EXPECT_TRUE(m_files.WriteFileAtomic(path, "new"));
    EXPECT_EQ(m_files.ReadFile(path), "new");
}

TEST_F(FilesTest, AtomicWriteOverAFolderFailsAndCleansUp)
{
    // A real failure that holds even for root: a file cannot be renamed over a folder.
    const fs::path path = m_files.DataPath("taken");
    // Creates "taken" as a folder on the way. The file inside shows afterwards that the failed
    // write left the folder's content alone.
    WriteText(path / "inside.txt", "kept");

    EXPECT_FALSE(m_files.WriteFileAtomic(path, "new"));

    EXPECT_EQ(m_files.ReadFile(path / "inside.txt"), "kept");
    EXPECT_EQ(FileNamesIn(m_dir / "data"), std::vector<std::string>{"taken"});
}

TEST_F(FilesTest, MoveAsideReplacesAnOlderFile)
{
    const fs::path path = m_files.DataPath("settings.json");
    const fs::path aside = m_files.DataPath("settings.json.bad");
    // Both files exist with different texts, so reading the aside file later tells which one
    // survived.
    WriteText(path, "damaged again");
    WriteText(aside, "damaged before");

    ASSERT_TRUE(m_files.MoveAside(path, aside));

    EXPECT_FALSE(m_files.Exists(path));
    EXPECT_EQ(m_files.ReadFile(aside), "damaged again");
}

TEST_F(FilesTest, KeepAsideGivesEveryDamagedFileANameOfItsOwn)
{
    const fs::path path = m_files.DataPath("data.dat");
    const char* contents[] = {"first damage", "second damage", "third damage"};
    // The first kept file gets plain ".bad" and numbering starts at 2, so the second becomes
    // "data.dat.bad.2".
    const char* expected[] = {"data.dat.bad", "data.dat.bad.2", "data.dat.bad.3"};
    for (std::size_t i = 0; i < std::size(contents); ++i) {
        SCOPED_TRACE(contents[i]);
        // Puts data.dat back each round, since KeepAside has just moved it away.
        WriteText(path, contents[i]);
        EXPECT_EQ(m_files.KeepAside(path), m_files.DataPath(expected[i]));
        EXPECT_FALSE(m_files.Exists(path));
    }
    // Runs after all three moves, so it would notice a later file that had replaced an earlier
    // one.
    for (std::size_t i = 0; i < std::size(contents); ++i) {
        EXPECT_EQ(m_files.ReadFile(m_files.DataPath(expected[i])), contents[i]);
    }
    // Taking the names also empties the list, which is why the next call returns nothing.
    EXPECT_EQ(m_files.TakeKeptAside(), (std::vector<std::string>{"data.dat.bad", "data.dat.bad.2", "data.dat.bad.3"}));
    EXPECT_TRUE(m_files.TakeKeptAside().empty());
    EXPECT_TRUE(m_files.KeepAside(m_files.DataPath("missing.dat")).empty());
}

TEST_F(FilesTest, StaleTemporaryFilesOfInterruptedWritesAreRemoved)
{
    // A name counts as stale when it has something in front of ".tmp." and exactly six letters or
    // digits after it. "data.dat.tmp.Ab3xY9" fits; "notes.tmp.txt" has just three characters there
    // and stays. All rows hold the same text, so the name alone decides.
    const struct {
        const char* name;
        bool removed;
    } rows[] = {
        {"data.dat.tmp.Ab3xY9", true},
        {"event_data.dat.tmp.000000", true},
        {"settings.json.tmp.zzzzzz", true},
        {"data.dat", false},
        {"data.dat.bad", false},
        {"data.dat.tmp.abc", false},     // not six characters
        {"data.dat.tmp.ab-cd!", false},  // not what mkstemp makes
        {"notes.tmp.txt", false},
        {".tmp.abcdef", false},  // no name in front
    };
    for (const auto& row : rows) {
        WriteText(m_files.DataPath(row.name), "x");
    }
    // The name fits the pattern, but a folder must be neither removed nor counted.
    fs::create_directories(m_files.DataPath("folder.tmp.abcdef"));

    // Three rows are marked as removed; counting the folder as well would give 4.
    EXPECT_EQ(m_files.RemoveStaleTemporaryFiles(), 3);

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(m_files.Exists(m_files.DataPath(row.name)), !row.removed);
    }
    EXPECT_TRUE(m_files.Exists(m_files.DataPath("folder.tmp.abcdef")));
}

TEST_F(FilesTest, MissingFilesReadAsNothingAndRemoveAsDone)
{
    const fs::path path = m_files.DataPath("nothing.json");

    EXPECT_FALSE(m_files.Exists(path));
    EXPECT_EQ(m_files.ReadFile(path), std::nullopt);
    // Removing a file that is not there succeeds, because the wanted state already holds.
    EXPECT_TRUE(m_files.Remove(path));

    WriteText(path, "x");
    EXPECT_TRUE(m_files.Remove(path));
    EXPECT_FALSE(m_files.Exists(path));
}

TEST_F(FilesTest, ResourceTextPrefersJsonThenText)
{
    WriteText(m_dir / "resources/levels/one.json", "json");
    WriteText(m_dir / "resources/levels/one.txt", "text");
    WriteText(m_dir / "resources/levels/two.txt", "only text");

    // Resource names carry no extension. "one" exists in both forms and the JSON wins; "two" falls
    // through to the text file.
    EXPECT_EQ(m_files.LoadResourceText("levels/one"), "json");
    EXPECT_EQ(m_files.LoadResourceText("levels/two"), "only text");
    EXPECT_EQ(m_files.LoadResourceText("levels/three"), std::nullopt);
}

TEST_F(FilesTest, ResourceLoadersRefuseTraversal)
{
    // Lies one level above the resources folder, so "../secret" would reach a real file. The empty
    // result therefore comes from the refusal, not from a missing file.
    WriteText(m_dir / "secret.json", "outside");
    engine::LogCapture log;

    EXPECT_EQ(m_files.LoadResourceText("../secret"), std::nullopt);
    EXPECT_TRUE(m_files.LoadResourceFolder("..").empty());
    EXPECT_TRUE(log.Contains("Refused resource path"));
}

TEST_F(FilesTest, ResourceFolderListsTextResourcesSortedByName)
{
    WriteText(m_dir / "resources/items/b.json", "B");
    WriteText(m_dir / "resources/items/a.txt", "A");
    WriteText(m_dir / "resources/items/c.txt", "C text");
    WriteText(m_dir / "resources/items/c.json", "C json");
    WriteText(m_dir / "resources/items/icon.png", "not a text resource");
    WriteText(m_dir / "resources/items/nested/d.json", "not directly in the folder");

    // Names lose their extension, and "c" appears once, with its JSON content, though both forms
    // exist. The image and the nested file are left out.
    const std::vector<std::pair<std::string, std::string>> expected = {{"a", "A"}, {"b", "B"}, {"c", "C json"}};
    EXPECT_EQ(m_files.LoadResourceFolder("items"), expected);
    EXPECT_TRUE(m_files.LoadResourceFolder("missing").empty());
}

TEST(FilesDefaultDataDirectory, FollowsTheEnvironment)
{
    struct Case {
        const char* name;
        std::optional<std::string> gameDataDir;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    // The override is used exactly as given. The XDG folder gets the game's own folder appended,
    // and HOME gets ".local/share" in between. A relative XDG path is skipped, so that row ends up
    // with the same result as the HOME row.
    const Case cases[] = {
        {"override wins", "/games/data", "/xdg", "/home/p", "/games/data"},
        {"empty override is ignored", "", "/xdg", "/home/p", "/xdg/restaurant-rush"},
        {"XDG data home", std::nullopt, "/xdg", "/home/p", "/xdg/restaurant-rush"},
        {"relative XDG is ignored", std::nullopt, "relative", "/home/p", "/home/p/.local/share/restaurant-rush"},
        {"home", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/restaurant-rush"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // All three variables are set for every row, so values from the machine running the test
        // do not decide the result.
        tests::ScopedEnv gameDataDir("GAME_DATA_DIR", row.gameDataDir);
        tests::ScopedEnv xdgDataHome("XDG_DATA_HOME", row.xdgDataHome);
        tests::ScopedEnv home("HOME", row.home);

        EXPECT_EQ(Files::DefaultDataDirectory(), row.expected);
    }
}

TEST(FilesDefaultResources, AreTheBuiltInDataFolder)
{
    const Files files;
    EXPECT_EQ(files.ResourcesRoot(), Files::DefaultResourcesRoot());
    // Needs the built-in data folder to be present where the test runs.
    EXPECT_TRUE(files.LoadResourceText("localization/en").has_value());
}

}  // namespace
}  // namespace services
