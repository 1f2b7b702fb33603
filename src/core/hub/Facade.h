#pragma once
// Facade: the hub as game code sees it (Singleton<Facade>::Current(), or APP() in a Base).
// Messages go to the process-wide Controller; managers live on the persistent scene node
// "GameManager", which is found by name in the running scene or made there on first use, and
// found again when the scene it was in has gone.
//
// Main thread only, except SendMessage as far as the Controller allows.

#include <string>
#include <unordered_map>

#include "core/hub/DelMessageDelivery.h"
#include "core/hub/IController.h"
#include "core/hub/IFacade.h"
#include "core/hub/Singleton.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"

namespace qv {

class Facade : public IFacade {
public:
    /// Fetches the process-wide Controller.
    Facade();

    void RegisterCommand(std::shared_ptr<ICommand> command,
                         const std::vector<std::string>& commandNames) override;
    void RemoveCommand(const ICommand* command, const std::vector<std::string>& commandNames) override;
    using IFacade::SendMessage;
    void SendMessage(const std::string& message, std::any body,
                     std::optional<std::string> type) override;
    void RegisterListener(const std::string& messageType, const DelMessageDelivery& handler);
    void RemoveListener(const std::string& messageType, const DelMessageDelivery& handler);

    using IFacade::AddManager;
    /// The manager of a registered component type, named as registered ("PanelManager"); the
    /// key is the type's namespace-qualified name, as for AddManager<T>(). Null (logged) for a
    /// name that is unknown or not a creatable component.
    Component* AddManager(const std::string& registeredTypeName);

    /// The node that carries every manager; null (logged) when no scene is running.
    static Node* AppGameManager();

    /// Forgets every registration, every manager entry and the cached GameManager node. Tests
    /// only (the hub is process-wide and each test makes a new scene).
    static void ResetForTests();

protected:
    Component* HeldManager(const std::string& key) override;
    Component* AttachManager(const std::string& key, std::unique_ptr<Component> manager) override;
    void HoldManager(const std::string& key, Component* manager) override;
    void DropManager(const std::string& key, bool destroy) override;
    void LogKeyTaken(const std::string& key) override;

private:
    using ManagerMap = std::unordered_map<std::string, Ref<Component>>;
    /// The manager registry, class-wide, made on first use.
    static ManagerMap& Managers();

    IController* m_controller;
    static inline Ref<Node> m_GameManager;
};

}  // namespace qv
