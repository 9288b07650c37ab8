#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// Plain text, or one emoji as the player sees it (a whole cluster: skin tones, ZWJ families, flags, keycaps).
struct TextRun {
    std::string text;
    bool emoji = false;
    bool operator==(const TextRun&) const = default;
};

// Splits UTF-8 text into the runs drawn with the text font and the emoji drawn with the colour emoji font.
class EmojiSplitter {
public:
    // Answers whether the emoji font has a glyph for a code point.
    using GlyphCheck = std::function<bool(char32_t)>;

    // Plain runs are as long as possible; each emoji cluster is a run of its own, so lines may break between
    // emoji. Pictographs (U+1F000 and up) are emoji unless `hasGlyph` says otherwise; the older symbol blocks
    // (arrows, technical, dingbats, ...) only when the emoji font has them, since many of those read as text
    // (a check mark, a star); any character followed by U+FE0F asks for emoji. Invalid UTF-8 stays plain text.
    static std::vector<TextRun> Split(std::string_view utf8, const GlyphCheck& hasGlyph);

    // Decodes the code point at `offset` and moves `offset` past it; a bad byte yields U+FFFD and moves one byte.
    static char32_t Decode(std::string_view utf8, std::size_t& offset);
};

}  // namespace render
