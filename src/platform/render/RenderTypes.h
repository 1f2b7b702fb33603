#pragma once
// Small value types of the render layer: pixel rectangles, 8-bit colours, mesh vertices,
// world bounds, rays and tile-map cells.
//
// Every rectangle and point in pixels has its origin at the BOTTOM-LEFT with y growing
// upwards, on the screen, in a render texture and in a texture alike.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/scene/Math.h"

namespace qv {

/// A rectangle of whole pixels: (x, y) is its bottom-left corner.
struct RectI {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectI&) const = default;
    constexpr bool Empty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    /// The overlap of two rectangles; empty (0 x 0) when they do not meet.
    static RectI Intersect(const RectI& a, const RectI& b) {
        const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const int x1 = std::min(a.x + a.width, b.x + b.width);
        const int y1 = std::min(a.y + a.height, b.y + b.height);
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

/// A rectangle in pixels or in normalised units (a camera viewport); (x, y) is bottom-left.
struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectF&) const = default;
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < XMax() && p.y < YMax(); }
    /// The whole pixels this rectangle covers (edges rounded to the nearest pixel).
    RectI Rounded() const {
        const int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
        return {x0, y0, static_cast<int>(std::lround(XMax())) - x0,
                static_cast<int>(std::lround(YMax())) - y0};
    }
};

/// An 8-bit RGBA colour, the form pixels are stored and read in.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(const Color& c) {
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

/// A vertex of a triangle mesh: position in pixels of the target (bottom-left origin), colour,
/// texture coordinate with (0, 0) at the texture's bottom-left and (1, 1) at its top-right.
struct Vertex {
    Vec2 position;
    Color32 color{255, 255, 255, 255};
    Vec2 uv;
};

/// An axis-aligned box in world units.
struct Bounds {
    Vec3 center;
    Vec3 size;
    constexpr Vec3 Min() const { return center - size * 0.5f; }
    constexpr Vec3 Max() const { return center + size * 0.5f; }
    constexpr Vec3 Extents() const { return size * 0.5f; }
    static constexpr Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
    /// The box around four corners of a quad in the plane at depth z (with no depth extent).
    static Bounds AroundCorners(const std::array<Vec2, 4>& corners, float z) {
        Vec3 lo{corners[0].x, corners[0].y, z}, hi = lo;
        for (const Vec2& c : corners) {
            lo.x = std::min(lo.x, c.x);
            lo.y = std::min(lo.y, c.y);
            hi.x = std::max(hi.x, c.x);
            hi.y = std::max(hi.y, c.y);
        }
        return FromMinMax(lo, hi);
    }
    constexpr bool Contains2D(Vec2 p) const {
        const Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
    }
};

/// A half-line in world space.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// An integer cell of a grid.
struct CellPos {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const CellPos&) const = default;
    /// Row by row from the bottom, then left to right: the order tiles are drawn in.
    constexpr bool operator<(const CellPos& o) const {
        if (z != o.z) return z < o.z;
        if (y != o.y) return y < o.y;
        return x < o.x;
    }
};

}  // namespace qv
