#pragma once
// Small value types of the interface: rectangles, paddings and the nine alignments.

#include <algorithm>
#include <string>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Math.h"

namespace qv {

/// An axis-aligned rectangle: lower-left corner (x, y) and size; y grows upwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    /// Edges included, so a point on the border of two widgets hits the one in front.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool Overlaps(const Rect& o) const {
        return x <= o.XMax() && o.x <= XMax() && y <= o.YMax() && o.y <= YMax();
    }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// The common part; empty (zero size) when they do not meet.
    Rect Intersect(const Rect& o) const {
        const Vec2 lo{std::max(x, o.x), std::max(y, o.y)};
        const Vec2 hi{std::min(XMax(), o.XMax()), std::min(YMax(), o.YMax())};
        if (hi.x < lo.x || hi.y < lo.y) return {lo.x, lo.y, 0, 0};
        return MinMax(lo, hi);
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// The smallest rectangle holding the four points.
inline Rect BoundsOf(const Vec2 (&corners)[4]) {
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

/// Space kept free inside a layout's rectangle, canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

/// Where content sits in its rectangle (text, layout children).
enum class TextAnchor : int {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
/// 0, 0.5 or 1 from the left.
inline float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
/// 0, 0.5 or 1 from the top.
inline float VerticalFractionFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

inline Vec2 LerpEach(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
inline Vec2 MulEach(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
inline Color MulColor(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// JSON form [left, right, top, bottom].
template <>
struct FieldCodec<RectOffset> : FieldCodecBase<RectOffset> {
    static std::string Read(const nlohmann::json& j, RectOffset& v, FieldReadContext&) {
        if (!j.is_array() || j.size() != 4) return "expected [left, right, top, bottom]";
        for (auto& e : j)
            if (!e.is_number_integer()) return "expected whole numbers [left, right, top, bottom]";
        v = {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
        return {};
    }
    static nlohmann::json Write(const RectOffset& v, const FieldWriteContext&) {
        return {v.left, v.right, v.top, v.bottom};
    }
};

}  // namespace qv
