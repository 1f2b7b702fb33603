// libFuzzer target for the pointer-script reader (`quorvel --script FILE`). It never throws;
// every step it keeps is within range (finite non-negative time, finger 0-31, finite
// positions and durations) and sorted by time; every other non-blank, non-comment line is one
// reported error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/input/PointerScript.h"

namespace {

bool Finite(const qv::ScriptPoint& p) { return std::isfinite(p.x.value) && std::isfinite(p.y.value); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qv::fuzz::Require;
    qv::fuzz::QuietLog();
    const std::string text(qv::fuzz::AsText(data, size));
    const qv::ParsedScript parsed = qv::ParsePointerScript(text);
    for (size_t i = 0; i < parsed.steps.size(); ++i) {
        const qv::ScriptStep& s = parsed.steps[i];
        Require(std::isfinite(s.time) && s.time >= 0, "a step's time is finite and not negative");
        Require(s.finger >= 0 && s.finger <= 31, "a step's finger is 0 to 31");
        Require(Finite(s.from) && Finite(s.to), "positions are finite");
        Require(std::isfinite(s.duration) && s.duration >= 0, "durations are finite and not negative");
        Require(std::isfinite(s.wheel.x) && std::isfinite(s.wheel.y), "wheel notches are finite");
        Require(i == 0 || parsed.steps[i - 1].time <= s.time, "steps are sorted by time");
    }
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    Require(parsed.steps.size() + parsed.errors.size() <= lines + 1, "at most one step or error per line");
    return 0;
}
