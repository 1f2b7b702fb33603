// OverlapMemo: the trigger pass's overlap test, skipped while its answer provably holds.
#include "platform/physics/OverlapMemo.h"

#include <algorithm>
#include <cfloat>

namespace qv::physics_detail {

namespace {

const b2PolygonShape* SinglePolygon(const b2Fixture& f) {
    const b2Shape* shape = f.GetShape();
    return shape->GetType() == b2Shape::e_polygon ? static_cast<const b2PolygonShape*>(shape) : nullptr;
}

/// A polygon shape placed in the world (its skin radius aside).
struct WorldPolygon {
    b2Vec2 vertices[b2_maxPolygonVertices];
    b2Vec2 normals[b2_maxPolygonVertices];
    int32 count = 0;

    WorldPolygon(const b2PolygonShape& shape, const b2Transform& xf) : count(shape.m_count) {
        for (int32 i = 0; i < count; ++i) {
            vertices[i] = b2Mul(xf, shape.m_vertices[i]);
            normals[i] = b2Mul(xf.q, shape.m_normals[i]);
        }
    }

    /// How far `q` lies inside: its distance to the nearest face's line (negative outside).
    float Depth(b2Vec2 q) const {
        float depth = FLT_MAX;
        for (int32 i = 0; i < count; ++i) depth = std::min(depth, b2Dot(normals[i], vertices[i] - q));
        return depth;
    }
};

/// How far `b` lies beyond the best of `a`'s faces (negative: it reaches past all of them).
float SeparationAlongFaces(const WorldPolygon& a, const WorldPolygon& b) {
    float best = -FLT_MAX;
    for (int32 i = 0; i < a.count; ++i) {
        float nearest = FLT_MAX;
        for (int32 j = 0; j < b.count; ++j)
            nearest = std::min(nearest, b2Dot(a.normals[i], b.vertices[j] - a.vertices[i]));
        best = std::max(best, nearest);
    }
    return best;
}

/// A point inside both polygons: the mean of the corners of `a` clipped by each face of `b`.
/// False when nothing is left.
bool CommonPoint(const WorldPolygon& a, const WorldPolygon& b, b2Vec2& q) {
    constexpr int kMaxCorners = 2 * b2_maxPolygonVertices;
    b2Vec2 corners[kMaxCorners];
    b2Vec2 clipped[kMaxCorners];
    int count = a.count;
    std::copy(a.vertices, a.vertices + count, corners);
    for (int32 face = 0; face < b.count && count > 0; ++face) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const b2Vec2 p = corners[i];
            const b2Vec2 r = corners[i + 1 < count ? i + 1 : 0];
            const float dp = b2Dot(b.normals[face], p - b.vertices[face]);
            const float dr = b2Dot(b.normals[face], r - b.vertices[face]);
            if (kept + 2 > kMaxCorners) return false;  // rounding made a mess of a sliver
            if (dp <= 0) clipped[kept++] = p;
            if ((dp <= 0) != (dr <= 0)) clipped[kept++] = p + (dp / (dp - dr)) * (r - p);
        }
        count = kept;
        std::copy(clipped, clipped + count, corners);
    }
    if (count == 0) return false;
    b2Vec2 sum(0, 0);
    for (int i = 0; i < count; ++i) sum += corners[i];
    q = (1.0f / static_cast<float>(count)) * sum;
    return true;
}

/// The farthest point of the shape, skin included, from its body's origin.
float Reach(const b2PolygonShape& shape) {
    float reach = 0;
    for (int32 i = 0; i < shape.m_count; ++i) reach = std::max(reach, shape.m_vertices[i].Length());
    return reach + shape.m_radius;
}

/// The most any point at distance `reach` from a body's origin has moved between two poses.
float Motion(const b2Transform& from, const b2Transform& to, float reach) {
    const b2Vec2 turn(to.q.c - from.q.c, to.q.s - from.q.s);  // |R(to) - R(from)| as a matrix
    return (to.p - from.p).Length() + turn.Length() * reach;
}

}  // namespace

bool TestShapesOverlap(const b2Fixture& a, const b2Fixture& b) {
    const b2Transform& xa = a.GetBody()->GetTransform();
    const b2Transform& xb = b.GetBody()->GetTransform();
    for (int32 i = 0; i < a.GetShape()->GetChildCount(); ++i)
        for (int32 j = 0; j < b.GetShape()->GetChildCount(); ++j)
            if (b2TestOverlap(a.GetAABB(i), b.GetAABB(j)) &&
                b2TestOverlap(a.GetShape(), i, b.GetShape(), j, xa, xb))
                return true;
    return false;
}

bool OverlapMemo::ShapesOverlap(const b2Fixture& a, const b2Fixture& b, uint64_t shapeEpoch) {
    const b2PolygonShape* pa = SinglePolygon(a);
    const b2PolygonShape* pb = SinglePolygon(b);
    if (!pa || !pb) return TestShapesOverlap(a, b);
    if (!b2TestOverlap(a.GetAABB(0), b.GetAABB(0))) return false;  // as the plain test: cheaper still
    if (Holds(*a.GetBody(), *b.GetBody(), shapeEpoch)) return m_overlapping;
    const bool overlapping = b2TestOverlap(pa, 0, pb, 0, a.GetBody()->GetTransform(), b.GetBody()->GetTransform());
    Remember(a, b, overlapping, shapeEpoch);
    return overlapping;
}

bool OverlapMemo::Holds(const b2Body& a, const b2Body& b, uint64_t shapeEpoch) const {
    if (!(m_slack > 0) || shapeEpoch != m_shapeEpoch) return false;
    const float motion = Motion(m_poseA, a.GetTransform(), m_reachA) + Motion(m_poseB, b.GetTransform(), m_reachB);
    return motion < m_slack;  // false for a pose gone NaN as well
}

void OverlapMemo::Remember(const b2Fixture& a, const b2Fixture& b, bool overlapping, uint64_t shapeEpoch) {
    const auto& pa = *static_cast<const b2PolygonShape*>(a.GetShape());
    const auto& pb = *static_cast<const b2PolygonShape*>(b.GetShape());
    m_poseA = a.GetBody()->GetTransform();
    m_poseB = b.GetBody()->GetTransform();
    m_reachA = Reach(pa);
    m_reachB = Reach(pb);
    m_shapeEpoch = shapeEpoch;
    m_overlapping = overlapping;
    m_slack = -1;
    const WorldPolygon wa(pa, m_poseA);
    const WorldPolygon wb(pb, m_poseB);
    const float scale = std::max(m_poseA.p.Length() + m_reachA, m_poseB.p.Length() + m_reachB);
    const float margin = kMemoMargin + kMemoRoundingPerUnit * scale;
    if (!overlapping) {
        const float gap =
            std::max(SeparationAlongFaces(wa, wb), SeparationAlongFaces(wb, wa)) - pa.m_radius - pb.m_radius;
        m_slack = gap - 10.0f * b2_epsilon - margin;  // Box2D calls shapes closer than 10 epsilon overlapping
        return;
    }
    b2Vec2 q;
    if (!CommonPoint(wa, wb, q)) return;  // only the skins overlap: tested again next time
    const float depthA = wa.Depth(q);
    const float depthB = wb.Depth(q);
    if (!(depthA >= 0) || !(depthB >= 0)) return;
    m_slack = depthA + pa.m_radius + depthB + pb.m_radius - margin;
}

}  // namespace qv::physics_detail
