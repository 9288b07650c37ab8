#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// Pixels made at run time (a decoded video frame): RGBA, 4 bytes a pixel, rows top down. Whoever fills it
// sets `version` to a value no image has had before (a run-wide counter) after each change, so the renderer
// uploads it again and never mistakes it for an image that lived at the same address.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;
};

// There is no art: a sprite is an emoji glyph, a shape, a text label, a PNG
// file or pixels made at run time. The renderer caches the textures it makes from them.
struct Sprite {
    enum class Kind { None, Emoji, Shape, Label, Png, Pixels };
    enum class Shape { Rectangle, RoundedRectangle, Circle };

    Kind kind = Kind::None;
    std::string content;  // the glyph (UTF-8), the label text or the PNG path
    Shape shape = Shape::Rectangle;
    Color color = Color::White();  // shape fill, label colour; multiplies an emoji or PNG
    float cornerRadius = 0.15f;    // rounded rectangles: a fraction of the shorter side
    Color outline = Color::Clear();  // shapes: an outline of this colour when not clear
    std::shared_ptr<const PixelImage> pixels{};  // Pixels only

    bool IsNone() const { return kind == Kind::None; }
    bool operator==(const Sprite&) const = default;

    static Sprite Emoji(std::string glyph) { return Sprite{Kind::Emoji, std::move(glyph)}; }
    static Sprite Rect(Color color) { return Sprite{Kind::Shape, {}, Shape::Rectangle, color}; }
    static Sprite Rounded(Color color, float radius = 0.15f)
    {
        return Sprite{Kind::Shape, {}, Shape::RoundedRectangle, color, radius};
    }
    static Sprite Circle(Color color) { return Sprite{Kind::Shape, {}, Shape::Circle, color}; }
    static Sprite Label(std::string text, Color color = Color::Black())
    {
        return Sprite{Kind::Label, std::move(text), Shape::Rectangle, color};
    }
    static Sprite Png(std::string path) { return Sprite{Kind::Png, std::move(path)}; }
    static Sprite Pixels(std::shared_ptr<const PixelImage> image)
    {
        Sprite sprite;
        sprite.kind = Kind::Pixels;
        sprite.pixels = std::move(image);
        return sprite;
    }
};

}  // namespace engine
