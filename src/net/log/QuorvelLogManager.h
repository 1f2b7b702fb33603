#pragma once
// QuorvelLogManager: the in-game debug console. It records every line of the game's log, newest
// first and coloured by severity, and shows them in a draggable window when the back-quote or L
// key is pressed (each press also empties the list). UploadData records event lines into the
// same list; nothing is sent anywhere.
//
// While hidden it only records lines (a short, bounded list) and looks at the frame's keys: no
// drawing, no interface pass, and it takes no touches. Lines may come from worker threads.

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/log/UploadDataEntity.h"
#include "platform/app/Log.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"

namespace qv {

class ConsoleWindow;

struct LogInfo {
    std::string message;
    std::string stackTrace;
    LogType type = LogType::Log;
};

class QuorvelLogManager : public Component {
public:
    static constexpr const char* windowTitle = "控制台";
    static constexpr int windowId = 123456;
    static constexpr int margin = 20;
    /// Even without restrictLogCount the list never holds more than this (what the window draws).
    static constexpr int kMostLogs = 2000;
    struct Label {
        const char* text;
        const char* tooltip;
    };
    static constexpr Label clearLabel{"清空", "清空控制台内容"};

    Key toggleKey = Key::BackQuote;
    bool restrictLogCount = true;
    int32_t maxLogs = 30;
    bool visible = true;
    bool collapse = false;
    /// The start step makes the window 540 x 960 (a scene that shows the console as a phone).
    bool m_SetsResolution = true;
    RectF titleBarRect{0, 0, 10000, 20};
    RectF windowRect;
    std::string hardwareId;
    std::string action;

    QuorvelLogManager();
    ~QuorvelLogManager() override;

    static Color ColorOf(LogType type);

    void Init(const std::string& _hardwareId, const std::string& _action, const std::string& _xml,
              const std::string& _logConfigPath, const std::string& _logName);
    void UploadData(const UploadDataEntity& message);
    void UploadData(const std::string& msg);
    void UploadData(const std::string& _bus, const std::string& _action, const std::string& _type,
                    const std::string& _value, const std::string& _extra);
    static std::string TimeStamp();

    /// The recorded lines, index 0 the newest (a copy: lines may arrive from other threads).
    std::vector<LogInfo> Logs() const;
    void Clear();
    /// The window (null until the console is first shown).
    const ConsoleWindow* Window() const { return m_window.get(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Receives one line of the log.
    void HandleLog(const std::string& logString, const std::string& stackTrace, LogType type);

private:
    void Record(LogInfo info);
    void Trim();
    bool ToggleKeyWentDown() const;
    void DrawWindow();

    bool _isInit = false;
    Vec2 scrollPosition;
    mutable std::mutex m_mutex;
    std::deque<LogInfo> logs;
    std::optional<Log::HandlerId> m_subscription;
    std::unique_ptr<ConsoleWindow> m_window;
};

}  // namespace qv
