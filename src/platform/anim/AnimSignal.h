#pragma once
// AnimSignal: a list of listeners for one kind of animation notification (start, event,
// completion ...). Listeners may add or remove listeners, or change what plays, while being
// called: one added during a call is first called next time; one removed is not called again.

#include <functional>
#include <utility>
#include <vector>

namespace qv {

template <class... Args>
class AnimSignal {
public:
    using Listener = std::function<void(Args...)>;
    using Id = int;

    /// Adds a listener; the id removes it again.
    Id Add(Listener listener) {
        m_listeners.push_back({++m_lastId, std::move(listener)});
        return m_lastId;
    }
    void Remove(Id id) {
        for (auto& l : m_listeners)
            if (l.id == id) l.id = 0;
        m_dirty = true;
        if (m_emitting == 0) Compact();
    }
    void Clear() {
        for (auto& l : m_listeners) l.id = 0;
        m_dirty = true;
        if (m_emitting == 0) Compact();
    }
    bool Empty() const { return m_listeners.empty(); }

    void Emit(Args... args) {
        ++m_emitting;
        const size_t count = m_listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (m_listeners[i].id == 0) continue;
            Listener call = m_listeners[i].listener;  // the list may grow during the call
            call(args...);
        }
        if (--m_emitting == 0 && m_dirty) Compact();
    }

private:
    struct Entry {
        Id id;
        Listener listener;
    };
    void Compact() {
        std::erase_if(m_listeners, [](const Entry& e) { return e.id == 0; });
        m_dirty = false;
    }

    std::vector<Entry> m_listeners;
    Id m_lastId = 0;
    int m_emitting = 0;
    bool m_dirty = false;
};

}  // namespace qv
