/*
 * Checks how a string is cut into pieces before it is drawn. One part turns bold and colour markup
 * into spans that carry their own style; the other separates emoji from ordinary text, asking a
 * callback which characters the emoji font has. Both are table driven and compare the complete
 * list of pieces, so order, grouping and leftover characters all count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/EmojiSplitter.h"
#include "platform/render/RichText.h"

namespace {

using engine::Color;
using render::EmojiSplitter;
using render::RichText;
using render::TextRun;
using render::TextSpan;

TEST(RichTextTest, SplitsMarkupIntoStyledSpans)
{
    // Half alpha makes the two colour forms distinguishable: #FF0000 keeps 0.5, while #00FF0080
    // brings its own 128/255.
    constexpr Color kBase{0.0f, 0.0f, 0.0f, 0.5f};
    constexpr Color kRed{1.0f, 0.0f, 0.0f, 0.5f};  // six digits keep the base alpha
    // Neighbouring text of the same style comes back as one span, even where a stray tag was
    // dropped between its parts. Empty markup gives no spans at all.
    const struct {
        const char* markup;
        std::vector<TextSpan> spans;
    } cases[] = {
        {"plain", {{"plain", kBase, false}}},
        {"", {}},
        {"a<b>b</b>c", {{"a", kBase, false}, {"b", kBase, true}, {"c", kBase, false}}},
        {"<color=#FF0000>red</color> x", {{"red", kRed, false}, {" x", kBase, false}}},
        {"<color=#00FF0080>g</color>", {{"g", Color{0.0f, 1.0f, 0.0f, 128.0f / 255.0f}, false}}},
        {"<color=#FF0000><b>x</b></color>", {{"x", kRed, true}}},
        {"<b>open", {{"open", kBase, true}}},
        // Not ours or malformed: kept as text. A stray closing tag is dropped.
        {"<color=red>x</color>", {{"<color=red>x", kBase, false}}},
        {"1 < 2 <i>", {{"1 < 2 <i>", kBase, false}}},
        {"a</b>b", {{"ab", kBase, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::Parse(c.markup, kBase, false), c.spans);
    }
}

// Stands in for the emoji font: pictographs, the star, the cup, the digit 1; not the plain star or arrows.
bool FontHas(char32_t c)
{
    // The range from 0x1F000 also takes in skin tones and the letters that pair up into flags. The
    // digit is included on purpose: having a glyph must not be enough to turn a plain 1 into an
    // emoji.
    return c >= 0x1F000 || c == 0x2B50 || c == 0x2615 || c == '1';
}

TEST(EmojiSplitterTest, SeparatesEmojiClustersFromText)
{
    // Each emoji gets a run of its own, while text is gathered into one. Joined sequences, skin
    // tones, flag pairs and keycaps stay whole; a text-style selector keeps the cup as text, and
    // broken UTF-8 passes through byte for byte.
    const struct {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"Hi 🍔!", {{"Hi ", false}, {"🍔", true}, {"!", false}}},
        {"🍔🍟", {{"🍔", true}, {"🍟", true}}},
        {"👩‍🍳 chef", {{"👩‍🍳", true}, {" chef", false}}},
        {"👍🏽", {{"👍🏽", true}}},
        {"🇫🇷🇩🇪", {{"🇫🇷", true}, {"🇩🇪", true}}},
        {"1️⃣ 1", {{"1️⃣", true}, {" 1", false}}},
        {"⭐ vs ★ →", {{"⭐", true}, {" vs ★ →", false}}},
        {"☕︎ ☕", {{"☕︎ ", false}, {"☕", true}}},
        {"a\xFF\xE2\x82", {{"a\xFF\xE2\x82", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EmojiSplitter::Split(c.text, FontHas), c.runs);
    }
}

TEST(EmojiSplitterTest, WithoutAGlyphCheckKeepsOnlyPictographs)
{
    // Without the callback the star, which FontHas would accept, falls back to text and joins the
    // space before it.
    const std::vector<TextRun> expected{{"🍔", true}, {" ⭐", false}};
    EXPECT_EQ(EmojiSplitter::Split("🍔 ⭐", nullptr), expected);
}

}  // namespace
