/*
 * Passes a component's requests on to the scene of its node, which holds the routines and invokes.
 * The scene is looked up through GetScene at the time of the call, as a component on a template
 * has none. Without one, the invoke and cancel calls do nothing, IsInvoking answers false, and
 * StartRoutine logs an error and returns an empty handle.
 */
#include "platform/scene/Component.h"

#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv {

Scene* Component::GetScene() const { return m_node ? m_node->GetScene() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Scene* scene = GetScene();
    // Before Awake or on an inactive node only the flag changes. Past this test m_node is
    // non-null, because a scene is found only through it.
    if (!scene || !m_awoken || !m_node->ActiveInHierarchy()) return;
    if (enabled)
        scene->EnableComponent(*this);
    else
        scene->DisableComponent(*this);
}

std::string Component::TypeName() const { return ComponentRegistry::Instance().NameOf(*this); }

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene* scene = GetScene();
    if (!scene || !m_node->ActiveInHierarchy()) {
        // Also reached with no scene, when m_node may be null, hence the "?" fallback.
        Log::Error("Component.StartRoutine: routine couldn't be started because the node '" +
                   (m_node ? m_node->Name() : std::string("?")) + "' is inactive");
        return {};
    }
    return scene->Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { handle.Stop(); }

void Component::StopAllRoutines() {
    if (Scene* scene = GetScene()) scene->Routines().StopAllOwnedBy(this);
}

void Component::Invoke(const std::string& name, std::function<void()> action, float delay) {
    // The -1 fills the place where InvokeRepeating passes its rate.
    if (Scene* scene = GetScene()) scene->AddInvoke(*this, name, std::move(action), delay, -1);
}

void Component::InvokeRepeating(const std::string& name, std::function<void()> action,
                                float delay, float rate) {
    if (Scene* scene = GetScene()) scene->AddInvoke(*this, name, std::move(action), delay, rate);
}

void Component::CancelInvoke() {
    if (Scene* scene = GetScene()) scene->CancelInvokes(*this, nullptr);
}

void Component::CancelInvoke(const std::string& name) {
    if (Scene* scene = GetScene()) scene->CancelInvokes(*this, &name);
}

bool Component::IsInvoking(const std::string& name) const {
    const Scene* scene = GetScene();
    return scene && scene->IsInvoking(*this, name);
}

}  // namespace qv
