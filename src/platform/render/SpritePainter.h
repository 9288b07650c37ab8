#pragma once

#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/UiTree.h"
#include "platform/render/Painter.h"

namespace render {

class TextPainter;
class TextureCache;

// Draws any sprite over a screen rectangle: shapes as geometry, emoji and PNG files as textures, labels as text.
// An emoji or image that cannot be loaded draws a faint rounded placeholder instead.
class SpritePainter {
public:
    // A label's text is this fraction of its rectangle's height.
    static constexpr float kLabelHeight = 0.6f;

    SpritePainter(Painter& painter, TextureCache& textures, TextPainter& text);

    // `style.color` multiplies the sprite's own colour. Emoji always keep their shape; PNG files stretch over
    // the rectangle unless `preserveAspect`. A partly filled shape has no outline.
    void Draw(const engine::Sprite& sprite, const engine::ScreenRect& rect, const PaintStyle& style, float outlineWidth,
              bool preserveAspect);

private:
    void DrawPlaceholder(const engine::ScreenRect& rect, const PaintStyle& style);

    Painter& m_painter;
    TextureCache& m_textures;
    TextPainter& m_text;
};

}  // namespace render
