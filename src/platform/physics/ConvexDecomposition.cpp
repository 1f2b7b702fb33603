#include "platform/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace qv {

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

/// Turn at b when walking a -> b -> c: > 0 left (convex in a counter-clockwise outline).
float Turn(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - b); }

/// True when the turn at b is so small against the edge lengths that b lies on the line a-c.
bool Straight(Vec2 a, Vec2 b, Vec2 c, float relTolerance) {
    const Vec2 u = b - a, v = c - b;
    return std::fabs(Cross(u, v)) <= relTolerance * u.Length() * v.Length();
}

bool SegmentsTouch(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
    auto orient = [](Vec2 a, Vec2 b, Vec2 c) {
        const float t = Cross(b - a, c - a);
        return (t > 0) - (t < 0);
    };
    auto within = [](Vec2 a, Vec2 b, Vec2 c) {  // c on segment a-b, given collinear
        return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
               c.y <= std::max(a.y, b.y);
    };
    const int o1 = orient(p1, p2, q1), o2 = orient(p1, p2, q2);
    const int o3 = orient(q1, q2, p1), o4 = orient(q1, q2, p2);
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && within(p1, p2, q1)) || (o2 == 0 && within(p1, p2, q2)) ||
           (o3 == 0 && within(q1, q2, p1)) || (o4 == 0 && within(q1, q2, p2));
}

bool InsideOrOnTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

/// Drops coincident neighbours and points on the line through their neighbours, around the loop.
std::vector<Vec2> CleanLoop(std::vector<Vec2> pts, float weld, float relTolerance) {
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const size_t n = pts.size();
            const Vec2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
            if ((cur - prev).Length() <= weld || Straight(prev, cur, next, relTolerance)) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                --i;
            }
        }
    }
    return pts;
}

bool SelfIntersects(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (adjacent) continue;
            if (SegmentsTouch(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    }
    return false;
}

/// Ear clipping of a simple counter-clockwise outline; false when no ear can be found (the
/// outline touches itself within rounding).
bool EarClip(const std::vector<Vec2>& p, float relTolerance, std::vector<std::vector<int>>& triangles) {
    std::vector<int> ring(p.size());
    for (size_t i = 0; i < p.size(); ++i) ring[i] = static_cast<int>(i);
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool clipped = false;
        for (size_t k = 0; k < m && !clipped; ++k) {
            const int i0 = ring[(k + m - 1) % m], i1 = ring[k], i2 = ring[(k + 1) % m];
            const Vec2 a = p[i0], b = p[i1], c = p[i2];
            if (Straight(a, b, c, relTolerance)) {  // no area: the vertex can simply go
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
                clipped = true;
                break;
            }
            if (Turn(a, b, c) <= 0) continue;  // reflex
            bool empty = true;
            for (int v : ring) {
                if (v == i0 || v == i1 || v == i2) continue;
                const Vec2 q = p[v];
                if (q == a || q == b || q == c) continue;
                if (InsideOrOnTriangle(q, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.push_back({i0, i1, i2});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
        }
        if (!clipped) return false;
    }
    if (!Straight(p[ring[0]], p[ring[1]], p[ring[2]], relTolerance)) triangles.push_back(ring);
    return true;
}

/// Removes vertices lying on the line through their neighbours; false when the piece turns
/// right anywhere (not convex).
bool ConvexWithoutStraights(const std::vector<Vec2>& p, std::vector<int>& poly, float relTolerance) {
    std::vector<int> out;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[poly[(i + n - 1) % n]], b = p[poly[i]], c = p[poly[(i + 1) % n]];
        if (Straight(a, b, c, relTolerance)) continue;
        if (Turn(a, b, c) < 0) return false;
        out.push_back(poly[i]);
    }
    poly = std::move(out);
    return poly.size() >= 3;
}

/// Joins neighbouring pieces across their shared edges while the union stays convex and has at
/// most `maxVertices` corners (a bounded form of Hertel-Mehlhorn).
std::vector<std::vector<int>> MergePieces(const std::vector<Vec2>& p, std::vector<std::vector<int>> pieces,
                                          int maxVertices, float relTolerance) {
    std::vector<bool> alive(pieces.size(), true);
    bool changed = true;
    while (changed) {
        changed = false;
        std::map<std::pair<int, int>, int> owner;  // directed edge -> piece
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!alive[i]) continue;
            const auto& poly = pieces[i];
            for (size_t k = 0; k < poly.size(); ++k)
                owner[{poly[k], poly[(k + 1) % poly.size()]}] = static_cast<int>(i);
        }
        for (auto& [edge, pi] : owner) {
            auto twin = owner.find({edge.second, edge.first});
            if (twin == owner.end()) continue;
            const int qi = twin->second;
            if (pi == qi || !alive[pi] || !alive[qi]) continue;
            const int a = edge.first, b = edge.second;
            const auto& P = pieces[pi];
            const auto& Q = pieces[qi];
            // P runs ... a, b ...; Q runs ... b, a ... . Union: P from b round to a, then Q
            // strictly between a and b.
            std::vector<int> merged;
            const size_t pb = std::find(P.begin(), P.end(), b) - P.begin();
            for (size_t k = 0; k < P.size(); ++k) merged.push_back(P[(pb + k) % P.size()]);
            const size_t qa = std::find(Q.begin(), Q.end(), a) - Q.begin();
            for (size_t k = 1; k + 1 < Q.size(); ++k) merged.push_back(Q[(qa + k) % Q.size()]);
            if (!ConvexWithoutStraights(p, merged, relTolerance)) continue;
            if (static_cast<int>(merged.size()) > maxVertices) continue;
            pieces[pi] = std::move(merged);
            alive[qi] = false;
            changed = true;
            break;  // edges changed: rebuild the edge map
        }
    }
    std::vector<std::vector<int>> out;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (alive[i]) out.push_back(std::move(pieces[i]));
    return out;
}


// ---- cutting at reflex corners -----------------------------------------------------------------
//
// Each reflex corner is removed by a cut along one of its own edges, extended into the polygon
// until it meets the outline. Cuts follow the outline's own directions, so an outline made of
// horizontal and vertical edges falls into rectangles, and no piece meets a neighbour's face
// with a thin wedge (a wedge's slanted face would push sideways on whatever rests there).

using Polygon = std::vector<Vec2>;

struct Cut {
    size_t edge = 0;  ///< the outline edge hit, from vertex `edge` to the next
    Vec2 point;
    double length = -1;
};

/// Nearest point where the ray from p[i] along `dir` meets an edge not touching p[i].
Cut CastCut(const Polygon& p, size_t i, Vec2 dir) {
    Cut best;
    const size_t n = p.size();
    const double ox = p[i].x, oy = p[i].y, dx = dir.x, dy = dir.y;
    for (size_t e = 0; e < n; ++e) {
        const size_t f = (e + 1) % n;
        if (e == i || f == i) continue;
        const double ax = p[e].x, ay = p[e].y, bx = p[f].x - ax, by = p[f].y - ay;
        const double den = dx * by - dy * bx;
        if (std::fabs(den) < 1e-12) continue;  // parallel
        const double t = ((ax - ox) * by - (ay - oy) * bx) / den;
        const double u = ((ax - ox) * dy - (ay - oy) * dx) / den;
        if (t <= 1e-9 || u < -1e-9 || u > 1 + 1e-9) continue;
        if (best.length < 0 || t < best.length) {
            best.edge = e;
            best.length = t;
            const double uc = std::clamp(u, 0.0, 1.0);
            best.point = {static_cast<float>(ax + uc * bx), static_cast<float>(ay + uc * by)};
        }
    }
    if (best.length >= 0) best.length *= std::sqrt(dx * dx + dy * dy);
    return best;
}

/// Splits p along the segment from corner i to the cut's point.
std::pair<Polygon, Polygon> SplitAt(const Polygon& p, size_t i, const Cut& cut) {
    const size_t n = p.size();
    Polygon a, b;
    // a: corner i, forward round to the hit edge's start, then the cut point.
    for (size_t k = i;; k = (k + 1) % n) {
        a.push_back(p[k]);
        if (k == cut.edge) break;
    }
    if (!(a.back() == cut.point)) a.push_back(cut.point);
    // b: the cut point, forward from the hit edge's end round to corner i.
    b.push_back(cut.point);
    for (size_t k = (cut.edge + 1) % n;; k = (k + 1) % n) {
        if (!(p[k] == cut.point)) b.push_back(p[k]);
        if (k == i) break;
    }
    return {a, b};
}

/// Polygon with straight and coincident corners removed (coordinates, not indices).
Polygon Tidy(const Polygon& p, float relTolerance) {
    float size = 0;
    for (Vec2 q : p) size = std::max({size, std::fabs(q.x - p[0].x), std::fabs(q.y - p[0].y)});
    return CleanLoop(p, size * relTolerance, relTolerance);
}

/// Convex pieces by reflex-corner cuts; false when a cut cannot be found (rounding trouble).
bool CutReflexCorners(const Polygon& outline, float relTolerance, std::vector<Polygon>& out) {
    std::vector<Polygon> todo{outline};
    int budget = 4 * static_cast<int>(outline.size()) + 8;
    while (!todo.empty()) {
        Polygon p = Tidy(todo.back(), relTolerance);
        todo.pop_back();
        if (p.size() < 3) continue;
        const size_t n = p.size();
        size_t reflex = n;
        for (size_t i = 0; i < n && reflex == n; ++i)
            if (Turn(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) < 0) reflex = i;
        if (reflex == n) {
            out.push_back(std::move(p));
            continue;
        }
        if (--budget < 0) return false;
        const Vec2 v = p[reflex];
        const Cut along = CastCut(p, reflex, v - p[(reflex + n - 1) % n]);  // the edge arriving
        const Cut back = CastCut(p, reflex, v - p[(reflex + 1) % n]);       // the edge leaving
        const Cut* cut = nullptr;
        if (along.length >= 0 && (back.length < 0 || along.length <= back.length * 1.0001)) cut = &along;
        else if (back.length >= 0) cut = &back;
        if (!cut) return false;
        auto [a, b] = SplitAt(p, reflex, *cut);
        if (a.size() >= n + 1 && b.size() >= n + 1) return false;  // no progress
        todo.push_back(std::move(a));
        todo.push_back(std::move(b));
    }
    return true;
}

/// A convex polygon of more than maxVertices corners, as a fan of smaller ones.
void ChopConvex(const Polygon& p, int maxVertices, std::vector<Polygon>& out) {
    if (static_cast<int>(p.size()) <= maxVertices) {
        out.push_back(p);
        return;
    }
    const size_t step = static_cast<size_t>(maxVertices) - 2;
    for (size_t k = 1; k + 1 < p.size(); k += step) {
        Polygon piece{p[0]};
        for (size_t j = k; j <= std::min(k + step, p.size() - 1); ++j) piece.push_back(p[j]);
        if (piece.size() >= 3) out.push_back(std::move(piece));
    }
}

/// Joins neighbouring pieces (sharing an edge exactly) while the union stays convex and has at
/// most maxVertices corners.
std::vector<Polygon> MergeNeighbours(std::vector<Polygon> pieces, int maxVertices, float relTolerance) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t i = 0; i < pieces.size() && !changed; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !changed; ++j) {
                const Polygon& P = pieces[i];
                const Polygon& Q = pieces[j];
                for (size_t a = 0; a < P.size() && !changed; ++a) {
                    const Vec2 pa = P[a], pb = P[(a + 1) % P.size()];
                    for (size_t b = 0; b < Q.size(); ++b) {
                        if (!(Q[b] == pb && Q[(b + 1) % Q.size()] == pa)) continue;
                        Polygon merged;
                        for (size_t k = 0; k < P.size(); ++k) merged.push_back(P[(a + 1 + k) % P.size()]);
                        for (size_t k = 2; k < Q.size(); ++k) merged.push_back(Q[(b + k) % Q.size()]);
                        merged = Tidy(merged, relTolerance);
                        bool convex = merged.size() >= 3 && static_cast<int>(merged.size()) <= maxVertices;
                        for (size_t k = 0; convex && k < merged.size(); ++k)
                            convex = Turn(merged[(k + merged.size() - 1) % merged.size()], merged[k],
                                          merged[(k + 1) % merged.size()]) > 0;
                        if (!convex) continue;
                        pieces[i] = std::move(merged);
                        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                        changed = true;
                        break;
                    }
                }
            }
        }
    }
    return pieces;
}

}  // namespace

float SignedArea2(const std::vector<Vec2>& polygon) {
    float a = 0;
    for (size_t i = 0; i < polygon.size(); ++i) a += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return a;
}

OutlineSplit SplitOutline(const std::vector<Vec2>& points, int maxVertices) {
    OutlineSplit out;
    maxVertices = std::clamp(maxVertices, 3, kMaxPieceVertices);
    if (points.size() < 3) {
        out.problem = "needs at least 3 points, has " + std::to_string(points.size());
        return out;
    }
    if (points.size() > static_cast<size_t>(kMaxOutlinePoints)) {
        out.problem = "has " + std::to_string(points.size()) + " points, more than the " +
                      std::to_string(kMaxOutlinePoints) + " an outline may have";
        return out;
    }
    Vec2 lo = points[0], hi = points[0];
    for (Vec2 q : points) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) {
            out.problem = "has a point that is not a finite number";
            return out;
        }
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    const float size = std::max(hi.x - lo.x, hi.y - lo.y);
    constexpr float kRel = 1e-5f;
    std::vector<Vec2> loop = CleanLoop(points, size * kRel, kRel);
    const float area2 = loop.size() >= 3 ? SignedArea2(loop) : 0.0f;
    if (loop.size() < 3 || std::fabs(area2) <= size * size * 1e-8f || size <= 0) {
        out.problem = "has collinear or coincident points and no area";
        return out;
    }
    if (area2 < 0) std::reverse(loop.begin(), loop.end());
    if (SelfIntersects(loop)) {
        out.problem = "crosses itself; an outline must be a simple polygon";
        return out;
    }
    std::vector<Polygon> convex;
    if (CutReflexCorners(loop, kRel, convex)) {
        std::vector<Polygon> small;
        for (const Polygon& p : convex) ChopConvex(p, maxVertices, small);
        out.pieces = MergeNeighbours(std::move(small), maxVertices, kRel);
        return out;
    }
    // Rounding defeated the cuts (nearly touching edges): triangles always work.
    std::vector<std::vector<int>> triangles;
    if (!EarClip(loop, kRel, triangles) || triangles.empty()) {
        out.problem = "touches itself and could not be split into convex pieces";
        return out;
    }
    for (auto& poly : MergePieces(loop, std::move(triangles), maxVertices, kRel)) {
        ConvexPiece piece;
        for (int i : poly) piece.push_back(loop[i]);
        out.pieces.push_back(std::move(piece));
    }
    return out;
}

bool SolverHull(const std::vector<Vec2>& points, float weldDistance, float minArea, std::vector<Vec2>& hull) {
    hull.clear();
    std::vector<Vec2> unique;
    for (Vec2 q : points) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
        const bool welded = std::any_of(unique.begin(), unique.end(), [&](Vec2 u) {
            const Vec2 d = u - q;
            return Dot(d, d) < weldDistance * weldDistance;
        });
        if (!welded) unique.push_back(q);
    }
    if (unique.size() < 3) return false;
    // Monotone chain; a point on a hull edge (within rounding) is not a corner.
    std::sort(unique.begin(), unique.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> h(2 * unique.size());
    size_t k = 0;
    auto keepsTurningLeft = [&](Vec2 q) {
        const Vec2 a = h[k - 2], b = h[k - 1];
        return Turn(a, b, q) > 1e-6f * (b - a).Length() * (q - b).Length();
    };
    for (Vec2 q : unique) {
        while (k >= 2 && !keepsTurningLeft(q)) --k;
        h[k++] = q;
    }
    for (size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
        const Vec2 q = unique[i];
        while (k >= lower && !keepsTurningLeft(q)) --k;
        h[k++] = q;
    }
    h.resize(k > 0 ? k - 1 : 0);
    if (h.size() < 3 || h.size() > static_cast<size_t>(kMaxPieceVertices)) return false;
    if (SignedArea2(h) * 0.5f < minArea) return false;
    hull = std::move(h);
    return true;
}

std::vector<CellRect> MergeCells(std::vector<TileCell> cells) {
    std::sort(cells.begin(), cells.end(), [](TileCell a, TileCell b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    std::vector<CellRect> rects;
    std::map<std::pair<int, int>, size_t> open;  // columns of a rectangle ending on the previous row
    size_t i = 0;
    while (i < cells.size()) {
        const int row = cells[i].y;
        std::map<std::pair<int, int>, size_t> nextOpen;
        while (i < cells.size() && cells[i].y == row) {
            const int x0 = cells[i].x;
            int x1 = x0;
            while (i + 1 < cells.size() && cells[i + 1].y == row && cells[i + 1].x == x1 + 1) {
                ++i;
                ++x1;
            }
            ++i;
            auto it = open.find({x0, x1});
            if (it != open.end() && rects[it->second].y1 == row - 1) {
                rects[it->second].y1 = row;
                nextOpen[{x0, x1}] = it->second;
            } else {
                rects.push_back({x0, row, x1, row});
                nextOpen[{x0, x1}] = rects.size() - 1;
            }
        }
        open = std::move(nextOpen);
    }
    std::sort(rects.begin(), rects.end(), [](const CellRect& a, const CellRect& b) {
        return a.y0 < b.y0 || (a.y0 == b.y0 && a.x0 < b.x0);
    });
    return rects;
}

}  // namespace qv
