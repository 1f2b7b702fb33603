#pragma once
// EaseAction: the easing curves of the animation kit, each F(start, end, value) for value 0..1,
// and EaseAinmationDrive, which maps a time in [0, maxTime] through a curve. The curves follow
// the usual In/Out/InOut families (quadratic ... elastic, bounce, back) with duration 1.
//
//   EaseAinmationDrive drive(0.25f, 0, 1, EaseActionMethod::OutBack);
//   float scale = drive.GetProgress(elapsed);

#include <cstdint>

#include "platform/scene/Math.h"

namespace qv {

enum class EaseActionMethod : int32_t {
    Linear = 0, Spring, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint, InSine, OutSine, InOutSine, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
    InOutCirc, InBounce, OutBounce, InOutBounce, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
};

class EaseAction {
public:
    /// The curve `ease_type` from 0 to 1 at `x`; `x` itself for a type outside 0..31.
    static float GetEaseAction(EaseActionMethod ease_type, float x);
    static float GetEaseAction(int ease_type, float x) { return GetEaseAction(static_cast<EaseActionMethod>(ease_type), x); }
    /// The curve from `start` to `end` at `value`.
    static float Evaluate(EaseActionMethod ease_type, float start, float end, float value);

    static float Linear(float start, float end, float value);
    static float Spring(float start, float end, float value);
    static float InQuad(float start, float end, float value);
    static float OutQuad(float start, float end, float value);
    static float InOutQuad(float start, float end, float value);
    static float InCubic(float start, float end, float value);
    static float OutCubic(float start, float end, float value);
    static float InOutCubic(float start, float end, float value);
    static float InQuart(float start, float end, float value);
    static float OutQuart(float start, float end, float value);
    static float InOutQuart(float start, float end, float value);
    static float InQuint(float start, float end, float value);
    static float OutQuint(float start, float end, float value);
    static float InOutQuint(float start, float end, float value);
    static float InSine(float start, float end, float value);
    static float OutSine(float start, float end, float value);
    static float InOutSine(float start, float end, float value);
    static float InExpo(float start, float end, float value);
    static float OutExpo(float start, float end, float value);
    static float InOutExpo(float start, float end, float value);
    static float InCirc(float start, float end, float value);
    static float OutCirc(float start, float end, float value);
    static float InOutCirc(float start, float end, float value);
    static float InBounce(float start, float end, float value);
    static float OutBounce(float start, float end, float value);
    static float InOutBounce(float start, float end, float value);
    static float InBack(float start, float end, float value);
    static float OutBack(float start, float end, float value);
    static float InOutBack(float start, float end, float value);
    static float InElastic(float start, float end, float value);
    static float OutElastic(float start, float end, float value);
    static float InOutElastic(float start, float end, float value);
};

/// Drives a value through a curve over `maxTime` seconds.
class EaseAinmationDrive {
public:
    EaseAinmationDrive() = default;
    /// Numbers; the vectors become (startNum, startNum, startNum) and (overNum, ...).
    EaseAinmationDrive(float maxTime, float startNum, float overNum, EaseActionMethod easeType);
    /// Vectors only.
    EaseAinmationDrive(float maxTime, Vec3 startPos, Vec3 overPos, EaseActionMethod easeType);

    /// The curve at startNum + c / maxTime x (overNum - startNum), c = time clamped to [0, maxTime].
    float GetProgress(float time) const;
    /// The same mapping for each component of the vectors.
    Vec3 GetProgressForVector3(float time) const;
    /// startVector + (overVector - startVector) x curve(c / maxTime).
    Vec3 GetValueForVector3(float time) const;

    float maxTime = 1;
    float startNum = 0;
    float overNum = 1;
    Vec3 startVector{0, 0, 0};
    Vec3 overVector{1, 1, 1};
    EaseActionMethod easeType = EaseActionMethod::Linear;

private:
    /// c / maxTime, with c the time clamped to [0, maxTime]; 1 for a drive of no time.
    float Fraction(float time) const;
};

}  // namespace qv
