#pragma once
// Controller: the hub's registrations and its delivery. One process-wide instance
// (Singleton<Controller>::Current()) sits behind the Facade; tests may make their own.
//
// Receivers:
//   commands   owned here for as long as the controller lives; keyed by object identity
//   views      referred to, not owned; keyed by object identity (the InstanceId of a scene
//              component, else the address); a view component that has been freed is skipped
//   listeners  DelMessageDelivery lists per message name
// Both object maps keep first-insertion order and never lose a key (removing names only empties
// a key's list), so commands and views are delivered to in the order each was first registered.
//
// Delivery (ExecuteCommand): every matching command, then every matching view, then the
// listeners of the name, on the caller's thread. The commands and views are a snapshot taken
// under the lock; receivers run outside it, so they may register and remove freely, and changes
// take effect from the next delivery. The listeners are looked up after the views, so one added
// during this delivery is called for it. Nothing is caught: a receiver's exception reaches the
// sender and the remaining receivers are skipped.
//
// Delivery looks the name up in an index of the entries registered for it (kept in first-
// registration order), so its cost follows the receivers of that name, not every registration.
//
// Threads: the lock guards the command and view maps and their index only. The listener map is for the main
// thread, as is delivery to scene components.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/hub/IController.h"
#include "core/hub/Singleton.h"
#include "platform/scene/Object.h"

namespace qv {

class Controller : public IController {
public:
    Controller() = default;

    /// Adds `command` with a copy of the names (duplicates kept), or, when it is already
    /// registered, appends the names its list does not yet hold. The controller keeps it alive.
    void RegisterCommand(std::shared_ptr<ICommand> command,
                         const std::vector<std::string>& messageNames) override;
    /// The same for a view, which is only referred to.
    void RegisterViewCommand(IView* view, const std::vector<std::string>& commandNames) override;
    /// Delivers `message` (see above). A null message is logged and delivered to nobody.
    void ExecuteCommand(IMessage* message) override;
    /// Removes one occurrence of each name from the command's list; the command stays a key.
    void RemoveCommand(const ICommand* command, const std::vector<std::string>& commandNames) override;
    void RemoveViewCommand(const IView* view, const std::vector<std::string>& commandNames) override;
    /// Appends `handler`'s callbacks to the name's list; the same callback added twice runs twice.
    void RegisterMsgListener(const std::string& messageType, const DelMessageDelivery& handler) override;
    /// Removes the last occurrence of `handler`'s callbacks from the name's list.
    void RemoveMsgListener(const std::string& messageType, const DelMessageDelivery& handler) override;
    void ClearALLMsgListener() override;

    /// Forgets every command, view and listener. Tests only; never during a delivery.
    void ResetForTests();

private:
    struct CommandEntry {
        std::shared_ptr<ICommand> command;
        std::vector<std::string> names;
    };
    struct ViewEntry {
        IView* view = nullptr;
        Ref<Object> object;  ///< set when the view is a scene object
        bool isObject = false;
        std::vector<std::string> names;
    };
    struct ViewKey {
        bool isObject = false;
        uint64_t value = 0;
        bool operator==(const ViewKey&) const = default;
    };
    struct ViewKeyHash {
        size_t operator()(const ViewKey& k) const {
            return std::hash<uint64_t>()(k.value) ^ (k.isObject ? 0x9e3779b97f4a7c15ull : 0);
        }
    };

    /// Positions of the entries holding a name, ascending (first-registration order).
    struct NameIndex {
        std::vector<size_t> commands;
        std::vector<size_t> views;
    };
    using IndexList = std::vector<size_t> NameIndex::*;

    static ViewKey KeyOf(const IView* view);
    static bool Holds(const std::vector<std::string>& list, const std::string& name);
    /// Appends to `list` the names it lacks (all of them, duplicates too, when `fresh`), and
    /// indexes entry `position` under each.
    void AddNames(std::vector<std::string>& list, const std::vector<std::string>& names, bool fresh,
                  size_t position, IndexList which);
    /// Removes one occurrence of each name; unindexes the entry from names it no longer holds.
    void RemoveNames(std::vector<std::string>& list, const std::vector<std::string>& names,
                     size_t position, IndexList which);

    std::mutex m_syncRoot;
    std::vector<CommandEntry> m_commandMap;  ///< in first-registration order
    std::unordered_map<const ICommand*, size_t> m_commandIndex;
    std::vector<ViewEntry> m_viewCmdMap;     ///< in first-registration order
    std::unordered_map<ViewKey, size_t, ViewKeyHash> m_viewIndex;
    std::unordered_map<std::string, NameIndex> m_byName;
    std::unordered_map<std::string, DelMessageDelivery> m_otherMsgMap;
};

}  // namespace qv
