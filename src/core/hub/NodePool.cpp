/*
 * Keeps reusable node copies in a stack of references that turn null when a node is gone, and
 * cycles them between idle and active. Grow and Take both get new copies from MakeInstance, which
 * leaves them inactive under the root; Put brings a node back to that same state. Nodes handed out
 * are not recorded, so a caller must return them through Put to have them reused.
 */
#include "core/hub/NodePool.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/scene/Scene.h"

namespace qv {

NodePool::NodePool(std::string name, Node* root, const Node& original, bool fixed)
    : poolName(std::move(name)), poolRoot(root), m_template(&original), fixedSize(fixed) {}

// An idle node can be destroyed from outside the pool, so entries that are null or awaiting
// destruction are purged before Take pops one and activates it.
void NodePool::DropFreed() {
    std::erase_if(availableObjStack, [](const Ref<Node>& n) { return !n || n->IsBeingDestroyed(); });
}

// Counts without purging, because the method is const: three entries of which one is destroyed
// give 2.
size_t NodePool::AvailableCount() const {
    return static_cast<size_t>(std::count_if(availableObjStack.begin(), availableObjStack.end(),
                                             [](const Ref<Node>& n) { return n && !n->IsBeingDestroyed(); }));
}

Node* NodePool::MakeInstance() {
    Node* root = poolRoot.Get();
    const Node* original = m_template.Get();
    if (!root || !original || !root->GetScene() || root->IsBeingDestroyed()) return nullptr;
    Node* instance = root->GetScene()->Instantiate(*original, root);
    if (instance) instance->SetActive(false);
    return instance;
}

size_t NodePool::Grow(size_t count) {
    size_t made = 0;
    // Stops at the first failure, so asking for 8 when the root is gone returns 0.
    for (; made < count; ++made) {
        Node* instance = MakeInstance();
        if (!instance) break;
        availableObjStack.emplace_back(instance);
    }
    return made;
}

Node* NodePool::Take() {
    DropFreed();
    Node* instance = nullptr;
    if (!availableObjStack.empty()) {
        instance = availableObjStack.back().Get();
        availableObjStack.pop_back();
    } else if (fixedSize) {
        Log::Warning("No object available in pool. Consider setting fixedSize to false.: " + poolName);
        return nullptr;
    } else if (!(instance = MakeInstance())) {
        Log::Warning("No object available & cannot grow pool: " + poolName);
        return nullptr;
    }
    instance->SetActive(true);
    return instance;
}

bool NodePool::Put(Node* node) {
    Node* root = poolRoot.Get();
    if (!node || !root || node->GetScene() != root->GetScene()) {
        Log::Error("NodePool.Put: pool '" + poolName + "' cannot take " +
                   (node ? "'" + node->Name() + "' from another scene" : std::string("a null node")));
        return false;
    }
    // Without this check a node put back twice would sit in the stack twice, and two later takers
    // would share it.
    if (std::find(availableObjStack.begin(), availableObjStack.end(), Ref<Node>(node)) !=
        availableObjStack.end()) {
        Log::Warning("NodePool.Put: '" + node->Name() + "' is already idle in pool '" + poolName + "'");
        return false;
    }
    node->SetActive(false);
    if (node->Parent() != root) node->SetParent(root, false);
    availableObjStack.emplace_back(node);
    return true;
}

}  // namespace qv
