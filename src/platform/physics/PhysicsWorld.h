#pragma once
// PhysicsWorld: the 2D physics of one scene, a frame service on Box2D 2.4.
//
// Sections: access | settings | layers | queries | frame steps | statistics
//
// The frame calls StepPhysics once per fixed step (0.02 s of simulation time), after the
// components' FixedUpdate, and DispatchPhysicsEvents right after it. One step:
//   1. sync: colliders join their bodies, changed shapes are rebuilt, and every body whose node
//      (or an ancestor) was moved, turned or re-parented since the last step is teleported there;
//   2. the world is advanced in SubSteps() equal Box2D steps (components and events still see
//      one step), fewer when a large heap is awake (SolverBudget); Box2D's continuous
//      collision runs only in those where a body is fast enough to pass through something
//      unseen (WorldCore::NeedsContinuous);
//   3. every awake body writes its pose back into its node (world space kept).
// Contacts are recorded inside Box2D's callbacks and delivered by DispatchPhysicsEvents (see
// Collision2D.h). Nothing changes the Box2D world inside its step: bodies and fixtures are
// created and destroyed only from component steps, event handlers and the sync, all of which
// run outside it.
//
// World units are Box2D metres. Gravity (0, -9.81). Sleeping is on: Box2D's own, and also for
// an island whose bodies' net motion over 0.75 s stayed within Box2D's sleep tolerances
// (1 cm/s, 2 degrees/s). Tall stacks tremble above those speeds without going
// anywhere; judged by their speeds alone they would never sleep, and would slowly creep.
//
// Shapes: each convex piece's solver polygon lies a little inside the collider's outline (see
// ShapeSkin.h), so that with Box2D's rounded skin around it resting bodies meet on their
// outlines instead of hovering apart; queries test the outlines themselves.
//
// Main thread only, like the scene.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/FrameService.h"
#include "platform/scene/Math.h"

namespace qv {

class Scene;
class Collider2D;
namespace physics_detail {
struct WorldCore;
}

class PhysicsWorld : public FrameService {
public:
    /// Sub-steps per fixed step and the solver iterations of each, chosen by measuring the
    /// stacking tests (tests/platform/physics/StabilityTest.cpp, the tipping tests) together
    /// with bench_field's 60-block tower: its awake frame cost and how soon it sleeps after its
    /// last landing (each landing wakes the whole tower, so that weighs as much in play). With
    /// the rest policy's tolerances (WorldCore.h, kRestTolerance) 6 sub-steps of 12 velocity
    /// iterations pass every test and let the tower sleep about 2 s after its last cube; 4 or 5
    /// sub-steps let a column of bricks dropped from a quarter unit fall, 10 iterations leave
    /// the 40-block mixed tower creeping. 8 x 16 costs about 1.6 times as much per frame.
    static constexpr int kDefaultSubSteps = 6;
    static constexpr int kDefaultVelocityIterations = 12;
    static constexpr int kDefaultPositionIterations = 3;
    /// The solver work one fixed step may take, in touching contacts times sub-steps. A tower a
    /// child builds has about one contact per block (60 for 60 blocks) and keeps every
    /// sub-step; a large heap of awake blocks (a 300-block pile has 600) runs fewer, down to
    /// one, so that a collapse costs a bounded step instead of stalling the frame. A heap
    /// needs no tower's precision: it only has to settle.
    static constexpr int kDefaultSolverBudget = 1200;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- access -------------------------------------------------------------------------------
    /// The scene's world, added as a frame service the first time it is asked for. Ask for it
    /// once while setting a scene up: adding a service while the frame walks the services (from
    /// an input handler, say) is not safe.
    static PhysicsWorld& Of(Scene& scene);

    // ---- settings -----------------------------------------------------------------------------
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    int SubSteps() const { return m_subSteps; }
    /// Clamped to 1..32.
    void SetSubSteps(int count);
    int VelocityIterations() const { return m_velocityIterations; }
    int PositionIterations() const { return m_positionIterations; }
    /// Iterations of each sub-step; clamped to 1..50.
    void SetIterations(int velocityIterations, int positionIterations);
    /// Touching contacts times sub-steps per fixed step (see kDefaultSolverBudget); 0 turns
    /// the limit off, a negative budget is taken as 0.
    int SolverBudget() const { return m_solverBudget; }
    void SetSolverBudget(int budget) { m_solverBudget = budget > 0 ? budget : 0; }
    /// The sub-steps a fixed step runs with `touchingContacts` awake touching contacts: all of
    /// SubSteps() within the budget, fewer (at least one) beyond it.
    int SubStepsFor(int touchingContacts) const;
    /// Whether resting bodies fall asleep (on by default).
    bool AllowSleeping() const;
    void SetAllowSleeping(bool allow);
    /// Whether queries see trigger colliders (on by default: touch areas are triggers).
    bool QueriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }

    // ---- layers -------------------------------------------------------------------------------
    /// Whether colliders on layers a and b touch (both orders). Every pair touches at first.
    /// A layer outside 0..31 is refused with a log line.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    /// The layers that `layer` touches, as a mask.
    uint32_t CollisionMask(int layer) const;

    // ---- queries (they sync first, so moves made this frame are seen) ------------------------
    /// A collider whose shape contains the point, or null; the oldest collider when several do.
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
    /// Every collider containing the point, oldest first.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers);
    /// Every collider overlapping a box of `size` centred at `center` turned by `angle` degrees,
    /// oldest first.
    std::vector<Collider2D*> OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t layerMask = kAllLayers);
    /// The nearest collider along the ray within `distance` (a collider containing the origin
    /// is not hit). No hit for a zero direction or a distance that is not positive.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = kAllLayers);
    /// Every collider along the ray, nearest first, one hit per collider.
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                         uint32_t layerMask = kAllLayers);

    // ---- frame steps --------------------------------------------------------------------------
    /// Brings the Box2D world up to date with the scene (colliders, shapes, moved nodes).
    void SyncTransforms();
    void StepPhysics(float dt) override;
    void DispatchPhysicsEvents() override;

    // ---- statistics ---------------------------------------------------------------------------
    int BodyCount() const;     ///< Box2D bodies, static collider bodies included
    int ContactCount() const;  ///< Box2D contacts (touching or not)
    int AwakeBodyCount() const;
    /// Pairs of colliders, one a trigger, overlapping now.
    int TriggerPairCount() const;
    uint64_t StepCount() const;
    /// The sub-steps the last fixed step ran (0 before the first).
    int LastSubSteps() const { return m_lastSubSteps; }

    /// The internal state, for the physics components (defined in WorldCore.h).
    physics_detail::WorldCore& Core() { return *m_core; }

private:
    std::unique_ptr<physics_detail::WorldCore> m_core;
    int m_subSteps = kDefaultSubSteps;
    int m_velocityIterations = kDefaultVelocityIterations;
    int m_positionIterations = kDefaultPositionIterations;
    int m_solverBudget = kDefaultSolverBudget;
    int m_lastSubSteps = 0;
    bool m_queriesHitTriggers = true;
    bool m_reportedBadStep = false;
};

}  // namespace qv
