#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace engine {

// There is no art: a sprite is an emoji glyph, a shape, a text label or a PNG
// file. The renderer caches the textures it makes from them.
struct Sprite {
    enum class Kind { None, Emoji, Shape, Label, Png };
    enum class Shape { Rectangle, RoundedRectangle, Circle };

    Kind kind = Kind::None;
    std::string content;  // the glyph (UTF-8), the label text or the PNG path
    Shape shape = Shape::Rectangle;
    Color color = Color::White();  // shape fill, label colour; multiplies an emoji or PNG
    float cornerRadius = 0.15f;    // rounded rectangles: a fraction of the shorter side
    Color outline = Color::Clear();  // shapes: an outline of this colour when not clear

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
};

}  // namespace engine
