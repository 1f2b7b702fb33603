/*
 * Works out the screen pixels per canvas unit, either a fixed factor or one derived from the
 * screen's size against a reference size.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace qv {

void CanvasScaler::SetMatchWidthOrHeight(float match) { m_MatchWidthOrHeight = std::clamp(match, 0.0f, 1.0f); }

float CanvasScaler::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms lets opposite ratios cancel: 2 and 0.5 with m = 0.5 give exp2(1 - 2 *
    // 0.5) = 1, where a plain average gives 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float CanvasScaler::ScaleFactorFor(Vec2 screenSize) const {
    if (m_UiScaleMode == ScaleMode::ConstantPixelSize) return m_ScaleFactor > 0 ? m_ScaleFactor : 1;
    return ComputeScaleFactor(screenSize, m_ReferenceResolution, m_MatchWidthOrHeight);
}

}  // namespace qv
