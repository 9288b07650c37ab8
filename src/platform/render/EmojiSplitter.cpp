/*
 * Cuts UTF-8 text into plain and emoji runs in two passes. Split first has Decode turn the bytes
 * into code points that remember their byte range. It then walks those points, decides at each one
 * whether an emoji cluster starts there, and copies the source bytes into a run. Joined in order,
 * the runs give back the input byte for byte, invalid bytes included.
 */
#include "platform/render/EmojiSplitter.h"

namespace render {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kTextPresentation = 0xFE0E;
constexpr char32_t kKeycap = 0x20E3;

bool IsSkinTone(char32_t c)
{
    return c >= 0x1F3FB && c <= 0x1F3FF;
}
bool IsTag(char32_t c)
{
    return c >= 0xE0020 && c <= 0xE007F;
}
bool IsRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}
bool IsPictograph(char32_t c)
{
    return c >= 0x1F000 && c <= 0x1FAFF;
}

// Blocks whose characters have both a text and an emoji look.
bool IsSymbol(char32_t c)
{
    return (c >= 0x2190 && c <= 0x2BFF) || c == 0x203C || c == 0x2049 || c == 0x2122 || c == 0x2139 || c == 0x3030 ||
           c == 0x303D || c == 0x3297 || c == 0x3299;
}

// Extends a cluster: presentation selectors, skin tones, keycaps, tags; joiners pull in what they join.
bool Continues(char32_t c)
{
    return c == kEmojiPresentation || c == kTextPresentation || c == kKeycap || IsSkinTone(c) || IsTag(c);
}

// Source bytes [begin, end) of one code point. Runs are cut by these offsets, so a bad byte keeps
// its own value instead of becoming U+FFFD.
struct Decoded {
    char32_t codePoint;
    std::size_t begin;
    std::size_t end;
};

}  // namespace

// `offset` must be below the size of the text, as the lead byte is read unchecked. Each following
// byte adds six bits: E2 82 AC starts as 2, becomes 130, then 8364 (U+20AC).
char32_t EmojiSplitter::Decode(std::string_view utf8, std::size_t& offset)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(offset);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++offset;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++offset;
        return kReplacement;
    }
    if (offset + length > utf8.size()) {
        ++offset;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(offset + i);
        if ((next & 0xC0) != 0x80) {
            // Skips only the lead, so the byte that broke the sequence is read again as a lead: E2
            // 41 yields U+FFFD, then 'A'.
            ++offset;
            return kReplacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    offset += length;
    return value;
}

std::vector<TextRun> EmojiSplitter::Split(std::string_view utf8, const GlyphCheck& hasGlyph)
{
    std::vector<Decoded> points;
    for (std::size_t offset = 0; offset < utf8.size();) {
        const std::size_t begin = offset;
        const char32_t c = Decode(utf8, offset);
        points.push_back({c, begin, offset});
    }
    const auto fontHas = [&](char32_t c) { return !hasGlyph || hasGlyph(c); };

    std::vector<TextRun> runs;
    const auto appendPlain = [&](std::size_t begin, std::size_t end) {
        if (!runs.empty() && !runs.back().emoji) {
            runs.back().text.append(utf8.substr(begin, end - begin));
        } else {
            runs.push_back({std::string(utf8.substr(begin, end - begin)), false});
        }
    };

    for (std::size_t i = 0; i < points.size();) {
        const char32_t c = points[i].codePoint;
        const char32_t next = i + 1 < points.size() ? points[i + 1].codePoint : 0;
        bool emoji = false;
        if (next == kTextPresentation || c == kReplacement) {
            emoji = false;
        } else if (next == kEmojiPresentation || next == kKeycap) {
            // In '1' U+FE0F U+20E3 the digit is no pictograph or symbol; only this look ahead
            // makes it emoji. The loop below then takes both marks, giving one run of 7 bytes.
            emoji = fontHas(c);
        } else if (IsPictograph(c)) {
            emoji = fontHas(c);
        } else if (IsSymbol(c)) {
            // An empty callback means no here, while `fontHas` takes it as yes.
            emoji = hasGlyph && hasGlyph(c);
        }
        if (!emoji) {
            appendPlain(points[i].begin, points[i].end);
            ++i;
            continue;
        }
        std::size_t last = i;
        if (IsRegionalIndicator(c) && i + 1 < points.size() && IsRegionalIndicator(next)) {
            ++last;  // a flag is a pair of regional indicators
        }
        while (last + 1 < points.size()) {
            const char32_t following = points[last + 1].codePoint;
            if (Continues(following)) {
                ++last;
            } else if (following == kZeroWidthJoiner && last + 2 < points.size()) {
                // Takes the joiner and whatever it joins. A joiner that ends the text fails the
                // bound and goes to a plain run.
                last += 2;
            } else {
                break;
            }
        }
        runs.push_back({std::string(utf8.substr(points[i].begin, points[last].end - points[i].begin)), true});
        i = last + 1;
    }
    return runs;
}

}  // namespace render
