#pragma once
// IFacade: what game code calls to reach the hub: commands, messages and the manager registry.
//
// Managers are components kept under a key: the given type name, or, when it is empty, the
// namespace-qualified name of T ("qv::PanelManager"). The generic operations are templates,
// which C++ cannot make virtual; they run on the small virtual registry hooks below.
// A held object of another type than the one asked for is a programming error and is thrown
// to the caller as std::logic_error.

#include <any>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/hub/ICommand.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

class IFacade {
public:
    virtual ~IFacade() = default;

    virtual void RegisterCommand(std::shared_ptr<ICommand> command,
                                 const std::vector<std::string>& commandNames) = 0;
    virtual void RemoveCommand(const ICommand* command, const std::vector<std::string>& commandNames) = 0;
    /// Delivers a message at once, on this thread; returns when every receiver has run.
    virtual void SendMessage(const std::string& message, std::any body,
                             std::optional<std::string> type) = 0;
    void SendMessage(const std::string& message) { SendMessage(message, std::any(), std::nullopt); }
    void SendMessage(const std::string& message, std::any body) {
        SendMessage(message, std::move(body), std::nullopt);
    }

    /// The manager under the key; when there is none, a new T attached to the GameManager node
    /// (its creation step has run when this returns). Null only when there is no scene.
    template <class T>
    T* AddManager(const std::string& typeName = {}) {
        static_assert(std::is_base_of_v<Component, T>, "managers are components");
        const std::string key = ManagerKey<T>(typeName);
        if (Component* held = HeldManager(key)) return Checked<T>("AddManager", key, held);
        return static_cast<T*>(AttachManager(key, std::make_unique<T>()));
    }

    /// Keeps an existing component under the key. When the key already holds a live object,
    /// that one stays and is returned (logged when it is not `manager`).
    template <class T>
    T* AddManager(const std::string& typeName, T* manager) {
        static_assert(std::is_base_of_v<Component, T>, "managers are components");
        const std::string key = ManagerKey<T>(typeName);
        if (Component* held = HeldManager(key)) {
            if (held != manager) LogKeyTaken(key);
            return Checked<T>("AddManager", key, held);
        }
        if (manager) HoldManager(key, manager);
        return manager;
    }

    /// The manager under the key, or null when there is none (or it has been destroyed).
    template <class T>
    T* GetManager(const std::string& typeName = {}) {
        const std::string key = ManagerKey<T>(typeName);
        Component* held = HeldManager(key);
        return held ? Checked<T>("GetManager", key, held) : nullptr;
    }

    /// Forgets the manager under the key and destroys its component (at the end of the
    /// frame). False when the key holds nothing.
    template <class T>
    bool RemoveManager(const std::string& typeName = {}) {
        const std::string key = ManagerKey<T>(typeName);
        Component* held = HeldManager(key);
        if (!held) return false;
        Checked<T>("RemoveManager", key, held);
        DropManager(key, true);
        return true;
    }

    /// The registry key of T under the given type name.
    template <class T>
    static std::string ManagerKey(const std::string& typeName) {
        if (!typeName.empty()) return typeName;
        static const std::string qualified = DemangledName(typeid(T));  // demangled once per T
        return qualified;
    }

protected:
    /// The live object under `key`, else null.
    virtual Component* HeldManager(const std::string& key) = 0;
    /// Stores `manager` under `key`, then attaches it to the GameManager node. Null (and the
    /// manager dropped) when there is no node to carry it.
    virtual Component* AttachManager(const std::string& key, std::unique_ptr<Component> manager) = 0;
    virtual void HoldManager(const std::string& key, Component* manager) = 0;
    virtual void DropManager(const std::string& key, bool destroy) = 0;
    virtual void LogKeyTaken(const std::string& key) = 0;

private:
    template <class T>
    static T* Checked(const char* operation, const std::string& key, Component* held) {
        if (T* typed = dynamic_cast<T*>(held)) return typed;
        throw std::logic_error("Facade." + std::string(operation) + ": the manager under '" + key +
                               "' is a " + DemangledName(typeid(*held)) + ", not a " +
                               DemangledName(typeid(T)));
    }
};

}  // namespace qv
