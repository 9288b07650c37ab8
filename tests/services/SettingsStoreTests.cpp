/*
 * Checks which values SettingsStore carries through a reload, when it writes, and what it does
 * with damaged, unreadable or out-of-range input. Setters change values in memory, Save or Flush
 * writes them to settings.json, and the constructor of the next store reads them back. The
 * destructor also writes pending changes. Tests that plant their own file therefore destroy the
 * current store first, so that it cannot write over that file.
 */
#include "platform/services/SettingsStore.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "support/TempDir.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sys/stat.h>

namespace services {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // Destroys the current store before opening the new one, so pending changes reach the disk
    // before they are read. Afterwards m_store is null: a test has to use the returned store or
    // assign it back.
    std::unique_ptr<SettingsStore> Reload()
    {
        m_store.reset();
        return std::make_unique<SettingsStore>(m_files);
    }

    void WriteSettingsFile(const std::string& text)
    {
        // An ofstream does not create folders, so the data folder has to exist first.
        m_files.EnsureDataDirectory();
        std::ofstream(m_files.DataPath("settings.json"), std::ios::binary) << text;
    }

    tests::TempDir m_dir;
    Files m_files{m_dir / "data", m_dir / "resources"};
    // Declared last and so destroyed first: its final write still needs m_files and the temporary
    // folder.
    std::unique_ptr<SettingsStore> m_store = std::make_unique<SettingsStore>(m_files);
};

TEST_F(SettingsStoreTest, FloatsSurviveAReloadBitForBit)
{
    struct Case {
        const char* key;
        float value;
    };
    // "whole" must come back as a float although its value is a whole number, and the subnormal
    // must not be rounded to zero.
    const Case cases[] = {
        {"tenth", 0.1f},
        {"large", 123456.789f},
        {"negative zero", -0.0f},
        {"whole", 1.0f},
        {"third", 1.0f / 3.0f},
        {"max", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"smallest normal", std::numeric_limits<float>::min()},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
    };
    for (const Case& row : cases) {
        m_store->SetFloat(row.key, row.value);
    }
    ASSERT_TRUE(m_store->Save());

    auto reloaded = Reload();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.key);
        // Compares bits because -0.0f == 0.0f holds and would hide a lost sign. The default 42 is
        // not in the table, so a missing key cannot pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded->GetFloat(row.key, 42.0f)),
                  std::bit_cast<std::uint32_t>(row.value));
    }
}

TEST_F(SettingsStoreTest, IntegersAndStringsSurviveAReload)
{
    m_store->SetInt("min", std::numeric_limits<int>::min());
    m_store->SetInt("max", std::numeric_limits<int>::max());
    m_store->SetString("empty", "");
    m_store->SetString("name", "Chef \"Zoë\" 🍕\n");
    ASSERT_TRUE(m_store->Save());

    auto reloaded = Reload();
    EXPECT_EQ(reloaded->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(reloaded->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_TRUE(reloaded->HasKey("empty"));
    // A stored empty string is a value, so the default must not replace it.
    EXPECT_EQ(reloaded->GetString("empty", "default"), "");
    EXPECT_EQ(reloaded->GetString("name"), "Chef \"Zoë\" 🍕\n");
}

TEST_F(SettingsStoreTest, GettersReturnTheDefaultForMissingKeysAndOtherTypes)
{
    m_store->SetInt("int", 7);
    m_store->SetFloat("float", 0.5f);
    m_store->SetString("string", "text");

    struct Case {
        const char* key;
        int intResult;
        float floatResult;
        const char* stringResult;
    };
    // Nothing is converted between types: the integer 7 read as a float gives the default, not
    // 7.0. The defaults differ from all the stored values, so the two cannot be mistaken for each
    // other.
    const Case cases[] = {
        {"missing", -1, -1.0f, "default"},
        {"int", 7, -1.0f, "default"},
        {"float", -1, 0.5f, "default"},
        {"string", -1, -1.0f, "text"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(m_store->GetInt(row.key, -1), row.intResult);
        EXPECT_EQ(m_store->GetFloat(row.key, -1.0f), row.floatResult);
        EXPECT_EQ(m_store->GetString(row.key, "default"), row.stringResult);
    }
}

TEST_F(SettingsStoreTest, DeletedKeysStayDeletedAfterAReload)
{
    m_store->SetInt("kept", 1);
    m_store->SetInt("deleted", 2);
    m_store->DeleteKey("deleted");
    ASSERT_TRUE(m_store->Save());

    auto reloaded = Reload();
    EXPECT_TRUE(reloaded->HasKey("kept"));
    EXPECT_FALSE(reloaded->HasKey("deleted"));

    reloaded->DeleteAll();
    // Saved by hand, because the Reload below destroys only m_store and not this store.
    reloaded->Save();
    EXPECT_FALSE(Reload()->HasKey("kept"));
}

TEST_F(SettingsStoreTest, FlushWritesOnlyAfterAChange)
{
    const std::filesystem::path path = m_files.DataPath("settings.json");
    // With nothing changed, Flush reports success without even creating the file.
    EXPECT_TRUE(m_store->Flush());
    EXPECT_FALSE(m_files.Exists(path));

    m_store->SetInt("coins", 5);
    EXPECT_TRUE(m_store->HasUnsavedChanges());
    EXPECT_TRUE(m_store->Flush());
    EXPECT_FALSE(m_store->HasUnsavedChanges());
    EXPECT_EQ(Reload()->GetInt("coins"), 5);

    // Setting a value it already holds is no change.
    m_store = Reload();
    m_store->SetInt("coins", 5);
    EXPECT_FALSE(m_store->HasUnsavedChanges());
}

TEST_F(SettingsStoreTest, DestructionWritesPendingChanges)
{
    m_store->SetString("language", "de");
    // Nothing is saved by hand here; Reload destroys the store, and the destructor does the
    // writing.
    EXPECT_EQ(Reload()->GetString("language"), "de");
}

TEST_F(SettingsStoreTest, FailedSaveKeepsTheOldFileAndRetriesAfterTheNextChange)
{
    m_store->SetInt("level", 1);
    ASSERT_TRUE(m_store->Save());
    const std::optional<std::string> before = m_files.ReadFile(m_store->FilePath());

    m_files.SimulateWriteFailure(Files::WriteStage::Write);
    m_store->SetInt("level", 2);
    EXPECT_FALSE(m_store->Flush());
    EXPECT_EQ(m_files.ReadFile(m_store->FilePath()), before);
    // A failed write also clears the pending mark, so the same change is not tried again at every
    // Flush. The next real change sets it again.
    EXPECT_FALSE(m_store->HasUnsavedChanges());

    m_files.SimulateWriteFailure(std::nullopt);
    // Has to be a new value: the store already holds 2 in memory, so setting 2 again would be no
    // change and Flush would write nothing.
    m_store->SetInt("level", 3);
    EXPECT_TRUE(m_store->Flush());
    EXPECT_EQ(Reload()->GetInt("level"), 3);
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty)
{
    // An object cut short, two valid JSON texts that are no objects, and an empty file all count
    // as damaged.
    const char* damaged[] = {"{\"coins\": 5", "[1, 2, 3]", "\"just text\"", ""};
    const char* aside[] = {"settings.json.bad", "settings.json.bad.2", "settings.json.bad.3", "settings.json.bad.4"};
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(damaged[i]);
        // Destroyed before the file is planted, so the old store cannot write over it.
        m_store.reset();
        WriteSettingsFile(damaged[i]);
        engine::LogCapture log;

        m_store = std::make_unique<SettingsStore>(m_files);

        EXPECT_FALSE(m_store->HasKey("coins"));
        EXPECT_TRUE(log.Contains("damaged"));
        // The damaged file was moved, not copied, so its old path is free for the next save.
        EXPECT_FALSE(m_files.Exists(m_store->FilePath()));
        // Each damaged file is kept under its own name; none replaces an earlier one.
        EXPECT_TRUE(log.Contains(aside[i]));
        // Reads the earlier files again in each round: the third round checks ".bad", ".bad.2" and
        // ".bad.3".
        for (std::size_t j = 0; j <= i; ++j) {
            EXPECT_EQ(m_files.ReadFile(m_files.DataPath(aside[j])), damaged[j]);
        }
    }
    // The store must remain usable after the damage and save to the normal path again.
    m_store->SetInt("coins", 1);
    EXPECT_TRUE(m_store->Save());
    EXPECT_EQ(Reload()->GetInt("coins"), 1);
}

TEST_F(SettingsStoreTest, AFileThatExistsButCannotBeReadIsNeverOverwritten)
{
    struct Row {
        const char* name;
        void (*make)(const std::filesystem::path&);
    };
    // Both exist without being regular files. Simply opening a FIFO for reading would wait for a
    // writer, so the store has to get past it without hanging.
    const Row rows[] = {
        {"a FIFO", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_store.reset();
        const std::filesystem::path path = m_files.DataPath("settings.json");
        // Clears what the row before left at this path, which may be a FIFO or a folder.
        std::filesystem::remove_all(path);
        m_files.EnsureDataDirectory();
        row.make(path);
        engine::LogCapture log;

        m_store = std::make_unique<SettingsStore>(m_files);
        m_store->SetInt("LOGIN_TYPE", 2);

        EXPECT_TRUE(m_store->WritesBlocked());
        EXPECT_FALSE(m_store->Save());
        // Changes the value again, so that Flush has something pending and its failure comes from
        // the block.
        m_store->SetInt("LOGIN_TYPE", 1);
        EXPECT_FALSE(m_store->Flush());
        // An atomic write that went through would have renamed a regular file over the FIFO.
        EXPECT_FALSE(std::filesystem::is_regular_file(path));
        EXPECT_TRUE(log.Contains("exists but cannot be read"));
        // What cannot be read is not treated as damaged, so it is not moved aside either.
        EXPECT_FALSE(m_files.Exists(m_files.DataPath("settings.json.bad")));
        m_store.reset();  // the destructor's flush writes nothing either
        EXPECT_FALSE(std::filesystem::is_regular_file(path));
    }
}

TEST_F(SettingsStoreTest, NumbersBeyondTheirRangeSaturateOrAreDroppedButNeverWrap)
{
    m_store.reset();
    // 1e39 is beyond the largest float, about 3.4e38, and is clamped to it. The unsigned number is
    // 2^64 - 1, which would turn into -1 if it wrapped, so its key is dropped.
    WriteSettingsFile(R"({"event_time_stamp": 1e39, "low": -1e39, "huge_unsigned": 18446744073709551615})");

    auto store = Reload();

    EXPECT_EQ(store->GetFloat("event_time_stamp"), std::numeric_limits<float>::max());
    EXPECT_EQ(store->GetFloat("low"), std::numeric_limits<float>::lowest());
    EXPECT_FALSE(store->HasKey("huge_unsigned"));
    ASSERT_TRUE(store->Save());
    // Reload destroys only m_store, so this store has to be closed here.
    store.reset();
    // Saved as numbers, so the next run reads them again instead of dropping a null.
    auto again = Reload();
    EXPECT_EQ(again->GetFloat("event_time_stamp"), std::numeric_limits<float>::max());
    EXPECT_EQ(again->GetFloat("low"), std::numeric_limits<float>::lowest());
}

TEST_F(SettingsStoreTest, ValuesOfOtherKindsAreDroppedOneByOne)
{
    m_store.reset();
    // 5000000000 does not fit a 32-bit int and would wrap to 705032704, so the key is dropped.
    WriteSettingsFile(R"({"coins": 5, "list": [1], "none": null, "huge": 5000000000, "flag": true})");
    engine::LogCapture log;

    auto store = Reload();

    EXPECT_EQ(store->GetInt("coins"), 5);
    for (const char* key : {"list", "none", "huge", "flag"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->HasKey(key));
        // The quotes around the name tie the match to this very key.
        EXPECT_TRUE(log.Contains(std::string("'") + key + "'"));
    }
    // Single bad values do not make the whole file damaged, so it stays in place and "coins" is
    // still read.
    EXPECT_FALSE(m_files.Exists(m_files.DataPath("settings.json.bad")));
}

TEST_F(SettingsStoreTest, RefusesNonFiniteFloatsAndEmptyKeys)
{
    // Gives the key a good value first, to show that a refused one leaves it unchanged and does
    // not clear it.
    m_store->SetFloat("volume", 0.25f);
    engine::LogCapture log;

    m_store->SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    m_store->SetFloat("volume", std::numeric_limits<float>::infinity());
    m_store->SetInt("", 1);

    EXPECT_EQ(m_store->GetFloat("volume"), 0.25f);
    EXPECT_FALSE(m_store->HasKey(""));
    // One line for each refusal: not-a-number, infinity and the empty key.
    EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
}  // namespace services
