/*
 * Forwards registrations and messages to the Controller and keeps the map from key to manager
 * component. The templates in IFacade drive the hooks here: HeldManager looks a key up first, then
 * AttachManager or HoldManager fills it, or DropManager empties it. The map and the cached node
 * are static, so every Facade object shares them, and no lock guards either. A missing key and an
 * entry whose object is gone both read as null, so a dead entry counts as free and is overwritten
 * by the next add.
 */
#include "core/hub/Facade.h"

#include "core/hub/Controller.h"
#include "core/hub/Message.h"
#include "platform/app/Log.h"
#include "platform/scene/Scene.h"

namespace qv {

Facade::Facade() : m_controller(&Singleton<Controller>::Current()) {}

// ---- messages --------------------------------------------------------------------------------

void Facade::RegisterCommand(std::shared_ptr<ICommand> command,
                             const std::vector<std::string>& commandNames) {
    m_controller->RegisterCommand(std::move(command), commandNames);
}

void Facade::RemoveCommand(const ICommand* command, const std::vector<std::string>& commandNames) {
    m_controller->RemoveCommand(command, commandNames);
}

void Facade::SendMessage(const std::string& message, std::any body, std::optional<std::string> type) {
    // The message lives in this stack frame, so its pointer ends with the call; a receiver that
    // needs the data later has to copy it.
    Message m(message, std::move(body), std::move(type));
    m_controller->ExecuteCommand(&m);
}

void Facade::RegisterListener(const std::string& messageType, const DelMessageDelivery& handler) {
    m_controller->RegisterMsgListener(messageType, handler);
}

void Facade::RemoveListener(const std::string& messageType, const DelMessageDelivery& handler) {
    m_controller->RemoveMsgListener(messageType, handler);
}

// ---- the GameManager node --------------------------------------------------------------------

Node* Facade::AppGameManager() {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error("Facade.AppGameManager: no scene is running, so there is no GameManager node");
        return nullptr;
    }
    Node* node = m_GameManager.Get();
    // The cached node serves only while it is alive, not marked for destruction and in the running
    // scene. After a scene change GetScene() differs, so the lookup by name runs again.
    if (node && !node->IsBeingDestroyed() && node->GetScene() == scene) return node;
    node = scene->Find("GameManager");
    if (!node) node = scene->CreateNode("GameManager");
    // Also set on a node that was found rather than made, so one that came with the scene persists
    // too.
    node->SetPersistent(true);
    m_GameManager = node;
    return node;
}

// ---- the manager registry --------------------------------------------------------------------

Facade::ManagerMap& Facade::Managers() {
    static ManagerMap managers;
    return managers;
}

Component* Facade::HeldManager(const std::string& key) {
    auto& managers = Managers();
    auto it = managers.find(key);
    return it == managers.end() ? nullptr : it->second.Get();
}

// On the early return the map is untouched and the unique_ptr destroys the manager.
Component* Facade::AttachManager(const std::string& key, std::unique_ptr<Component> manager) {
    Node* node = AppGameManager();
    if (!node || !manager) {
        Log::Error("Facade.AddManager: '" + key + "' was not added: there is no GameManager node");
        return nullptr;
    }
    // Stored before it is attached, so its creation step already finds itself in the registry.
    Component* raw = manager.get();
    Managers()[key] = raw;
    node->AddComponent(std::move(manager));
    return raw;
}

// Only records the component, which stays on its own node. AddManager calls this after checking
// that the key is free and the pointer is not null.
void Facade::HoldManager(const std::string& key, Component* manager) { Managers()[key] = manager; }

void Facade::DropManager(const std::string& key, bool destroy) {
    auto& managers = Managers();
    auto it = managers.find(key);
    if (it == managers.end()) return;
    // Read before erase, which invalidates the iterator.
    Component* held = it->second.Get();
    // The key is free at once, although the component itself lives until the end of the frame.
    managers.erase(it);
    if (destroy && held)
        if (Scene* scene = held->GetScene()) scene->Destroy(held);
}

void Facade::LogKeyTaken(const std::string& key) {
    Log::Error("Facade.AddManager: '" + key + "' already holds another manager; it is kept");
}

Component* Facade::AddManager(const std::string& registeredTypeName) {
    std::unique_ptr<Component> made = ComponentRegistry::Instance().Create(registeredTypeName);
    if (!made) {
        Log::Error("Facade.AddManager: '" + registeredTypeName +
                   "' is not a registered component type that can be created");
        return nullptr;
    }
    const Component& component = *made;
    // typeid on a reference gives the object's dynamic type, so "PanelManager" yields the key
    // "qv::PanelManager", the one AddManager<T>() uses. The object must therefore be made before
    // the key can be checked.
    const std::string key = DemangledName(typeid(component));
    if (Component* held = HeldManager(key)) return held;  // the new one was never attached
    return AttachManager(key, std::move(made));
}

// ---- tests -----------------------------------------------------------------------------------

void Facade::ResetForTests() {
    Singleton<Controller>::Current().ResetForTests();
    // Forgets the managers without destroying their components.
    Managers().clear();
    m_GameManager.Reset();
}

}  // namespace qv
