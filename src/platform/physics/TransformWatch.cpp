/*
 * Records the local transforms along a parent chain and later compares the chain with that record,
 * link by link. Links are matched by their place in the chain, so Compare() needs the same start
 * and stop as the Capture() before it.
 */
#include "platform/physics/TransformWatch.h"

#include <bit>

#include "platform/scene/Node.h"

namespace qv {

TransformWatch::Link TransformWatch::Read(const Node* node) {
    const Vec3 p = node->LocalPosition();
    const Vec3 s = node->LocalScale();
    Link l;
    l.node = node;
    l.parent = node->Parent();
    // Position z is not recorded, so a change of depth alone goes unnoticed. As bits, 0.0 and -0.0
    // differ.
    l.position[0] = std::bit_cast<uint32_t>(p.x);
    l.position[1] = std::bit_cast<uint32_t>(p.y);
    l.shape[0] = std::bit_cast<uint32_t>(node->LocalRotation());
    l.shape[1] = std::bit_cast<uint32_t>(s.x);
    l.shape[2] = std::bit_cast<uint32_t>(s.y);
    return l;
}

void TransformWatch::Capture(const Node* from, const Node* stop) {
    m_count = 0;
    m_overflow.clear();
    for (const Node* n = from; n && n != stop; n = n->Parent()) {
        if (m_count < m_inline.size())
            m_inline[m_count] = Read(n);
        else
            m_overflow.push_back(Read(n));
        ++m_count;
    }
}

uint8_t TransformWatch::Compare(const Node* from, const Node* stop) const {
    constexpr uint8_t kAll = kMoved | kReshaped | kReparented;
    uint8_t change = kNone;
    size_t i = 0;
    for (const Node* n = from; n && n != stop; n = n->Parent(), ++i) {
        // The chain has grown since Capture().
        if (i >= m_count) return kAll;
        const Link& was = At(i);
        const Link now = Read(n);
        if (was.node != n || was.parent != now.parent) return kAll;
        if (was.position[0] != now.position[0] || was.position[1] != now.position[1]) change |= kMoved;
        if (was.shape[0] != now.shape[0] || was.shape[1] != now.shape[1] || was.shape[2] != now.shape[2])
            change |= kReshaped;
    }
    // Fewer links than recorded means the chain became shorter, which counts as re-parented.
    return i == m_count ? change : kAll;
}

void TransformWatch::RecaptureHead(const Node* from) {
    if (m_count > 0 && m_inline[0].node == from) m_inline[0] = Read(from);
}

}  // namespace qv
