#pragma once
// OverlapMemo: what the trigger pass last found for one pair of fixtures, and how far their
// bodies may move from where they were then before the answer can change. Awake blocks in a
// pile barely move from step to step; without the memo every touch area would go through
// Box2D's overlap test (GJK) with each of its neighbours in every step.
//
// A point of a body's shape at distance r from the body's origin moves at most
// |Δposition| + r·|R' − R| when the body moves, |R' − R| being the chord between the two
// rotations on the unit circle (less than the angle turned).
//   Apart: the gap between the two shapes shrinks by at most the two bodies' motions. The gap
//   is measured along the polygons' face normals: a separating axis shows no more than the gap.
//   Overlapping: a point q inside both polygons, a disc of radius ρA around it inside A (skin
//   included) and one of ρB inside B. Each disc goes with its body; while the two motions add
//   up to less than ρA + ρB the moved discs still meet, so the shapes still overlap.
// Each bound keeps a margin in hand for the rounding in Box2D's own test. Only single polygons
// are remembered; other shapes are tested every time.
// Internal to src/platform/physics (it includes Box2D).

#include <box2d/box2d.h>

#include <cstdint>

namespace qv::physics_detail {

/// What each bound keeps in hand for the rounding in Box2D's test: far below any motion that
/// matters, far above float rounding near the origin. Farther out the rounding grows with the
/// coordinates, and so does the margin (kMemoRoundingPerUnit).
inline constexpr float kMemoMargin = 0.1f * b2_linearSlop;
inline constexpr float kMemoRoundingPerUnit = 64 * b2_epsilon;

class OverlapMemo {
public:
    /// Box2D's overlap test of the two fixtures' shapes where their bodies are now, skipped when
    /// the remembered answer provably still holds. `shapeEpoch` changes whenever a fixture's
    /// shape is changed in place: what was remembered before it no longer counts.
    bool ShapesOverlap(const b2Fixture& a, const b2Fixture& b, uint64_t shapeEpoch);

private:
    bool Holds(const b2Body& a, const b2Body& b, uint64_t shapeEpoch) const;
    void Remember(const b2Fixture& a, const b2Fixture& b, bool overlapping, uint64_t shapeEpoch);

    b2Transform m_poseA{b2Vec2(0, 0), b2Rot(0)};  ///< the bodies' poses when last tested
    b2Transform m_poseB{b2Vec2(0, 0), b2Rot(0)};
    float m_reachA = 0, m_reachB = 0;  ///< farthest point of each shape from its body's origin
    float m_slack = -1;                ///< motion of both bodies together that keeps the answer; < 0: none
    uint64_t m_shapeEpoch = 0;
    bool m_overlapping = false;
};

/// The test OverlapMemo stands in for: some piece of one fixture overlaps some piece of the
/// other, after the cheap test of the boxes Box2D last swept them through.
bool TestShapesOverlap(const b2Fixture& a, const b2Fixture& b);

}  // namespace qv::physics_detail
