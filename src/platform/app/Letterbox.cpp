/*
 * Places a canvas inside a window in whole pixels and tests points against it. Fit and Whole both
 * raise sizes below 1 to 1, so no division by zero or empty canvas can come out of them.
 */
#include "platform/app/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace qv {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
    Letterbox box;
    box.windowWidth = std::max(1, windowWidth);
    box.windowHeight = std::max(1, windowHeight);
    const double W = box.windowWidth, H = box.windowHeight;
    const double aspect = static_cast<double>(kDesignWidth) / kDesignHeight;
    int width = box.windowWidth, height = box.windowHeight;
    // A 1920 x 1080 window is wider than the aspect of 0.5625, so the height stays 1080, the width
    // becomes lround(607.5) = 608 and canvasX ends at 656.
    if (W / H > aspect) width = static_cast<int>(std::lround(H * aspect));
    else height = static_cast<int>(std::lround(W / aspect));
    // A pixel off the design aspect is rounding, not a window shape: no one-pixel bar.
    if (box.windowWidth - width <= 1) width = box.windowWidth;
    if (box.windowHeight - height <= 1) height = box.windowHeight;
    box.canvasWidth = std::max(1, width);
    box.canvasHeight = std::max(1, height);
    box.canvasX = (box.windowWidth - box.canvasWidth) / 2;
    box.canvasY = (box.windowHeight - box.canvasHeight) / 2;
    return box;
}

Letterbox Letterbox::Whole(int windowWidth, int windowHeight) {
    const int w = std::max(1, windowWidth), h = std::max(1, windowHeight);
    return {w, h, 0, 0, w, h};
}

bool Letterbox::OnCanvas(float x, float y) const {
    // Half-open on both axes: the left and bottom edges belong to the canvas, the right and top
    // ones do not.
    return x >= static_cast<float>(canvasX) && x < static_cast<float>(canvasX + canvasWidth) &&
           y >= static_cast<float>(canvasY) && y < static_cast<float>(canvasY + canvasHeight);
}

}  // namespace qv
