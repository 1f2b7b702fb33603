#pragma once
// Node: an object of the scene tree. A node has a name, a tag, a layer, an active flag, a
// transform (local position, rotation about z in degrees, scale), an ordered list of children
// (sibling order is draw order for interface nodes) and components.
//
// Ownership: the scene owns its root nodes, a node owns its children and its components. A node
// outside any scene (a template) is never active in the hierarchy: its components do not run.
//
// Sections: identity | activity | hierarchy | transform | components | look-ups

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class Scene;

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // ---- identity -----------------------------------------------------------------------------
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    /// Physics and query layer, 0..31.
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    // ---- activity -----------------------------------------------------------------------------
    bool ActiveSelf() const { return m_activeSelf; }
    /// Active itself, every ancestor active, and part of a scene.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Runs OnEnable/OnDisable (and first-time Awake) below this node as its activity changes.
    void SetActive(bool active);

    // ---- hierarchy ----------------------------------------------------------------------------
    Node* Parent() const { return m_parent; }
    Scene* GetScene() const { return m_scene; }
    size_t ChildCount() const { return m_children.size(); }
    Node* GetChild(size_t index) const;
    const std::vector<std::unique_ptr<Node>>& Children() const { return m_children; }

    /// Moves this node under `parent` (null: to the scene's roots). With `worldPositionStays`
    /// the world position, rotation and scale are kept; otherwise the local ones are. Refused
    /// for a parent inside this node's own subtree or in another scene.
    void SetParent(Node* parent, bool worldPositionStays = true);
    /// Takes ownership of a detached node (a fresh or template tree) as the last child.
    Node* AddChild(std::unique_ptr<Node> child, bool worldPositionStays = false);
    /// Gives up a child (or this scene root) as a detached tree; its components are disabled.
    std::unique_ptr<Node> DetachChild(Node* child);

    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Node* ancestor) const;
    /// "Parent/Child/Grandchild" from the root of this tree.
    std::string Path() const;

    // ---- transform ----------------------------------------------------------------------------
    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p) { m_localPosition = p; }
    float LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees) { m_localRotation = degrees; }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s) { m_localScale = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    /// Rotation about z in world space, degrees.
    float Rotation() const;
    void SetRotation(float degrees);
    /// World scale (exact without rotated non-uniform parents).
    Vec3 LossyScale() const;
    void Translate(Vec3 delta) { SetPosition(Position() + delta); }

    Affine2 LocalToWorld() const;
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorld().Inverse().Apply(world); }

    // ---- components ---------------------------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// Attaches `component`; on an active node its Awake and OnEnable run before this returns.
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
        return out;
    }
    /// This node first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy && m_scene) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// This node first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->m_parent)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

    // ---- look-ups -----------------------------------------------------------------------------
    /// Child by path ("Drawer/Pos0"), inactive children included; null when absent.
    Node* Find(std::string_view path) const;
    /// First descendant (depth first) with this name, inactive ones included.
    Node* FindDescendant(std::string_view name) const;

    /// Kept when the scene loads another scene file (roots only).
    bool Persistent() const { return m_persistent; }
    void SetPersistent(bool persistent) { m_persistent = persistent; }

private:
    friend class Scene;
    friend class SceneCloner;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy && m_scene) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
        for (auto& child : m_children) child->CollectInChildren(out, includeInactive);
    }

    void SetSceneRecursive(Scene* scene);
    void RefreshActiveInHierarchy();
    std::unique_ptr<Node> TakeFromOwner();
    std::vector<std::unique_ptr<Node>>* SiblingList() const;
    void LeaveScene();
    void Adopt(std::unique_ptr<Node> child, size_t index);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_persistent = false;
    Vec3 m_localPosition;
    float m_localRotation = 0;
    Vec3 m_localScale{1, 1, 1};
    Node* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* Component::GetComponent() const {
    return m_node ? m_node->GetComponent<T>() : nullptr;
}

}  // namespace qv
