#pragma once
// The anchor model of interface rectangles, as pure functions.
//
// A child's anchors are fractions of its parent's rectangle (min and max corner); its offsets
// are the distances from those anchor points to its own lower-left and upper-right corners.
// The same placement can be given as an anchored position (where the pivot sits relative to the
// anchor reference point, the anchors blended by the pivot) and a size delta (how much larger
// than the anchored area the rectangle is):
//
//   sizeDelta = offsetMax - offsetMin
//   anchoredPosition = offsetMin + pivot * sizeDelta

#include "platform/ui/UiTypes.h"

namespace qv {

/// The child's rectangle in its parent's space from anchors and offsets.
Rect RectFromAnchors(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax);

struct AnchoredPlacement {
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
};
AnchoredPlacement PlacementFromOffsets(Vec2 offsetMin, Vec2 offsetMax, Vec2 pivot);
inline Vec2 OffsetMinOf(Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 pivot) {
    return anchoredPosition - MulEach(pivot, sizeDelta);
}
inline Vec2 OffsetMaxOf(Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 pivot) {
    return anchoredPosition + MulEach(Vec2{1 - pivot.x, 1 - pivot.y}, sizeDelta);
}

/// The anchor reference point in the parent's space: the anchors blended by the pivot. The
/// pivot sits at this point plus the anchored position.
Vec2 AnchorReference(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot);

/// A rectangle of `size` in its own space, whose pivot is the origin.
inline Rect LocalRect(Vec2 size, Vec2 pivot) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace qv
