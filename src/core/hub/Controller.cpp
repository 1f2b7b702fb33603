#include "core/hub/Controller.h"

#include <algorithm>

#include "platform/app/Log.h"

namespace qv {

// ---- name lists ------------------------------------------------------------------------------

bool Controller::Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void Controller::AddNames(std::vector<std::string>& list, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (!Holds(list, name)) list.push_back(name);
}

void Controller::RemoveNames(std::vector<std::string>& list, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (auto it = std::find(list.begin(), list.end(), name); it != list.end()) list.erase(it);
}

Controller::ViewKey Controller::KeyOf(const IView* view) {
    // Components are keyed by their InstanceId, which is never reused, so a new view made
    // where a freed one lived does not inherit its place or its names.
    if (auto* object = dynamic_cast<const Object*>(view)) return {true, object->InstanceId()};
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
    if (it == m_commandIndex.end()) {
        m_commandIndex.emplace(command.get(), m_commandMap.size());
        m_commandMap.push_back({std::move(command), messageNames});
        return;
    }
    AddNames(m_commandMap[it->second].names, messageNames);
}

void Controller::RegisterViewCommand(IView* view, const std::vector<std::string>& commandNames) {
    if (!view) {
        Log::Error("Controller.RegisterViewCommand: the view is null");
        return;
    }
    const ViewKey key = KeyOf(view);
    std::lock_guard guard(m_syncRoot);
    auto it = m_viewIndex.find(key);
    if (it == m_viewIndex.end()) {
        ViewEntry entry;
        entry.view = view;
        entry.isObject = key.isObject;
        if (key.isObject) entry.object.Reset(const_cast<Object*>(dynamic_cast<const Object*>(view)));
        entry.names = commandNames;
        m_viewIndex.emplace(key, m_viewCmdMap.size());
        m_viewCmdMap.push_back(std::move(entry));
        return;
    }
    AddNames(m_viewCmdMap[it->second].names, commandNames);
}

void Controller::RemoveCommand(const ICommand* command, const std::vector<std::string>& commandNames) {
    if (!command) return;
    std::lock_guard guard(m_syncRoot);
    if (auto it = m_commandIndex.find(command); it != m_commandIndex.end())
        RemoveNames(m_commandMap[it->second].names, commandNames);
}

void Controller::RemoveViewCommand(const IView* view, const std::vector<std::string>& commandNames) {
    if (!view) return;
    const ViewKey key = KeyOf(view);
    std::lock_guard guard(m_syncRoot);
    if (auto it = m_viewIndex.find(key); it != m_viewIndex.end())
        RemoveNames(m_viewCmdMap[it->second].names, commandNames);
}

// ---- listeners -------------------------------------------------------------------------------

void Controller::RegisterMsgListener(const std::string& messageType, const DelMessageDelivery& handler) {
    m_otherMsgMap[messageType].Add(handler);
}

void Controller::RemoveMsgListener(const std::string& messageType, const DelMessageDelivery& handler) {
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
        for (const CommandEntry& entry : m_commandMap)
            if (Holds(entry.names, name)) commands.push_back(entry.command.get());
        for (ViewEntry& entry : m_viewCmdMap) {
            if (!Holds(entry.names, name)) continue;
            if (entry.isObject && !entry.object) {
                entry.names.clear();  // freed without removing its names: forget them
                continue;
            }
            views.push_back({entry.view, entry.object, entry.isObject});
        }
    }

    for (ICommand* command : commands) command->Execute(*message);
    for (const ViewCall& call : views)
        if (!call.isObject || call.object) call.view->OnMessage(*message);

    if (auto it = m_otherMsgMap.find(name); it != m_otherMsgMap.end() && !it->second.Empty()) {
        const DelMessageDelivery listeners = it->second;  // a callback may change the map
        listeners(*message);
    }
}

void Controller::ResetForTests() {
    {
        std::lock_guard guard(m_syncRoot);
        m_commandMap.clear();
        m_commandIndex.clear();
        m_viewCmdMap.clear();
        m_viewIndex.clear();
    }
    m_otherMsgMap.clear();
}

}  // namespace qv
