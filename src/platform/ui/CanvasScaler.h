#pragma once
// CanvasScaler: how many screen pixels one canvas unit covers on its canvas.
//
// With ScaleWithScreenSize the canvas keeps the reference resolution's proportions: the scale
// is the screen/reference ratio of the width, of the height, or a blend of the two in log space
// (match 0 = width, 1 = height, 0.5 = their geometric mean). ConstantPixelSize uses a fixed
// factor. Lives on the node of a root canvas.

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace qv {

class CanvasScaler : public Component {
public:
    enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    static constexpr Vec2 kReferenceResolution{1080, 1920};

    ScaleMode m_UiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 m_ReferenceResolution = kReferenceResolution;
    float m_MatchWidthOrHeight = 0;  ///< 0..1
    float m_ScaleFactor = 1;         ///< ConstantPixelSize only

    float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    /// Clamped to 0..1.
    void SetMatchWidthOrHeight(float match);

    /// Screen pixels per canvas unit on a screen of `screenSize` pixels.
    float ScaleFactorFor(Vec2 screenSize) const;
    /// The log-space blend; 1 for sizes that are not positive.
    static float ComputeScaleFactor(Vec2 screenSize, Vec2 reference, float match);
};

}  // namespace qv
