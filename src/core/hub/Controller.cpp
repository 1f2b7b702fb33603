/*
 * Keeps commands and views in two append-only vectors and finds them two ways: by identity through
 * m_commandIndex and m_viewIndex, and by message name through m_byName. All three store positions
 * in those vectors, so entries must not be moved or erased one at a time. Registering and removing
 * edit an entry's own name list and the name index together under the lock. ExecuteCommand then
 * reads only the index, copies out the receivers and calls them unlocked. Listeners live apart in
 * m_otherMsgMap, outside the lock.
 */
#include "core/hub/Controller.h"

#include <algorithm>

#include "platform/app/Log.h"

namespace qv {

// ---- name lists ------------------------------------------------------------------------------

bool Controller::Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Called with the lock held. A fresh entry given {"a", "a"} keeps both names but is indexed once,
// so one message still reaches it once. An entry already known and given {"a", "b"} while holding
// "a" gains only "b".
void Controller::AddNames(std::vector<std::string>& list, const std::vector<std::string>& names,
                          bool fresh, size_t position, IndexList which) {
    for (const std::string& name : names) {
        const bool held = Holds(list, name);
        if (held && !fresh) continue;
        list.push_back(name);
        if (held) continue;  // a duplicate of a fresh registration: indexed already
        std::vector<size_t>& indexed = m_byName[name].*which;
        // The sorted insert keeps first-registration order even when an older entry takes the name
        // later: if entry 1 is indexed and entry 0 then adds the name, the list becomes 0, 1.
        indexed.insert(std::lower_bound(indexed.begin(), indexed.end(), position), position);
    }
}

// Called with the lock held. Names the list doesn't hold are ignored. With {"a", "a"} held,
// removing "a" once leaves the entry indexed, and removing it again ends delivery.
void Controller::RemoveNames(std::vector<std::string>& list, const std::vector<std::string>& names,
                             size_t position, IndexList which) {
    for (const std::string& name : names) {
        auto it = std::find(list.begin(), list.end(), name);
        if (it == list.end()) continue;
        list.erase(it);
        if (Holds(list, name)) continue;  // a duplicate still registers it
        if (auto found = m_byName.find(name); found != m_byName.end()) {
            std::vector<size_t>& indexed = found->second.*which;
            auto at = std::lower_bound(indexed.begin(), indexed.end(), position);
            if (at != indexed.end() && *at == position) indexed.erase(at);
        }
    }
}

Controller::ViewKey Controller::KeyOf(const IView* view) {
    // Components are keyed by their InstanceId, which is never reused, so a new view made
    // where a freed one lived does not inherit its place or its names.
    if (auto* object = dynamic_cast<const Object*>(view)) return {true, object->InstanceId()};
    // The false flag keeps an address from matching an InstanceId of equal value.
    return {false, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(view))};
}

// ---- commands and views ----------------------------------------------------------------------

void Controller::RegisterCommand(std::shared_ptr<ICommand> command,
                                 const std::vector<std::string>& messageNames) {
    if (!command) {
        Log::Error("Controller.RegisterCommand: the command is null");
        return;
    }
    std::lock_guard guard(m_syncRoot);
    auto it = m_commandIndex.find(command.get());
    const bool fresh = it == m_commandIndex.end();
    if (fresh) {
        // The size is read before the push below, so it is the position the new entry will take.
        // The key must also be taken before the pointer is moved away.
        it = m_commandIndex.emplace(command.get(), m_commandMap.size()).first;
        m_commandMap.push_back({std::move(command), {}});
    }
    AddNames(m_commandMap[it->second].names, messageNames, fresh, it->second, &NameIndex::commands);
}

void Controller::RegisterViewCommand(IView* view, const std::vector<std::string>& commandNames) {
    if (!view) {
        Log::Error("Controller.RegisterViewCommand: the view is null");
        return;
    }
    // The key is worked out before locking since it uses no shared state.
    const ViewKey key = KeyOf(view);
    std::lock_guard guard(m_syncRoot);
    auto it = m_viewIndex.find(key);
    const bool fresh = it == m_viewIndex.end();
    if (fresh) {
        ViewEntry entry;
        entry.view = view;
        entry.isObject = key.isObject;
        // The Ref lets delivery notice that the component has been freed. A view that is not an
        // Object has no such check, so it must outlive its registered names.
        if (key.isObject) entry.object.Reset(const_cast<Object*>(dynamic_cast<const Object*>(view)));
        it = m_viewIndex.emplace(key, m_viewCmdMap.size()).first;
        m_viewCmdMap.push_back(std::move(entry));
    }
    AddNames(m_viewCmdMap[it->second].names, commandNames, fresh, it->second, &NameIndex::views);
}

void Controller::RemoveCommand(const ICommand* command, const std::vector<std::string>& commandNames) {
    if (!command) return;
    std::lock_guard guard(m_syncRoot);
    if (auto it = m_commandIndex.find(command); it != m_commandIndex.end())
        RemoveNames(m_commandMap[it->second].names, commandNames, it->second, &NameIndex::commands);
}

void Controller::RemoveViewCommand(const IView* view, const std::vector<std::string>& commandNames) {
    if (!view) return;
    // KeyOf casts the view dynamically, so the view must still be alive when its names are
    // removed.
    const ViewKey key = KeyOf(view);
    std::lock_guard guard(m_syncRoot);
    if (auto it = m_viewIndex.find(key); it != m_viewIndex.end())
        RemoveNames(m_viewCmdMap[it->second].names, commandNames, it->second, &NameIndex::views);
}

// ---- listeners -------------------------------------------------------------------------------

void Controller::RegisterMsgListener(const std::string& messageType, const DelMessageDelivery& handler) {
    m_otherMsgMap[messageType].Add(handler);
}

void Controller::RemoveMsgListener(const std::string& messageType, const DelMessageDelivery& handler) {
    // A list emptied this way stays in the map, which is why delivery also tests Empty().
    if (auto it = m_otherMsgMap.find(messageType); it != m_otherMsgMap.end()) it->second.Remove(handler);
}

void Controller::ClearALLMsgListener() { m_otherMsgMap.clear(); }

// ---- delivery --------------------------------------------------------------------------------

void Controller::ExecuteCommand(IMessage* message) {
    if (!message) {
        Log::Error("IMessage is null: Controller.ExecuteCommand has nothing to deliver...");
        return;
    }
    const std::string& name = message->Name();

    struct ViewCall {
        IView* view;
        Ref<Object> object;
        bool isObject;
    };
    std::vector<ICommand*> commands;
    std::vector<ViewCall> views;
    {
        std::lock_guard guard(m_syncRoot);
        if (auto it = m_byName.find(name); it != m_byName.end()) {
            commands.reserve(it->second.commands.size());
            // Raw pointers are enough after the lock is released: removing names never drops the
            // command, and m_commandMap keeps owning it.
            for (size_t position : it->second.commands) commands.push_back(m_commandMap[position].command.get());
            views.reserve(it->second.views.size());
            for (size_t position : it->second.views) {
                const ViewEntry& entry = m_viewCmdMap[position];
                // The Ref is copied along with the pointer so that it can be tested just before
                // the call, not only while the snapshot is made.
                views.push_back({entry.view, entry.object, entry.isObject});
            }
        }
    }

    for (ICommand* command : commands) command->Execute(*message);
    // A view component freed without removing its names (even by an earlier receiver of this
    // delivery) is skipped.
    for (const ViewCall& call : views)
        if (!call.isObject || call.object) call.view->OnMessage(*message);

    if (auto it = m_otherMsgMap.find(name); it != m_otherMsgMap.end() && !it->second.Empty()) {
        const DelMessageDelivery listeners = it->second;  // a callback may change the map
        listeners(*message);
    }
}

// The positions in the indexes mean nothing without their vectors, so these are cleared together
// under one lock. A running delivery would be left with pointers to commands freed here.
void Controller::ResetForTests() {
    {
        std::lock_guard guard(m_syncRoot);
        m_commandMap.clear();
        m_commandIndex.clear();
        m_viewCmdMap.clear();
        m_viewIndex.clear();
        m_byName.clear();
    }
    m_otherMsgMap.clear();
}

}  // namespace qv
