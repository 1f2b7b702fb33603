#include "platform/physics/ShapeSkin.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

/// Shapes come in world units: a tenth of a millimetre is "on the same line".
constexpr float kOnLine = 1e-4f;

/// Whether segment c-d lies along segment a-b (same line, overlapping by more than kOnLine).
bool Along(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const Vec2 e = b - a;
    const float length = e.Length();
    if (!(length > kOnLine)) return false;
    const Vec2 u = e / length;
    if (std::fabs(Cross(u, c - a)) > kOnLine || std::fabs(Cross(u, d - a)) > kOnLine) return false;
    const float t0 = Dot(u, c - a), t1 = Dot(u, d - a);
    const float lo = std::max(0.0f, std::min(t0, t1)), hi = std::min(length, std::max(t0, t1));
    return hi - lo > kOnLine;
}

struct Bounds {
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    bool Touches(const Bounds& o) const {
        return lo.x <= o.hi.x + kOnLine && o.lo.x <= hi.x + kOnLine && lo.y <= o.hi.y + kOnLine &&
               o.lo.y <= hi.y + kOnLine;
    }
};

Bounds BoundsOf(const std::vector<Vec2>& piece) {
    Bounds b;
    for (Vec2 p : piece) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
}

}  // namespace

std::vector<std::vector<bool>> SharedEdges(const std::vector<std::vector<Vec2>>& pieces) {
    std::vector<Bounds> bounds;
    for (const auto& p : pieces) bounds.push_back(BoundsOf(p));
    std::vector<std::vector<bool>> shared(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        shared[i].assign(p.size(), false);
        for (size_t e = 0; e < p.size(); ++e) {
            const Vec2 a = p[e], b = p[(e + 1) % p.size()];
            for (size_t j = 0; j < pieces.size() && !shared[i][e]; ++j) {
                if (j == i || !bounds[i].Touches(bounds[j])) continue;  // pieces apart share nothing
                const auto& q = pieces[j];
                for (size_t f = 0; f < q.size() && !shared[i][e]; ++f)
                    shared[i][e] = Along(a, b, q[f], q[(f + 1) % q.size()]);
            }
        }
    }
    return shared;
}

bool InsetHull(const std::vector<Vec2>& hull, const std::vector<bool>& shared, float distance,
               std::vector<Vec2>& core) {
    core.clear();
    const size_t n = hull.size();
    if (n < 3 || shared.size() != n || !(distance >= 0) || !std::isfinite(distance)) return false;
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        // Corner i moves to where its two edges cross once each is moved inwards by its own amount.
        const size_t before = (i + n - 1) % n;
        const Vec2 at = hull[i], e0 = at - hull[before], e1 = hull[(i + 1) % n] - at;
        const float l0 = e0.Length(), l1 = e1.Length();
        if (!(l0 > 0) || !(l1 > 0)) return false;
        const Vec2 n0{-e0.y / l0, e0.x / l0}, n1{-e1.y / l1, e1.x / l1};  // inward normals
        const float d0 = shared[before] ? 0 : distance, d1 = shared[i] ? 0 : distance;
        const float det = Cross(n0, n1);  // sine of the turn: positive at a convex corner
        if (!(det > 1e-4f)) return false;
        const Vec2 move{(d0 * n1.y - d1 * n0.y) / det, (n0.x * d1 - n1.x * d0) / det};
        if (move.Length() > 8 * distance) return false;  // a needle-sharp corner
        out[i] = at + move;
    }
    // Every edge keeps its direction and some of its length, or the piece was too thin.
    for (size_t i = 0; i < n; ++i) {
        const Vec2 was = hull[(i + 1) % n] - hull[i], now = out[(i + 1) % n] - out[i];
        if (Dot(was, now) <= 0.01f * Dot(was, was)) return false;
    }
    core = std::move(out);
    return true;
}

}  // namespace qv
