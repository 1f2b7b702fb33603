/*
 * Drives two bars towards one fill target, the delayed one after a pause, with an optional bump of
 * scale and colour. UpdateBar, or Update under AutoUpdating, sets the target and the time it
 * changed; Follow then moves each bar one step per frame from the fill it currently shows. A bump
 * needs the scale recorded by Start, so none begins before that.
 */
#include "platform/ui/controls/ProgressBar.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/ui/UiImage.h"

namespace qv {

namespace {

// Values outside the source range are not clamped: from 0..120 to 0..1, 30 gives 0.25 and 150
// gives 1.25. An empty source range gives toMin instead of dividing by zero.
float Remap(float value, float fromMin, float fromMax, float toMin, float toMax) {
    if (fromMax == fromMin) return toMin;
    return toMin + (value - fromMin) * (toMax - toMin) / (fromMax - fromMin);
}

bool Vertical(ProgressBar::BarDirections d) {
    return d == ProgressBar::BarDirections::UpToDown || d == ProgressBar::BarDirections::DownToUp;
}

}  // namespace

// The points must be sorted by x; beyond either end the end value holds. With (0, 1), (0.5, 1.2)
// and (1, 1), t = 0.25 falls in the first segment and gives 1.1.
float EvaluateLineCurve(const std::vector<Vec2>& points, float t) {
    if (points.empty()) return 0;
    if (t <= points.front().x) return points.front().y;
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2 a = points[i - 1], b = points[i];
        if (t <= b.x) return b.x == a.x ? b.y : a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x);
    }
    return points.back().y;
}

void ProgressBar::Start() {
    m_initialScale = GetNode()->LocalScale();
    const bool vertical = Vertical(BarDirection);
    for (Node* bar : {DelayedBar.Get(), ForegroundBar.Get()}) {
        UiImage* image = bar ? bar->GetComponent<UiImage>() : nullptr;
        if (FillMode != FillModes::FillAmount || !image) continue;
        image->m_Type = UiImage::Type::Filled;
        image->m_FillMethod = vertical ? UiImage::FillMethod::Vertical : UiImage::FillMethod::Horizontal;
        // Origin 0 fills from the left or the bottom, 1 from the right or the top.
        image->m_FillOrigin = BarDirection == BarDirections::RightToLeft || BarDirection == BarDirections::UpToDown;
    }
    Collapse();
    m_initialised = true;
}

// BarProgress keeps its value while the fill target is cleared, so a following UpdateBar with the
// same value refills the bar without a bump.
void ProgressBar::OnEnable() {
    m_targetFill = 0;
    Collapse();
}

void ProgressBar::OnDisable() { Collapse(); }

void ProgressBar::Collapse() {
    const bool vertical = Vertical(BarDirection);
    for (Node* bar : {DelayedBar.Get(), ForegroundBar.Get()}) {
        if (!bar) continue;
        if (FillMode == FillModes::FillAmount) {
            if (auto* image = bar->GetComponent<UiImage>()) image->SetFillAmount(0);
        } else {
            bar->SetLocalScale(vertical ? Vec3{1, 0, 1} : Vec3{0, 1, 1});
        }
    }
}

float ProgressBar::UpdateBar(float currentValue, float minValue, float maxValue) {
    const float p = Remap(currentValue, minValue, maxValue, StartValue, EndValue);
    // Compared before BarProgress is overwritten below. A running bump is not restarted, as Bump
    // would then record a half-tinted colour as the one to return to.
    if (p != BarProgress && !m_bumping) Bump();
    BarProgress = m_targetFill = p;
    m_lastUpdate = Time::unscaledTime();
    return p;
}

void ProgressBar::Bump() {
    if (!BumpScaleOnChange || !m_initialised || !GetNode()->ActiveInHierarchy()) return;
    m_bumping = true;
    m_bumpStart = Time::unscaledTime();
    if (auto* image = ForegroundBar ? ForegroundBar->GetComponent<UiImage>() : nullptr)
        m_bumpFromColor = image->GetColor();
}

float ProgressBar::ShownFill(const Node* bar) const {
    if (!bar) return 0;
    if (FillMode == FillModes::FillAmount) {
        const auto* image = bar->GetComponent<UiImage>();
        return image ? image->FillAmount() : 0;
    }
    return Vertical(BarDirection) ? bar->LocalScale().y : bar->LocalScale().x;
}

void ProgressBar::Follow(Node* bar, bool lerp, float speed) {
    if (!bar) return;
    // The factor is the share of the remaining gap closed this frame: at 0.02 s and speed 10 it is
    // 0.2, taking a fill of 0.5 to 0.6 when the target is 1. The clamp keeps a long frame from
    // overshooting.
    const float factor = lerp ? std::clamp(Time::unscaledDeltaTime() * speed, 0.0f, 1.0f) : 1.0f;
    const float shown = ShownFill(bar);
    const float next = shown + (m_targetFill - shown) * factor;
    if (FillMode == FillModes::FillAmount) {
        if (auto* image = bar->GetComponent<UiImage>()) image->SetFillAmount(next);
        return;
    }
    bar->SetLocalScale(Vertical(BarDirection) ? Vec3{1, next, 1} : Vec3{next, 1, 1});
}

void ProgressBar::StepBump() {
    if (!m_bumping) return;
    // A duration of zero or less ends the bump in its first step.
    const float u = BumpDuration > 0 ? std::clamp((Time::unscaledTime() - m_bumpStart) / BumpDuration, 0.0f, 1.0f) : 1;
    UiImage* image = ForegroundBar ? ForegroundBar->GetComponent<UiImage>() : nullptr;
    const float s = EvaluateLineCurve(BumpAnimationCurve, u);
    // Scaled from the recorded scale, not the current one, so the factors do not build up from
    // frame to frame.
    GetNode()->SetLocalScale({m_initialScale.x * s, m_initialScale.y * s, m_initialScale.z});
    if (image && ChangeColorWhenBumping) {
        const float k = EvaluateLineCurve(BumpColorAnimationCurve, u);
        const Color a = m_bumpFromColor;
        image->SetColor({a.r + (BumpColor.r - a.r) * k, a.g + (BumpColor.g - a.g) * k, a.b + (BumpColor.b - a.b) * k,
                         a.a + (BumpColor.a - a.a) * k});
    }
    // The curves need not end where they began, so the recorded colour and scale are put back
    // exactly.
    if (u >= 1) {
        if (image) image->SetColor(m_bumpFromColor);
        GetNode()->SetLocalScale(m_initialScale);
        m_bumping = false;
    }
}

void ProgressBar::Update() {
    // BarProgress is read as 0..1 here: with StartValue 0.2 and EndValue 0.8, 0.25 becomes a
    // target of 0.35.
    if (AutoUpdating) {
        // Only a change restarts the delay; otherwise the delayed bar would never catch up.
        const float target = Remap(BarProgress, 0, 1, StartValue, EndValue);
        if (target != m_targetFill) m_lastUpdate = Time::unscaledTime();
        m_targetFill = target;
    }
    Follow(ForegroundBar.Get(), LerpForegroundBar, LerpForegroundBarSpeed);
    if (Time::unscaledTime() - m_lastUpdate > Delay) Follow(DelayedBar.Get(), LerpDelayedBar, LerpDelayedBarSpeed);
    StepBump();
}

}  // namespace qv
