/*
 * Supplies the small value types for vectors and colours, with the arithmetic, interpolation and z
 * rotation that object transforms build on. Operators return new values, except Vec3's +=, which
 * changes its left side. Divisors, colour channels and interpolation factors are used as given,
 * without clamping, so keeping them in range is up to the caller.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Compares the floats exactly, so a result of arithmetic may differ from the value it
    // nominally equals.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float px, float py, float pz = 0.0f) : x(px), y(py), z(pz) {}
    // Explicit, so a Vec2 does not silently turn into a Vec3 with z at 0.
    constexpr explicit Vec3(Vec2 v, float pz = 0.0f) : x(v.x), y(v.y), z(pz) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    // Component-wise product, as scales combine.
    constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
};

// Straight-alpha colour, each channel in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is multiplied too: two colours at alpha 0.5 give 0.25. White leaves the other colour
    // unchanged.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB with an optional alpha.
    static constexpr Color Hex(unsigned rgb, float alpha = 1.0f)
    {
        // Each channel is shifted down and masked to eight bits: 0xFF8000 gives 255, 128 and 0, so
        // about (1, 0.502, 0). Bits above the lowest 24 are ignored.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
};

// A t outside 0..1 extrapolates: Lerp(10, 20, 1.5) is 25, so an overshooting t carries past b.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }
constexpr Color Lerp(Color a, Color b, float t)
{
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Rotates `v` about the z axis by `degrees` (the only rotation a 2D game needs).
inline Vec3 RotateZ(Vec3 v, float degrees)
{
    // An unrotated vector comes back as it is, without the cost of sine and cosine.
    if (degrees == 0.0f) {
        return v;
    }
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Positive angles turn x towards y: (1, 0) by 90 degrees becomes about (0, 1), while z passes
    // through.
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace engine
