/*
 * Tests the save file at two levels: the byte stream that wraps a JSON text, and the progress
 * store that keeps data.dat in that form. The stream tests call Encode and Decode directly and
 * damage good output at chosen offsets. The store tests put their data.dat in the temporary folder
 * before loading, then compare the live record with the disk. ReadRecordBytes decodes the file
 * afresh for this, so a wrong write cannot hide behind the record in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "data/StoreFixture.h"
#include "game/data/GameData.h"
#include "game/data/SaveFileStream.h"

namespace {

using game::DataController;
using game::GameData;
using game::SaveFileStream;

// Built from a pair of iterators, so zero bytes inside the list are kept; a string made from a
// plain literal would end at the first one, which here is the very first byte of a stream.
std::string Bytes(std::initializer_list<unsigned char> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The record inside a save file as written.
GameData ReadRecordBytes(const std::string& bytes)
{
    std::string error;
    const std::optional<std::string> text = SaveFileStream::Decode(bytes, error);
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed decode is
    // recorded and the function goes on with "{}" instead of reading an empty optional.
    EXPECT_TRUE(text.has_value()) << error;
    return GameData::FromJsonText(text.value_or("{}"));
}

TEST(SaveFileStreamTest, AnEightByteTextHasTheStreamLayout)
{
    // 17 header bytes, the record byte 0x06 with four more bytes, one length byte, the text and
    // the end byte 0x0B: 17 + 5 + 1 + 8 + 1 = 32. The offsets used by the tests below follow from
    // this: 17 for the record byte, 22 for the first length byte.
    const std::string expected =
        Bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x06, 0x01, 0x00, 0x00, 0x00, 0x08}) +
        "{\"a\":12}" + Bytes({0x0B});

    const std::string bytes = SaveFileStream::Encode("{\"a\":12}");

    EXPECT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes, expected);
    std::string error;
    EXPECT_EQ(SaveFileStream::Decode(bytes, error), std::optional<std::string>("{\"a\":12}"));
}

TEST(SaveFileStreamTest, AThreeHundredByteTextHasTwoLengthBytes)
{
    const std::string text(300, 'x');
    const std::string bytes = SaveFileStream::Encode(text);

    ASSERT_EQ(bytes.size(), 22u + 2u + 300u + 1u);
    // The length is stored seven bits at a time, lowest first, with the high bit set while more
    // bytes follow. 300 is 2 * 128 + 44, so the bytes are 44 + 0x80 = 0xAC and then 0x02.
    EXPECT_EQ(static_cast<unsigned char>(bytes[22]), 0xAC);
    EXPECT_EQ(static_cast<unsigned char>(bytes[23]), 0x02);
    EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 0x0B);
    std::string error;
    EXPECT_EQ(SaveFileStream::Decode(bytes, error), std::optional<std::string>(text));
}

TEST(SaveFileStreamTest, BytesAfterTheEndRecordAreIgnored)
{
    const std::string bytes = SaveFileStream::Encode("{}") + "tail of an older, longer save";
    std::string error;
    EXPECT_EQ(SaveFileStream::Decode(bytes, error), std::optional<std::string>("{}"));
}

TEST(SaveFileStreamTest, BrokenStreamsAreRefusedWithAReason)
{
    const std::string good = SaveFileStream::Encode("{\"a\":12}");
    std::string wrongHeader = good;
    // Offset 9 lies inside the 17 header bytes, where a good stream has 0x01.
    wrongHeader[9] = 0x02;
    std::string notText = good;
    notText[17] = 0x07;
    std::string noEnd = good;
    noEnd.back() = 0x0C;
    // Six length bytes with the high bit set: more than a 32-bit length can hold.
    const std::string longPrefix = good.substr(0, 22) + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}) + "x" + Bytes({0x0B});
    // A length far past the end of the file.
    const std::string pastEnd = good.substr(0, 22) + Bytes({0xFF, 0xFF, 0x7F}) + "{}" + Bytes({0x0B});
    // The prefix runs into the end of the file.
    const std::string cutPrefix = good.substr(0, 22) + Bytes({0x80, 0x80});

    struct Row {
        const char* name;
        std::string bytes;
    };
    // Each row breaks one stage of the decoding. With three bytes cut off, six of the eight text
    // bytes remain while the prefix still says eight. FF FF 7F is a well-formed prefix for
    // 2097151, but only three bytes follow it. In the last row both prefix bytes announce another
    // one that never comes.
    const Row rows[] = {
        {"empty", ""},
        {"shorter than the header", good.substr(0, 10)},
        {"wrong header", wrongHeader},
        {"root is not a text", notText},
        {"end record missing", noEnd},
        {"text cut off", good.substr(0, good.size() - 3)},
        {"length prefix too long", longPrefix},
        {"length past the end", pastEnd},
        {"length prefix cut off", cutPrefix},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared inside the loop, so a reason left by an earlier row cannot satisfy the check
        // for this one.
        std::string error;
        EXPECT_FALSE(SaveFileStream::Decode(row.bytes, error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

class SaveFileTest : public tests::StoreFixture {
protected:
    // The neighbours must be there before a test starts its store, because the store calls them.
    SaveFileTest() { AddNeighbours(); }

    DataController& LoadedStore()
    {
        // Starting the store is separate from loading, and a test that needs a file on disk must
        // write it before calling this.
        DataController& store = StartStore();
        store.LoadLocalData();
        return store;
    }
};

TEST_F(SaveFileTest, FirstRunWritesANewSave)
{
    ASSERT_FALSE(DataFileExists("data.dat"));
    DataController& store = LoadedStore();

    ASSERT_TRUE(DataFileExists("data.dat"));
    const GameData saved = ReadRecordBytes(ReadDataFile("data.dat"));
    // Comparing the JSON texts covers the whole record; the checks below then pin single values to
    // the fixture's configuration, such as three items and two machines.
    EXPECT_EQ(saved.ToJsonText(), store.gameData.ToJsonText());
    EXPECT_EQ(saved.energy, 5);
    EXPECT_EQ(saved.itemStates.size(), 3u);
    EXPECT_EQ(saved.machineStates.size(), 2u);
    EXPECT_EQ(saved.levelStates.size(), 3u);
    EXPECT_EQ(saved.achivementDatas.ListAchivementData.size(), 2u);
    EXPECT_DOUBLE_EQ(saved.energyTimeStamp, TimeBaseNow());
}

TEST_F(SaveFileTest, UnreadableFilesAreMovedAsideAndANewSaveIsWritten)
{
    struct Row {
        const char* name;
        std::string bytes;
    };
    const Row rows[] = {
        {"empty file", ""},
        {"not a stream", "just some text that is no save"},
        {"damaged JSON", SaveFileStream::Encode("{\"gold\":12,")},
        {"JSON that is no record", SaveFileStream::Encode("[1,2,3]")},
    };
    DataController& store = StartStore();
    // A damaged file of an earlier run may be the one that held the real progress: it is never replaced.
    WriteDataFile("data.dat.bad", "older damage");
    // The plain .bad name is already taken by the file above, so the copies are numbered from 2:
    // the first row lands in data.dat.bad.2 and the fourth in data.dat.bad.5.
    int copy = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteDataFile("data.dat", row.bytes);
        log.Clear();
        // Leaves a value in memory that no row contains, so the zero expected below proves that
        // the load replaced the live record.
        store.gameData.gold = 999;

        store.LoadLocalData();

        const std::string aside = "data.dat.bad." + std::to_string(++copy);
        EXPECT_EQ(ReadDataFile(aside), row.bytes);
        EXPECT_TRUE(log.Contains("moved aside to " + aside));
        EXPECT_EQ(store.gameData.gold, 0);
        EXPECT_EQ(ReadRecordBytes(ReadDataFile("data.dat")).ToJsonText(), store.gameData.ToJsonText());
    }
    EXPECT_EQ(ReadDataFile("data.dat.bad"), "older damage");
}

TEST_F(SaveFileTest, GoldBeyondItsRangeLoadsAsTheLargestGold)
{
    // All three numbers lie outside a 32-bit int: 3e9 is above 2147483647, -3e9 is below
    // -2147483648, and the last is the largest unsigned 64-bit value. Each must stop at the
    // nearest limit instead of wrapping round.
    WriteDataFile("data.dat", SaveFileStream::Encode(R"({"gold":3e9,"ruby":-3e9,"xp":18446744073709551615})"));

    DataController& store = LoadedStore();

    EXPECT_EQ(store.Gold(), std::numeric_limits<int>::max());
    EXPECT_EQ(store.Ruby(), std::numeric_limits<int>::min());
    EXPECT_EQ(store.Experience(), std::numeric_limits<int>::max());
    ASSERT_TRUE(store.SaveData(false));
    EXPECT_EQ(ReadRecordBytes(ReadDataFile("data.dat")).gold, std::numeric_limits<int>::max());
}

TEST_F(SaveFileTest, TrailingBytesOfALongerOldFileAreIgnored)
{
    GameData old;
    old.gold = 77;
    WriteDataFile("data.dat", SaveFileStream::Encode(old.ToJsonText()) + std::string(500, 'z'));

    DataController& store = LoadedStore();

    EXPECT_EQ(store.gameData.gold, 77);
    // No file set aside means the extra bytes were not taken for damage.
    EXPECT_FALSE(DataFileExists("data.dat.bad"));
}

TEST_F(SaveFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    DataController& store = LoadedStore();
    store.gameData.gold = 10;
    ASSERT_TRUE(store.SaveData(false));
    const std::string before = ReadDataFile("data.dat");

    for (auto stage : {services::Files::WriteStage::Open, services::Files::WriteStage::Write,
                       services::Files::WriteStage::Sync, services::Files::WriteStage::Rename}) {
        SCOPED_TRACE(static_cast<int>(stage));
        // The failure stays in force until it is changed, so each round replaces the one before,
        // and it must be cleared before the final save can succeed.
        FilesService().SimulateWriteFailure(stage);
        store.gameData.gold = 20;
        EXPECT_FALSE(store.SaveData(false));
        EXPECT_EQ(ReadDataFile("data.dat"), before);
        EXPECT_EQ(store.gameData.gold, 20);  // the live record keeps its change
    }
    FilesService().SimulateWriteFailure(std::nullopt);
    EXPECT_TRUE(store.SaveData(false));
    EXPECT_EQ(ReadRecordBytes(ReadDataFile("data.dat")).gold, 20);
}

TEST_F(SaveFileTest, ANewConfigurationEntryIsMergedIntoAnOldSave)
{
    GameData old;
    old.gold = 321;
    // Only the second of the three configured items is in the old save, so the merge has to add
    // entries both before and after it.
    old.itemStates = {game::ItemState(110000, 4)};
    old.machineStates = {game::MachineState(5, 3, 0, false)};
    old.levelStates = {game::LevelState(1, 1)};
    old.levelStates[0].level = 2;
    WriteDataFile("data.dat", SaveFileStream::Encode(old.ToJsonText()));

    DataController& store = LoadedStore();

    const GameData& record = store.gameData;
    EXPECT_EQ(record.gold, 321);
    ASSERT_EQ(record.itemStates.size(), 3u);
    // The configuration's first item now leads, so the saved entry did not simply keep its place
    // with new ones appended.
    EXPECT_EQ(record.itemStates[0].id, 100000);
    EXPECT_EQ(record.GetItemQuantity(110000), 4);
    ASSERT_EQ(record.machineStates.size(), 2u);
    EXPECT_EQ(record.GetMachineState(5), 3);
    // Machine 100 was not in the old save and takes its configured level 1, while machine 5 above
    // keeps its saved 3.
    EXPECT_EQ(record.GetMachineState(100), 1);
    ASSERT_EQ(record.ingredientStates.size(), 2u);
    ASSERT_EQ(record.levelStates.size(), 3u);
    EXPECT_EQ(record.levelStates[0].level, 2);
    EXPECT_EQ(record.achivementDatas.ListAchivementData.size(), 2u);
    // Loading does not write the merged record back.
    EXPECT_EQ(ReadRecordBytes(ReadDataFile("data.dat")).itemStates.size(), 1u);
}

TEST_F(SaveFileTest, AFileThatCannotBeOpenedIsNeverOverwritten)
{
    // A directory under the file's name exists but cannot be read or replaced as a file, which
    // sets this case apart from a first run with no file.
    std::filesystem::create_directory(dataDir / "data.dat");

    DataController& store = LoadedStore();

    EXPECT_EQ(store.gameData.energy, 5);  // play goes on with a new save in memory
    EXPECT_FALSE(store.SaveData(false));
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "data.dat"));
    EXPECT_TRUE(log.Contains("left untouched"));
}

}  // namespace
