#pragma once
// LogCapture: records every log line while it lives and keeps them off stderr, so a test can
// check what was reported without cluttering the output.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/Log.h"

namespace qv::test {

class LogCapture {
public:
    struct Line {
        std::string message;
        LogType type;
    };

    LogCapture() {
        Log::SetStderrEnabled(false);
        m_id = Log::Subscribe([this](const std::string& m, const std::string&, LogType t) {
            m_lines.push_back({m, t});
        });
    }
    ~LogCapture() {
        Log::Unsubscribe(m_id);
        Log::SetStderrEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    /// Lines that contain `text`.
    int Count(const std::string& text) const {
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& l) {
            return l.message.find(text) != std::string::npos;
        }));
    }
    int CountOfType(LogType type) const {
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                              [&](const Line& l) { return l.type == type; }));
    }

private:
    Log::HandlerId m_id = 0;
    std::vector<Line> m_lines;
};

}  // namespace qv::test
