#pragma once
// Pointer scripts: timed taps, drags, text and keys for demos and recorded checks
// (`quorvel --script FILE`).
//
// One step per line: a time in seconds from the start of the script, a command, its values.
// '#' starts a comment; blank lines are skipped. Steps may come in any order of time; steps at
// the same time keep their order. A position is X Y in window pixels from the bottom-left corner,
// or in percent of the window's width and height ("50%"), where a player would touch the
// window: on a letterboxed canvas (Letterbox.h) it is mapped onto the canvas, and a press on a
// bar reaches nothing. The optional FINGER defaults to 0.
//
//   0.5  tap   270 480              # down, and up 0.1 s later
//   1.0  drag  50% 20% 50% 80% 0.6  # down at the first point, moves every frame, up at the
//                                   # second point 0.6 s later
//   2.0  down  300 300 1            # finger 1 goes down ...
//   2.2  move  340 300 1
//   2.4  up    340 300 1
//   # "text" types the rest of its line as UTF-8, trailing blanks dropped (no comment there)
//   3.0  text  Hello, 你好
//   3.5  key   backspace            # backspace delete left right home end return escape tab
//   4.0  wheel 0 -1                 # wheel notches (y > 0: away from the user)
//
// Script pointers are touches. A line that does not parse is logged with its line number and
// skipped; the rest of the script still plays.

#include <string>
#include <vector>

#include "platform/app/Letterbox.h"
#include "platform/input/PointerEvent.h"

namespace qv {

class Input;

/// A coordinate given in pixels or in percent of the screen.
struct ScriptCoordinate {
    float value = 0;
    bool percent = false;
    float Resolve(float screenSide) const { return percent ? value * screenSide / 100.0f : value; }
};

struct ScriptPoint {
    ScriptCoordinate x, y;
    Vec2 Resolve(Vec2 screen) const { return {x.Resolve(screen.x), y.Resolve(screen.y)}; }
};

struct ScriptStep {
    enum class Command { Tap, Drag, Down, Move, Up, Text, Key, Wheel };
    double time = 0;
    Command command = Command::Tap;
    ScriptPoint from, to;  ///< `to` only for drags
    double duration = 0;   ///< drags
    int finger = 0;
    std::string text;
    Key key = Key::None;
    Vec2 wheel;
    int line = 0;
};

struct ParsedScript {
    std::vector<ScriptStep> steps;  ///< sorted by time, stable
    std::vector<std::string> errors;  ///< "LINE: what is wrong", one per bad line
};

/// Reads a script; never throws.
ParsedScript ParsePointerScript(const std::string& text);

/// Seconds between the down and the up of a scripted tap.
inline constexpr double kScriptTapSeconds = 0.1;

/// Plays a parsed script into an Input, one call per frame.
class PointerScriptPlayer {
public:
    explicit PointerScriptPlayer(std::vector<ScriptStep> steps) : m_steps(std::move(steps)) {}

    /// Queues everything due at `elapsed` seconds since the script started; `window` gives
    /// the size percentages refer to and where its canvas sits.
    void PlayInWindow(double elapsed, const Letterbox& window, Input& input);
    /// The same on a canvas filling a window of size `screen`.
    void Play(double elapsed, Vec2 screen, Input& input);
    bool Finished() const { return m_next >= m_steps.size() && m_running.empty(); }

private:
    struct Running {
        ScriptStep step;
        bool isTap = false;
    };
    void Start(const ScriptStep& step, Vec2 screen, Input& input);
    void Down(int finger, Vec2 windowPoint, Input& input) const;
    void Move(int finger, Vec2 windowPoint, Input& input) const;
    void Up(int finger, Vec2 windowPoint, Input& input) const;

    std::vector<ScriptStep> m_steps;
    size_t m_next = 0;
    std::vector<Running> m_running;  ///< taps and drags between their down and up
    Letterbox m_window;  ///< of the frame being played
};

}  // namespace qv
