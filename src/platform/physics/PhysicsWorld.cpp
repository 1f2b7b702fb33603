/*
 * Steps a Box2D world for a scene and answers point, box and ray queries against the colliders'
 * outlines instead of the solver's polygons. Settings, queries and steps all work on one
 * WorldCore. A query with usable arguments, like a step, first syncs transforms, then takes
 * candidates from the broad phase, filters them by layer and trigger setting, and tests the
 * outline. A step runs one or more solver substeps and then updates the triggers; events go out in
 * a separate call. Results come in a fixed order, by instance id for overlaps and by distance
 * along the ray for RaycastAll.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsText.h"
#include "platform/physics/WorldCore.h"
#include "platform/scene/Scene.h"

namespace qv {

using physics_detail::ColliderOf;
using physics_detail::FromB2;
using physics_detail::ToB2;

PhysicsWorld::PhysicsWorld() : m_core(std::make_unique<physics_detail::WorldCore>()) {}

// Defaulted here, where WorldCore.h is included, because deleting through the unique_ptr needs the
// complete type.
PhysicsWorld::~PhysicsWorld() = default;

// Creates the world on first use and hands it to the scene, which owns it from then on; later
// calls find the same one. The reference must not be kept beyond the scene's service.
PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* world = scene.GetService<PhysicsWorld>()) return *world;
    return *scene.AddService(std::make_unique<PhysicsWorld>(), ServiceSlot::Physics);
}

// ---- settings --------------------------------------------------------------------------------

Vec2 PhysicsWorld::Gravity() const { return FromB2(m_core->world.GetGravity()); }

// Refuses the whole vector if either component is not finite or exceeds kMaxSpeed in size, and
// leaves the old gravity in force.
void PhysicsWorld::SetGravity(Vec2 gravity) {
    if (!physics_detail::Finite(gravity) || std::fabs(gravity.x) > physics_detail::kMaxSpeed ||
        std::fabs(gravity.y) > physics_detail::kMaxSpeed) {
        Log::Error("PhysicsWorld.SetGravity: " + Num(gravity) +
                   " is not a usable gravity; it stays as it was");
        return;
    }
    m_core->world.SetGravity(ToB2(gravity));
    // The solver skips sleeping bodies, so without this a body at rest would ignore the new
    // gravity until something else woke it.
    for (b2Body* b = m_core->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

bool PhysicsWorld::AllowSleeping() const { return m_core->world.GetAllowSleeping(); }

void PhysicsWorld::SetAllowSleeping(bool allow) { m_core->world.SetAllowSleeping(allow); }

// The lower bound of 1 matters: StepPhysics divides by the substep count, and SubStepsFor uses
// this value as the upper end of its clamp.
void PhysicsWorld::SetSubSteps(int count) { m_subSteps = std::clamp(count, 1, 32); }

// Values out of range are pulled in, not refused: 0 becomes 1 and 200 becomes 50.
void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
    m_velocityIterations = std::clamp(velocityIterations, 1, 50);
    m_positionIterations = std::clamp(positionIterations, 1, 50);
}

// Trades substeps for contacts so that their product stays near the budget. With 8 substeps and a
// budget of 4000, 100 contacts give 40, capped to 8; 1000 give 4; 5000 give 0, raised to 1. A
// budget of 0 turns the scaling off.
int PhysicsWorld::SubStepsFor(int touchingContacts) const {
    if (m_solverBudget == 0 || touchingContacts <= 0) return m_subSteps;
    return std::clamp(m_solverBudget / touchingContacts, 1, m_subSteps);
}

// ---- layers ----------------------------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Error("PhysicsWorld.SetLayerCollision: layers are 0 to 31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    // Both halves of the matrix are written so that it stays symmetric and the order of a and b
    // does not matter. With a equal to b the same bit is simply set or cleared twice.
    auto& m = m_core->layerMatrix;
    if (collide) {
        m[a] |= LayerBit(b);
        m[b] |= LayerBit(a);
    } else {
        m[a] &= ~LayerBit(b);
        m[b] &= ~LayerBit(a);
    }
    // Existing contacts are filtered again at the next step where one of their bodies is awake.
    for (auto& rec : m_core->colliders) {
        if (rec->layer != a && rec->layer != b) continue;
        for (b2Fixture* f : rec->fixtures) f->Refilter();
        // Without the wake, two sleeping bodies would go on resting against each other after their
        // layers stopped colliding.
        if (rec->body && rec->body->body->GetType() != b2_staticBody) rec->body->body->SetAwake(true);
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (m_core->layerMatrix[a] & LayerBit(b)) != 0;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? m_core->layerMatrix[layer] : 0u;
}

// ---- queries ---------------------------------------------------------------------------------

namespace {

/// Whether the point lies on the fixture's piece of its collider's outline.
bool OutlineContains(const b2Fixture* f, b2Vec2 point) {
    b2PolygonShape outline;
    return physics_detail::OutlineOf(f, outline) && outline.TestPoint(f->GetBody()->GetTransform(), point);
}

// The layer is read from the node at query time. A layer outside 0 to 31 yields no bit, so such a
// collider is refused even with kAllLayers.
bool Accepts(const b2Fixture* f, uint32_t mask, bool hitTriggers) {
    const Collider2D* c = ColliderOf(f);
    if (!c || !c->IsInWorld()) return false;
    if (f->IsSensor() && !hitTriggers) return false;
    return (mask & LayerBit(c->GetNode()->Layer())) != 0;
}

// A collider made of several fixtures can be found once for each. Sorting comes first because
// unique removes only neighbouring duplicates.
void SortOldestFirst(std::vector<Collider2D*>& list) {
    std::sort(list.begin(), list.end(), [](auto* x, auto* y) { return x->InstanceId() < y->InstanceId(); });
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

// Only gathers candidates; returning true keeps the query going. The broad phase compares enlarged
// boxes, so callers still have to test the outline.
struct Collect : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

}  // namespace

// With several colliders under the point, the one with the lowest instance id wins.
Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    std::vector<Collider2D*> out;
    if (!physics_detail::Usable(point)) return out;
    SyncTransforms();
    b2AABB box;
    // A tiny box around the point is enough to find candidates; OutlineContains makes the actual
    // decision.
    box.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
    Collect collect;
    m_core->world.QueryAABB(&collect, box);
    for (b2Fixture* f : collect.found)
        if (Accepts(f, layerMask, m_queriesHitTriggers) && OutlineContains(f, ToB2(point))) out.push_back(ColliderOf(f));
    SortOldestFirst(out);
    return out;
}

// The angle is in degrees. A size that is zero or negative on either axis gives an empty result,
// not an error.
std::vector<Collider2D*> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t layerMask) {
    std::vector<Collider2D*> out;
    const bool usable = physics_detail::Usable(center) && physics_detail::Usable(size) && size.x > 0 &&
                        size.y > 0 && std::isfinite(angle);
    if (!usable) return out;
    SyncTransforms();
    b2PolygonShape probe;
    // SetAsBox takes half extents, so a 2 by 1 box passes 1 and 0.5. Centre and angle are baked
    // into the vertices here, which is why the probe is used with the identity transform below.
    probe.SetAsBox(size.x * 0.5f, size.y * 0.5f, ToB2(center), angle * kDegToRad);
    probe.m_radius = 0;  // the box as asked for, against the outlines as drawn
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    probe.ComputeAABB(&box, identity, 0);
    Collect collect;
    m_core->world.QueryAABB(&collect, box);
    for (b2Fixture* f : collect.found) {
        b2PolygonShape outline;
        if (!Accepts(f, layerMask, m_queriesHitTriggers) || !physics_detail::OutlineOf(f, outline)) continue;
        if (b2TestOverlap(&probe, 0, &outline, 0, identity, f->GetBody()->GetTransform()))
            out.push_back(ColliderOf(f));
    }
    SortOldestFirst(out);
    return out;
}

namespace {

// The return value steers the cast: -1 skips the fixture, a fraction cuts the ray there, and 1
// leaves it at full length.
struct RayCollect : b2RayCastCallback {
    uint32_t mask = kAllLayers;
    bool hitTriggers = true;
    bool closestOnly = true;
    std::vector<RaycastHit2D> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!Accepts(f, mask, hitTriggers)) return -1;  // ignore, go on
        RaycastHit2D hit;
        hit.collider = ColliderOf(f);
        hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        // Replacing the stored hit is enough to end with the nearest. After a hit at 0.6 the ray
        // ends there, so one at 0.8 is no longer reported, while one at 0.3 takes its place.
        if (closestOnly) {
            hits.assign(1, hit);
            return fraction;  // only nearer hits from now on
        }
        hits.push_back(hit);
        return 1;
    }
};

/// Box2D's ray cast tests the solver polygons; this one walks the same broad-phase and tests
/// each fixture's outline, reporting hits as b2RayCastCallback does.
class OutlineRayCast {
public:
    // Keeps references only, so the broad phase and the callback must outlive the cast.
    OutlineRayCast(const b2BroadPhase& broadPhase, b2RayCastCallback& callback)
        : m_broadPhase(broadPhase), m_callback(callback) {}

    // A maxFraction of 1 ends the ray at `to`, so reported fractions run from 0 at `from` to 1 at
    // `to`.
    void Cast(b2Vec2 from, b2Vec2 to) {
        b2RayCastInput input;
        input.p1 = from;
        input.p2 = to;
        input.maxFraction = 1;
        m_broadPhase.RayCast(this, input);
    }

    // Called by the broad phase for each proxy whose box the ray may cross. Returning
    // input.maxFraction on a miss leaves the ray as long as it was, keeping any earlier cut. A ray
    // that starts inside a convex outline gets no hit from that outline.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(m_broadPhase.GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        b2PolygonShape outline;
        b2RayCastOutput output;
        if (!physics_detail::OutlineOf(f, outline) ||
            !outline.RayCast(&output, input, f->GetBody()->GetTransform(), 0))
            return input.maxFraction;
        const b2Vec2 point = (1 - output.fraction) * input.p1 + output.fraction * input.p2;
        return m_callback.ReportFixture(f, point, output.normal, output.fraction);
    }

private:
    const b2BroadPhase& m_broadPhase;
    b2RayCastCallback& m_callback;
};

}  // namespace

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    std::vector<RaycastHit2D> out;
    const float length = direction.Length();
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!physics_detail::Usable(origin) || !physics_detail::Finite(direction) || !(length > 0) ||
        !(distance > 0) || !std::isfinite(distance))
        return out;
    // The capped value is also what turns fractions into hit distances below, so the two must use
    // the same variable.
    distance = std::min(distance, 2 * physics_detail::kMaxCoordinate);
    SyncTransforms();
    // The direction need not have unit length. For (3, 4) and a distance of 10 the length is 5, so
    // the end lies at origin + (6, 8).
    const Vec2 end = origin + direction * (distance / length);
    RayCollect collect;
    collect.mask = layerMask;
    collect.hitTriggers = m_queriesHitTriggers;
    collect.closestOnly = false;
    OutlineRayCast(m_core->world.GetContactManager().m_broadPhase, collect).Cast(ToB2(origin), ToB2(end));
    // Equal fractions are settled by instance id, so the order does not depend on how the broad
    // phase was walked.
    std::sort(collect.hits.begin(), collect.hits.end(), [](auto& x, auto& y) {
        return x.fraction < y.fraction || (x.fraction == y.fraction && x.collider->InstanceId() < y.collider->InstanceId());
    });
    for (auto& hit : collect.hits) {
        // A collider with several pieces may be hit more than once; as the hits are sorted, the
        // one kept is its nearest.
        const bool seen = std::any_of(out.begin(), out.end(), [&](auto& h) { return h.collider == hit.collider; });
        if (seen) continue;
        hit.distance = hit.fraction * distance;
        out.push_back(hit);
    }
    return out;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    const float length = direction.Length();
    if (!physics_detail::Usable(origin) || !physics_detail::Finite(direction) || !(length > 0) ||
        !(distance > 0) || !std::isfinite(distance))
        return {};
    distance = std::min(distance, 2 * physics_detail::kMaxCoordinate);
    SyncTransforms();
    RayCollect collect;
    collect.mask = layerMask;
    collect.hitTriggers = m_queriesHitTriggers;
    OutlineRayCast(m_core->world.GetContactManager().m_broadPhase, collect)
        .Cast(ToB2(origin), ToB2(origin + direction * (distance / length)));
    // RayCollect is left in its default closest-only mode, so the list holds at most one hit.
    if (collect.hits.empty()) return {};
    RaycastHit2D hit = collect.hits.front();
    hit.distance = hit.fraction * distance;
    return hit;
}

// ---- frame steps -----------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() { m_core->Sync(); }

// A step that is zero, negative, NaN or longer than 1 s changes nothing in the world. The flag
// keeps a caller that repeats the mistake every frame from flooding the log.
void PhysicsWorld::StepPhysics(float dt) {
    if (!(dt > 0) || !std::isfinite(dt) || dt > 1.0f) {
        if (!m_reportedBadStep) {
            m_reportedBadStep = true;
            Log::Error("PhysicsWorld.StepPhysics: a step of " + Num(dt) +
                       " s is not usable (0 to 1 s); the world waits for a usable one");
        }
        return;
    }
    physics_detail::WorldCore& core = *m_core;
    core.Sync();
    // Counted before the solver runs, so the number reflects contacts found earlier; a sudden
    // pile-up lowers the substeps only from the following step.
    m_lastSubSteps = SubStepsFor(physics_detail::AwakeTouchingContacts(core.world));
    const float h = dt / static_cast<float>(m_lastSubSteps);
    for (int i = 0; i < m_lastSubSteps; ++i) {
        // The phase moves on before each substep and once more after the loop, so the work after
        // the last substep has a number of its own.
        ++core.phase;
        // Asked again for each substep, because the one before may have changed the bodies'
        // speeds.
        core.world.SetContinuousPhysics(core.NeedsContinuous(h));
        core.world.Step(h, m_velocityIterations, m_positionIterations);
    }
    ++core.phase;
    // Drops the forces gathered for this step so that they do not push again in the next one.
    core.world.ClearForces();
    core.HoldFrozenBodies();
    core.UpdateTriggers();
    ++core.steps;
    // Takes the full dt, not the substep length h, as it runs once per step.
    core.AfterStep(dt);
}

// Kept apart from StepPhysics so that the caller decides when in the frame events go out.
void PhysicsWorld::DispatchPhysicsEvents() { m_core->Dispatch(); }

// ---- statistics ------------------------------------------------------------------------------

int PhysicsWorld::BodyCount() const { return m_core->world.GetBodyCount(); }
// Box2D also counts pairs whose boxes overlap without the shapes touching, so this can exceed the
// touching count that StepPhysics uses.
int PhysicsWorld::ContactCount() const { return m_core->world.GetContactCount(); }
// Counts completed StepPhysics calls, not substeps: a call split into four adds one, a refused
// call none.
uint64_t PhysicsWorld::StepCount() const { return m_core->steps; }
int PhysicsWorld::TriggerPairCount() const { return static_cast<int>(m_core->triggerPairs.size()); }

// Walks the whole body list on each call, so the cost grows with all bodies, static ones included,
// though those are not counted.
int PhysicsWorld::AwakeBodyCount() const {
    int n = 0;
    for (const b2Body* b = m_core->world.GetBodyList(); b; b = b->GetNext())
        n += b->GetType() != b2_staticBody && b->IsAwake();
    return n;
}

}  // namespace qv
