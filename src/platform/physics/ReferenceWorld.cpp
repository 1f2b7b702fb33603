/*
 * Copies a synced PhysicsWorld's bodies and fixtures into a separate b2World and steps that copy
 * by the source's own rules. The constructor sets up the filter and settings, then the bodies,
 * then runs a step of no time to make the contacts. Step reads the iterations and the sub-step
 * rule from the source each time, while gravity and the layer matrix are copied once. Both worlds
 * go through the same Count, so their censuses can be compared.
 */
#include "platform/physics/ReferenceWorld.h"

#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldCore.h"

namespace qv {

namespace {

/// What a plain program would write for the layer matrix: each fixture's layer in its user
/// data, the matrix in the filter. Counts sensor begins and ends as a game would hear them.
class LayerFilter : public b2ContactFilter, public b2ContactListener {
public:
    // One row per layer, one bit per layer it touches: matrix[3] = 5 (bits 0 and 2) lets layer 3
    // touch layers 0 and 2.
    uint32_t matrix[kLayerCount] = {};
    uint64_t sensorEvents = 0;

    // Reads only a's row, so the matrix must be symmetric. It replaces Box2D's default test, so
    // the category, mask and group bits copied with each fixture decide nothing here.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return (matrix[a->GetUserData().pointer] & LayerBit(static_cast<int>(b->GetUserData().pointer))) != 0;
    }
    void BeginContact(b2Contact* c) override { sensorEvents += c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(); }
    void EndContact(b2Contact* c) override { sensorEvents += c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(); }
};

ReferenceWorld::Census Count(const b2World& world) {
    ReferenceWorld::Census census;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        ++census.bodies;
        census.awakeBodies += b->GetType() != b2_staticBody && b->IsAwake();
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            ++(f->IsSensor() ? census.sensorFixtures : census.solidFixtures);
    }
    return census;
}

}  // namespace

struct ReferenceWorld::Impl {
    explicit Impl(const PhysicsWorld& source) : source(source) {}
    b2World world{b2Vec2(0, 0)};
    // The world keeps only a pointer to this object, as filter and as listener, so it has to live
    // at a fixed address beside the world.
    LayerFilter filter;
    const PhysicsWorld& source;  ///< its settings and sub-step rule, read at each step
    int lastSubSteps = 0;
};

ReferenceWorld::Census ReferenceWorld::CensusOf(PhysicsWorld& world) {
    // Without the sync, colliders still waiting to join would be missing from the count; the
    // constructor syncs its source in the same way.
    world.SyncTransforms();
    return Count(world.Core().world);
}

ReferenceWorld::ReferenceWorld(PhysicsWorld& source) : m_impl(std::make_unique<Impl>(source)) {
    source.SyncTransforms();
    const b2World& from = source.Core().world;
    b2World& to = m_impl->world;
    for (int layer = 0; layer < kLayerCount; ++layer) m_impl->filter.matrix[layer] = source.CollisionMask(layer);
    to.SetContactFilter(&m_impl->filter);
    to.SetContactListener(&m_impl->filter);
    to.SetGravity(from.GetGravity());
    to.SetAllowSleeping(from.GetAllowSleeping());
    // Step clears the forces itself after its last sub-step; automatic clearing would end a force
    // after the first one.
    to.SetAutoClearForces(false);
    // Box2D keeps its lists newest first: copying oldest first gives the copy the same lists,
    // and its memory the same order.
    std::vector<const b2Body*> sources;
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) sources.push_back(b);
    for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
        const b2Body* b = *it;
        // A definition has no room for accumulated forces or Box2D's sleep timer, so an awake copy
        // starts its countdown to sleep from zero.
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        b2Body* copy = to.CreateBody(&def);
        std::vector<const b2Fixture*> fixtures;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        for (auto fit = fixtures.rbegin(); fit != fixtures.rend(); ++fit) {
            const b2Fixture* f = *fit;
            const physics_detail::ColliderRecord* rec =
                physics_detail::ColliderOf(f) ? physics_detail::WorldCore::RecordOf(*physics_detail::ColliderOf(f)) : nullptr;
            b2FixtureDef fd;
            // CreateFixture clones the shape, so the two worlds share no geometry.
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            // The copy's user data holds a plain layer number, which ShouldCollide uses as an
            // index; a fixture without a collider record goes to layer 0.
            fd.userData.pointer = rec ? static_cast<uintptr_t>(rec->layer) : 0;
            copy->CreateFixture(&fd);
        }
        // This has to follow the fixtures: adding one with density makes Box2D recompute the mass
        // from the shapes, which would overwrite the copied values.
        if (def.type == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            copy->SetMassData(&md);
        }
    }
    // The source's contacts exist already: the copy's too, so that both count the same touching
    // contacts for the first step's sub-steps. A step of no time makes and updates the contacts
    // and moves nothing.
    to.Step(0, 1, 1);
}

ReferenceWorld::~ReferenceWorld() = default;

void ReferenceWorld::Step(float dt) {
    const PhysicsWorld& rules = m_impl->source;
    // Chosen once, before the loop, so that contacts made or lost on the way cannot change h. With
    // 6 sub-steps a dt of 0.02 s gives an h of about 0.0033 s.
    const int subSteps = rules.SubStepsFor(physics_detail::AwakeTouchingContacts(m_impl->world));
    m_impl->lastSubSteps = subSteps;
    const float h = dt / static_cast<float>(subSteps);
    for (int i = 0; i < subSteps; ++i) {
        // Asked again before each sub-step, since the previous one may have changed the bodies'
        // speeds.
        m_impl->world.SetContinuousPhysics(physics_detail::NeedsContinuous(m_impl->world, h));
        m_impl->world.Step(h, rules.VelocityIterations(), rules.PositionIterations());
    }
    m_impl->world.ClearForces();
}

ReferenceWorld::Census ReferenceWorld::GetCensus() const { return Count(m_impl->world); }
int ReferenceWorld::BodyCount() const { return m_impl->world.GetBodyCount(); }
int ReferenceWorld::LastSubSteps() const { return m_impl->lastSubSteps; }
// Affects the copy alone. Turning sleep off also makes Box2D wake its sleeping bodies.
void ReferenceWorld::SetAllowSleeping(bool allow) { m_impl->world.SetAllowSleeping(allow); }

// Box2D zeroes the velocities and forces of a body put to sleep, so waking it later does not
// resume its motion.
void ReferenceWorld::SleepAll() {
    for (b2Body* b = m_impl->world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody) b->SetAwake(false);
}
int ReferenceWorld::ContactCount() const { return m_impl->world.GetContactCount(); }
// Walks every body and fixture for a full census, so it costs more than the two counts above that
// Box2D keeps ready.
int ReferenceWorld::AwakeBodyCount() const { return GetCensus().awakeBodies; }

// Box2D's contact list also holds pairs whose bounding boxes merely overlap, hence the IsTouching
// test. A contact between two sensors adds one.
int ReferenceWorld::SensorOverlapCount() const {
    int n = 0;
    for (const b2Contact* c = m_impl->world.GetContactList(); c; c = c->GetNext())
        n += c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor());
    return n;
}

}  // namespace qv
