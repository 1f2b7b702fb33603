/*
 * Turns each progression or design call into an AnalyticsEvent and hands it to Record, which
 * builds one JSON object and sends it to the text log, then the file, then the list in memory. The
 * started flag and that list share one function-local static. Recording does not look at the flag,
 * so events sent before Initialize are kept as well.
 */
#include "platform/sdk/Analytics.h"

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/app/JsonLinesLog.h"
#include "platform/app/Log.h"

namespace qv {

namespace {

struct AnalyticsState {
    bool initialized = false;
    std::vector<AnalyticsEvent> events;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

const char* StatusName(ProgressionStatus status) {
    return status == ProgressionStatus::Complete ? "Complete" : "Start";
}

// One JSON line per event in the persistent folder's bounded log; a folder that cannot be
// written loses the line only (the event stays recorded in memory and in the log).
void Append(const nlohmann::json& line) {
    // Without a running application there is no persistent folder to write to.
    const Application* app = Application::Current();
    if (!app) return;
    JsonLinesLog(Analytics::LogFile(*app)).Append(line);
}

void Record(AnalyticsEvent event) {
    nlohmann::json line;
    if (event.kind == AnalyticsEvent::Kind::Progression) {
        // The score arrived as an int, which a double holds exactly; casting it back makes the
        // JSON read 1 and not 1.0.
        line = {{"type", "progression"}, {"status", StatusName(event.status)}, {"name", event.name},
                {"score", static_cast<int>(event.value)}};
    } else {
        line = {{"type", "design"}, {"name", event.name}, {"value", event.value}};
    }
    Log::Info("Analytics: " + line.dump());
    Append(line);
    State().events.push_back(std::move(event));
}

}  // namespace

void Analytics::Initialize() {
    if (State().initialized) return;
    State().initialized = true;
    Log::Info("Analytics.Initialize: started (events stay on this machine)");
}

bool Analytics::Initialized() { return State().initialized; }

std::filesystem::path Analytics::LogFile(const Application& app) {
    return app.PersistentDataPath() / "analytics.jsonl";
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& name, int score) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Progression;
    e.status = status;
    e.name = name;
    e.value = score;
    Record(std::move(e));
}

void Analytics::DesignEvent(const std::string& name, float value) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Design;
    e.name = name;
    e.value = value;
    Record(std::move(e));
}

// This is the live list: a new event may move its elements and Reset drops them, so hold no
// pointer to a single event.
const std::vector<AnalyticsEvent>& Analytics::Recorded() { return State().events; }

void Analytics::Reset() { State() = AnalyticsState{}; }

}  // namespace qv
