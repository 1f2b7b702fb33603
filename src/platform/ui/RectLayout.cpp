/*
 * Converts between anchors with offsets, a pivot position with a size delta, and plain rectangles,
 * working from its arguments alone.
 */
#include "platform/ui/RectLayout.h"

namespace qv {

Rect RectFromAnchors(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    const Vec2 lo = parent.Min() + MulEach(anchorMin, parent.Size()) + offsetMin;
    const Vec2 hi = parent.Min() + MulEach(anchorMax, parent.Size()) + offsetMax;
    return Rect::MinMax(lo, hi);
}

AnchoredPlacement PlacementFromOffsets(Vec2 offsetMin, Vec2 offsetMax, Vec2 pivot) {
    // On one axis, offsets 10 and 30 with pivot 0.5 give a size delta of 20 and an anchored
    // position of 10 + 0.5 * 20 = 20.
    const Vec2 sizeDelta = offsetMax - offsetMin;
    return {offsetMin + MulEach(pivot, sizeDelta), sizeDelta};
}

Vec2 AnchorReference(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
    const Vec2 lo = parent.Min() + MulEach(anchorMin, parent.Size());
    const Vec2 hi = parent.Min() + MulEach(anchorMax, parent.Size());
    return LerpEach(lo, hi, pivot);
}

}  // namespace qv
