#include "platform/physics/ReferenceWorld.h"

#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldCore.h"

namespace qv {

struct ReferenceWorld::Impl {
    explicit Impl(const PhysicsWorld& source) : source(source) {}
    b2World world{b2Vec2(0, 0)};
    const PhysicsWorld& source;  ///< its settings and sub-step rule, read at each step
};

ReferenceWorld::ReferenceWorld(PhysicsWorld& source) : m_impl(std::make_unique<Impl>(source)) {
    source.SyncTransforms();
    const b2World& from = source.Core().world;
    b2World& to = m_impl->world;
    to.SetGravity(from.GetGravity());
    to.SetAllowSleeping(from.GetAllowSleeping());
    to.SetContinuousPhysics(true);  // plain Box2D: continuous collision in every sub-step
    to.SetAutoClearForces(false);
    // Box2D keeps its lists newest first: copying oldest first gives the copy the same lists,
    // and its memory the same order.
    std::vector<const b2Body*> sources;
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) sources.push_back(b);
    for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
        const b2Body* b = *it;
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
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        if (def.type == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            copy->SetMassData(&md);
        }
    }
}

ReferenceWorld::~ReferenceWorld() = default;

void ReferenceWorld::Step(float dt) {
    const PhysicsWorld& rules = m_impl->source;
    const int subSteps = rules.SubStepsFor(physics_detail::AwakeTouchingContacts(m_impl->world));
    const float h = dt / static_cast<float>(subSteps);
    for (int i = 0; i < subSteps; ++i)
        m_impl->world.Step(h, rules.VelocityIterations(), rules.PositionIterations());
    m_impl->world.ClearForces();
}

int ReferenceWorld::BodyCount() const { return m_impl->world.GetBodyCount(); }

void ReferenceWorld::SetAllowSleeping(bool allow) { m_impl->world.SetAllowSleeping(allow); }

int ReferenceWorld::ContactCount() const { return m_impl->world.GetContactCount(); }

int ReferenceWorld::AwakeBodyCount() const {
    int n = 0;
    for (const b2Body* b = m_impl->world.GetBodyList(); b; b = b->GetNext())
        n += b->GetType() != b2_staticBody && b->IsAwake();
    return n;
}

}  // namespace qv
