#pragma once
// UiEvent<Args...>: the callback list of a widget (a button's click, a slider's value change).
// Listeners added or removed while the event runs take effect from its next run; a listener
// that throws is logged and the others still run.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Log.h"

namespace qv {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener listener) {
        m_listeners.push_back({++m_lastId, std::move(listener)});
        return m_lastId;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t ListenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = m_listeners;
        for (const auto& entry : snapshot) {
            try {
                entry.listener(args...);
            } catch (const std::exception& e) {
                Log::Exception(std::string("UiEvent listener threw: ") + e.what());
            } catch (...) {
                Log::Exception("UiEvent listener threw an unknown exception");
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    ListenerId m_lastId = 0;
};

}  // namespace qv
