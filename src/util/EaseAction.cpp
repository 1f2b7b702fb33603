/*
 * Computes easing curves that lead from s to e as v goes from 0 to 1, and drives them by time.
 * Evaluate picks a curve by its enum value, and GetEaseAction fixes the range at 0 to 1.
 * EaseAinmationDrive turns a time into a clamped fraction of maxTime and feeds that through
 * GetEaseAction. Most curves do not clamp v themselves, so direct callers must keep it within 0 to
 * 1.
 */
#include "util/EaseAction.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;  // 2.5949094 as a float
constexpr float kElasticPeriod = 0.3f;
// A quarter period puts the sine at -1 where OutElastic starts, which cancels its added a and
// makes the curve begin at s.
constexpr float kElasticPhase = kElasticPeriod / 4;  // 0.075

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

float EaseAction::Linear(float s, float e, float v) { return s + (e - s) * Clamp01(v); }

// The clamp is needed for more than range: with v above 1 the base 1 - u would be negative, and a
// fractional power of it is not a number. At u = 1 the weight is exactly 1.
float EaseAction::Spring(float s, float e, float v) {
    const float u = Clamp01(v);
    const float w = (std::sin(u * kPi * (0.2f + 2.5f * u * u * u)) * std::pow(1 - u, 2.2f) + u) * (1 + 1.2f * (1 - u));
    return s + (e - s) * w;
}

float EaseAction::InQuad(float s, float e, float v) { return (e - s) * v * v + s; }
float EaseAction::OutQuad(float s, float e, float v) { return -(e - s) * v * (v - 2) + s; }
// Doubling v splits the curve at its middle: the first half speeds up, the second slows down. From
// 0 to 1, v = 0.25 gives 0.125 and v = 0.75 gives 0.875.
float EaseAction::InOutQuad(float s, float e, float v) {
    const float a = e - s;
    v /= 0.5f;
    if (v < 1) return a / 2 * v * v + s;
    v -= 1;
    return -a / 2 * (v * (v - 2) - 1) + s;
}

float EaseAction::InCubic(float s, float e, float v) { return (e - s) * v * v * v + s; }
// Shifting v to -1..0 mirrors the In curve, so it ends with zero slope: v = 0.5 gives 1 - 0.125 =
// 0.875 of the way.
float EaseAction::OutCubic(float s, float e, float v) {
    v -= 1;
    return (e - s) * (v * v * v + 1) + s;
}
float EaseAction::InOutCubic(float s, float e, float v) {
    const float a = e - s;
    v /= 0.5f;
    if (v < 1) return a / 2 * v * v * v + s;
    // Moves the second half, 1..2, to -1..0. At the join both halves give a / 2, so the curve has
    // no jump.
    v -= 2;
    return a / 2 * (v * v * v + 2) + s;
}

float EaseAction::InQuart(float s, float e, float v) { return (e - s) * v * v * v * v + s; }
// An even power loses the sign of the shifted v, so the whole term is negated here, unlike in the
// cubic and quintic versions.
float EaseAction::OutQuart(float s, float e, float v) {
    v -= 1;
    return -(e - s) * (v * v * v * v - 1) + s;
}
float EaseAction::InOutQuart(float s, float e, float v) {
    const float a = e - s;
    v /= 0.5f;
    if (v < 1) return a / 2 * v * v * v * v + s;
    v -= 2;
    return -a / 2 * (v * v * v * v - 2) + s;
}

float EaseAction::InQuint(float s, float e, float v) { return (e - s) * v * v * v * v * v + s; }
float EaseAction::OutQuint(float s, float e, float v) {
    v -= 1;
    return (e - s) * (v * v * v * v * v + 1) + s;
}
float EaseAction::InOutQuint(float s, float e, float v) {
    const float a = e - s;
    v /= 0.5f;
    if (v < 1) return a / 2 * v * v * v * v * v + s;
    v -= 2;
    return a / 2 * (v * v * v * v * v + 2) + s;
}

float EaseAction::InSine(float s, float e, float v) { return -(e - s) * std::cos(v * (kPi / 2)) + (e - s) + s; }
float EaseAction::OutSine(float s, float e, float v) { return (e - s) * std::sin(v * (kPi / 2)) + s; }
float EaseAction::InOutSine(float s, float e, float v) { return -(e - s) / 2 * (std::cos(kPi * v) - 1) + s; }

// The power does not reach zero: at v = 0 the result is s plus 1/1024 of the distance, and OutExpo
// at v = 1 is short of e by the same amount.
float EaseAction::InExpo(float s, float e, float v) { return (e - s) * std::pow(2.0f, 10 * (v - 1)) + s; }
float EaseAction::OutExpo(float s, float e, float v) { return (e - s) * (-std::pow(2.0f, -10 * v) + 1) + s; }
float EaseAction::InOutExpo(float s, float e, float v) {
    const float a = e - s;
    v /= 0.5f;
    if (v < 1) return a / 2 * std::pow(2.0f, 10 * (v - 1)) + s;
    v -= 1;
    return a / 2 * (-std::pow(2.0f, -10 * v) + 2) + s;
}

// The root needs v within -1..1; outside that the result is not a number.
float EaseAction::InCirc(float s, float e, float v) { return -(e - s) * (std::sqrt(1 - v * v) - 1) + s; }
float EaseAction::OutCirc(float s, float e, float v) {
    v -= 1;
    return (e - s) * std::sqrt(1 - v * v) + s;
}
float EaseAction::InOutCirc(float s, float e, float v) {
    const float a = e - s;
    v /= 0.5f;
    if (v < 1) return -a / 2 * (std::sqrt(1 - v * v) - 1) + s;
    v -= 2;
    return a / 2 * (std::sqrt(1 - v * v) + 1) + s;
}

float EaseAction::OutBounce(float s, float e, float v) {
    const float a = e - s;
    if (v < 1 / 2.75f) return a * (7.5625f * v * v) + s;
    if (v < 2 / 2.75f) {
        v -= 1.5f / 2.75f;
        return a * (7.5625f * v * v + 0.75f) + s;
    }
    if (v < 2.5f / 2.75f) {
        v -= 2.25f / 2.75f;
        return a * (7.5625f * v * v + 0.9375f) + s;
    }
    v -= 2.625f / 2.75f;
    return a * (7.5625f * v * v + 0.984375f) + s;
}
// OutBounce run backwards and turned upside down. It is called from 0 to a, and s is added once at
// the end; v = 0.5 gives 1 - 0.765625 = 0.234375 of the way.
float EaseAction::InBounce(float s, float e, float v) {
    const float a = e - s;
    return a - OutBounce(0, a, 1 - v) + s;
}
float EaseAction::InOutBounce(float s, float e, float v) {
    const float a = e - s;
    if (v < 0.5f) return InBounce(0, a, v * 2) * 0.5f + s;
    return OutBounce(0, a, v * 2 - 1) * 0.5f + a * 0.5f + s;
}

// Dips below s before it rises, while v is under about 0.63: from 0 to 1, v = 0.5 gives about
// -0.088. OutBack overshoots e by the mirrored amount, so results may lie outside s..e.
float EaseAction::InBack(float s, float e, float v) { return (e - s) * v * v * ((kBack + 1) * v - kBack) + s; }
float EaseAction::OutBack(float s, float e, float v) {
    v -= 1;
    return (e - s) * (v * v * ((kBack + 1) * v + kBack) + 1) + s;
}
float EaseAction::InOutBack(float s, float e, float v) {
    const float a = e - s;
    v /= 0.5f;
    if (v < 1) return a / 2 * (v * v * ((kBackInOut + 1) * v - kBackInOut)) + s;
    v -= 2;
    return a / 2 * (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) + s;
}

float EaseAction::InElastic(float s, float e, float v) {
    const float a = e - s;
    // The formula misses s slightly at v = 0, by about 0.0005 of the distance, so both ends are
    // returned exactly.
    if (v == 0) return s;
    if (v == 1) return e;
    v -= 1;
    return -(a * std::pow(2.0f, 10 * v) * std::sin((v - kElasticPhase) * (2 * kPi) / kElasticPeriod)) + s;
}
float EaseAction::OutElastic(float s, float e, float v) {
    const float a = e - s;
    if (v == 0) return s;
    if (v == 1) return e;
    return a * std::pow(2.0f, -10 * v) * std::sin((v - kElasticPhase) * (2 * kPi) / kElasticPeriod) + a + s;
}
// Joins two curves at the midpoint: the first covers s to the middle, the second the middle to e,
// each with v stretched back to 0..1.
float EaseAction::InOutElastic(float s, float e, float v) {
    if (v < 0.5f) return InElastic(s, s + (e - s) / 2, v * 2);
    return OutElastic(s + (e - s) / 2, e, v * 2 - 1);
}

float EaseAction::Evaluate(EaseActionMethod type, float s, float e, float v) {
    using M = EaseActionMethod;
    switch (type) {
        case M::Linear: return Linear(s, e, v);
        case M::Spring: return Spring(s, e, v);
        case M::InQuad: return InQuad(s, e, v);
        case M::OutQuad: return OutQuad(s, e, v);
        case M::InOutQuad: return InOutQuad(s, e, v);
        case M::InCubic: return InCubic(s, e, v);
        case M::OutCubic: return OutCubic(s, e, v);
        case M::InOutCubic: return InOutCubic(s, e, v);
        case M::InQuart: return InQuart(s, e, v);
        case M::OutQuart: return OutQuart(s, e, v);
        case M::InOutQuart: return InOutQuart(s, e, v);
        case M::InQuint: return InQuint(s, e, v);
        case M::OutQuint: return OutQuint(s, e, v);
        case M::InOutQuint: return InOutQuint(s, e, v);
        case M::InSine: return InSine(s, e, v);
        case M::OutSine: return OutSine(s, e, v);
        case M::InOutSine: return InOutSine(s, e, v);
        case M::InExpo: return InExpo(s, e, v);
        case M::OutExpo: return OutExpo(s, e, v);
        case M::InOutExpo: return InOutExpo(s, e, v);
        case M::InCirc: return InCirc(s, e, v);
        case M::OutCirc: return OutCirc(s, e, v);
        case M::InOutCirc: return InOutCirc(s, e, v);
        case M::InBounce: return InBounce(s, e, v);
        case M::OutBounce: return OutBounce(s, e, v);
        case M::InOutBounce: return InOutBounce(s, e, v);
        case M::InBack: return InBack(s, e, v);
        case M::OutBack: return OutBack(s, e, v);
        case M::InOutBack: return InOutBack(s, e, v);
        case M::InElastic: return InElastic(s, e, v);
        case M::OutElastic: return OutElastic(s, e, v);
        case M::InOutElastic: return InOutElastic(s, e, v);
    }
    // Reached only for a value without a case above; v comes back as it is, not scaled to s..e.
    return v;
}

float EaseAction::GetEaseAction(EaseActionMethod type, float x) {
    const auto n = static_cast<int32_t>(type);
    // The bound matches the 32 cases of Evaluate. A method numbered above 31 would return x
    // unchanged even with a case there, so extend both together.
    if (n < 0 || n > 31) return x;
    return Evaluate(type, 0, 1, x);
}

// Copies the two numbers into all three axes as well, so the Vec3 methods also work on a drive
// built from plain numbers.
EaseAinmationDrive::EaseAinmationDrive(float maxTime_, float startNum_, float overNum_, EaseActionMethod easeType_)
    : maxTime(maxTime_), startNum(startNum_), overNum(overNum_), startVector{startNum_, startNum_, startNum_},
      overVector{overNum_, overNum_, overNum_}, easeType(easeType_) {}

EaseAinmationDrive::EaseAinmationDrive(float maxTime_, Vec3 startPos, Vec3 overPos, EaseActionMethod easeType_)
    : maxTime(maxTime_), startVector(startPos), overVector(overPos), easeType(easeType_) {}

float EaseAinmationDrive::Fraction(float time) const {
    // Written as a negation so that a NaN maxTime is caught along with zero and negative ones;
    // such a drive counts as finished.
    if (!(maxTime > 0)) return 1;
    return std::clamp(time, 0.0f, maxTime) / maxTime;
}

// startNum and overNum bound the input of the curve, not its output. With 1 and 0, a maxTime of 2
// and a time of 0.5, the curve is read at 0.75, so it runs backwards.
float EaseAinmationDrive::GetProgress(float time) const {
    return EaseAction::GetEaseAction(easeType, startNum + Fraction(time) * (overNum - startNum));
}

// Eases each axis separately with its own coordinates as curve input, so the result is a set of
// curve values and not a point between the two vectors.
Vec3 EaseAinmationDrive::GetProgressForVector3(float time) const {
    const float f = Fraction(time);
    const auto at = [&](float a, float b) { return EaseAction::GetEaseAction(easeType, a + f * (b - a)); };
    return {at(startVector.x, overVector.x), at(startVector.y, overVector.y), at(startVector.z, overVector.z)};
}

// Here the fraction is eased first and then used to blend the vectors. With InQuad, halfway
// through the time gives 0.25, so x from 0 to 8 is at 2. Curves that overshoot carry the point
// past the ends.
Vec3 EaseAinmationDrive::GetValueForVector3(float time) const {
    return startVector + (overVector - startVector) * EaseAction::GetEaseAction(easeType, Fraction(time));
}

}  // namespace qv
