#pragma once
// NodePool: idle instances of one node template, kept inactive under the pool's root node.
// Taking pops an idle instance (or makes one, unless the pool has a fixed size) and activates
// it; putting back deactivates the node, moves it under the root and keeps it for reuse.
// The ObjectPoolManager makes and owns pools. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Object.h"

namespace qv {

class NodePool {
public:
    /// `poolRoot` must be in a scene; `original` (a template or a live node) must outlive the
    /// pool's growth (once it is gone the pool cannot grow).
    NodePool(std::string poolName, Node* poolRoot, const Node& original, bool fixedSize);

    const std::string& Name() const { return poolName; }
    Node* Root() const { return poolRoot.Get(); }
    bool FixedSize() const { return fixedSize; }
    size_t AvailableCount() const;

    /// Makes `count` idle instances; returns how many were made.
    size_t Grow(size_t count);
    /// An active instance, or null (logged) when none is idle and none can be made.
    Node* Take();
    /// Returns `node` to the pool. False (logged) for a null node, a node of another scene or
    /// one already idle here.
    bool Put(Node* node);

private:
    Node* MakeInstance();
    void DropFreed();

    std::string poolName;
    Ref<Node> poolRoot;
    Ref<const Node> m_template;
    bool fixedSize;
    std::vector<Ref<Node>> availableObjStack;  ///< last put back is taken first
};

}  // namespace qv
