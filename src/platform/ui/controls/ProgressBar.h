#pragma once
// ProgressBar: two bars over each other. The foreground bar follows the progress at once; the
// delayed bar behind it catches up only after `Delay` seconds without change, so a loss shows
// as a trailing strip. Each bar moves by its local scale along one axis (LocalScale: the bar's
// pivot says which edge it grows from) or by its image's fill (FillAmount: the direction says
// where the fill starts), smoothly unless its lerp setting is off. A change may bump the whole
// bar (scale and colour along two curves) for BumpDuration. Unscaled time: it works paused.

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class Node;
class UiImage;

/// A curve as points (time, value) joined by straight lines, flat beyond its ends.
float EvaluateLineCurve(const std::vector<Vec2>& points, float t);

class ProgressBar : public Component {
public:
    enum class FillModes : int { LocalScale = 0, FillAmount = 1 };
    enum class BarDirections : int { LeftToRight = 0, RightToLeft = 1, UpToDown = 2, DownToUp = 3 };

    float StartValue = 0;
    float EndValue = 1;
    BarDirections BarDirection = BarDirections::LeftToRight;
    FillModes FillMode = FillModes::LocalScale;
    bool LerpForegroundBar = true;
    float LerpForegroundBarSpeed = 15;
    float Delay = 1;
    bool LerpDelayedBar = true;
    float LerpDelayedBarSpeed = 15;
    Ref<Node> DelayedBar;
    Ref<Node> ForegroundBar;
    bool BumpScaleOnChange = true;
    float BumpDuration = 0.2f;
    bool ChangeColorWhenBumping = true;
    Color BumpColor{1, 1, 1, 1};
    std::vector<Vec2> BumpAnimationCurve{{0, 1}, {1, 1}};
    std::vector<Vec2> BumpColorAnimationCurve{{0, 0}, {1, 0}};
    bool AutoUpdating = false;
    float BarProgress = 0;
    std::string PlayerID;  ///< kept for scenes that carry it; no effect

    /// Maps `currentValue` from [minValue, maxValue] onto [StartValue, EndValue], makes it the
    /// target, bumps when it changed and no bump runs, and returns it.
    float UpdateBar(float currentValue, float minValue, float maxValue);
    void Bump();
    bool Bumping() const { return m_bumping; }
    float TargetFill() const { return m_targetFill; }
    /// How full a bar shows now (its scale along the axis, or its image's fill).
    float ShownFill(const Node* bar) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Collapse();
    void Follow(Node* bar, bool lerp, float speed);
    void StepBump();

    float m_targetFill = 0;
    float m_lastUpdate = 0;
    bool m_initialised = false;
    bool m_bumping = false;
    float m_bumpStart = 0;
    Vec3 m_initialScale{1, 1, 1};
    Color m_bumpFromColor{1, 1, 1, 1};
};

}  // namespace qv
