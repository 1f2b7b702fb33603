/*
 * Maps names to pools and gives each pool its own root node under a shared parent. Get and Release
 * look the pool up by name and pass the work to it, so CreatePool has to come first. The map owns
 * the pools, so a pointer from CreatePool or GetPool is valid only until that pool is cleared.
 */
#include "core/hub/ObjectPoolManager.h"

#include "platform/app/Log.h"
#include "platform/scene/Scene.h"

namespace qv {

// Tries the cached reference, then an existing node of that name, and only then makes one; a
// cached root that is being destroyed is not reused.
Node* ObjectPoolManager::PoolRoot() {
    if (Node* root = m_PoolRootObject.Get(); root && !root->IsBeingDestroyed()) return root;
    Scene* scene = GetScene();
    if (!scene) return nullptr;
    Node* root = GetNode()->Find("ObjectPool");
    if (!root) root = scene->CreateNode("ObjectPool", GetNode());
    m_PoolRootObject = root;
    return root;
}

NodePool* ObjectPoolManager::CreatePool(const std::string& name, const Node& original,
                                        size_t initialCount, bool fixedSize) {
    // For a name already in use, the new template, count and fixedSize are ignored.
    if (NodePool* existing = GetPool(name)) {
        Log::Warning("ObjectPoolManager.CreatePool: a pool named '" + name + "' exists already; it is kept");
        return existing;
    }
    Node* root = PoolRoot();
    if (!root) {
        Log::Error("ObjectPoolManager.CreatePool: the manager is not in a scene; no pool '" + name + "'");
        return nullptr;
    }
    Node* poolRoot = GetScene()->CreateNode(name, root);
    auto pool = std::make_unique<NodePool>(name, poolRoot, original, fixedSize);
    pool->Grow(initialCount);
    // Taken before the move, which leaves the local pointer empty.
    NodePool* raw = pool.get();
    m_NodePools[name] = std::move(pool);
    return raw;
}

NodePool* ObjectPoolManager::GetPool(const std::string& name) const {
    auto it = m_NodePools.find(name);
    return it == m_NodePools.end() ? nullptr : it->second.get();
}

Node* ObjectPoolManager::Get(const std::string& name) {
    NodePool* pool = GetPool(name);
    if (!pool) {
        Log::Error("Invalid pool name specified: " + name);
        return nullptr;
    }
    return pool->Take();
}

void ObjectPoolManager::Release(const std::string& name, Node* node) {
    NodePool* pool = GetPool(name);
    if (!pool) {
        Log::Warning("No pool available with name: " + name);
        return;
    }
    pool->Put(node);
}

void ObjectPoolManager::ClearPool(const std::string& name) {
    auto it = m_NodePools.find(name);
    if (it == m_NodePools.end()) {
        Log::Warning("No pool available with name: " + name);
        return;
    }
    // The root is reached through the pool, so this must come before the erase that frees the
    // pool. A taken node that was moved elsewhere in the tree is not under this root and stays.
    if (Node* root = it->second->Root(); root && root->GetScene()) root->GetScene()->Destroy(root);
    m_NodePools.erase(it);
}

void ObjectPoolManager::ClearAllPools() {
    for (auto& [name, pool] : m_NodePools)
        if (Node* root = pool->Root(); root && root->GetScene()) root->GetScene()->Destroy(root);
    m_NodePools.clear();
}

}  // namespace qv
