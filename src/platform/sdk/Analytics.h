#pragma once
// Analytics: the stand-in for the usage-analytics service. Events are kept in memory (tests read
// them), written to the log, and appended as JSON lines to "analytics.jsonl" in the persistent
// data folder of the running application, a bounded, rotated log (platform/app/JsonLinesLog.h).
// Nothing leaves the machine.
//
//   Analytics::Initialize();
//   Analytics::ProgressionEvent(ProgressionStatus::Start, "game_load", 1);
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qv {

class Application;

enum class ProgressionStatus : int32_t { Start = 1, Complete = 2 };

struct AnalyticsEvent {
    enum class Kind { Progression, Design };
    Kind kind = Kind::Progression;
    ProgressionStatus status = ProgressionStatus::Start;  ///< progression events only
    std::string name;
    double value = 0;  ///< the score of a progression event, the value of a design event
};

class Analytics {
public:
    /// Starts the service; calling it again does nothing.
    static void Initialize();
    static bool Initialized();
    /// The events' file: read it with JsonLinesLog.
    static std::filesystem::path LogFile(const Application& app);
    static void ProgressionEvent(ProgressionStatus status, const std::string& name, int score);
    static void DesignEvent(const std::string& name, float value);

    /// Every event recorded since the last Reset, oldest first.
    static const std::vector<AnalyticsEvent>& Recorded();
    /// Forgets the recorded events and the started state (tests).
    static void Reset();
};

}  // namespace qv
