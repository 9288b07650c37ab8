/*
 * Paints one sprite over a screen rectangle, choosing the route by its kind: geometry through
 * Painter, a texture from TextureCache, or text through TextPainter. Draw combines the sprite's
 * and the caller's colour first; shapes and textures then also take the caller's rotation and
 * fill. Images that yield no valid texture share one placeholder.
 */
#include "platform/render/SpritePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/TextPainter.h"
#include "platform/render/TextureCache.h"

namespace render {
namespace {

constexpr float kPlaceholderAlpha = 0.35f;

// The largest rectangle of the texture's shape centred in `rect`.
engine::ScreenRect Fit(const engine::ScreenRect& rect, int width, int height)
{
    // An empty texture has no shape to keep, and its size would divide by zero below.
    if (width <= 0 || height <= 0) {
        return rect;
    }
    // The smaller ratio makes both sides fit. A 200x100 texture in a 100x100 rectangle scales by
    // 0.5 to 100x50 and sits 25 pixels down.
    const float scale = std::min(rect.width / static_cast<float>(width), rect.height / static_cast<float>(height));
    const float w = static_cast<float>(width) * scale;
    const float h = static_cast<float>(height) * scale;
    return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

}  // namespace

// Keeps references only, so all three objects must outlive this one.
SpritePainter::SpritePainter(Painter& painter, TextureCache& textures, TextPainter& text)
    : m_painter(painter), m_textures(textures), m_text(text)
{}

void SpritePainter::DrawPlaceholder(const engine::ScreenRect& rect, const PaintStyle& style)
{
    PaintStyle faint = style;
    // Multiplied, not set, so a placeholder fades along with its element. Rotation and fill carry
    // over from the copied style.
    faint.color.a *= kPlaceholderAlpha;
    m_painter.FillShape(engine::Sprite::Shape::RoundedRectangle, 0.2f, rect, faint);
}

void SpritePainter::Draw(const engine::Sprite& sprite, const engine::ScreenRect& rect, const PaintStyle& style,
                         float outlineWidth, bool preserveAspect)
{
    PaintStyle paint = style;
    // The None case below passes the untouched style instead, so the sprite's own colour has no
    // effect there.
    paint.color = sprite.color * style.color;
    switch (sprite.kind) {
    case engine::Sprite::Kind::None:
        // A plain rectangle of the caller's colour (an Image without a sprite).
        m_painter.FillShape(engine::Sprite::Shape::Rectangle, 0.0f, rect, style);
        break;
    case engine::Sprite::Kind::Shape:
        m_painter.FillShape(sprite.shape, sprite.cornerRadius, rect, paint);
        // An outline with zero alpha means none is wanted. Its colour is tinted by the caller's as
        // well, so it fades with the shape.
        if (sprite.outline.a > 0.0f && !style.fill.IsPartial()) {
            m_painter.OutlineShape(sprite.shape, sprite.cornerRadius, rect, style.rotation,
                                   sprite.outline * style.color, outlineWidth);
        }
        break;
    case engine::Sprite::Kind::Emoji: {
        // The shorter side is the size asked of the cache, and Fit then centres the emoji whatever
        // the rectangle's proportions.
        const float side = std::min(rect.width, rect.height);
        const Texture texture = m_textures.Emoji(sprite.content, side);
        if (!texture.IsValid()) {
            DrawPlaceholder(rect, paint);
            break;
        }
        m_painter.DrawTexture(texture.handle, Fit(rect, texture.width, texture.height), paint);
        break;
    }
    case engine::Sprite::Kind::Png: {
        const Texture texture = m_textures.Png(sprite.content);
        if (!texture.IsValid()) {
            DrawPlaceholder(rect, paint);
            break;
        }
        m_painter.DrawTexture(texture.handle, preserveAspect ? Fit(rect, texture.width, texture.height) : rect, paint);
        break;
    }
    case engine::Sprite::Kind::Pixels: {
        // A null pixel pointer becomes a default Texture and goes through the same validity check
        // as a failed load.
        const Texture texture = sprite.pixels ? m_textures.Pixels(*sprite.pixels) : Texture{};
        if (!texture.IsValid()) {
            DrawPlaceholder(rect, paint);
            break;
        }
        m_painter.DrawTexture(texture.handle, preserveAspect ? Fit(rect, texture.width, texture.height) : rect, paint);
        break;
    }
    case engine::Sprite::Kind::Label: {
        TextStyle text;
        // A rectangle 50 pixels high gives text of 50 * 0.6 = 30 pixels; the result never falls
        // below 1.
        text.pixelSize = std::max(1, static_cast<int>(std::lround(rect.height * kLabelHeight)));
        text.color = paint.color;
        text.richText = true;
        m_text.Draw(sprite.content, text, rect);
        break;
    }
    }
}

}  // namespace render
