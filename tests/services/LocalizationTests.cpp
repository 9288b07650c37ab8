/*
 * Checks text lookup, placeholder filling, language switching and the fallback to English. SetUp
 * writes four small language files into a temporary resources folder: two usable ones, one cut
 * short and one whose top level is a list. Localization reads them through Files, so a test that
 * changes or removes a file does so before building the object.
 */
#include "platform/services/Localization.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace services {
namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "count" is a number on purpose, for the test that expects values other than text to be
        // skipped.
        WriteLanguage("en", R"({"greeting": "Hello {0}, you have {1} coins", "plain": "Plain", "count": 3})");
        WriteLanguage("de", R"({"greeting": "Hallo {0}, du hast {1} Münzen"})");
        WriteLanguage("broken", R"({"greeting": )");
        WriteLanguage("list", R"(["not", "an", "object"])");
    }

    void WriteLanguage(const std::string& code, const std::string& json)
    {
        const std::filesystem::path folder = m_dir / "resources/localization";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (code + ".json")) << json;
    }

    tests::TempDir m_dir;
    Files m_files{m_dir / "data", m_dir / "resources"};
};

TEST_F(LocalizationTest, FormatReplacesNumberedPlaceholders)
{
    const Localization texts(m_files);
    struct Case {
        const char* key;
        std::vector<std::string> args;
        const char* expected;
    };
    // A placeholder without an argument stays as written, spare arguments are ignored, and an
    // unknown key comes back as the text itself.
    const Case cases[] = {
        {"greeting", {"Ada", "12"}, "Hello Ada, you have 12 coins"},
        {"greeting", {"Ada"}, "Hello Ada, you have {1} coins"},
        {"greeting", {}, "Hello {0}, you have {1} coins"},
        {"plain", {"unused"}, "Plain"},
        {"no.such.key", {"x"}, "no.such.key"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(texts.Format(row.key, row.args), row.expected);
    }
}

TEST_F(LocalizationTest, PlaceholderEdgesAreLeftAlone)
{
    // Replaces the English file from SetUp, so it has to come before the constructor below.
    WriteLanguage("en", R"({"edges": "{} {x} {0 {01} {0}{0} {1}"})");
    const Localization texts(m_files);
    // "{01}" is read as number 1 and gives B, while "{0 " has no closing brace after its digit and
    // stays. The scan still finds the "{01}" right behind it.
    EXPECT_EQ(texts.Format("edges", {"A", "B"}), "{} {x} {0 B AA B");
}

// Lets debug lines through while it lives; the missing-key line is a debug one.
struct DebugLogging {
    DebugLogging() { engine::Log::SetMinimumLevel(engine::LogLevel::Debug); }
    // The level is shared by the whole process, so it is put back to Info for the tests that
    // follow.
    ~DebugLogging() { engine::Log::SetMinimumLevel(engine::LogLevel::Info); }
};

TEST_F(LocalizationTest, UnknownKeyShowsTheKeyAndLogsItOnce)
{
    const DebugLogging debug;
    engine::LogCapture log;
    const Localization texts(m_files);

    EXPECT_EQ(texts.Get("menu.missing"), "menu.missing");
    EXPECT_EQ(texts.Get("menu.missing"), "menu.missing");

    const std::vector<std::string> lines = log.Lines();
    // Two lookups must leave exactly one line, so the object has to remember which keys it has
    // reported.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("menu.missing") != std::string::npos; }),
              1);
}

TEST_F(LocalizationTest, SetLanguageFallsBackToEnglish)
{
    struct Case {
        const char* code;
        bool loaded;
        const char* language;
        const char* greeting;
    };
    // The refused codes fail in different ways: "fr" has no file, "broken" does not parse, "list"
    // parses but is no object, "../../secret" points out of the folder and the last is empty.
    const Case cases[] = {
        {"de", true, "de", "Hallo {0}, du hast {1} Münzen"},
        {"en", true, "en", "Hello {0}, you have {1} coins"},
        {"fr", false, "en", "Hello {0}, you have {1} coins"},
        {"broken", false, "en", "Hello {0}, you have {1} coins"},
        {"list", false, "en", "Hello {0}, you have {1} coins"},
        {"../../secret", false, "en", "Hello {0}, you have {1} coins"},
        {"", false, "en", "Hello {0}, you have {1} coins"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.code);
        // Starts in German, so a failed switch is seen to end in English and not to stay with the
        // language before. The capture starts afterwards and so leaves out messages from the
        // constructor.
        Localization texts(m_files, "de");
        engine::LogCapture log;

        EXPECT_EQ(texts.SetLanguage(row.code), row.loaded);

        EXPECT_EQ(texts.CurrentLanguage(), row.language);
        EXPECT_EQ(texts.Get("greeting"), row.greeting);
        EXPECT_EQ(log.Contains("is not available"), !row.loaded);
    }
}

TEST_F(LocalizationTest, NonTextValuesAreSkipped)
{
    // Starts before the constructor, because values are skipped and logged while the file loads.
    engine::LogCapture log;
    const Localization texts(m_files);

    EXPECT_TRUE(texts.HasKey("plain"));
    EXPECT_FALSE(texts.HasKey("count"));
    EXPECT_TRUE(log.Contains("'count'"));
}

TEST_F(LocalizationTest, WithoutEnglishEveryTextShowsItsKey)
{
    // With "fr" missing as well, no texts can be loaded at all, yet the current language is still
    // reported as "en".
    std::filesystem::remove(m_dir / "resources/localization/en.json");
    engine::LogCapture log;

    const Localization texts(m_files, "fr");

    EXPECT_EQ(texts.CurrentLanguage(), "en");
    EXPECT_EQ(texts.Get("greeting"), "greeting");
    EXPECT_TRUE(log.Contains("fallback language en is missing"));
}

TEST(LocalizationBuiltIn, EnglishLoadsFromTheDataFolder)
{
    const Files files;
    const Localization texts(files);

    EXPECT_EQ(texts.CurrentLanguage(), "en");
    EXPECT_TRUE(texts.HasKey("loading"));
}

}  // namespace
}  // namespace services
