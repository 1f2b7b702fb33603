// The transform half of Node: local placement composed up the parent chain.
#include "platform/scene/Node.h"

namespace qv {

// Recomputed up to the root on each call with nothing cached, so a change to an ancestor shows at
// once and the cost grows with depth.
Affine2 Node::LocalToWorld() const {
    const Affine2 local = Affine2::Trs(m_localPosition.xy(), m_localRotation, m_localScale.xy());
    return m_parent ? m_parent->LocalToWorld() * local : local;
}

Vec3 Node::Position() const {
    const Affine2 m = LocalToWorld();
    float z = 0;
    // Depth adds up plainly, untouched by scale or rotation; SetPosition relies on this when it
    // subtracts the parent's z.
    for (const Node* n = this; n; n = n->m_parent) z += n->m_localPosition.z;
    return {m.tx, m.ty, z};
}

void Node::SetPosition(Vec3 world) {
    if (!m_parent) {
        m_localPosition = world;
        return;
    }
    const Vec2 local = m_parent->LocalToWorld().Inverse().Apply(world.xy());
    m_localPosition = {local.x, local.y, world.z - m_parent->Position().z};
}

// The sum is not wrapped: 350 under a parent at 20 gives 370.
float Node::Rotation() const {
    float r = 0;
    for (const Node* n = this; n; n = n->m_parent) r += n->m_localRotation;
    return r;
}

void Node::SetRotation(float degrees) {
    m_localRotation = degrees - (m_parent ? m_parent->Rotation() : 0.0f);
}

Vec3 Node::LossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Node* n = this; n; n = n->m_parent)
        s = {s.x * n->m_localScale.x, s.y * n->m_localScale.y, s.z * n->m_localScale.z};
    return s;
}

}  // namespace qv
