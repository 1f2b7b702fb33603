#pragma once
// From platform pointer coordinates to the game's screen pixels (origin bottom-left) on its
// canvas inside the window, and the finger indices of touches. Kept free of SDL so that it can be tested alone.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/app/Letterbox.h"
#include "platform/scene/Math.h"

namespace qv {

/// A window point (origin top-left, window units) in drawn pixels with the origin bottom-left.
/// On high-DPI screens the drawn area has more pixels than the window has units.
Vec2 WindowPointToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize);
/// A touch point normalised to 0..1 (origin top-left) in drawn pixels, origin bottom-left.
Vec2 TouchPointToScreen(Vec2 normalised, Vec2 drawableSize);

/// A window point (drawn pixels, origin bottom-left) on the canvas of `box`. A press on a bar
/// reaches nothing (empty); a move or a lift there is held to the canvas's edge, so a drag that
/// strays onto a bar still ends on the canvas. Without bars the point is passed as it is.
std::optional<Vec2> WindowPointToCanvas(Vec2 windowPoint, const Letterbox& box, bool press);

/// Gives each touching finger the lowest free index and keeps it until the finger lifts.
class FingerSlots {
public:
    /// The index of a finger that goes down (a finger already down keeps its index).
    int Press(int64_t platformId);
    /// The index of a finger that is down; -1 when it is not known.
    int Find(int64_t platformId) const;
    /// Frees the finger's index; returns it, or -1 when the finger was not known.
    int Release(int64_t platformId);
    void Clear() { m_slots.clear(); }

private:
    struct Slot {
        int64_t platformId;
        int index;
    };
    std::vector<Slot> m_slots;
};

}  // namespace qv
