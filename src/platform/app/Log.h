#pragma once
// Log: the game's one log output. Every line goes to stderr with its severity and to every
// subscriber of the log-message event (the debug console and the event upload listen there).
//
// Thread-safe: lines may come from worker threads; subscribers are called on the logging thread.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// Severities, numbered as the console and the event upload store them.
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// Short upper-case name of a severity ("ERROR", "WARNING" ...).
const char* LogTypeName(LogType type);

class Log {
public:
    /// (message, stack trace, severity). The stack trace is empty unless the caller has one.
    using Handler = std::function<void(const std::string&, const std::string&, LogType)>;
    using HandlerId = int;

    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, message); }

    /// Adds a subscriber of the log-message event; returns an id for Unsubscribe.
    static HandlerId Subscribe(Handler handler);
    static void Unsubscribe(HandlerId id);

    /// Turns the stderr copy on or off (tests quiet it); subscribers always receive every line.
    static void SetStderrEnabled(bool enabled);

private:
    struct Subscriber {
        HandlerId id;
        Handler handler;
    };
    static std::recursive_mutex& Mutex();
    static std::vector<Subscriber>& Subscribers();
};

}  // namespace qv
