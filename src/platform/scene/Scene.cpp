/*
 * Moves nodes and components through their lives: joining the tree, waking, starting, running each
 * frame and being torn down. An enabled component takes a slot in m_behaviours and a place in the
 * start queue, and the per-frame walks step it once RunStarts has marked it started. Removal is
 * done in two stages: user steps only null a slot, flag an invoke or queue an object, and a later
 * pass compacts, erases or frees, so indexes held by a walk in progress stay valid. The frame has
 * to call the Run steps and FlushDestroyed for those queues to drain.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <exception>

#include "platform/app/Log.h"
#include "platform/scene/SceneCloner.h"

namespace qv {

namespace {
Scene* g_current = nullptr;
uint64_t g_lastHierarchyStamp = 0;  ///< shared by every scene, so no stamp is handed out twice
}  // namespace

// An exception ends only this one step of this one component, so a walk over many components
// carries on with the next.
void CallStep(Component& c, const char* step, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        Log::Exception(c.TypeName() + "." + step + ": " + e.what());
    } catch (...) {
        Log::Exception(c.TypeName() + "." + step + ": unknown exception");
    }
}

// Even an empty new scene takes a fresh stamp, so a cache built from an earlier scene cannot match
// it.
Scene::Scene() { MarkHierarchyChanged(); }

void Scene::MarkHierarchyChanged() { m_hierarchyStamp = ++g_lastHierarchyStamp; }

Scene::~Scene() {
    // Tear down while every object still exists, then free. Roots last to first, children
    // before parents, as a destroy would.
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) TearDownNode(**it);
    // Routines stop while their owning components still exist; the nodes are freed next, and the
    // services after them.
    m_routines.StopAll();
    m_roots.clear();
    m_services.clear();
    m_serviceSlots.clear();
    // Destroying a scene that is not the current one leaves the current scene and its clock in
    // place.
    if (g_current == this) {
        g_current = nullptr;
        Time::SetCurrentClock(nullptr);
    }
}

Scene* Scene::Current() { return g_current; }

void Scene::MakeCurrent() {
    g_current = this;
    Time::SetCurrentClock(&m_clock);
}

// ---- nodes -----------------------------------------------------------------------------------

Node* Scene::CreateNode(std::string name, Node* parent) {
    auto node = std::make_unique<Node>(std::move(name));
    if (parent) return parent->AddChild(std::move(node));
    return AddRoot(std::move(node));
}

Node* Scene::AddRoot(std::unique_ptr<Node> root) {
    if (!root) return nullptr;
    if (root->m_parent || root->m_scene) {
        Log::Error("Scene.AddRoot: '" + root->Name() + "' is already in a tree");
        return nullptr;
    }
    Node* raw = root.get();
    // The root is listed here and given its scene before its activity is worked out, so steps that
    // run as it turns active already find it among the roots.
    m_roots.push_back(std::move(root));
    MarkHierarchyChanged();
    raw->SetSceneRecursive(this);
    raw->RefreshActiveInHierarchy();
    return raw;
}

namespace {
// Depth first, a node before its children. An inactive node cuts off its whole subtree, while one
// being destroyed is only passed over and its children are still searched.
Node* FindActiveByName(const Node& node, std::string_view name) {
    if (!node.ActiveInHierarchy()) return nullptr;
    if (node.Name() == name && !node.IsBeingDestroyed()) return const_cast<Node*>(&node);
    for (auto& child : node.Children())
        if (Node* n = FindActiveByName(*child, name)) return n;
    return nullptr;
}

// With `firstOnly`, a non-empty `out` stops the remaining recursion, so the first match in
// depth-first order is the only one added.
void CollectByTag(const Node& node, std::string_view tag, std::vector<Node*>& out, bool firstOnly) {
    if (!node.ActiveInHierarchy() || (firstOnly && !out.empty())) return;
    if (node.CompareTag(tag) && !node.IsBeingDestroyed()) out.push_back(const_cast<Node*>(&node));
    for (auto& child : node.Children()) CollectByTag(*child, tag, out, firstOnly);
}
}  // namespace

// "Canvas/Popup" splits at index 6: each active root named "Canvas" is asked for "Popup" in turn,
// since root names may repeat. With no slash left after an optional leading one, the name is
// searched at any depth, so "/Popup" behaves like "Popup".
Node* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (auto& root : m_roots) {
            if (root->Name() != rootName || !root->ActiveInHierarchy()) continue;
            Node* n = root->Find(nameOrPath.substr(slash + 1));
            if (n && n->ActiveInHierarchy()) return n;
        }
        return nullptr;
    }
    for (auto& root : m_roots)
        if (Node* n = FindActiveByName(*root, nameOrPath)) return n;
    return nullptr;
}

Node* Scene::FindWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    for (auto& root : m_roots) CollectByTag(*root, tag, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<Node*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    for (auto& root : m_roots) CollectByTag(*root, tag, out, false);
    return out;
}

// ---- instantiating ---------------------------------------------------------------------------

Node* Scene::Instantiate(const Node& original, Node* parent, bool worldPositionStays) {
    auto copy = SceneCloner::Clone(original);
    if (parent) return parent->AddChild(std::move(copy), worldPositionStays);
    return AddRoot(std::move(copy));
}

Node* Scene::Instantiate(const Node& original, Vec3 position, float rotation, Node* parent) {
    auto copy = SceneCloner::Clone(original);
    // Placed before it joins the scene, so its creation steps already see the placement.
    Node* raw = copy.get();
    copy->SetLocalPosition(position);
    copy->SetLocalRotation(rotation);
    if (parent) {
        // Detached, the copy's local placement is also its world placement; passing true asks
        // AddChild to keep it. `position` is therefore a world position even under a parent:
        // (5,0,0) under a plain parent at (3,0,0) should end as local (2,0,0).
        parent->AddChild(std::move(copy), true);
    } else {
        AddRoot(std::move(copy));
    }
    return raw;
}

// ---- component steps -------------------------------------------------------------------------

void Scene::ActivateComponent(Component& c) {
    // Awake runs once, even for a component that is not enabled. The flag is set before the call,
    // so activation re-entered from Awake does not run it again.
    if (!c.m_awoken) {
        c.m_awoken = true;
        CallStep(c, "Awake", &Component::Awake);
    }
    // Read after Awake, which may have disabled the component or deactivated its node.
    if (c.m_enabled && c.m_node->ActiveInHierarchy()) EnableComponent(c);
}

// Also ends the component's routines; DisableComponent alone leaves them running.
void Scene::DeactivateComponent(Component& c) {
    DisableComponent(c);
    m_routines.StopAllOwnedBy(&c);
}

void Scene::EnableComponent(Component& c) {
    // m_enabledInScene tells whether the component holds a slot in m_behaviours, unlike m_enabled,
    // which is only its own setting. Enabling twice therefore adds no second slot.
    if (c.m_enabledInScene || c.IsBeingDestroyed()) return;
    c.m_enabledInScene = true;
    MarkHierarchyChanged();
    c.m_behaviourIndex = static_cast<int>(m_behaviours.size());
    m_behaviours.push_back(&c);
    // The queued flag outlives a disable, so enable, disable, enable before RunStarts still leaves
    // one queue entry.
    if (!c.m_started && !c.m_queuedForStart) {
        c.m_queuedForStart = true;
        m_startQueue.emplace_back(&c);
    }
    // Called last, with all bookkeeping done, so OnEnable may disable the component again.
    CallStep(c, "OnEnable", &Component::OnEnable);
}

void Scene::DisableComponent(Component& c) {
    if (!c.m_enabledInScene) return;
    c.m_enabledInScene = false;
    MarkHierarchyChanged();
    if (c.m_behaviourIndex >= 0) {
        // The slot is nulled, not erased: a walk may be under way, and the other components'
        // stored indexes must stay right.
        m_behaviours[c.m_behaviourIndex] = nullptr;
        ++m_behaviourHoles;
        c.m_behaviourIndex = -1;
    }
    CallStep(c, "OnDisable", &Component::OnDisable);
}

// Slots are read by index because a step may enable components and reallocate the vector. Those
// disabled during the walk show up as null and are skipped, as are those whose Start has not run.
// m_iterating is a counter, not a flag, so walks can nest.
template <class Fn>
void Scene::ForEachRunning(Fn&& fn) {
    ++m_iterating;
    const size_t count = m_behaviours.size();  // components enabled meanwhile wait a frame
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_behaviours[i];
        if (c && c->m_started) fn(*c);
    }
    --m_iterating;
}

void Scene::RunFixedUpdates() {
    ForEachRunning([](Component& c) { CallStep(c, "FixedUpdate", &Component::FixedUpdate); });
}

void Scene::RunStarts() {
    std::vector<Ref<Component>> queue;
    // Components enabled by a Start go into the emptied member queue and wait for the next call.
    queue.swap(m_startQueue);
    for (auto& ref : queue) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared before the checks, so a component dropped here for being disabled can queue
        // again later.
        c->m_queuedForStart = false;
        if (c->m_started || !c->m_enabledInScene) continue;  // re-queued when enabled again
        c->m_started = true;
        CallStep(*c, "Start", &Component::Start);
    }
}

void Scene::RunUpdates() {
    ForEachRunning([](Component& c) { CallStep(c, "Update", &Component::Update); });
}

void Scene::RunLateUpdates() {
    ForEachRunning([](Component& c) { CallStep(c, "LateUpdate", &Component::LateUpdate); });
}

void Scene::BroadcastApplicationPause(bool paused) {
    ForEachRunning([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::BroadcastApplicationFocus(bool focused) {
    ForEachRunning([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Scene::BroadcastApplicationQuit() {
    ForEachRunning([](Component& c) { c.OnApplicationQuit(); });
}

// Closes the holes in place, keeping order: [A, null, C] becomes [A, C] and C's index goes from 2
// to 1. `out` never passes the read position, so no unread slot is overwritten.
void Scene::CompactBehaviours() {
    if (m_iterating > 0 || m_behaviourHoles == 0) return;
    size_t out = 0;
    for (Component* c : m_behaviours) {
        if (!c) continue;
        c->m_behaviourIndex = static_cast<int>(out);
        m_behaviours[out++] = c;
    }
    m_behaviours.resize(out);
    m_behaviourHoles = 0;
}

// ---- invokes ---------------------------------------------------------------------------------

void Scene::AddInvoke(Component& owner, const std::string& name, std::function<void()> action,
                      float delay, float rate) {
    m_invokes.push_back({&owner, name, std::move(action), m_clock.time + delay, rate, false});
}

// A null `name` cancels every invoke of the owner. Entries are only flagged, since the caller may
// be an action inside RunInvokes; that pass erases them at its end.
void Scene::CancelInvokes(const Component& owner, const std::string* name) {
    for (auto& inv : m_invokes)
        if (inv.owner.Get() == &owner && (!name || inv.name == *name)) inv.cancelled = true;
}

bool Scene::IsInvoking(const Component& owner, const std::string& name) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const PendingInvoke& inv) {
        return !inv.cancelled && inv.owner.Get() == &owner && inv.name == name;
    });
}

void Scene::RunInvokes() {
    // Invokes added by an action wait for the next call, even with no delay.
    const size_t count = m_invokes.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_invokes[i].cancelled || !m_invokes[i].owner) {
            m_invokes[i].cancelled = true;
            continue;
        }
        if (m_clock.time < m_invokes[i].due) continue;
        auto action = m_invokes[i].action;  // the action may add invokes and move the vector
        // Settled before the action runs, so a one-shot no longer counts as invoking inside its
        // own action, and a repeating one can cancel itself. A repeat fires at most once per call:
        // due 1.0 with rate 0.1 at time 1.5 fires once, moves to 1.1 and fires again next call.
        // The minimum step keeps a zero rate moving forward.
        if (m_invokes[i].rate < 0)
            m_invokes[i].cancelled = true;
        else
            m_invokes[i].due += std::max(m_invokes[i].rate, 1e-4f);
        try {
            action();
        } catch (const std::exception& e) {
            Log::Exception("Scene.RunInvokes: " + m_invokes[i].name + ": " + e.what());
        } catch (...) {
            Log::Exception("Scene.RunInvokes: " + m_invokes[i].name + ": unknown exception");
        }
    }
    std::erase_if(m_invokes, [](const PendingInvoke& inv) { return inv.cancelled; });
}

// ---- destroying ------------------------------------------------------------------------------

void Scene::Destroy(Object* object, float delay) {
    if (!object) return;
    // A delayed target is not marked yet, so look-ups still find it until FlushDestroyed sees that
    // its time has come.
    if (delay > 0) {
        m_delayedDestroys.push_back({object, m_clock.time + delay});
        return;
    }
    // Keeps an object from being queued twice.
    if (object->m_destroyRequested) return;
    object->m_destroyRequested = true;  // look-ups skip it from now on
    MarkHierarchyChanged();
    m_destroyQueue.emplace_back(object);
}

void Scene::DestroyImmediate(Object* object) {
    if (!object) return;
    object->m_destroyRequested = true;
    MarkHierarchyChanged();
    if (auto* node = dynamic_cast<Node*>(object)) TearDownNode(*node);
    if (auto* c = dynamic_cast<Component*>(object)) TearDownComponent(*c);
    FreeDestroyed(object);
    CompactBehaviours();
}

void Scene::TearDownComponent(Component& c) {
    // Set first, so EnableComponent refuses the component if OnDisable or OnDestroy tries to
    // enable it again.
    c.m_destroyRequested = true;
    MarkHierarchyChanged();
    DisableComponent(c);
    if (c.m_awoken) {
        c.m_awoken = false;  // OnDestroy runs once
        CallStep(c, "OnDestroy", &Component::OnDestroy);
    }
    // After OnDestroy, so routines and invokes started there are ended too. A component that never
    // woke skips OnDestroy but still gets this cleanup.
    m_routines.StopAllOwnedBy(&c);
    CancelInvokes(c, nullptr);
}

void Scene::TearDownNode(Node& node) {
    node.m_destroyRequested = true;
    MarkHierarchyChanged();
    // Last child first. The size is checked again each time because a child's steps may remove
    // siblings.
    for (size_t i = node.m_children.size(); i-- > 0;)
        if (i < node.m_children.size()) TearDownNode(*node.m_children[i]);
    for (size_t i = 0; i < node.m_components.size(); ++i) TearDownComponent(*node.m_components[i]);
    node.m_activeInHierarchy = false;
}

void Scene::FreeDestroyed(Object* object) {
    if (auto* node = dynamic_cast<Node*>(object)) {
        if (node->m_scene != this) return;  // detached meanwhile: its owner frees it
        node->TakeFromOwner();              // the returned pointer frees the subtree here
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        Node* owner = c->m_node;
        auto& list = owner->m_components;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        MarkHierarchyChanged();
    }
}

void Scene::FlushDestroyed() {
    // Due entries move to the destroy queue and go through this same flush. `i` stays put after an
    // erase, as the next entry has slid into its place.
    for (size_t i = 0; i < m_delayedDestroys.size();) {
        if (m_clock.time >= m_delayedDestroys[i].due) {
            Object* target = m_delayedDestroys[i].target.Get();
            m_delayedDestroys.erase(m_delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
            Destroy(target);
        } else {
            ++i;
        }
    }
    // Tear-down steps may destroy more objects; they join this flush.
    for (size_t i = 0; i < m_destroyQueue.size(); ++i) {
        Object* object = m_destroyQueue[i].Get();
        if (!object) continue;
        if (auto* node = dynamic_cast<Node*>(object))
            TearDownNode(*node);
        else if (auto* c = dynamic_cast<Component*>(object))
            TearDownComponent(*c);
    }
    // Freeing starts only after every queued object is torn down, so those steps can still reach
    // each other. If a node and its child are both queued, freeing the node clears the child's Ref
    // and the child is skipped.
    std::vector<Ref<Object>> queue;
    queue.swap(m_destroyQueue);
    for (auto& ref : queue)
        if (Object* object = ref.Get()) FreeDestroyed(object);
    CompactBehaviours();
}

// Only queues the roots, so m_roots does not change under the loop; the next flush frees them.
void Scene::DestroyNonPersistentRoots() {
    for (auto& root : m_roots)
        if (!root->Persistent()) Destroy(root.get());
}

// Sorts indexes rather than services, so one order can be applied to both parallel vectors. Slots
// ranking 2, 1, 2 give the order 1, 0, 2: the equal ones keep the order they were added in. The
// early return spares the usual frame, where nothing was added, any allocation.
void Scene::OrderServices() {
    if (std::is_sorted(m_serviceSlots.begin(), m_serviceSlots.end())) return;
    std::vector<size_t> order(m_services.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return m_serviceSlots[a] < m_serviceSlots[b]; });
    std::vector<std::unique_ptr<FrameService>> services;
    std::vector<ServiceSlot> slots;
    for (size_t i : order) {
        services.push_back(std::move(m_services[i]));
        slots.push_back(m_serviceSlots[i]);
    }
    m_services = std::move(services);
    m_serviceSlots = std::move(slots);
}

}  // namespace qv
