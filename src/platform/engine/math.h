/*
 * Plain float value types for positions, colours and rectangles, with the arithmetic that combines
 * them. They are passed and returned by value and share no state. Inputs are taken as given: apart
 * from Clamp01 nothing limits a range, so callers keep colours and blend factors within 0..1 where
 * that matters.
 */
#pragma once
// Small value types of the 2D field: positions in world units (x across, y up),
// colours as floats 0..1, axis-aligned rectangles.

#include <algorithm>
#include <cmath>

namespace mivo {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact float comparison, so results reached by different arithmetic may differ in the last
    // bit and compare unequal.
    constexpr bool operator==(const Vec2&) const = default;

    // Component-wise product: scales.
    constexpr Vec2 Scaled(Vec2 s) const { return {x * s.x, y * s.y}; }
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: from (0, 0) to (10, 0), t = 1.5 gives (15, 0), past the end.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static constexpr Vec2 One() { return {1, 1}; }
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB with an optional alpha, as art tools write colours.
    static constexpr Color FromHex(unsigned rgb, float alpha = 1) {
        // 0xFF8000 gives r = 1, g = 128 / 255, about 0.502, and b = 0. Bits above the lowest 24
        // are masked off, so alpha comes only from the second argument.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                alpha};
    }
};

struct Rect {
    float x = 0;  // left
    float y = 0;  // bottom
    float width = 0;
    float height = 0;

    constexpr float Left() const { return x; }
    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y; }
    constexpr float Top() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    // Edges count as inside, so a point on the border shared by two rectangles is in both. A
    // negative width or height contains nothing, because left then exceeds right or bottom exceeds
    // top.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= Left() && p.x <= Right() && p.y >= Bottom() && p.y <= Top();
    }
    // Strict, unlike Contains: spans 0..2 and 2..4 only touch, 2 < 2 fails, and they do not
    // overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return Left() < o.Right() && o.Left() < Right() && Bottom() < o.Top() && o.Bottom() < Top();
    }
    // Centre (5, 5) with size (4, 2) gives left 3 and bottom 4, and Center() leads back to (5, 5).
    static constexpr Rect FromCenter(Vec2 c, Vec2 size) {
        return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
    }
};

inline constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Also extrapolates outside 0..1; pass t through Clamp01 first to stay between a and b.
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace mivo
