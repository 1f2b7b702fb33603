/*
 * Reads a text script of timed input steps and plays it into Input's queue. ParsePointerScript
 * takes one line at a time, collects an error for a bad line instead of stopping, and sorts the
 * good steps by time. Each PlayInWindow call first advances the taps and drags in m_running, then
 * starts the steps that have come due. Pointer steps pass through Down, Move and Up, which map
 * window points to the canvas. Elapsed time should not run backwards, as m_next only moves
 * forward.
 */
#include "platform/input/PointerScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/input/Input.h"
#include "platform/input/PointerMapping.h"

namespace qv {

namespace {

constexpr int kMaxFinger = 31;
/// Bigger times, positions and durations mean a broken script, not a wish.
constexpr double kMaxScriptValue = 1e9;

std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

/// A finite number and nothing else: "nan" and "inf" would break the ordering of steps.
bool ParseNumber(const std::string& token, double& out) {
    // strtod reads an empty string as 0 with end at its terminator, so the check below would let
    // it pass.
    if (token.empty()) return false;
    char* end = nullptr;
    out = std::strtod(token.c_str(), &end);
    // "3s" fails here, because end stops at the s.
    return end && *end == '\0' && std::isfinite(out);
}

/// A number that also fits a float (positions, wheel notches), so the conversion is defined.
bool ParseFloat(const std::string& token, float& out) {
    double v = 0;
    if (!ParseNumber(token, v) || std::fabs(v) > kMaxScriptValue) return false;
    out = static_cast<float>(v);
    return true;
}

bool ParseCoordinate(const std::string& token, ScriptCoordinate& out) {
    std::string number = token;
    // "50%" becomes percent with value 50; a lone "%" leaves an empty number, which ParseNumber
    // refuses.
    out.percent = !number.empty() && number.back() == '%';
    if (out.percent) number.pop_back();
    return ParseFloat(number, out.value);
}

bool ParseFinger(const std::string& token, int& out) {
    double v = 0;
    // The range is checked on the double: casting 1e17 to int first would be undefined.
    if (!ParseNumber(token, v) || v < 0 || v > kMaxFinger || v != std::floor(v)) return false;
    out = static_cast<int>(v);
    return true;
}

/// Fills `step` from the value tokens of a pointer command; an error text, empty on success.
std::string ParsePointerValues(ScriptStep& step, const std::vector<std::string>& v) {
    using C = ScriptStep::Command;
    const bool drag = step.command == C::Drag;
    const size_t points = drag ? 2 : 1;
    // A tap needs 2 values and takes a third as finger; a drag needs 5 and takes a sixth.
    const size_t required = points * 2 + (drag ? 1 : 0);
    if (v.size() < required || v.size() > required + 1)
        return drag ? "expected X1 Y1 X2 Y2 SECONDS [FINGER]" : "expected X Y [FINGER]";
    if (!ParseCoordinate(v[0], step.from.x) || !ParseCoordinate(v[1], step.from.y))
        return "bad position '" + v[0] + " " + v[1] + "'";
    if (drag) {
        if (!ParseCoordinate(v[2], step.to.x) || !ParseCoordinate(v[3], step.to.y))
            return "bad position '" + v[2] + " " + v[3] + "'";
        if (!ParseNumber(v[4], step.duration) || step.duration < 0 || step.duration > kMaxScriptValue)
            return "bad duration '" + v[4] + "'";
    }
    if (v.size() == required + 1 && !ParseFinger(v[required], step.finger))
        return "bad finger '" + v[required] + "' (0 to " + std::to_string(kMaxFinger) + ")";
    return {};
}

std::string ParseLine(const std::string& raw, ScriptStep& step) {
    using C = ScriptStep::Command;
    std::istringstream in(raw);
    std::string timeToken, command;
    in >> timeToken >> command;
    if (!ParseNumber(timeToken, step.time) || step.time < 0 || step.time > kMaxScriptValue)
        return "expected a time in seconds first, got '" + timeToken + "'";
    // Handled before '#' comments are cut off, so that typed text may contain the sign: "2 text a
    // #1" types "a #1".
    if (command == "text") {
        std::string rest;
        std::getline(in, rest);
        step.command = C::Text;
        const auto start = rest.find_first_not_of(" \t");
        step.text = start == std::string::npos ? std::string() : rest.substr(start);
        while (!step.text.empty() && step.text.back() == '\r') step.text.pop_back();
        if (step.text.empty()) return "text needs something to type";
        return {};
    }
    std::string rest;
    std::getline(in, rest);
    if (const auto hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    std::vector<std::string> values;
    std::istringstream valuesIn(rest);
    for (std::string t; valuesIn >> t;) values.push_back(t);

    // Only the pointer commands go on to ParsePointerValues; key and wheel check their own values
    // and return.
    if (command == "tap") step.command = C::Tap;
    else if (command == "drag") step.command = C::Drag;
    else if (command == "down") step.command = C::Down;
    else if (command == "move") step.command = C::Move;
    else if (command == "up") step.command = C::Up;
    else if (command == "key") {
        step.command = C::Key;
        if (values.size() != 1) return "expected one key name";
        step.key = KeyFromName(values[0]);
        if (step.key == Key::None) return "unknown key '" + values[0] + "'";
        return {};
    } else if (command == "wheel") {
        step.command = C::Wheel;
        if (values.size() != 2 || !ParseFloat(values[0], step.wheel.x) || !ParseFloat(values[1], step.wheel.y))
            return "expected wheel DX DY";
        return {};
    } else {
        return "unknown command '" + command + "'";
    }
    return ParsePointerValues(step, values);
}

}  // namespace

ParsedScript ParsePointerScript(const std::string& text) {
    ParsedScript out;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Blank and comment lines count too, so the number matches the one in the script.
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ScriptStep step;
        step.line = lineNumber;
        const std::string error = ParseLine(line, step);
        if (!error.empty()) {
            out.errors.push_back(std::to_string(lineNumber) + ": " + error);
            continue;
        }
        out.steps.push_back(std::move(step));
    }
    // Stable, so steps with equal times keep their order in the script. PlayInWindow needs the
    // sorting because it stops at the first step not yet due.
    std::stable_sort(out.steps.begin(), out.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.time < b.time; });
    return out;
}

void PointerScriptPlayer::Play(double elapsed, Vec2 screen, Input& input) {
    PlayInWindow(elapsed, Letterbox::Whole(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y))),
         input);
}

// A press on a bar is dropped here. The move and up that follow are still queued, but Input
// ignores them for a touch that is not pressed.
void PointerScriptPlayer::Down(int finger, Vec2 windowPoint, Input& input) const {
    if (auto at = WindowPointToCanvas(windowPoint, m_window, true)) input.QueuePointerDown(finger, *at);
}

void PointerScriptPlayer::Move(int finger, Vec2 windowPoint, Input& input) const {
    if (auto at = WindowPointToCanvas(windowPoint, m_window, false)) input.QueuePointerMove(finger, *at);
}

void PointerScriptPlayer::Up(int finger, Vec2 windowPoint, Input& input) const {
    if (auto at = WindowPointToCanvas(windowPoint, m_window, false)) input.QueuePointerUp(finger, *at);
}

void PointerScriptPlayer::PlayInWindow(double elapsed, const Letterbox& window, Input& input) {
    // Stored first, since Down, Move and Up read m_window.
    m_window = window;
    // Positions are resolved against the whole window, bars included, and anew on each call.
    const Vec2 screen{static_cast<float>(window.windowWidth), static_cast<float>(window.windowHeight)};
    // Absorbs rounding in the clock difference, so a step due exactly now is not put off to the
    // next frame.
    constexpr double kEpsilon = 1e-6;
    // Taps and drags already under way move on before new steps start, so that a step never
    // sees its own down and a move in the same frame. The finished ones are dropped in one
    // pass (keeping the order), so thousands of steps at one time stay linear.
    auto advance = [&](const Running& running) {
        const ScriptStep& s = running.step;
        const Vec2 from = s.from.Resolve(screen);
        if (running.isTap) {
            if (elapsed + kEpsilon < s.time + kScriptTapSeconds) return false;
            Up(s.finger, from, input);
            return true;
        }
        const Vec2 to = s.to.Resolve(screen);
        // A drag at 2 s lasting 4 s is (3 - 2) / 4 = 0.25 of its way at 3 s. A duration of 0
        // counts as complete without dividing.
        const double t = s.duration <= 0 ? 1.0 : (elapsed - s.time) / s.duration;
        if (t + kEpsilon >= 1.0) {
            // Ends exactly on the target even when the frame time overshoots it, and moves before
            // lifting so that the up itself adds no distance.
            Move(s.finger, to, input);
            Up(s.finger, to, input);
            return true;
        }
        // t can be slightly negative, because the epsilon may start a step just before its time.
        const float f = static_cast<float>(std::clamp(t, 0.0, 1.0));
        Move(s.finger, from + (to - from) * f, input);
        return false;
    };
    // Compacts in place: with entries done, running, done, the second moves to slot 0 and the list
    // is cut to 1.
    size_t kept = 0;
    for (size_t i = 0; i < m_running.size(); ++i) {
        if (advance(m_running[i])) continue;
        if (kept != i) m_running[kept] = std::move(m_running[i]);
        ++kept;
    }
    m_running.resize(kept);
    while (m_next < m_steps.size() && m_steps[m_next].time <= elapsed + kEpsilon)
        Start(m_steps[m_next++], screen, input);
}

void PointerScriptPlayer::Start(const ScriptStep& step, Vec2 screen, Input& input) {
    using C = ScriptStep::Command;
    const Vec2 at = step.from.Resolve(screen);
    switch (step.command) {
        case C::Tap:
            Down(step.finger, at, input);
            // The lift comes from advance in a later call, so down and up are queued in separate
            // calls. The copied step keeps its own time and position for that.
            m_running.push_back({step, true});
            break;
        case C::Drag:
            Down(step.finger, at, input);
            m_running.push_back({step, false});
            break;
        case C::Down: Down(step.finger, at, input); break;
        case C::Move: Move(step.finger, at, input); break;
        case C::Up: Up(step.finger, at, input); break;
        case C::Text: input.QueueText(step.text); break;
        case C::Key: input.QueueKey(step.key); break;
        case C::Wheel: input.QueueWheel(step.wheel); break;
    }
}

}  // namespace qv
