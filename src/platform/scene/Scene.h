#pragma once
// Scene: the running world. Owns the root nodes, the frame clock, the routines, the list of
// running components, the deferred-destroy queue and the frame services.
//
// One scene is current at a time (Scene::Current); look-ups by name, tag and type see only
// nodes active in the hierarchy. Destroy() is deferred to the end of the frame: until then the
// object still exists and Refs to it still answer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FrameService.h"
#include "platform/scene/Node.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Time.h"

namespace qv {

class Scene {
public:
    Scene();
    /// Disables and destroys every node (children first), then frees them.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The running scene; null before one is made current.
    static Scene* Current();
    /// Makes this the running scene and its clock the one Time reads.
    void MakeCurrent();

    // ---- nodes --------------------------------------------------------------------------------
    /// Creates an active node at the roots or under `parent`.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    /// Adds a detached tree as the last root; its components wake as it becomes active.
    Node* AddRoot(std::unique_ptr<Node> root);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return m_roots; }

    /// An active node by name, or by path from a root ("Canvas/Popup"); null when none.
    Node* Find(std::string_view nameOrPath) const;
    Node* FindWithTag(std::string_view tag) const;
    std::vector<Node*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& root : m_roots)
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& root : m_roots) {
            auto part = root->GetComponentsInChildren<T>(false);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // ---- instantiating ------------------------------------------------------------------------
    /// Copies `original` (a template or a live node) with its components' settings and names,
    /// places the copy under `parent` (null: at the roots) and wakes it. References between
    /// objects of the original point to the matching objects of the copy.
    Node* Instantiate(const Node& original, Node* parent = nullptr, bool worldPositionStays = false);
    Node* Instantiate(const Node& original, Vec3 position, float rotation, Node* parent = nullptr);

    // ---- destroying ---------------------------------------------------------------------------
    /// Destroys a node (with its subtree) or a component at the end of this frame, or after
    /// `delay` seconds of scaled time.
    void Destroy(Object* object, float delay = 0);
    /// Destroys at once. Only for code that iterates nothing at the moment (tests, teardown).
    void DestroyImmediate(Object* object);
    /// Frees everything destroyed so far (the end of the frame calls it).
    void FlushDestroyed();
    /// Destroys every root not marked persistent (when another scene file is loaded).
    void DestroyNonPersistentRoots();

    // ---- time, routines, services -------------------------------------------------------------
    Clock& GetClock() { return m_clock; }
    RoutineScheduler& Routines() { return m_routines; }
    /// Adds a frame service; the scene owns it. It runs in its slot's place from the next frame
    /// on; during the frame it is added in, after the services already there.
    template <class T>
    T* AddService(std::unique_ptr<T> service, ServiceSlot slot = ServiceSlot::Game) {
        T* raw = service.get();
        m_services.push_back(std::move(service));
        m_serviceSlots.push_back(slot);
        return raw;
    }
    /// Puts the services in slot order (stable within a slot); the frame does it as it begins.
    void OrderServices();
    template <class T>
    T* GetService() const {
        for (auto& s : m_services)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<FrameService>>& Services() const { return m_services; }

    // ---- frame steps (called by RunFrame in this order) ---------------------------------------
    void RunFixedUpdates();
    void RunStarts();
    void RunUpdates();
    void RunInvokes();
    void RunLateUpdates();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();

    /// Components currently enabled on active nodes.
    size_t RunningComponentCount() const { return m_behaviours.size() - m_behaviourHoles; }

    /// Changes whenever the live tree changes: a node joins, leaves, moves or changes activity,
    /// or a component is added, enabled, disabled or destroyed. Stamps are never repeated, not
    /// even by another scene, so a cache made from the tree is fresh while its stamp is equal.
    uint64_t HierarchyStamp() const { return m_hierarchyStamp; }

    // ---- used by Node and Component -----------------------------------------------------------
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddInvoke(Component& owner, const std::string& name, std::function<void()> action,
                   float delay, float rate);
    void CancelInvokes(const Component& owner, const std::string* name);
    bool IsInvoking(const Component& owner, const std::string& name) const;
    void MarkHierarchyChanged();

private:
    friend class Node;

    struct PendingInvoke {
        Ref<Component> owner;
        std::string name;
        std::function<void()> action;
        double due = 0;
        float rate = -1;  ///< negative: once
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due = 0;
    };

    void TearDownNode(Node& node);
    void TearDownComponent(Component& c);
    void FreeDestroyed(Object* object);
    void CompactBehaviours();
    template <class Fn>
    void ForEachRunning(Fn&& fn);

    std::vector<std::unique_ptr<Node>> m_roots;
    Clock m_clock;
    RoutineScheduler m_routines{m_clock};
    std::vector<std::unique_ptr<FrameService>> m_services;
    std::vector<ServiceSlot> m_serviceSlots;  ///< the slot of each of m_services
    std::vector<Component*> m_behaviours;  ///< running components; null marks a removed one
    size_t m_behaviourHoles = 0;
    std::vector<Ref<Component>> m_startQueue;
    std::vector<Ref<Object>> m_destroyQueue;
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::vector<PendingInvoke> m_invokes;
    int m_iterating = 0;  ///< >0 while a step walks m_behaviours: compaction must wait
    uint64_t m_hierarchyStamp = 0;
};

/// Calls a component step, logging (not propagating) an exception it throws.
void CallStep(Component& c, const char* step, void (Component::*fn)());

}  // namespace qv
