/*
 * Converts window and touch points to pixels counted from the bottom-left, fits them to a
 * letterboxed canvas, and numbers the fingers that are down with the lowest free index.
 */
#include "platform/input/PointerMapping.h"

#include <algorithm>

namespace qv {

Vec2 WindowPointToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize) {
    const float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f;
    // Flips y: with a window 600 high drawn at 1200 pixels, y 50 becomes 1200 - 100 = 1100.
    return {windowPoint.x * sx, drawableSize.y - windowPoint.y * sy};
}

Vec2 TouchPointToScreen(Vec2 normalised, Vec2 drawableSize) {
    return {normalised.x * drawableSize.x, (1.0f - normalised.y) * drawableSize.y};
}

std::optional<Vec2> WindowPointToCanvas(Vec2 windowPoint, const Letterbox& box, bool press) {
    if (!box.Boxed()) return windowPoint;  // the window is the canvas: as it comes
    if (press && !box.OnCanvas(windowPoint.x, windowPoint.y)) return std::nullopt;
    const float x = windowPoint.x - static_cast<float>(box.canvasX);
    const float y = windowPoint.y - static_cast<float>(box.canvasY);
    // With canvasX 100, a move at x 50 gives -50 and is held at 0.
    return Vec2{std::clamp(x, 0.0f, static_cast<float>(box.canvasWidth)),
                std::clamp(y, 0.0f, static_cast<float>(box.canvasHeight))};
}

int FingerSlots::Press(int64_t platformId) {
    if (int known = Find(platformId); known >= 0) return known;
    // With 0 and 2 taken, the search stops at 1.
    int index = 0;
    while (std::any_of(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.index == index; }))
        ++index;
    m_slots.push_back({platformId, index});
    return index;
}

int FingerSlots::Find(int64_t platformId) const {
    for (auto& s : m_slots)
        if (s.platformId == platformId) return s.index;
    return -1;
}

int FingerSlots::Release(int64_t platformId) {
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
        if (it->platformId != platformId) continue;
        // Copied first, since erase invalidates the iterator.
        const int index = it->index;
        m_slots.erase(it);
        return index;
    }
    return -1;
}

}  // namespace qv
