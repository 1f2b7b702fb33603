#pragma once
// Component: behaviour attached to a node. The scene calls its steps in this order:
//
//   Awake        creation: once, when its node is first active in the hierarchy (inside
//                AddComponent or Instantiate when it already is)
//   OnEnable     each time it becomes enabled on an active node (right after Awake the first time)
//   Start        once, before its first Update
//   FixedUpdate  every physics step (0.02 s of simulation time)
//   Update       every frame
//   LateUpdate   every frame, after every Update and the frame's routines
//   OnDisable    when disabled, when its node leaves the active hierarchy, before OnDestroy
//   OnDestroy    when freed at the end of the frame it was destroyed in (only if it had awoken)
//
// Routines started by a component stop when its node is deactivated or destroyed; merely
// disabling the component does not stop them. Invokes survive deactivation and end with the
// component.

#include <functional>
#include <string>

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace qv {

class Node;
class Scene;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    /// The node this component is attached to (never null once attached).
    Node* GetNode() const { return m_node; }
    /// The scene of its node, or null on a template.
    Scene* GetScene() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, awake and on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_enabledInScene; }

    /// Name under which the type is registered (its C++ name when unregistered).
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const;

    // ---- routines -----------------------------------------------------------------------------
    /// Starts a routine on this component. Refused (logged, invalid handle) when the node is not
    /// active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // ---- delayed and repeating calls (scaled time) --------------------------------------------
    void Invoke(const std::string& name, std::function<void()> action, float delay);
    void InvokeRepeating(const std::string& name, std::function<void()> action, float delay,
                         float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    // ---- steps (see the order above) ----------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Scene;
    friend class SceneCloner;

    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledInScene = false;  ///< OnEnable ran and OnDisable has not yet
    bool m_queuedForStart = false;
    int m_behaviourIndex = -1;      ///< slot in the scene's list of running components
    mutable const struct ComponentType* m_registeredType = nullptr;  ///< cached registry entry
    friend class ComponentRegistry;
};

}  // namespace qv
