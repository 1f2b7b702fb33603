/*
 * Prints a message to stderr when that is enabled, then calls a snapshot of the subscriber list in
 * order of subscription. The list and the id counter are shared state guarded by one mutex, which
 * Write has released by the time handlers run.
 */
#include "platform/app/Log.h"

#include <atomic>
#include <cstdio>

namespace qv {

namespace {
std::atomic<bool> g_stderrEnabled{true};
// Touched only by Subscribe, under Mutex().
int g_nextId = 1;
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "ERROR";
        case LogType::Assert: return "ASSERT";
        case LogType::Warning: return "WARNING";
        case LogType::Log: return "LOG";
        case LogType::Exception: return "EXCEPTION";
    }
    return "LOG";
}

// Built on first use, so logging already works while other static objects are being constructed.
std::recursive_mutex& Log::Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::vector<Log::Subscriber>& Log::Subscribers() {
    static std::vector<Subscriber> subscribers;
    return subscribers;
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    if (g_stderrEnabled.load()) {
        std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()),
                     message.data());
    }
    // Copy so a handler may subscribe or unsubscribe while being called.
    std::vector<Subscriber> copy;
    {
        std::lock_guard lock(Mutex());
        copy = Subscribers();
    }
    const std::string text(message);
    const std::string trace(stackTrace);
    // No lock is held here, so a handler unsubscribed after the copy was made can still get this
    // message.
    for (auto& s : copy) s.handler(text, trace, type);
}

Log::HandlerId Log::Subscribe(Handler handler) {
    std::lock_guard lock(Mutex());
    const HandlerId id = g_nextId++;
    Subscribers().push_back({id, std::move(handler)});
    return id;
}

void Log::Unsubscribe(HandlerId id) {
    std::lock_guard lock(Mutex());
    auto& subs = Subscribers();
    std::erase_if(subs, [id](const Subscriber& s) { return s.id == id; });
}

void Log::SetStderrEnabled(bool enabled) { g_stderrEnabled = enabled; }

}  // namespace qv
