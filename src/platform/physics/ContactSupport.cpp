// Where a resting contact supports a body. Box2D clips the touching face against the reference
// face's ends moved out by both skins, so a block could rest on thin air up to two skins past a
// ledge's core corner. Past that corner the ledge's skin curves away: the flat contact ends at
// the corner. The points are pulled back onto the reference face, and a block just past an
// edge tips over as it would on the outline it is drawn with.
#include <box2d/box2d.h>

#include "platform/physics/WorldCore.h"

namespace qv::physics_detail {

void KeepContactOnFace(b2Contact& contact) {
    b2Manifold& m = *contact.GetManifold();
    if (m.pointCount == 0 || m.type == b2Manifold::e_circles) return;
    const b2Fixture* a = contact.GetFixtureA();
    const b2Fixture* b = contact.GetFixtureB();
    if (a->GetType() != b2Shape::e_polygon || b->GetType() != b2Shape::e_polygon) return;
    const bool faceOfA = m.type == b2Manifold::e_faceA;
    const b2Fixture* reference = faceOfA ? a : b;
    const auto& polygon = *static_cast<const b2PolygonShape*>(reference->GetShape());
    const b2Transform& refPose = reference->GetBody()->GetTransform();
    const b2Transform& incPose = (faceOfA ? b : a)->GetBody()->GetTransform();
    // The reference face is the one whose normal the manifold carries (the point ids name a
    // corner, not the face, where a point was clipped).
    int32 edge = 0;
    for (int32 i = 1; i < polygon.m_count; ++i)
        if (b2Dot(polygon.m_normals[i], m.localNormal) > b2Dot(polygon.m_normals[edge], m.localNormal)) edge = i;
    const b2Vec2 v1 = polygon.m_vertices[edge];
    const b2Vec2 along = polygon.m_vertices[edge + 1 < polygon.m_count ? edge + 1 : 0] - v1;
    const float length2 = b2Dot(along, along);
    if (!(length2 > 0)) return;
    for (int32 i = 0; i < m.pointCount; ++i) {
        b2ManifoldPoint& point = m.points[i];
        // The point lies in the incident body's frame; its place along the face in the reference's.
        const b2Vec2 local = b2MulT(refPose, b2Mul(incPose, point.localPoint));
        const float t = b2Dot(local - v1, along) / length2;
        if (t >= 0 && t <= 1) continue;
        const b2Vec2 onFace = local + (b2Clamp(t, 0.0f, 1.0f) - t) * along;
        point.localPoint = b2MulT(incPose, b2Mul(refPose, onFace));
    }
}

}  // namespace qv::physics_detail
