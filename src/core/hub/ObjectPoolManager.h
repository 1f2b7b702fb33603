#pragma once
// ObjectPoolManager: named pools of node instances. Every pool's root node sits under one node
// "ObjectPool", made on first use under the manager's own node.
//
//   pools->CreatePool("Spark", sparkTemplate, 8);
//   Node* spark = pools->Get("Spark");
//   ...
//   pools->Release("Spark", spark);
//
// Main thread only.

#include <map>
#include <memory>
#include <string>

#include "core/hub/Manager.h"
#include "core/hub/NodePool.h"

namespace qv {

class ObjectPoolManager : public Manager {
public:
    /// A pool of copies of `original` with `initialCount` idle instances. A pool of that name
    /// that exists already is kept and returned (logged). Null (logged) when the manager is not
    /// in a scene.
    NodePool* CreatePool(const std::string& name, const Node& original, size_t initialCount,
                         bool fixedSize = false);
    /// Null when there is no such pool.
    NodePool* GetPool(const std::string& name) const;

    /// An active instance from the pool, or null (logged).
    Node* Get(const std::string& name);
    /// Deactivates `node` and keeps it in the pool for reuse.
    void Release(const std::string& name, Node* node);

    /// Destroys the pool's root node with everything under it, and forgets the pool.
    void ClearPool(const std::string& name);
    void ClearAllPools();

    /// The node "ObjectPool" under this manager's node (made on first use).
    Node* PoolRoot();

private:
    Ref<Node> m_PoolRootObject;
    std::map<std::string, std::unique_ptr<NodePool>> m_NodePools;
};

}  // namespace qv
