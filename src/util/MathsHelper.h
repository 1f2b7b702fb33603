#pragma once
// MathsHelper and NumberHelper: small vector, angle, random and counting maths for widgets and
// tools. Angles are in degrees unless a call says otherwise; "random" is the application's
// uniform source (RandomSource), so a seeded run repeats.
//
// Where the standard library or the engine layer already has the operation (rounding,
// remainders, vector lengths), these are thin fronts over it, kept for the names tools and
// templates use.

#include <cstdint>
#include <vector>

#include "platform/scene/Math.h"

namespace qv {

/// A rotation as a unit quaternion (x, y, z, w).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    /// The rotation of Euler angles in degrees, turned about z, then x, then y.
    static Quaternion Euler(Vec3 degrees);
    Vec3 Rotate(Vec3 v) const;
};

class MathsHelper {
public:
    /// `angle` brought once toward [-360, 360] (by 360 when beyond), then clamped to the range.
    static float ClampAngle(float angle, float minimumAngle, float maximumAngle);
    /// `vector` turned counter-clockwise by `angleInDegrees`.
    static Vec2 Rotate(Vec2 vector, float angleInDegrees);
    /// The same turn; an angle of exactly 0 gives the vector back untouched.
    static Vec2 RotateVector2(Vec2 vector, float angle);
    static Vec2 Vector3ToVector2(Vec3 target) { return {target.x, target.y}; }
    static Vec3 Vector2ToVector3(Vec2 target, float newZValue = 0) { return {target.x, target.y, newZValue}; }
    /// Each component to the nearest whole number, halves to the even neighbour.
    static Vec3 RoundVector3(Vec3 vector);
    /// `point` turned about `pivot` by `angle` degrees about the z axis (z becomes 0).
    static Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, float angle);
    /// `point` turned about `pivot` by Euler angles (degrees).
    static Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, Vec3 angles);
    static Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, Quaternion rotation);
    /// The point of the segment nearest to `point`.
    static Vec3 ProjectPointOnLine(Vec3 point, Vec3 lineStart, Vec3 lineEnd);
    static float DistanceBetweenPointAndLine(Vec3 point, Vec3 lineStart, Vec3 lineEnd);
    /// Each component uniformly in [minimum, maximum].
    static Vec2 RandomVector2(Vec2 minimum, Vec2 maximum);
    static Vec3 RandomVector3(Vec3 minimum, Vec3 maximum);
    /// The angle from `a` to `b` in [0, 360): the unsigned angle, or 360 minus it when `b` lies
    /// counter-clockwise of `a`. 0 when either is the zero vector.
    static float AngleBetween(Vec2 a, Vec2 b);
    static int Sum(const std::vector<int>& thingsToAdd);
    /// A whole number from 1 to `numberOfSides`.
    static int RollADice(int numberOfSides);
    /// True for `percent` in a hundred draws (`percent` >= a draw of 0..99).
    static bool Chance(int percent);
    /// `from` moved toward `to` by `amount`, never past it.
    static float Approach(float from, float to, float amount);
    /// `x` (clamped to [A, B]) mapped from [A, B] onto [C, D]; C when A equals B.
    static float Remap(float x, float A, float B, float C, float D);
    /// The element nearest to `value`, the first of equally near ones; 0 for an empty list.
    static float RoundToClosest(float value, const std::vector<float>& possibleValues);
    /// (sin b, 0, cos b) and (sin b, cos b, 0) with b = angle + additionalAngle, in degrees.
    static Vec3 DirectionFromAngle(float angle, float additionalAngle);
    static Vec3 DirectionFromAngle2D(float angle, float additionalAngle);
    /// n! / (n - m)! in unsigned 32-bit arithmetic (products wrap; a zero divisor gives 0).
    /// Throws std::domain_error "Permutation : m≤n" when n < m.
    static uint32_t Permutation(uint32_t n, uint32_t m);
    /// n! / (n - m)! / m! in the same arithmetic; throws "Combination : m≤n" when n < m.
    static uint32_t Combination(uint32_t n, uint32_t m);
    /// The shoelace area of the outline (either winding) times `zoom`; 0 below 3 points.
    static double ComputePolygonArea(const std::vector<Vec2>& points, float zoom);
};

class NumberHelper {
public:
    /// 2 x 3 x ... x n in unsigned 32-bit arithmetic (wrapping); 1 for n < 2.
    static uint32_t Factorial(uint32_t n);
    /// The angle in [0, 360).
    static float NormalizeAngle(float angleInDegrees);
};

}  // namespace qv
