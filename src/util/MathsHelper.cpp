/*
 * Stateless maths on vectors, angles, random draws and small counts. Turns by Euler angles go
 * through a quaternion, built from single-axis turns multiplied together and applied to the offset
 * from a pivot. Random results draw integers from the current application's source and fall back
 * to the lowest value when there is none. The counting functions rest on a factorial that wraps at
 * 32 bits, so large inputs give wrapped results.
 */
#include "util/MathsHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "platform/app/Application.h"
#include "platform/app/RandomSource.h"

namespace qv {
namespace {

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// A uniform float in [lo, hi] from the application's integer source.
float RandomBetween(float lo, float hi) {
    // A float holds every whole number up to 2 to the 24th exactly, so no draw is rounded. The
    // extra 1 in the range lets a draw reach kSteps, which gives hi; draw 0 gives lo.
    constexpr int kSteps = 1 << 24;
    Application* app = Application::Current();
    const int draw = app ? app->Random().Range(0, kSteps + 1) : 0;
    return lo + (hi - lo) * (static_cast<float>(draw) / kSteps);
}

int RandomInt(int a, int b) {
    Application* app = Application::Current();
    return app ? app->Random().Range(a, b) : a;
}

Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion AboutAxis(Vec3 axis, float degrees) {
    // A unit quaternion carries half the angle, and axis must have length 1: 90 degrees about z
    // gives (0, 0, 0.707, 0.707).
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

}  // namespace

Quaternion Quaternion::Euler(Vec3 degrees) {
    // z first, then x, then y: q = qy * qx * qz.
    return Multiply(Multiply(AboutAxis({0, 1, 0}, degrees.y), AboutAxis({1, 0, 0}, degrees.x)),
                    AboutAxis({0, 0, 1}, degrees.z));
}

Vec3 Quaternion::Rotate(Vec3 v) const {
    // This is v + w t + u x t with t = 2 u x v, which holds for a unit quaternion. For 90 degrees
    // about z, (1, 0, 0) gives t = (0, 1.414, 0) and the result (0, 1, 0).
    const Vec3 u{x, y, z};
    const Vec3 t{2 * (u.y * v.z - u.z * v.y), 2 * (u.z * v.x - u.x * v.z), 2 * (u.x * v.y - u.y * v.x)};
    const Vec3 c{u.y * t.z - u.z * t.y, u.z * t.x - u.x * t.z, u.x * t.y - u.y * t.x};
    return v + t * w + c;
}

float MathsHelper::ClampAngle(float angle, float minimumAngle, float maximumAngle) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    // The bounds are sorted because std::clamp is undefined when the low one is above the high
    // one. 400 in -45 to 30 becomes 40, then 30.
    return std::clamp(angle, std::min(minimumAngle, maximumAngle), std::max(minimumAngle, maximumAngle));
}

Vec2 MathsHelper::Rotate(Vec2 v, float angleInDegrees) {
    const float a = angleInDegrees * kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 MathsHelper::RotateVector2(Vec2 vector, float angle) { return angle == 0 ? vector : Rotate(vector, angle); }

Vec3 MathsHelper::RoundVector3(Vec3 v) {
    // std::nearbyint rounds in the current mode, which is to nearest, halves to even.
    return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
}

Vec3 MathsHelper::RotatePointAroundPivot(Vec3 point, Vec3 pivot, float angle) {
    const Vec2 d = Rotate({point.x - pivot.x, point.y - pivot.y}, angle);
    return {pivot.x + d.x, pivot.y + d.y, 0};
}

Vec3 MathsHelper::RotatePointAroundPivot(Vec3 point, Vec3 pivot, Vec3 angles) {
    return RotatePointAroundPivot(point, pivot, Quaternion::Euler(angles));
}

Vec3 MathsHelper::RotatePointAroundPivot(Vec3 point, Vec3 pivot, Quaternion rotation) {
    return pivot + rotation.Rotate(point - pivot);
}

Vec3 MathsHelper::ProjectPointOnLine(Vec3 point, Vec3 lineStart, Vec3 lineEnd) {
    Vec3 d = lineEnd - lineStart;
    const float length = d.Length();
    // A segment of almost no length keeps its raw d, which avoids dividing by zero; the clamp then
    // holds the result practically at lineStart.
    if (length > 0.000001f) d = d / length;
    const float along = std::clamp(Dot(d, point - lineStart), 0.0f, length);
    return lineStart + d * along;
}

// The projection stops at the segment's ends: for (13, 4, 0) and a segment from the origin to (10,
// 0, 0) it is (10, 0, 0), so the distance is 5.
float MathsHelper::DistanceBetweenPointAndLine(Vec3 point, Vec3 lineStart, Vec3 lineEnd) {
    return (point - ProjectPointOnLine(point, lineStart, lineEnd)).Length();
}

Vec2 MathsHelper::RandomVector2(Vec2 lo, Vec2 hi) { return {RandomBetween(lo.x, hi.x), RandomBetween(lo.y, hi.y)}; }

Vec3 MathsHelper::RandomVector3(Vec3 lo, Vec3 hi) {
    return {RandomBetween(lo.x, hi.x), RandomBetween(lo.y, hi.y), RandomBetween(lo.z, hi.z)};
}

float MathsHelper::AngleBetween(Vec2 a, Vec2 b) {
    const float lengths = a.Length() * b.Length();
    if (lengths < 1e-15f) return 0;
    // Rounding can push the ratio just past 1, where acos gives NaN. The sign of the cross product
    // then picks the side: from (1, 0) to (0, 1) it is positive, giving 270.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * kRadToDeg;
    return a.x * b.y - a.y * b.x > 0 ? 360 - angle : angle;
}

int MathsHelper::Sum(const std::vector<int>& thingsToAdd) {
    return std::accumulate(thingsToAdd.begin(), thingsToAdd.end(), 0);
}

int MathsHelper::RollADice(int numberOfSides) { return RandomInt(1, numberOfSides + 1); }

bool MathsHelper::Chance(int percent) { return percent >= RandomInt(0, 100); }

float MathsHelper::Approach(float from, float to, float amount) {
    return from < to ? std::min(from + amount, to) : std::max(from - amount, to);
}

float MathsHelper::Remap(float x, float A, float B, float C, float D) {
    if (A == B) return C;
    // Clamped as the engine's clamp does: below the first bound first, then above the second.
    const float clamped = x < A ? A : x > B ? B : x;
    return C + (D - C) * (clamped - A) / (B - A);
}

float MathsHelper::RoundToClosest(float value, const std::vector<float>& possibleValues) {
    if (possibleValues.empty()) return 0;
    float best = possibleValues.front();
    for (float v : possibleValues)
        if (std::abs(v - value) < std::abs(best - value)) best = v;
    return best;
}

Vec3 MathsHelper::DirectionFromAngle(float angle, float additionalAngle) {
    const float b = (angle + additionalAngle) * kDegToRad;
    return {std::sin(b), 0, std::cos(b)};
}

// Angles run from +y toward +x, the opposite sense to Rotate: 90 gives (1, 0, 0).
Vec3 MathsHelper::DirectionFromAngle2D(float angle, float additionalAngle) {
    const float b = (angle + additionalAngle) * kDegToRad;
    return {std::sin(b), std::cos(b), 0};
}

uint32_t MathsHelper::Permutation(uint32_t n, uint32_t m) {
    // Checked first, since n - m is unsigned and would wrap. For 5 and 2, 120 / 6 gives 20.
    if (n < m) throw std::domain_error("Permutation : m≤n");
    const uint32_t divisor = NumberHelper::Factorial(n - m);
    return divisor == 0 ? 0 : NumberHelper::Factorial(n) / divisor;
}

uint32_t MathsHelper::Combination(uint32_t n, uint32_t m) {
    if (n < m) throw std::domain_error("Combination : m≤n");
    const uint32_t first = NumberHelper::Factorial(n - m);
    const uint32_t second = NumberHelper::Factorial(m);
    if (first == 0 || second == 0) return 0;
    return NumberHelper::Factorial(n) / first / second;
}

double MathsHelper::ComputePolygonArea(const std::vector<Vec2>& points, float zoom) {
    const size_t n = points.size();
    if (n < 3) return 0;
    double twice = 0;
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at point 0. The
        // outline closes itself, so the first point need not be repeated.
        const Vec2& prev = points[(i + n - 1) % n];
        const Vec2& next = points[(i + 1) % n];
        twice += static_cast<double>(points[i].y) * (static_cast<double>(prev.x) - next.x);
    }
    // The sum's sign depends on the winding. The square (0, 0), (2, 0), (2, 2), (0, 2) sums to 8,
    // so its area is 4; zoom scales that area, not the lengths.
    return std::abs(twice) / 2 * zoom;
}

uint32_t NumberHelper::Factorial(uint32_t n) {
    uint32_t product = 1;
    // From 34! on the wrapped product is 0 for good (it holds 2 to the 32nd).
    for (uint64_t i = 2; i <= n && product != 0; ++i) product *= static_cast<uint32_t>(i);
    return product;
}

float NumberHelper::NormalizeAngle(float angleInDegrees) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below; 725 gives 5.
    float a = std::fmod(angleInDegrees, 360.0f);
    if (a < 0) a += 360;
    // A tiny negative remainder plus 360 rounds to 360 itself in float.
    return a >= 360 ? 0 : a;
}

}  // namespace qv
