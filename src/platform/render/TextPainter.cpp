/*
 * Lays out a label and draws it piece by piece from textures. Layout turns markup into spans,
 * spans into text and emoji runs, and runs into measured atoms, which it wraps into lines of
 * pieces. Draw then positions the block and each line by the alignment and fetches a texture for
 * each piece. Piece positions count from their line's left edge, so Layout needs to know only the
 * width, not the alignment. Both methods take their line and emoji heights from the regular font
 * at the style's size.
 */
#include "platform/render/TextPainter.h"

#include <SDL_ttf.h>

#include <cmath>
#include <limits>

#include "platform/render/EmojiSplitter.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Painter.h"
#include "platform/render/RichText.h"
#include "platform/render/TextureCache.h"

namespace render {
namespace {

using Align = engine::Text::Align;

enum class AtomKind { Word, Space, Newline, Emoji };

// The smallest unit wrapping deals with. The width is filled in after all atoms exist; a Newline
// keeps 0.
struct Atom {
    AtomKind kind;
    std::string text;
    bool bold;
    engine::Color color;
    float width = 0.0f;
};

// The share of the free width that goes to the left of a line; the default covers the three
// right-hand alignments.
float HorizontalFactor(Align align)
{
    switch (align) {
    case Align::TopLeft:
    case Align::Left:
    case Align::BottomLeft: return 0.0f;
    case Align::Top:
    case Align::Center:
    case Align::Bottom: return 0.5f;
    default: return 1.0f;
    }
}

// The share of the free height that goes above the block; the default covers the bottom row.
float VerticalFactor(Align align)
{
    switch (align) {
    case Align::TopLeft:
    case Align::Top:
    case Align::TopRight: return 0.0f;
    case Align::Left:
    case Align::Center:
    case Align::Right: return 0.5f;
    default: return 1.0f;
    }
}

// Words, single spaces and line breaks of a plain run.
void AppendPlain(std::vector<Atom>& atoms, const std::string& text, bool bold, engine::Color color)
{
    std::size_t start = 0;
    const auto flushWord = [&](std::size_t end) {
        if (end > start) {
            atoms.push_back({AtomKind::Word, text.substr(start, end - start), bold, color});
        }
    };
    // Going byte by byte cannot cut a UTF-8 character, since all bytes of a multi-byte one lie
    // outside ASCII. "ab  c" gives a word, two spaces and a word; empty words are skipped.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            flushWord(i);
            // A tab becomes one ordinary space, so it is measured and drawn as such.
            atoms.push_back({c == '\n' ? AtomKind::Newline : AtomKind::Space, " ", bold, color});
            start = i + 1;
        }
    }
    flushWord(text.size());
}

float TextWidth(TTF_Font* font, const std::string& text)
{
    int width = 0;
    int height = 0;
    // A missing font or a failed measurement counts as zero width, so layout carries on.
    if (!font || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
        return 0.0f;
    }
    return static_cast<float>(width);
}

}  // namespace

TextPainter::TextPainter(FontLibrary& fonts, TextureCache& textures, Painter& painter)
    : m_fonts(fonts), m_textures(textures), m_painter(painter)
{}

std::vector<TextPainter::Line> TextPainter::Layout(std::string_view text, const TextStyle& style, float maxWidth)
{
    TTF_Font* regular = m_fonts.Text(style.pixelSize, false);
    // May be null: bold text is then measured with the regular font. Only a missing regular font
    // stops the layout.
    TTF_Font* bold = m_fonts.Text(style.pixelSize, true);
    if (!regular) {
        return {};
    }
    TTF_Font* emojiFont = m_fonts.Emoji();
    const float emojiHeight = static_cast<float>(TTF_FontHeight(regular)) * kEmojiHeight;

    const std::vector<TextSpan> spans = style.richText
                                            ? RichText::Parse(text, style.color, style.bold)
                                            : std::vector<TextSpan>{{std::string(text), style.color, style.bold}};
    // Without the emoji font every character goes to the text font.
    const EmojiSplitter::GlyphCheck hasGlyph = [&](char32_t c) { return m_fonts.HasEmojiGlyph(c); };
    std::vector<Atom> atoms;
    for (const TextSpan& span : spans) {
        for (TextRun& run : EmojiSplitter::Split(span.text, hasGlyph)) {
            if (run.emoji) {
                atoms.push_back({AtomKind::Emoji, std::move(run.text), span.bold, span.color});
            } else {
                AppendPlain(atoms, run.text, span.bold, span.color);
            }
        }
    }
    for (Atom& atom : atoms) {
        if (atom.kind == AtomKind::Emoji) {
            const float glyphHeight = static_cast<float>(TTF_FontHeight(emojiFont));
            // Emoji are measured at their font's own size and scaled to the text: 136 wide at a
            // font height of 160 becomes 17 for emoji 20 high.
            atom.width = glyphHeight > 0.0f ? TextWidth(emojiFont, atom.text) * emojiHeight / glyphHeight : 0.0f;
        } else if (atom.kind != AtomKind::Newline) {
            atom.width = TextWidth(atom.bold && bold ? bold : regular, atom.text);
        }
    }

    // Greedy wrapping: words (with the emoji and style changes touching them) move to the next line as a whole.
    const float limit = style.wrap && maxWidth > 0.0f ? maxWidth : std::numeric_limits<float>::infinity();
    // Starting with one line keeps back() valid from the first atom on.
    std::vector<Line> lines(1);
    // Both lists point into atoms, which therefore must not grow from here on.
    std::vector<const Atom*> spaces;
    std::vector<const Atom*> word;
    float wordWidth = 0.0f;
    // Neighbouring text of equal style joins into one piece, and so one texture. The piece's x is
    // the line's width before the atom is added; emoji always stay separate.
    const auto place = [](Line& line, const Atom& atom) {
        Piece piece{atom.text, atom.kind == AtomKind::Emoji, atom.bold, atom.color, line.width, atom.width};
        Piece* last = line.pieces.empty() ? nullptr : &line.pieces.back();
        if (last && !piece.emoji && !last->emoji && last->bold == piece.bold && last->color == piece.color) {
            last->text += piece.text;
            last->width += piece.width;
        } else {
            line.pieces.push_back(std::move(piece));
        }
        line.width += atom.width;
    };
    // Decides where a finished word goes. The spaces before it are held back until then, so that
    // they vanish when the line wraps there.
    const auto flushWord = [&] {
        if (word.empty()) {
            return;
        }
        float spaceWidth = 0.0f;
        for (const Atom* space : spaces) {
            spaceWidth += space->width;
        }
        // With a limit of 100, a line of 70, a space of 5 and a word of 30 make 105, so the word
        // wraps and the space is dropped. A word wider than the limit stays on an empty line and
        // overflows, rather than leaving a blank line above it.
        if (!lines.back().pieces.empty() && lines.back().width + spaceWidth + wordWidth > limit) {
            lines.emplace_back();
        } else {
            for (const Atom* space : spaces) {
                place(lines.back(), *space);
            }
        }
        for (const Atom* atom : word) {
            place(lines.back(), *atom);
        }
        spaces.clear();
        word.clear();
        wordWidth = 0.0f;
    };
    for (const Atom& atom : atoms) {
        switch (atom.kind) {
        case AtomKind::Word:
        case AtomKind::Emoji:
            word.push_back(&atom);
            wordWidth += atom.width;
            break;
        case AtomKind::Space:
            flushWord();
            // Spaces at the start of a line are dropped, including indents after a line break.
            if (!lines.back().pieces.empty()) {
                spaces.push_back(&atom);
            }
            break;
        case AtomKind::Newline:
            flushWord();
            // Spaces before a break are dropped, so they do not shift centred or right-aligned
            // lines. Two breaks in a row leave an empty line that still takes up height.
            spaces.clear();
            lines.emplace_back();
            break;
        }
    }
    // Places the last word, which no space or break follows. Trailing spaces are never placed.
    flushWord();
    return lines;
}

void TextPainter::Draw(std::string_view text, const TextStyle& style, const engine::ScreenRect& rect)
{
    // Rejects invisible text before the costly layout.
    if (text.empty() || style.color.a <= 0.0f || m_painter.IsClippedAway()) {
        return;
    }
    const std::vector<Line> lines = Layout(text, style, rect.width);
    TTF_Font* regular = m_fonts.Text(style.pixelSize, false);
    if (lines.empty() || !regular) {
        return;
    }
    const float fontHeight = static_cast<float>(TTF_FontHeight(regular));
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(regular));
    const float emojiHeight = fontHeight * kEmojiHeight;
    // The last line counts its font height, not the full skip: three lines with skip 24 and height
    // 20 make 68. Centred in a height of 100, they start 16 pixels down.
    const float blockHeight = lineSkip * static_cast<float>(lines.size() - 1) + fontHeight;
    float top = rect.y + (rect.height - blockHeight) * VerticalFactor(style.alignment);
    const float across = HorizontalFactor(style.alignment);

    for (const Line& line : lines) {
        // Uses each line's own width, so ragged lines are aligned one by one. A line wider than
        // the rectangle overflows left, right or both, depending on the alignment.
        const float left = rect.x + (rect.width - line.width) * across;
        for (const Piece& piece : line.pieces) {
            PaintStyle paint;
            paint.color = piece.color;
            if (piece.emoji) {
                const Texture texture = m_textures.Emoji(piece.text, emojiHeight);
                // White leaves the emoji's own colours alone; only the alpha of the text colour
                // applies, so emoji fade with their label.
                paint.color = engine::Color::White().WithAlpha(piece.color.a);
                m_painter.DrawTexture(
                    texture.handle, {left + piece.x, top + (fontHeight - emojiHeight) * 0.5f, piece.width, emojiHeight},
                    paint);
                continue;
            }
            // The texture is requested without a colour and tinted when drawn, so a colour change
            // asks for the same texture again.
            const Texture texture = m_textures.Text(piece.text, style.pixelSize, piece.bold);
            if (!texture.IsValid()) {
                continue;
            }
            // Whole pixels keep glyphs drawn at their own size crisp.
            m_painter.DrawTexture(texture.handle,
                                  {std::round(left + piece.x), std::round(top), static_cast<float>(texture.width),
                                   static_cast<float>(texture.height)},
                                  paint);
        }
        top += lineSkip;
    }
}

}  // namespace render
