#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/UiTree.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace render {

// How much of a shape or texture shows. Horizontal fills from the left (from the right with fromEnd), vertical
// from the bottom (from the top), radial clockwise from twelve o'clock (counter-clockwise).
struct Fill {
    engine::Image::FillMethod method = engine::Image::FillMethod::None;
    float amount = 1.0f;
    bool fromEnd = false;

    bool IsPartial() const { return method != engine::Image::FillMethod::None && amount < 1.0f; }
};

struct PaintStyle {
    engine::Color color = engine::Color::White();  // fill colour, or the tint of a texture
    float rotation = 0.0f;                         // degrees, counter-clockwise about the rectangle's centre
    bool flipX = false;                            // textures only
    bool flipY = false;
    Fill fill;
};

// The drawing primitives every pass uses: shapes as triangle geometry, textures as copies (or geometry when a
// radial fill cuts them), and one clip rectangle. Coordinates are screen pixels, origin top left.
class Painter {
public:
    explicit Painter(SDL_Renderer& renderer);

    void Clear(engine::Color color);
    void FillShape(engine::Sprite::Shape shape, float cornerFraction, const engine::ScreenRect& rect,
                   const PaintStyle& style);
    // A band of `width` pixels just inside the shape's edge.
    void OutlineShape(engine::Sprite::Shape shape, float cornerFraction, const engine::ScreenRect& rect, float rotation,
                      engine::Color color, float width);
    void DrawTexture(SDL_Texture* texture, const engine::ScreenRect& rect, const PaintStyle& style);

    // Everything drawn afterwards stays inside `clip` (none: the whole output). An empty clip hides everything.
    void SetClip(const std::optional<engine::ScreenRect>& clip);
    bool IsClippedAway() const { return m_clippedAway; }

private:
    // Fills the convex `polygon` (screen points of the unrotated rectangle) cut by the fill, rotated.
    void DrawFilledPolygon(const std::vector<engine::Vec2>& polygon, const engine::ScreenRect& rect,
                           const PaintStyle& style, SDL_Texture* texture);

    SDL_Renderer& m_renderer;
    bool m_clippedAway = false;
};

}  // namespace render
