/*
 * Tests the sink that copies log lines to game.log in the data folder. A sink takes part in
 * logging from its construction to its destruction, so the tests control it by scope and use the
 * ordinary log macros. The file is read back as text and its time stamps are checked by shape,
 * since their values change with each run. Rotation to game.log.1 is decided when a sink starts,
 * so those rows prepare the old file first.
 */
#include "platform/services/FileLogSink.h"

#include "platform/services/Files.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace services {
namespace {

// Each 0 stands for a digit: 2024-05-01T12:34:56.789Z.
constexpr std::string_view kShape = "0000-00-00T00:00:00.000Z";

// Checks the shape, not the calendar: 9999-99-99T99:99:99.999Z would pass. The length is compared
// first so that both texts can be indexed together.
bool IsUtcTimeStamp(std::string_view text)
{
    if (text.size() != kShape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool matches = kShape[i] == '0' ? (text[i] >= '0' && text[i] <= '9') : text[i] == kShape[i];
        if (!matches) {
            return false;
        }
    }
    return true;
}

// The final line break adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class FileLogSinkTest : public ::testing::Test {
protected:
    // An absent or unreadable file reads as empty text, so a test fails on its comparison and not
    // on an empty optional.
    std::string LogText() const { return m_files.ReadFile(m_files.DataPath("game.log")).value_or(""); }

    tests::TempDir m_dir;
    Files m_files{m_dir / "data", m_dir / "resources"};
};

TEST_F(FileLogSinkTest, AppendsTimeStampedLinesAsTheyAreLogged)
{
    const FileLogSink sink(m_files);
    ASSERT_TRUE(sink.IsOpen());

    LOG_INFO << "order served";
    LOG_WARNING << "customer left";

    // Read while the sink is still open: each line must already be on disk.
    const std::string text = LogText();
    const std::vector<std::string> lines = SplitLines(text);
    ASSERT_EQ(lines.size(), 2u) << text;
    ASSERT_TRUE(text.ends_with('\n'));
    // The stamp takes 24 characters, and the rest of the line, from the space on, must match the
    // message exactly.
    const std::size_t stampLength = kShape.size();
    const std::string messages[] = {" [info] order served", " [warning] customer left"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_TRUE(IsUtcTimeStamp(std::string_view(lines[i]).substr(0, stampLength)));
        EXPECT_EQ(lines[i].substr(stampLength), messages[i]);
    }
}

TEST_F(FileLogSinkTest, StopsWritingOnceDestroyed)
{
    {
        const FileLogSink sink(m_files);
        LOG_INFO << "while open";
    }
    LOG_INFO << "after close";

    EXPECT_NE(LogText().find("while open"), std::string::npos);
    EXPECT_EQ(LogText().find("after close"), std::string::npos);
}

TEST_F(FileLogSinkTest, RotatesOnlyALogOverTheLimitAtStart)
{
    struct Case {
        const char* name;
        std::uintmax_t oldSize;
        bool rotated;
    };
    // The limit itself is still allowed; one byte more causes the rotation.
    const Case cases[] = {
        {"at the limit", FileLogSink::kRotateBytes, false},
        {"over the limit", FileLogSink::kRotateBytes + 1, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Removes what an earlier row may have left, so a rotated file found below comes from this
        // row.
        m_files.Remove(m_files.DataPath("game.log.1"));
        m_files.WriteFileAtomic(m_files.DataPath("game.log"), std::string(row.oldSize, 'x'));

        {
            const FileLogSink sink(m_files);
            LOG_INFO << "new start";
        }

        const std::string current = LogText();
        const std::optional<std::string> rotated = m_files.ReadFile(m_files.DataPath("game.log.1"));
        EXPECT_NE(current.find("new start"), std::string::npos);
        if (row.rotated) {
            // Stops here if there is no rotated file, because the next line reads through the
            // optional.
            ASSERT_TRUE(rotated.has_value());
            EXPECT_EQ(rotated->size(), row.oldSize);
            // After a rotation the current log holds just the new line, far below 200 bytes.
            // Without one, the line is added to the old content and the file grows beyond its old
            // size.
            EXPECT_LT(current.size(), 200u);
        } else {
            EXPECT_FALSE(rotated.has_value());
            EXPECT_GT(current.size(), row.oldSize);
        }
    }
}

}  // namespace
}  // namespace services
