/*
 * Keeps a newest-first list of log lines and draws it in a console window that a key shows or
 * hides. Between OnEnable and OnDisable the log feeds HandleLog, which drops lines until Awake or
 * Init has set _isInit; UploadData skips that check. Both paths end in Record, which adds and
 * trims under m_mutex. Update reads the keys each frame and draws from a copy of the list, so the
 * lock is not held while drawing.
 */
#include "net/log/QuorvelLogManager.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/console/ConsoleWindow.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv {

namespace {

constexpr Color kRed{1, 0, 0, 1}, kYellow{1, 0.92f, 0.016f, 1}, kWhite{1, 1, 1, 1};

}  // namespace

QuorvelLogManager::QuorvelLogManager() {
    const Application* app = Application::Current();
    const float width = app ? static_cast<float>(app->ScreenWidth()) : 540;
    const float height = app ? static_cast<float>(app->ScreenHeight()) : 960;
    // With no application the fallback of 540 x 960 gives a rectangle at 20, 20 that is 500 wide
    // and 920 high.
    windowRect = {static_cast<float>(margin), static_cast<float>(margin), width - margin * 2, height - margin * 2};
}

QuorvelLogManager::~QuorvelLogManager() {
    // The subscribed lambda holds this, so the subscription must end before the object does.
    if (m_subscription) Log::Unsubscribe(*m_subscription);
}

Color QuorvelLogManager::ColorOf(LogType type) {
    switch (type) {
        case LogType::Error:
        case LogType::Exception: return kRed;
        case LogType::Warning: return kYellow;
        case LogType::Assert:
        case LogType::Log: return kWhite;
    }
    return kWhite;
}

// Only the first two arguments are kept; the other three are accepted and ignored.
void QuorvelLogManager::Init(const std::string& _hardwareId, const std::string& _action, const std::string&,
                             const std::string&, const std::string&) {
    hardwareId = _hardwareId;
    action = _action;
    _isInit = true;
}

void QuorvelLogManager::UploadData(const UploadDataEntity& message) {
    Record({message.ThemeName + "." + message.CharacterName + "." + std::to_string(message.NumberValue), "",
            LogType::Log});
}

void QuorvelLogManager::UploadData(const std::string& msg) { Record({msg, "", LogType::Log}); }

void QuorvelLogManager::UploadData(const std::string& _bus, const std::string& _action, const std::string& _type,
                                   const std::string& _value, const std::string& _extra) {
    Record({"bus:" + _bus + ",action:" + _action + ",type:" + _type + ",value:" + _value + ",extra:" + _extra, "",
            LogType::Log});
}

std::string QuorvelLogManager::TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local buffer, so calls on several threads do not share a result.
    localtime_r(&now, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y/%m/%d %H:%M:%S");
    return out.str();
}

std::vector<LogInfo> QuorvelLogManager::Logs() const {
    std::lock_guard lock(m_mutex);
    return {logs.begin(), logs.end()};
}

void QuorvelLogManager::Clear() {
    std::lock_guard lock(m_mutex);
    logs.clear();
}

void QuorvelLogManager::Awake() { _isInit = true; }

void QuorvelLogManager::Start() {
    // Only a node without a parent is made persistent; one inside a tree is left as it is.
    if (Node* node = GetNode(); node && !node->Parent()) node->SetPersistent(true);
    if (m_SetsResolution)
        if (Application* app = Application::Current()) app->SetResolution(540, 960, false);
}

void QuorvelLogManager::OnEnable() {
    // A second subscription would record every line twice and lose the id needed to end the first.
    if (m_subscription) return;
    m_subscription = Log::Subscribe(
        [this](const std::string& message, const std::string& trace, LogType type) { HandleLog(message, trace, type); });
}

void QuorvelLogManager::OnDisable() {
    if (m_subscription) Log::Unsubscribe(*m_subscription);
    // Emptying the id lets the next OnEnable subscribe again and keeps the destructor from
    // unsubscribing a second time.
    m_subscription.reset();
    if (m_window) m_window->Hide();
}

void QuorvelLogManager::HandleLog(const std::string& logString, const std::string& stackTrace, LogType type) {
    if (!_isInit) return;
    Record({logString, stackTrace, type});
}

void QuorvelLogManager::Record(LogInfo info) {
    // The lock also covers Trim, which must not take it itself because std::mutex is not
    // recursive.
    std::lock_guard lock(m_mutex);
    logs.push_front(std::move(info));
    Trim();
}

// The oldest lines give way: the window shows the newest at the top.
void QuorvelLogManager::Trim() {
    // With maxLogs at 30 the 31st line pushes out the oldest. A negative maxLogs counts as 0, so
    // each line is dropped as soon as it is added.
    const size_t limit = restrictLogCount ? static_cast<size_t>(std::max(maxLogs, 0)) : static_cast<size_t>(kMostLogs);
    while (logs.size() > limit) logs.pop_back();
}

bool QuorvelLogManager::ToggleKeyWentDown() const {
    const Scene* scene = GetScene();
    const Input* input = scene ? Input::Of(*scene) : nullptr;
    if (!input) return false;
    for (const KeyboardEvent& e : input->KeyboardEvents()) {
        // The configured key works even while a text field edits; only L is held back then.
        if (e.key == toggleKey) return true;
        // While a text field edits, the letter belongs to it.
        if (e.key == Key::L && !input->TextInputActive()) return true;
    }
    return false;
}

void QuorvelLogManager::Update() {
    if (ToggleKeyWentDown()) {
        visible = !visible;
        Clear();
    }
    if (visible) DrawWindow();
    else if (m_window && m_window->Shown()) m_window->Hide();
}

void QuorvelLogManager::DrawWindow() {
    Scene* scene = GetScene();
    if (!scene) return;
    // The window is built on the first draw, so a console that is never shown never creates one.
    if (!m_window) m_window = std::make_unique<ConsoleWindow>(*scene);
    std::vector<LogInfo> lines = Logs();
    std::vector<ConsoleEntry> entries;
    entries.reserve(std::min<size_t>(lines.size(), kMostLogs));
    for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kMostLogs); ++i) {
        // Compares with the neighbour in the full list, so only runs collapse: A, A, B, A shows as
        // A, B, A.
        if (collapse && i > 0 && lines[i].message == lines[i - 1].message) continue;
        entries.push_back({lines[i].message, lines[i].stackTrace, ColorOf(lines[i].type)});
    }
    ConsoleLayout layout{windowTitle, windowId, clearLabel.text, clearLabel.tooltip, windowRect, titleBarRect.height};
    // Clear empties the recorded list, not the copy just drawn.
    if (m_window->Draw(layout, entries)) Clear();
    // Keeps the rectangle Draw left in the layout, so a moved window starts from there on the next
    // frame.
    windowRect = layout.windowRect;
}

}  // namespace qv
