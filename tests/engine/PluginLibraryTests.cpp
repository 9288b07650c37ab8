/*
 * Checks that an entry point registered in the process can be looked up by name and called, and
 * that an absent library gives null with a single log line.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/PluginLibrary.h"

namespace {

using engine::PluginLibrary;

int Answer()
{
    return 42;
}

TEST(PluginLibrary, AnEntryPointHandedOverIsAnsweredWithoutLoadingAnything)
{
    PluginLibrary::Provide("linked-in", "answer", reinterpret_cast<void*>(&Answer));
    auto* answer = PluginLibrary::EntryAs<int()>("linked-in", "answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
}

TEST(PluginLibrary, AMissingPluginAnswersNullAndSaysSoOnce)
{
    engine::LogCapture captured;
    EXPECT_EQ(PluginLibrary::Entry("never-built", "game_entry"), nullptr);
    // Asks for a different entry of the same plugin, so the count below covers repeated lookups of
    // one library, not one repeated name.
    EXPECT_EQ(PluginLibrary::Entry("never-built", "game_other_entry"), nullptr);
    std::size_t lines = 0;
    for (const std::string& line : captured.Lines()) {
        lines += line.find("libgame_never-built.so") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);
}

}  // namespace
