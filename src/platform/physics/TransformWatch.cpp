#include "platform/physics/TransformWatch.h"

#include <bit>

#include "platform/scene/Node.h"

namespace qv {

TransformWatch::Link TransformWatch::Read(const Node* node) {
    const Vec3 p = node->LocalPosition();
    const Vec3 s = node->LocalScale();
    return {node,
            node->Parent(),
            std::bit_cast<uint32_t>(p.x),
            std::bit_cast<uint32_t>(p.y),
            std::bit_cast<uint32_t>(node->LocalRotation()),
            std::bit_cast<uint32_t>(s.x),
            std::bit_cast<uint32_t>(s.y)};
}

void TransformWatch::Capture(const Node* from, const Node* stop) {
    m_links.clear();
    for (const Node* n = from; n && n != stop; n = n->Parent()) m_links.push_back(Read(n));
}

uint8_t TransformWatch::Compare(const Node* from, const Node* stop) const {
    constexpr uint8_t kAll = kMoved | kReshaped | kReparented;
    uint8_t change = kNone;
    size_t i = 0;
    for (const Node* n = from; n && n != stop; n = n->Parent(), ++i) {
        if (i >= m_links.size()) return kAll;
        const Link& was = m_links[i];
        const Link now = Read(n);
        if (was.node != n || was.parent != now.parent) return kAll;
        if (was.px != now.px || was.py != now.py) change |= kMoved;
        if (was.rotation != now.rotation || was.sx != now.sx || was.sy != now.sy) change |= kReshaped;
    }
    return i == m_links.size() ? change : kAll;
}

void TransformWatch::RecaptureHead(const Node* from) {
    if (!m_links.empty() && m_links[0].node == from) m_links[0] = Read(from);
}

}  // namespace qv
