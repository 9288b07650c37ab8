/*
 * Draws filled shapes, outlines and textures in screen pixels through an SDL renderer. Shapes
 * become convex polygons, which are cut to the visible part of a fill, rotated about the
 * rectangle's centre and sent to SDL as triangles. Textures are copied directly, except under a
 * partial radial fill, which needs the polygon path. SetClip affects the draw calls after it: it
 * sets SDL's clip rectangle, or sets m_clippedAway, which makes them return early.
 */
#include "platform/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace render {
namespace {

using engine::Vec2;
using FillMethod = engine::Image::FillMethod;

constexpr float kPi = 3.14159265358979f;

// Values outside 0..1 are clamped before scaling, since the cast to 8 bits would wrap. 0.5 becomes
// 127.5 and rounds to 128.
SDL_Color ToSdl(engine::Color color)
{
    const auto channel = [](float value) {
        return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

// Tells by its sign on which side of the line a-b the point lies. With y down, positive is the
// clockwise side: for a = (0,0), b = (1,0), the point (0,1) below the line gives 1.
float Cross(Vec2 a, Vec2 b, Vec2 p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Shoelace sum. With y down, a clockwise outline gives a positive area: the unit square (0,0),
// (1,0), (1,1), (0,1) gives 1.
float SignedArea(const std::vector<Vec2>& polygon)
{
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Sutherland-Hodgman: `subject` cut to the inside of the convex `clip`.
std::vector<Vec2> ClipConvex(std::vector<Vec2> subject, const std::vector<Vec2>& clip)
{
    // Makes "inside" the non-negative side for either winding. Radial wedges need this, as a fill
    // from the end lists its corners counter-clockwise.
    const float orientation = SignedArea(clip) >= 0.0f ? 1.0f : -1.0f;
    for (std::size_t e = 0; e < clip.size() && !subject.empty(); ++e) {
        const Vec2 a = clip[e];
        const Vec2 b = clip[(e + 1) % clip.size()];
        std::vector<Vec2> input;
        // Each edge of the clip cuts what the edge before it left, so the result so far becomes
        // the input and `subject` is rebuilt.
        input.swap(subject);
        for (std::size_t i = 0; i < input.size(); ++i) {
            const Vec2 current = input[i];
            const Vec2 previous = input[(i + input.size() - 1) % input.size()];
            const float sideCurrent = Cross(a, b, current) * orientation;
            const float sidePrevious = Cross(a, b, previous) * orientation;
            if ((sideCurrent >= 0.0f) != (sidePrevious >= 0.0f)) {
                // The sides differ in sign here, so the divisor is not zero. With 3 before and -1
                // now, t is 0.75, three quarters of the way to `current`. The crossing is added
                // before `current` to keep the outline in order.
                const float t = sidePrevious / (sidePrevious - sideCurrent);
                subject.push_back(previous + (current - previous) * t);
            }
            if (sideCurrent >= 0.0f) {
                subject.push_back(current);
            }
        }
    }
    return subject;
}

// One segment per two pixels of radius: 10 gives 5, while 3 is raised to 2 and 40 is held at 16.
int CornerSegments(float radius)
{
    return std::clamp(static_cast<int>(radius / 2.0f), 2, 16);
}

// The outline of a shape inset by `inset` pixels, clockwise on screen. Points per corner (rounded) or around
// (circle) follow `segments`, so an outer and an inner outline pair up point for point.
std::vector<Vec2> ShapePolygon(engine::Sprite::Shape shape, float cornerFraction, const engine::ScreenRect& rect,
                               float inset, int segments)
{
    const float left = rect.x + inset;
    const float top = rect.y + inset;
    const float right = rect.x + rect.width - inset;
    const float bottom = rect.y + rect.height - inset;
    std::vector<Vec2> points;
    switch (shape) {
    case engine::Sprite::Shape::Rectangle: points = {{left, top}, {right, top}, {right, bottom}, {left, bottom}}; break;
    case engine::Sprite::Shape::Circle: {
        const Vec2 centre = rect.Center();
        // An inset larger than the half axis collapses that axis to the centre instead of turning
        // the ellipse inside out.
        const float rx = std::max(0.0f, rect.width * 0.5f - inset);
        const float ry = std::max(0.0f, rect.height * 0.5f - inset);
        for (int i = 0; i < segments; ++i) {
            const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            points.push_back({centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)});
        }
        break;
    }
    case engine::Sprite::Shape::RoundedRectangle: {
        // The corner radius is a fraction of the shorter side, at most half of it. A 100 x 40
        // rectangle with fraction 0.25 has radius 10. An inset of 4 leaves 6, so both arcs share a
        // centre 10 pixels in from the edges. Once the inset passes the radius, the points of a
        // corner fall together but their number stays the same.
        const float outer = std::clamp(cornerFraction, 0.0f, 0.5f) * std::min(rect.width, rect.height);
        const float radius = std::max(0.0f, outer - inset);
        // Corner centres clockwise from the top left, each with the angle its arc starts at.
        const Vec2 centres[4] = {{left + radius, top + radius},
                                 {right - radius, top + radius},
                                 {right - radius, bottom - radius},
                                 {left + radius, bottom - radius}};
        for (int corner = 0; corner < 4; ++corner) {
            // The first arc starts pointing left and, with y down, turns up towards the top; each
            // next corner starts a quarter turn later.
            const float start = kPi + corner * kPi * 0.5f;
            // Both ends of the arc are included, giving 4 * (segments + 1) points. The straight
            // sides are the joins between one arc's last point and the next arc's first.
            for (int i = 0; i <= segments; ++i) {
                const float angle = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(segments);
                points.push_back(
                    {centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
            }
        }
        break;
    }
    }
    return points;
}

// Chosen once per shape from the full rectangle, so that an outline can use the same count for
// both its edges. A circle gets about one segment per 6 pixels of approximate perimeter: 100 x 100
// gives 314 / 6, so 52.
int SegmentsFor(engine::Sprite::Shape shape, float cornerFraction, const engine::ScreenRect& rect)
{
    const float shorter = std::min(rect.width, rect.height);
    if (shape == engine::Sprite::Shape::Circle) {
        const float perimeter = kPi * (rect.width + rect.height) * 0.5f;
        return std::clamp(static_cast<int>(perimeter / 6.0f), 16, 96);
    }
    return CornerSegments(std::clamp(cornerFraction, 0.0f, 0.5f) * shorter);
}

Vec2 RotateAbout(Vec2 point, Vec2 centre, float cosine, float sine)
{
    // Counter-clockwise on a screen whose y points down.
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    // A quarter turn (cosine 0, sine 1) moves a point 1 to the right of the centre to 1 above it.
    return {centre.x + dx * cosine + dy * sine, centre.y - dx * sine + dy * cosine};
}

// The part of the rectangle a horizontal or vertical fill shows, in fractions (y down).
SDL_FRect VisibleFraction(const Fill& fill)
{
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    SDL_FRect visible{0.0f, 0.0f, 1.0f, 1.0f};
    if (!fill.IsPartial()) {
        return visible;
    }
    if (fill.method == FillMethod::Horizontal) {
        visible.x = fill.fromEnd ? 1.0f - amount : 0.0f;
        visible.w = amount;
    } else if (fill.method == FillMethod::Vertical) {
        // A vertical fill grows from the bottom up unless `fromEnd` is set: amount 0.25 shows y
        // from 0.75 to 1. A radial fill matches neither branch and gets the whole rectangle.
        visible.y = fill.fromEnd ? 0.0f : 1.0f - amount;
        visible.h = amount;
    }
    return visible;
}

// The convex pieces a radial fill leaves: wedges of at most a quarter turn from the centre.
std::vector<std::vector<Vec2>> RadialWedges(const engine::ScreenRect& rect, const Fill& fill)
{
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    const Vec2 centre = rect.Center();
    // Far enough that the straight outer side of a wedge never cuts into the rectangle. For 100 x
    // 40 the reach is 280; a quarter-turn wedge's outer side passes 198 from the centre, while the
    // corners are only 54 away.
    const float reach = 2.0f * (rect.width + rect.height);
    const float direction = fill.fromEnd ? -1.0f : 1.0f;
    const float total = amount * 2.0f * kPi;
    const auto edge = [&](float angle) {
        // Angle clockwise from twelve o'clock; screen y points down.
        return Vec2{centre.x + reach * std::sin(angle * direction), centre.y - reach * std::cos(angle * direction)};
    };
    std::vector<std::vector<Vec2>> wedges;
    // Amount 0.6 is 216 degrees and gives wedges of 90, 90 and 36. Quarter steps keep each wedge a
    // proper triangle, which half a turn would flatten. The small tolerance avoids a sliver when
    // rounding leaves `start` just short of `total`. Amount 0 gives no wedges, so nothing is
    // drawn.
    for (float start = 0.0f; start < total - 1e-5f; start += kPi * 0.5f) {
        const float end = std::min(total, start + kPi * 0.5f);
        wedges.push_back({centre, edge(start), edge(end)});
    }
    return wedges;
}

}  // namespace

Painter::Painter(SDL_Renderer& renderer) : m_renderer(renderer)
{
    // Untextured geometry blends with the renderer's draw mode, so without this a colour's alpha
    // would have no effect on shapes.
    SDL_SetRenderDrawBlendMode(&m_renderer, SDL_BLENDMODE_BLEND);
}

void Painter::Clear(engine::Color color)
{
    // Also resets m_clippedAway, so an empty clip left from earlier drawing does not suppress what
    // follows.
    SetClip(std::nullopt);
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(&m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(&m_renderer);
}

void Painter::SetClip(const std::optional<engine::ScreenRect>& clip)
{
    if (!clip) {
        m_clippedAway = false;
        SDL_RenderSetClipRect(&m_renderer, nullptr);
        return;
    }
    // Rounds outward so that partly covered pixels are kept: x 10.4 with width 5.2 becomes 10 to
    // 16.
    const int left = static_cast<int>(std::floor(clip->x));
    const int top = static_cast<int>(std::floor(clip->y));
    const int right = static_cast<int>(std::ceil(clip->x + clip->width));
    const int bottom = static_cast<int>(std::ceil(clip->y + clip->height));
    // The IsEmpty test is needed besides the rounded bounds: zero width at x 10.4 would round out
    // to one pixel column. SDL keeps its previous clip in this case, so each draw method must
    // check the flag first.
    m_clippedAway = clip->IsEmpty() || right <= left || bottom <= top;
    if (m_clippedAway) {
        return;
    }
    const SDL_Rect rect{left, top, right - left, bottom - top};
    SDL_RenderSetClipRect(&m_renderer, &rect);
}

// `polygon` must be convex and not yet rotated. `rect` is the full, unfilled rectangle: fill
// fractions, texture coordinates and the centre of rotation are all measured against it, so
// cutting a piece neither shifts nor stretches the texture.
void Painter::DrawFilledPolygon(const std::vector<Vec2>& polygon, const engine::ScreenRect& rect,
                                const PaintStyle& style, SDL_Texture* texture)
{
    std::vector<std::vector<Vec2>> pieces;
    if (style.fill.IsPartial() && style.fill.method == FillMethod::Radial) {
        for (const auto& wedge : RadialWedges(rect, style.fill)) {
            pieces.push_back(ClipConvex(polygon, wedge));
        }
    } else if (style.fill.IsPartial()) {
        const SDL_FRect visible = VisibleFraction(style.fill);
        const float left = rect.x + visible.x * rect.width;
        const float top = rect.y + visible.y * rect.height;
        const float right = left + visible.w * rect.width;
        const float bottom = top + visible.h * rect.height;
        pieces.push_back(ClipConvex(polygon, {{left, top}, {right, top}, {right, bottom}, {left, bottom}}));
    } else {
        pieces.push_back(polygon);
    }

    const SDL_Color color = ToSdl(style.color);
    const Vec2 centre = rect.Center();
    const float radians = style.rotation * kPi / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const auto& piece : pieces) {
        // Clipping can leave a piece empty or without area, from which no triangle can be made.
        if (piece.size() < 3) {
            continue;
        }
        // Index of this piece's first vertex, so that all pieces share one vertex list and one
        // draw call.
        const int base = static_cast<int>(vertices.size());
        for (const Vec2& point : piece) {
            // SDL refuses texture coordinates even a rounding error outside 0..1.
            float u = std::clamp(rect.width > 0.0f ? (point.x - rect.x) / rect.width : 0.0f, 0.0f, 1.0f);
            float v = std::clamp(rect.height > 0.0f ? (point.y - rect.y) / rect.height : 0.0f, 0.0f, 1.0f);
            // Flipping mirrors only the texture coordinates, so the side a fill starts from does
            // not change.
            u = style.flipX ? 1.0f - u : u;
            v = style.flipY ? 1.0f - v : v;
            // Rotation comes after the cut and the texture coordinates, so fill and picture turn
            // together with the shape.
            const Vec2 screen = style.rotation != 0.0f ? RotateAbout(point, centre, cosine, sine) : point;
            vertices.push_back({{screen.x, screen.y}, color, {u, v}});
        }
        // A fan from the first point, valid because the piece is convex: 5 points give 3
        // triangles.
        for (int i = 1; i + 1 < static_cast<int>(piece.size()); ++i) {
            indices.insert(indices.end(), {base, base + i, base + i + 1});
        }
    }
    if (indices.empty()) {
        return;
    }
    if (texture) {
        // Vertex colours carry the tint here; a leftover texture modulation would apply twice.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(&m_renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Painter::FillShape(engine::Sprite::Shape shape, float cornerFraction, const engine::ScreenRect& rect,
                        const PaintStyle& style)
{
    if (m_clippedAway || rect.IsEmpty() || style.color.a <= 0.0f) {
        return;
    }
    const int segments = SegmentsFor(shape, cornerFraction, rect);
    DrawFilledPolygon(ShapePolygon(shape, cornerFraction, rect, 0.0f, segments), rect, style, nullptr);
}

void Painter::OutlineShape(engine::Sprite::Shape shape, float cornerFraction, const engine::ScreenRect& rect,
                           float rotation, engine::Color color, float width)
{
    if (m_clippedAway || rect.IsEmpty() || color.a <= 0.0f || width <= 0.0f) {
        return;
    }
    // At most half the shorter side, or the inner edges would pass each other. For 100 x 40 the
    // limit is 20, where the ring closes completely.
    width = std::min(width, std::min(rect.width, rect.height) * 0.5f);
    const int segments = SegmentsFor(shape, cornerFraction, rect);
    const std::vector<Vec2> outer = ShapePolygon(shape, cornerFraction, rect, 0.0f, segments);
    const std::vector<Vec2> inner = ShapePolygon(shape, cornerFraction, rect, width, segments);
    const SDL_Color c = ToSdl(color);
    const Vec2 centre = rect.Center();
    const float radians = rotation * kPi / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    std::vector<SDL_Vertex> vertices;
    // Outer and inner points alternate, so point i of the outer edge is vertex 2i and its inner
    // partner 2i + 1. This relies on both outlines having the same number of points.
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const Vec2 a = RotateAbout(outer[i], centre, cosine, sine);
        const Vec2 b = RotateAbout(inner[i], centre, cosine, sine);
        vertices.push_back({{a.x, a.y}, c, {0.0f, 0.0f}});
        vertices.push_back({{b.x, b.y}, c, {0.0f, 0.0f}});
    }
    std::vector<int> indices;
    const int count = static_cast<int>(outer.size());
    for (int i = 0; i < count; ++i) {
        const int next = (i + 1) % count;
        // Two triangles fill the band between point i and the next one; the modulo above joins the
        // last point back to the first.
        indices.insert(indices.end(), {2 * i, 2 * next, 2 * i + 1, 2 * i + 1, 2 * next, 2 * next + 1});
    }
    SDL_RenderGeometry(&m_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Painter::DrawTexture(SDL_Texture* texture, const engine::ScreenRect& rect, const PaintStyle& style)
{
    if (!texture || m_clippedAway || rect.IsEmpty() || style.color.a <= 0.0f) {
        return;
    }
    // A plain copy can show only a rectangular part, so wedges go through the polygon path with
    // the texture mapped onto it.
    if (style.fill.IsPartial() && style.fill.method == FillMethod::Radial) {
        const std::vector<Vec2> quad = ShapePolygon(engine::Sprite::Shape::Rectangle, 0.0f, rect, 0.0f, 0);
        DrawFilledPolygon(quad, rect, style, texture);
        return;
    }
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    const SDL_FRect visible = VisibleFraction(style.fill);
    if (visible.w <= 0.0f || visible.h <= 0.0f) {
        return;
    }
    // The texture part behind the visible part of the rectangle: mirrored when flipped.
    const float u0 = style.flipX ? 1.0f - (visible.x + visible.w) : visible.x;
    const float v0 = style.flipY ? 1.0f - (visible.y + visible.h) : visible.y;
    // With a quarter fill and flipX, u0 is 0.75, so a texture 200 wide is read from 150 to 200 and
    // SDL then mirrors that strip. At least one texel is kept, since a thin fill could round the
    // source to nothing.
    const SDL_Rect source{static_cast<int>(std::lround(u0 * textureWidth)),
                          static_cast<int>(std::lround(v0 * textureHeight)),
                          std::max(1, static_cast<int>(std::lround(visible.w * textureWidth))),
                          std::max(1, static_cast<int>(std::lround(visible.h * textureHeight)))};
    const SDL_FRect target{rect.x + visible.x * rect.width, rect.y + visible.y * rect.height, visible.w * rect.width,
                           visible.h * rect.height};
    // SDL takes the pivot relative to the target's top left, but the turn must be about the full
    // rectangle's centre. For the right quarter of a 100 wide rectangle the target starts at 75,
    // so the pivot's x is -25.
    const SDL_FPoint pivot{rect.x + rect.width * 0.5f - target.x, rect.y + rect.height * 0.5f - target.y};
    const SDL_Color c = ToSdl(style.color);
    // This modulation stays on the texture after the copy, which is why DrawFilledPolygon resets
    // it before using vertex colours.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const int flip = (style.flipX ? SDL_FLIP_HORIZONTAL : 0) | (style.flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise; our rotation is counter-clockwise.
    SDL_RenderCopyExF(&m_renderer, texture, &source, &target, -style.rotation, &pivot,
                      static_cast<SDL_RendererFlip>(flip));
}

}  // namespace render
