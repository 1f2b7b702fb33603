/*
 * Moves nodes between owners and keeps the scene pointer and activity of a subtree in step with
 * where it hangs. Ownership travels as a unique_ptr: TakeFromOwner lifts a node out of its sibling
 * list, and Adopt or the scene's root list takes it in. Activity is cached per node;
 * RefreshActiveInHierarchy works it out from the node's own flag and its parent's state, then
 * switches components and descendants.
 */
#include "platform/scene/Node.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/scene/Scene.h"

namespace qv {

Node::Node(std::string name) : m_name(std::move(name)) {}

// Children and components are freed by their owners' destructors; the scene has already run
// their OnDisable/OnDestroy steps when it frees a node.
Node::~Node() = default;

void Node::SetLayer(int layer) { m_layer = std::clamp(layer, 0, 31); }

void Node::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

void Node::RefreshActiveInHierarchy() {
    // A root has no parent to ask, so being in a scene stands in for an active parent.
    const bool should = m_activeSelf && (m_parent ? m_parent->m_activeInHierarchy : m_scene != nullptr);
    // Descendants depend on this flag, so when it stays the same the whole subtree can be skipped.
    if (should == m_activeInHierarchy) return;
    // Stored before the components are switched, so a nested call compares against the new state.
    // If a component turns the node off while being activated, the nested call does the switching
    // off and the loops below end.
    m_activeInHierarchy = should;
    if (m_scene) m_scene->MarkHierarchyChanged();
    // Steps may change activity again; each loop stops as soon as the state it serves is gone.
    for (size_t i = 0; i < m_components.size() && m_activeInHierarchy == should; ++i) {
        Component& c = *m_components[i];
        // This branch uses m_scene unchecked, so the scene pointer must be set before an
        // activating refresh, as Adopt does.
        if (should)
            m_scene->ActivateComponent(c);
        else if (m_scene)
            m_scene->DeactivateComponent(c);
    }
    for (size_t i = 0; i < m_children.size() && m_activeInHierarchy == should; ++i)
        m_children[i]->RefreshActiveInHierarchy();
}

void Node::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& child : m_children) child->SetSceneRecursive(scene);
}

Node* Node::GetChild(size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

// A node counts as its own child here, which is how SetParent also refuses to put a node under
// itself. A null ancestor gives false.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->m_parent)
        if (n == ancestor) return true;
    return false;
}

// Starts with the root's own name, whereas Find starts with the name of a child.
std::string Node::Path() const {
    if (!m_parent) return m_name;
    return m_parent->Path() + "/" + m_name;
}

std::vector<std::unique_ptr<Node>>* Node::SiblingList() const {
    if (m_parent) return &m_parent->m_children;
    if (m_scene) return &m_scene->m_roots;
    return nullptr;  // detached: owned by someone outside any tree
}

// The caller must keep the result, since dropping it destroys this node. m_scene and the activity
// flag stay as they were, so a move within one scene switches components only if the new place
// changes the activity.
std::unique_ptr<Node> Node::TakeFromOwner() {
    auto* siblings = SiblingList();
    if (!siblings) return nullptr;
    auto it = std::find_if(siblings->begin(), siblings->end(),
                           [this](auto& p) { return p.get() == this; });
    if (it == siblings->end()) return nullptr;
    std::unique_ptr<Node> self = std::move(*it);
    siblings->erase(it);
    m_parent = nullptr;
    if (m_scene) m_scene->MarkHierarchyChanged();
    return self;
}

void Node::Adopt(std::unique_ptr<Node> child, size_t index) {
    Node* raw = child.get();
    index = std::min(index, m_children.size());
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    if (m_scene) m_scene->MarkHierarchyChanged();
    // Parent and scene must both be in place before the refresh, which reads the parent's state
    // and calls into the scene.
    raw->m_parent = this;
    raw->SetSceneRecursive(m_scene);
    raw->RefreshActiveInHierarchy();
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    // A null parent on a scene root changes nothing and returns here; on a detached node it goes
    // on to the scene check, which refuses it.
    if (parent == m_parent && (parent || m_scene)) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Node.SetParent: '" + m_name + "' cannot become a child of its own descendant");
        return;
    }
    Scene* targetScene = parent ? parent->m_scene : m_scene;
    if (!targetScene || (m_scene && targetScene != m_scene)) {
        Log::Error("Node.SetParent: '" + m_name + "' and its new parent are not in one scene");
        return;
    }
    if (!m_scene) {
        Log::Error("Node.SetParent: '" + m_name + "' is a detached tree; use AddChild");
        return;
    }
    // World values are read while the old parent is still linked; TakeFromOwner clears m_parent,
    // after which they would come out as local ones.
    const Vec3 worldPos = Position();
    const float worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    std::unique_ptr<Node> self = TakeFromOwner();
    if (!self) return;
    if (parent) {
        parent->Adopt(std::move(self), parent->m_children.size());
    } else {
        m_scene->m_roots.push_back(std::move(self));
        m_scene->MarkHierarchyChanged();
        RefreshActiveInHierarchy();
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = m_parent ? m_parent->LossyScale() : Vec3{1, 1, 1};
        // Local scale is world scale over the new parent's: 3 under a parent of 2 gives 1.5. Under
        // a parent scale of 0 the world value is kept as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
}

Node* Node::AddChild(std::unique_ptr<Node> child, bool worldPositionStays) {
    if (!child) return nullptr;
    if (child->m_parent || child->m_scene) {
        Log::Error("Node.AddChild: '" + child->m_name + "' is already in a tree");
        return nullptr;
    }
    Node* raw = child.get();
    // A detached root has no parent, so its local placement is also its world placement and can be
    // restored as such after Adopt.
    const Vec3 pos = raw->m_localPosition;
    const float rot = raw->m_localRotation;
    Adopt(std::move(child), m_children.size());
    if (worldPositionStays) {
        raw->SetPosition(pos);
        raw->SetRotation(rot);
    }
    return raw;
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    // Passing the node itself is accepted too, which is how a scene root is detached.
    if (!child || (child->m_parent != this && child != this)) return nullptr;
    std::unique_ptr<Node> taken = child->TakeFromOwner();
    if (taken) taken->LeaveScene();
    return taken;
}

// Components are deactivated through m_scene, so the pointer is cleared last. m_activeSelf is left
// alone, so a node that was switched on becomes active again when added under an active parent.
void Node::LeaveScene() {
    if (m_scene) m_scene->MarkHierarchyChanged();
    if (m_activeInHierarchy && m_scene) {
        m_activeInHierarchy = false;
        for (size_t i = 0; i < m_components.size(); ++i) m_scene->DeactivateComponent(*m_components[i]);
    }
    m_activeInHierarchy = false;
    for (auto& child : m_children) child->LeaveScene();
    m_scene = nullptr;
}

size_t Node::SiblingIndex() const {
    if (auto* siblings = SiblingList()) {
        for (size_t i = 0; i < siblings->size(); ++i)
            if ((*siblings)[i].get() == this) return i;
    }
    // A detached node also reports 0, the same as a first sibling.
    return 0;
}

void Node::SetSiblingIndex(size_t index) {
    auto* list = SiblingList();
    if (!list) return;
    auto& siblings = *list;
    const size_t from = SiblingIndex();
    // The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B,
    // C, A, D. The list holds this node, so size() - 1 cannot wrap.
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    std::unique_ptr<Node> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    if (m_scene) m_scene->MarkHierarchyChanged();
}

void Node::SetAsLastSibling() {
    if (auto* siblings = SiblingList()) SetSiblingIndex(siblings->size() - 1);
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    // The back pointer and the list entry are set before activation, so the component can already
    // reach its node and be found on it.
    raw->m_node = this;
    m_components.push_back(std::move(component));
    if (m_scene) m_scene->MarkHierarchyChanged();
    if (m_activeInHierarchy) m_scene->ActivateComponent(*raw);
    return raw;
}

// Walks one name at a time without backtracking: the first child with a matching name is taken,
// even if a later namesake holds the rest of the path. An empty path gives this node.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts and "." stay on the current node, so "A//B" and "./A/B" both find what "A/B"
        // finds.
        if (part.empty() || part == ".") continue;
        const Node* next = nullptr;
        for (auto& child : current->m_children)
            if (child->m_name == part) {
                next = child.get();
                break;
            }
        current = next;
    }
    return const_cast<Node*>(current);
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// wins over a direct second child. This node itself is not tested.
Node* Node::FindDescendant(std::string_view name) const {
    for (auto& child : m_children) {
        if (child->m_name == name) return child.get();
        if (Node* n = child->FindDescendant(name)) return n;
    }
    return nullptr;
}

}  // namespace qv
