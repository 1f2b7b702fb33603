#pragma once
// Pointer and keyboard records of one frame, as the Input service hands them out.
//
// Positions are screen pixels with the origin at the BOTTOM-LEFT corner of the drawn area
// (y grows upwards), the same space as interface world corners on a screen canvas.

#include <string>

#include "platform/scene/Math.h"

namespace qv {

/// Where a pointer comes from. A mouse keeps hovering after its button is released; a touch
/// finger exists only while it touches (and on the frame it is lifted).
enum class PointerKind : int { Touch = 0, Mouse = 1 };

enum class PointerEventType : int { Down = 0, Move = 1, Up = 2 };

struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    /// The mouse is finger 0; touch fingers keep the index they got when they went down.
    int finger = 0;
    Vec2 position;
    PointerKind kind = PointerKind::Touch;
    /// An up that no finger made (the window lost focus): nothing should react to it as to a
    /// release, such as a click.
    bool canceled = false;
};

/// A pointer as it stands after this frame's events.
struct PointerState {
    int finger = 0;
    PointerKind kind = PointerKind::Touch;
    Vec2 position;
    /// Movement since the previous frame, pixels.
    Vec2 delta;
    bool pressed = false;
    bool wentDown = false;  ///< went down during this frame
    bool wentUp = false;    ///< was lifted during this frame (a touch is then gone next frame)
};

/// Editing keys the interface reacts to; text itself arrives as UTF-8 (KeyboardEvent::text).
enum class Key : int {
    None = 0,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Return,
    Escape,
    Tab,
    BackQuote,  ///< the key left of 1: toggles the debug console
    L,          ///< the letter key, outside text entry (toggles the debug console too)
};

/// One keyboard happening in arrival order: either a key (text empty) or typed text (key None).
struct KeyboardEvent {
    Key key = Key::None;
    std::string text;
};

/// The key named "backspace", "return" ... (case-insensitive); Key::None when unknown.
Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

}  // namespace qv
