// WorldCore: keeping Box2D and the scene in step. Before a step the scene's changes go into the
// world (teleports, shapes, layers); after it the bodies' poses go into the nodes.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/PhysicsText.h"
#include "platform/physics/WorldCore.h"
#include "platform/scene/Node.h"

namespace qv::physics_detail {

namespace {

std::string Describe(Vec2 p, float degrees) {
    return Num(p) + " at " + Num(degrees) + " degrees";
}

}  // namespace

void WorldCore::Sync() {
    if (bodiesUnsorted) SortBodies();
    // Every attached collider is on its body's list (the others wait in the dirty list): each
    // body is looked at with its colliders while its node is at hand.
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& rec = *bodies[i];
        CheckBody(rec);
        if (rec.collidersChanged) {
            rec.childColliders = 0;
            for (const ColliderRecord* c : rec.colliders) rec.childColliders += c->node != rec.node;
            rec.collidersChanged = false;
        }
        // Colliders on the body's node can only have changed layer (their shapes follow the
        // body's watch): with no child colliders and the same layer, there is nothing to look at.
        const int layer = rec.node->Layer();
        if (rec.childColliders == 0 && layer == rec.nodeLayer) continue;
        for (ColliderRecord* c : rec.colliders) CheckCollider(*c);
        rec.nodeLayer = layer;
    }
    ProcessDirty();
}

void WorldCore::CheckBody(BodyRecord& rec) {
    const uint8_t change = rec.watch.Compare(rec.node, nullptr);
    if (change == TransformWatch::kNone) return;
    if (change & TransformWatch::kReparented) {
        bodiesUnsorted = true;
        if (rec.owner) {  // a lone static collider may have come under a rigid body
            rec.owner->m_record->needsAttach = true;
            MarkDirty(*rec.owner->m_record);
        }
    }
    if (change & (TransformWatch::kReshaped | TransformWatch::kReparented))
        for (ColliderRecord* c : rec.colliders) {
            c->needsShape = true;
            MarkDirty(*c);
        }
    Node* n = rec.node;
    const Affine2 w = n->LocalToWorld();
    const float degrees = n->Rotation();
    b2Body* b = rec.body;
    if (!Usable({w.tx, w.ty}) || !std::isfinite(degrees) || std::fabs(degrees) > 1e7f) {
        const b2Vec2 p = b->GetPosition();
        const std::string message = "'" + n->Path() + "' was moved to " + Describe({w.tx, w.ty}, degrees) +
                                    ", which is not a usable pose; the body stays at " +
                                    Describe(FromB2(p), b->GetAngle() * kRadToDeg);
        if (rec.rigidbody)
            rec.rigidbody->Report(kBadPose, "Rigidbody2D.Teleport: " + message);
        else
            ReportOnce(rec.reported, kBadPose, rec.owner->TypeName() + ".Teleport: " + message);
        Teleport(rec, p, b->GetAngle());  // puts the node back where the body is
        return;
    }
    const b2Vec2 p(w.tx, w.ty);
    const float angle = degrees * kDegToRad;
    if (p != b->GetPosition() || angle != b->GetAngle()) {
        b->SetTransform(p, angle);
        if (rec.frozen) {
            rec.frozenPosition = p;
            rec.frozenAngle = angle;
        }
        if (b->GetType() == b2_staticBody)
            WakeOverlapping(b);
        else
            Wake(rec);
    }
    rec.watch.Capture(n, nullptr);
}

void WorldCore::CheckCollider(ColliderRecord& rec) {
    if (!rec.body) return;  // waits for its attach
    if (rec.node != rec.body->node) {
        const uint8_t change = rec.watch.Compare(rec.node, rec.body->node);
        if (change & TransformWatch::kReparented) {
            rec.needsAttach = true;
            MarkDirty(rec);
        } else if (change != TransformWatch::kNone) {
            rec.needsShape = true;
            MarkDirty(rec);
        }
    }
    const int layer = rec.node->Layer();
    if (layer != rec.layer) {
        rec.layer = layer;
        for (b2Fixture* f : rec.fixtures) f->Refilter();
        if (rec.body->body->GetType() != b2_staticBody)
            Wake(*rec.body);
        else
            WakeOverlapping(rec.body->body);
    }
}

void WorldCore::AfterStep(float dt) {
    if (bodiesUnsorted) SortBodies();
    const bool sleeping = world.GetAllowSleeping();
    resting.clear();
    // One pass over the bodies: poses into the nodes, then the rest tracking. Bodies without a
    // rigid body above share parents often (a pool of blocks): the parent's inverse transform
    // is computed once per run of siblings.
    const Node* cachedParent = nullptr;
    Affine2 parentInverse;
    float parentRotation = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& rec = *bodies[i];
        if (!rec.rigidbody) continue;
        b2Body* b = rec.body;
        if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        const bool awake = b->IsAwake();
        if (awake || rec.nested) {
            Node* n = rec.node;
            const b2Vec2 p = b->GetPosition();
            const float degrees = b->GetAngle() * kRadToDeg;
            const float z = n->LocalPosition().z;
            Node* parent = n->Parent();
            if (!parent) {
                n->SetLocalPosition({p.x, p.y, z});
                n->SetLocalRotation(degrees);
            } else {
                if (parent != cachedParent || rec.nested) {
                    parentInverse = parent->LocalToWorld().Inverse();
                    parentRotation = parent->Rotation();
                    cachedParent = rec.nested ? nullptr : parent;  // a nested body's parent may move
                }
                const Vec2 local = parentInverse.Apply({p.x, p.y});
                n->SetLocalPosition({local.x, local.y, z});
                n->SetLocalRotation(degrees - parentRotation);
            }
            if (rec.nested)
                rec.watch.Capture(n, nullptr);
            else
                rec.watch.RecaptureHead(n);
        }
        if (awake && sleeping) TrackRest(rec, dt);
    }
    if (!resting.empty()) SleepRestingIslands();
}

void WorldCore::Wake(BodyRecord& rec) {
    if (rec.body->GetType() == b2_staticBody) return;
    rec.body->SetAwake(true);
    ResetRest(rec);
}

void WorldCore::ResetRest(BodyRecord& rec) {
    rec.restTime = 0;
    rec.restPosition = rec.body->GetPosition();
    rec.restAngle = rec.body->GetAngle();
}

// Box2D sleeps an island when every body's speed has stayed under its tolerances for 0.5 s.
// In tall stacks, and under pieces resting on several fixtures, the solver leaves the speeds
// trembling above those tolerances while the bodies go nowhere, so they never sleep and slowly
// creep. Here the same tolerances are applied to the net motion over a rest window: an island
// whose bodies all stayed within them for the whole window is put to sleep. Any motion beyond
// them, or a wake-up, starts a body's window again.
void WorldCore::TrackRest(BodyRecord& rec, float dt) {
    b2Body* b = rec.body;
    const bool justWoke = rec.lastAwakeStep + 1 != steps;
    rec.lastAwakeStep = steps;
    const b2Vec2 moved = b->GetPosition() - rec.restPosition;
    const bool driven = b->GetType() == b2_kinematicBody &&
                        (b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0);
    if (justWoke || driven || moved.LengthSquared() > kRestDistance * kRestDistance ||
        std::fabs(b->GetAngle() - rec.restAngle) > kRestAngle) {
        ResetRest(rec);
        return;
    }
    rec.restTime += dt;
    if (rec.restTime >= kRestTime) resting.push_back(&rec);
}

void WorldCore::SleepRestingIslands() {
    const uint64_t pass = ++restStamp;  // marks every body looked at in this call
    std::vector<BodyRecord*> island, stack;
    for (BodyRecord* seed : resting) {
        if (seed->restVisit == pass) continue;  // in an island already judged
        island.clear();
        stack.assign(1, seed);
        seed->restVisit = pass;
        bool atRest = true;
        while (!stack.empty()) {
            BodyRecord* rec = stack.back();
            stack.pop_back();
            island.push_back(rec);
            if (rec->restTime < kRestTime) atRest = false;
            // The island as Box2D builds it: touching solid contacts, not through static bodies.
            for (b2ContactEdge* ce = rec->body->GetContactList(); ce; ce = ce->next) {
                const b2Contact* c = ce->contact;
                if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
                    continue;
                if (ce->other->GetType() == b2_staticBody) continue;
                auto* other = reinterpret_cast<BodyRecord*>(ce->other->GetUserData().pointer);
                if (!other || other->restVisit == pass) continue;
                other->restVisit = pass;
                stack.push_back(other);
            }
        }
        if (!atRest) continue;
        for (BodyRecord* rec : island) rec->body->SetAwake(false);
    }
}

int AwakeTouchingContacts(const b2World& world) {
    auto moving = [](const b2Body* b) { return b->IsAwake() && b->GetType() != b2_staticBody; };
    int count = 0;
    for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        count += c->IsTouching() && c->IsEnabled() && !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor() &&
                 (moving(c->GetFixtureA()->GetBody()) || moving(c->GetFixtureB()->GetBody()));
    return count;
}

bool WorldCore::NeedsContinuous(float h) const { return physics_detail::NeedsContinuous(world, h); }

bool NeedsContinuous(const b2World& world, float h) {
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
        // The fastest point of the body: its centre's speed plus the turn at its farthest solid
        // corner. Continuous collision passes triggers by (and touch areas reach far), so a body
        // of triggers only, such as the falling height probe, never needs it.
        const b2Vec2 centre = b->GetWorldCenter();
        float reach = 0;
        bool solid = false;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            solid = true;
            const b2AABB& box = f->GetAABB(0);
            const b2Vec2 far(std::max(std::fabs(box.lowerBound.x - centre.x), std::fabs(box.upperBound.x - centre.x)),
                             std::max(std::fabs(box.lowerBound.y - centre.y), std::fabs(box.upperBound.y - centre.y)));
            reach = std::max(reach, far.Length());
        }
        if (!solid) continue;
        if (b->IsBullet()) return true;
        const float speed = b->GetLinearVelocity().Length() + std::fabs(b->GetAngularVelocity()) * reach;
        if (speed * h > kSafeTravel) return true;
    }
    return false;
}

void WorldCore::HoldFrozenBodies() {
    if (frozenCount == 0) return;
    for (auto& owned : bodies) {
        BodyRecord& rec = *owned;
        if (!rec.frozen) continue;
        b2Body* b = rec.body;
        if (b->GetPosition() != rec.frozenPosition || b->GetAngle() != rec.frozenAngle)
            b->SetTransform(rec.frozenPosition, rec.frozenAngle);
        b->SetLinearVelocity(b2Vec2_zero);
        b->SetAngularVelocity(0);
    }
}

}  // namespace qv::physics_detail
