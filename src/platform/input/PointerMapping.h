#pragma once
// From platform pointer coordinates to the game's screen pixels (origin bottom-left), and the
// finger indices of touches. Kept free of SDL so that it can be tested alone.

#include <cstdint>
#include <vector>

#include "platform/scene/Math.h"

namespace qv {

/// A window point (origin top-left, window units) in drawn pixels with the origin bottom-left.
/// On high-DPI screens the drawn area has more pixels than the window has units.
Vec2 WindowPointToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize);
/// A touch point normalised to 0..1 (origin top-left) in drawn pixels, origin bottom-left.
Vec2 TouchPointToScreen(Vec2 normalised, Vec2 drawableSize);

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
