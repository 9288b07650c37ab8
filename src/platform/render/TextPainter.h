#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTree.h"

namespace render {

class FontLibrary;
class Painter;
class TextureCache;

struct TextStyle {
    int pixelSize = 28;
    bool bold = false;
    engine::Color color = engine::Color::Black();
    engine::Text::Align alignment = engine::Text::Align::Center;
    bool wrap = true;
    bool richText = true;
};

// Lays text out in a rectangle and draws it: rich-text spans, emoji clusters in the emoji font at the height
// of the text, greedy wrapping at spaces within the rectangle's width, and alignment. Text that does not fit
// overflows the rectangle rather than being cut.
class TextPainter {
public:
    // An emoji in a line of text is this fraction of the font's height tall.
    static constexpr float kEmojiHeight = 0.92f;

    TextPainter(FontLibrary& fonts, TextureCache& textures, Painter& painter);

    void Draw(std::string_view text, const TextStyle& style, const engine::ScreenRect& rect);

    // One laid-out piece: a run of text in one style, or one emoji, placed relative to the line's start.
    struct Piece {
        std::string text;
        bool emoji = false;
        bool bold = false;
        engine::Color color;
        float x = 0.0f;
        float width = 0.0f;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0.0f;
    };
    // The lines `text` breaks into; empty when the font is missing.
    std::vector<Line> Layout(std::string_view text, const TextStyle& style, float maxWidth);

private:
    FontLibrary& m_fonts;
    TextureCache& m_textures;
    Painter& m_painter;
};

}  // namespace render
