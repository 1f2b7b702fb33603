#pragma once
// TransformWatch: remembers the local placement of a node and of its ancestors, so that a later
// look can tell cheaply whether anything on that path moved, turned, rescaled or was re-parented,
// without composing world transforms. The physics world keeps one per body (node to root) and
// one per collider below its body (collider node up to the body node).
//
// Values are compared bit for bit: a value written back unchanged is no change, and a value
// that is not a number compares equal to itself (so a refused value is reported only once).
// Paths of up to four nodes are kept inline (the usual depth of a field's blocks): looking at
// them touches no other memory than the nodes themselves.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

class Node;

class TransformWatch {
public:
    enum Change : uint8_t {
        kNone = 0,
        kMoved = 1,       ///< a position changed
        kReshaped = 2,    ///< a rotation or a scale changed
        kReparented = 4,  ///< a node on the path has another parent (all bits set)
    };

    /// Records `from` and its ancestors up to, not including, `stop` (null: up to the root).
    void Capture(const Node* from, const Node* stop);
    /// What changed on the same path since Capture; a combination of Change bits.
    uint8_t Compare(const Node* from, const Node* stop) const;
    /// Takes the current position and rotation of the first node only (after a write-back).
    void RecaptureHead(const Node* from);
    size_t Depth() const { return m_count; }

private:
    struct Link {
        const Node* node = nullptr;
        const Node* parent = nullptr;
        uint32_t position[2] = {0, 0};
        uint32_t shape[3] = {0, 0, 0};  ///< rotation, scale x, scale y
    };
    static Link Read(const Node* node);
    const Link& At(size_t i) const { return i < m_inline.size() ? m_inline[i] : m_overflow[i - m_inline.size()]; }

    std::array<Link, 4> m_inline;
    std::vector<Link> m_overflow;
    size_t m_count = 0;
};

}  // namespace qv
