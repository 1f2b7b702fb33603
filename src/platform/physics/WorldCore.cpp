// WorldCore: records of bodies and colliders, attaching colliders to bodies, building shapes.
#include "platform/physics/WorldCore.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/app/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsText.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeSkin.h"
#include "platform/scene/Node.h"

namespace qv::physics_detail {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A coordinate exactly at kMaxCoordinate still passes; NaN and infinities do not.
bool Usable(Vec2 p) { return Finite(p) && std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate; }

// `kind` is a bit and `reported` the caller's memory of the bits already logged, so a message is
// repeated only if the caller clears its bit or passes another memory.
void ReportOnce(uint32_t& reported, uint32_t kind, const std::string& message) {
    if (reported & kind) return;
    reported |= kind;
    Log::Error(message);
}

WorldCore::WorldCore() {
    // Until the matrix is changed, all layers meet.
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
    world.SetContactListener(&recorder);
    world.SetContactFilter(&recorder);
    world.SetAllowSleeping(true);
    world.SetContinuousPhysics(true);
    // Forces added in a fixed step act over all of its sub-steps; cleared after the last.
    world.SetAutoClearForces(false);
}

// The b2World frees its bodies itself. The components have already left (the scene disables
// every component before it drops its services), so no record is left to point anywhere.
WorldCore::~WorldCore() {
    // Unhooked before the members are destroyed, so the world cannot call a recorder that is
    // already gone.
    world.SetContactListener(nullptr);
    world.SetContactFilter(nullptr);
}

// ---- bodies --------------------------------------------------------------------------------

BodyRecord* WorldCore::AddRigidbody(Rigidbody2D& rb) {
    // The record sits behind a unique_ptr, so its address stays the same while `bodies` grows,
    // shrinks or is sorted. The Box2D user data, the component and the attached colliders all hold
    // that address.
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& rec = *owned;
    rec.rigidbody = &rb;
    rec.node = rb.GetNode();
    const Affine2 w = rec.node->LocalToWorld();
    b2Vec2 position(w.tx, w.ty);
    float degrees = rec.node->Rotation();
    // Around 1e7 a float can step only by whole degrees, so a larger angle no longer says usefully
    // where the body points.
    const bool badPose = !Usable({w.tx, w.ty}) || !std::isfinite(degrees) || std::fabs(degrees) > 1e7f;
    if (badPose) {
        rb.Report(kBadPose, "Rigidbody2D.OnEnable: '" + rec.node->Path() +
                                "' stands at a position or rotation that is not a usable number; its body starts at the origin");
        position.SetZero();
        degrees = 0;
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = position;
    def.angle = degrees * kDegToRad;
    def.linearVelocity = ToB2(rb.m_velocity);
    def.angularVelocity = rb.m_angularVelocity * kDegToRad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    rec.body = world.CreateBody(&def);
    // The node follows its body to the origin, or the two would disagree from the start. Its z is
    // kept, as the solver knows nothing of it. The watch is captured after this, so the correction
    // does not look like a later move.
    if (badPose) {
        rec.node->SetPosition({0, 0, rec.node->Position().z});
        rec.node->SetRotation(0);
    }
    rec.watch.Capture(rec.node, nullptr);
    rec.index = bodies.size();
    bodies.push_back(std::move(owned));
    // The record went to the end whatever its depth in the tree; SortBodies() puts it in place.
    bodiesUnsorted = true;
    rb.m_record = &rec;
    ApplyBodySettings(rec);
    // Enabled colliders on this node or below may hang on a body higher up or on a static one of
    // their own, so they must search again. FindBodyFor() accepts this Rigidbody2D only now that
    // m_record is set.
    MarkSubtreeForAttach(*rec.node);
    return &rec;
}

void WorldCore::RemoveRigidbody(Rigidbody2D& rb) {
    BodyRecord* rec = rb.m_record;
    if (!rec) return;
    // The component takes over the velocities, turned back to degrees, so that AddRigidbody() can
    // start a new body with them.
    rb.m_velocity = FromB2(rec->body->GetLinearVelocity());
    rb.m_angularVelocity = rec->body->GetAngularVelocity() * kRadToDeg;
    // The body goes first, while its colliders still name it: the ends it records say which
    // body they belonged to. The colliders then look for a body again (or become static).
    WakeTouching(rec->body);
    EndTriggerPairsOf(*rec);
    // Candidates hold raw fixture pointers, which DestroyBody() is about to free.
    ForgetTriggerPairsOf(rec->body);
    world.DestroyBody(rec->body);
    rec->body = nullptr;
    for (ColliderRecord* c : rec->colliders) {
        c->fixtures.clear();  // they went with the body
        c->vertexCounts.clear();
        c->outlines.clear();
        c->body = nullptr;
        c->needsAttach = true;
        MarkDirty(*c);
    }
    rec->colliders.clear();
    // The count follows the records with `frozen` set, so a frozen body has to leave it before its
    // record goes.
    if (rec->frozen) --frozenCount;
    rb.m_record = nullptr;
    RemoveBodyRecord(*rec);
}

// Detach() uses this for the static body made for a single collider. The record is freed at the
// end, so the caller must not touch `rec` afterwards.
void WorldCore::DestroyBody(BodyRecord& rec) {
    WakeTouching(rec.body);
    EndTriggerPairsOf(rec);
    ForgetTriggerPairsOf(rec.body);
    world.DestroyBody(rec.body);  // ends its contacts: the exits are recorded
    rec.body = nullptr;
    RemoveBodyRecord(rec);
}

void WorldCore::RemoveBodyRecord(BodyRecord& rec) {
    // Copied first, because the erase frees `rec`. The records behind it move up by one: with five
    // bodies, removing index 2 turns 3 and 4 into 2 and 3.
    const size_t i = rec.index;
    bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));  // keeps the depth order
    for (size_t k = i; k < bodies.size(); ++k) bodies[k]->index = k;
}

// Brings the Box2D body in line with the component and can be run again at any time. Unusable
// settings are replaced in the component itself, so later reads see the value in use. The type is
// settled first because freezing depends on it, and the mass near the end because it depends on
// both.
void WorldCore::ApplyBodySettings(BodyRecord& rec) {
    Rigidbody2D& rb = *rec.rigidbody;
    b2Body* b = rec.body;
    auto where = [&] { return "Rigidbody2D.ApplySettings: '" + rec.node->Path() + "': "; };
    b2BodyType type = b2_dynamicBody;
    switch (rb.m_BodyType) {
        case RigidbodyType2D::Dynamic: type = b2_dynamicBody; break;
        case RigidbodyType2D::Kinematic: type = b2_kinematicBody; break;
        case RigidbodyType2D::Static: type = b2_staticBody; break;
        default:
            rb.Report(kBadBodyType, where() + "unknown body type " + std::to_string(static_cast<int>(rb.m_BodyType)) +
                                       "; simulated as dynamic");
            rb.m_BodyType = RigidbodyType2D::Dynamic;
    }
    if (b->GetType() != type) {
        // Changing the type drops the body's contacts, so whatever rests on it has to be woken
        // while the contact list still exists.
        if (type == b2_staticBody) WakeTouching(b);
        b->SetType(type);
    }
    RigidbodyConstraints2D constraints = rb.m_Constraints;
    if (constraints != RigidbodyConstraints2D::None && constraints != RigidbodyConstraints2D::FreezeRotation &&
        constraints != RigidbodyConstraints2D::FreezeAll) {
        rb.Report(kBadConstraints, where() + "constraints " + std::to_string(static_cast<int>(constraints)) +
                                   " are not supported (none, freeze rotation, freeze all); none are applied");
        constraints = rb.m_Constraints = RigidbodyConstraints2D::None;
    }
    // Freezing everything also fixes the rotation; the rest of it is done through the frozen pose,
    // the gravity scale and the mass.
    b->SetFixedRotation(constraints != RigidbodyConstraints2D::None);
    // On a static or kinematic body FreezeAll does no more than fix the rotation.
    const bool freezeAll = constraints == RigidbodyConstraints2D::FreezeAll && type == b2_dynamicBody;
    // The pose is taken only on the change to frozen. Applying settings again while frozen keeps
    // the first pose and does not count the body twice.
    if (freezeAll && !rec.frozen) {
        rec.frozen = true;
        rec.frozenPosition = b->GetPosition();
        rec.frozenAngle = b->GetAngle();
        b->SetLinearVelocity(b2Vec2_zero);
        b->SetAngularVelocity(0);
        ++frozenCount;
    } else if (!freezeAll && rec.frozen) {
        --frozenCount;
    }
    rec.frozen = freezeAll;
    // Settings read from a template have not been through the setters' checks.
    auto usable = [&](float& value, float lo, float hi, float fallback, uint32_t kind, const char* what) {
        // Both limits are allowed, while NaN and infinities fail. A value out of range becomes the
        // fallback and is not clamped: a linear drag of -1 becomes 0, a mass of 0 becomes 1.
        if (std::isfinite(value) && value >= lo && value <= hi) return;
        rb.Report(kind, where() + what + " " + Num(value) + " is not usable; " + Num(fallback) + " is used");
        value = fallback;
    };
    usable(rb.m_GravityScale, -1e6f, 1e6f, 1, kBadGravityScale, "gravity scale");
    usable(rb.m_LinearDrag, 0, 1e6f, 0, kBadLinearDrag, "linear drag");
    usable(rb.m_AngularDrag, 0, 1e6f, 0.05f, kBadAngularDrag, "angular drag");
    usable(rb.m_Mass, 1e-9f, 1e9f, 1, kBadMass, "mass");
    // The component keeps its own gravity scale, so it applies again once the body is no longer
    // frozen.
    b->SetGravityScale(rec.frozen ? 0.0f : rb.m_GravityScale);
    b->SetLinearDamping(rb.m_LinearDrag);
    b->SetAngularDamping(rb.m_AngularDrag);
    b->SetBullet(rb.m_IsBullet);
    if (b->IsEnabled() != rb.m_Simulated) {
        // Disabling removes the body's contacts and broad-phase boxes, so neighbours are woken
        // first. Trigger pairs are kept outside Box2D's contacts and must be ended here by hand.
        if (!rb.m_Simulated) {
            WakeTouching(b);
            EndTriggerPairsOf(rec);
        }
        b->SetEnabled(rb.m_Simulated);
    }
    ApplyMass(rec);
    Wake(rec);
}

// Starts from ResetMassData() each time, so the factors below never pile up over repeated calls.
// Call it after a change of type, fixtures, density or the frozen flag, since Box2D does not apply
// new densities by itself.
void WorldCore::ApplyMass(BodyRecord& rec) {
    b2Body* b = rec.body;
    b->ResetMassData();
    if (b->GetType() != b2_dynamicBody) return;
    b2MassData md;
    b->GetMassData(&md);  // inertia about the body origin
    const Rigidbody2D* rb = rec.rigidbody;
    if (rb && !rb->m_UseAutoMass) {
        const float target = rb->m_Mass;
        // Inertia grows in step with mass: shapes giving mass 2 and inertia 3 with a target of 6
        // are scaled by 3, to inertia 9.
        if (md.mass > 0) {
            md.I *= target / md.mass;
        } else {
            // No shape gives any mass, for example when all are triggers, so there is no inertia
            // to scale. The body becomes a point mass at its origin, and with zero inertia
            // impulses do not turn it.
            md.I = 0;
            md.center.SetZero();
        }
        md.mass = target;
    }
    // Comes after the target mass is set, so that a frozen body with a mass of its own is scaled
    // as well.
    if (rec.frozen) {
        md.mass *= kFrozenMassFactor;
        md.I *= kFrozenMassFactor;
    }
    b->SetMassData(&md);
}

// Moves the body and its node together; `angle` is in radians, the node takes degrees.
void WorldCore::Teleport(BodyRecord& rec, b2Vec2 position, float angle) {
    b2Body* b = rec.body;
    b->SetTransform(position, angle);
    Wake(rec);
    // The remembered pose moves along, or it would still name the place the body has left.
    if (rec.frozen) {
        rec.frozenPosition = position;
        rec.frozenAngle = angle;
    }
    Node* n = rec.node;
    n->SetPosition({position.x, position.y, n->Position().z});
    n->SetRotation(angle * kRadToDeg);
    // Captured after the node was written, so this move is not taken for one made from outside.
    rec.watch.Capture(n, nullptr);
}

// ---- colliders -----------------------------------------------------------------------------

ColliderRecord* WorldCore::AddCollider(Collider2D& c) {
    // Only registers the collider. The record has no body yet, so ProcessDirty() will send it to
    // Attach(), which finds the body and builds the fixtures.
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& rec = *owned;
    rec.collider = &c;
    rec.node = c.GetNode();
    rec.layer = rec.node->Layer();
    rec.index = colliders.size();
    colliders.push_back(std::move(owned));
    c.m_record = &rec;
    MarkDirty(rec);
    return &rec;
}

void WorldCore::RemoveCollider(Collider2D& c) {
    ColliderRecord* rec = c.m_record;
    if (!rec) return;
    // `dirty` holds raw pointers, so the record must leave it before it is freed.
    if (rec->queued) std::erase(dirty, rec);
    Detach(*rec);
    c.m_record = nullptr;
    // The last record fills the gap, which is quick but changes the order of `colliders`. The
    // assignment frees `rec`, hence the copied index. If the record is itself the last, the
    // unique_ptr moves onto itself and pop_back() frees it.
    const size_t i = rec->index;
    colliders[i] = std::move(colliders.back());
    colliders[i]->index = i;
    colliders.pop_back();
    // Comes last, when the record is gone and the lists are consistent again.
    DeliverEventsOf(c);
}

// The `queued` flag keeps a record from standing in the list twice. What has to be done is told by
// the needs flags, which callers set separately.
void WorldCore::MarkDirty(ColliderRecord& rec) {
    if (rec.queued) return;
    rec.queued = true;
    dirty.push_back(&rec);
}

void WorldCore::MarkSubtreeForAttach(Node& node) {
    for (Collider2D* c : node.GetComponentsInChildren<Collider2D>()) {
        // A collider without a record is not registered with the world and has nothing to attach.
        if (!c->m_record) continue;
        c->m_record->needsAttach = true;
        MarkDirty(*c->m_record);
    }
}

ColliderRecord* WorldCore::RecordOf(const Collider2D& c) { return c.m_record; }

// Searches from the collider's own node upwards, so the nearest body wins. A Rigidbody2D without a
// record is passed over, and the collider then belongs to the next one further up, or to none.
Rigidbody2D* WorldCore::FindBodyFor(const Collider2D& c) const {
    for (const Node* n = c.GetNode(); n; n = n->Parent())
        for (auto& comp : n->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->m_record) return rb;
    return nullptr;
}

BodyRecord* WorldCore::MakeStaticBody(ColliderRecord& c) {
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& rec = *owned;
    // `owner` marks a body that exists for this one collider; such a record has no rigidbody, and
    // Detach() destroys it along with the attachment.
    rec.owner = c.collider;
    rec.node = c.node;
    const Affine2 w = rec.node->LocalToWorld();
    b2BodyDef def;
    def.type = b2_staticBody;
    const float degrees = rec.node->Rotation();
    // With an unusable pose the definition keeps Box2D's defaults, position zero and angle zero.
    // The node itself is not moved here, unlike in AddRigidbody().
    if (Usable({w.tx, w.ty}) && std::isfinite(degrees)) {
        def.position.Set(w.tx, w.ty);
        def.angle = degrees * kDegToRad;
    } else {
        ReportOnce(rec.reported, kBadPose,
                   c.collider->TypeName() + ".OnEnable: '" + rec.node->Path() +
                       "' stands at a position or rotation that is not a usable number; its shape is placed at the origin");
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    rec.body = world.CreateBody(&def);
    rec.watch.Capture(rec.node, nullptr);
    rec.index = bodies.size();
    bodies.push_back(std::move(owned));
    rec.colliders.push_back(&c);
    rec.collidersChanged = true;
    c.body = &rec;
    return &rec;
}

void WorldCore::Detach(ColliderRecord& rec) {
    BodyRecord* body = rec.body;
    if (!body) return;
    // Needs rec.body, so it runs before the link is cut.
    DestroyFixtures(rec);
    std::erase(body->colliders, &rec);
    body->collidersChanged = true;
    rec.body = nullptr;
    // A static body has no use without its collider. A Rigidbody2D's body lives on, but has lost
    // this collider's share of the mass.
    if (body->owner) {
        DestroyBody(*body);
    } else {
        ApplyMass(*body);
        Wake(*body);
    }
}

void WorldCore::Attach(ColliderRecord& rec) {
    Rigidbody2D* rb = FindBodyFor(*rec.collider);
    BodyRecord* target = rb ? rb->m_record : nullptr;
    // Already in the right place: on the body found, or, if there is none, on the collider's own
    // static body. The fixtures may then be updated in place.
    const bool same = rec.body && (target ? rec.body == target : rec.body->owner == rec.collider);
    if (!same) {
        Detach(rec);
        if (target) {
            rec.body = target;
            target->colliders.push_back(&rec);
            target->collidersChanged = true;
        } else {
            MakeStaticBody(rec);
        }
        // The old fixtures went with the old body, so there is nothing to update in place.
        rec.needsRecreate = true;
    }
    rec.needsAttach = false;
    BuildShape(rec, !rec.needsRecreate);
}

void WorldCore::DestroyFixtures(ColliderRecord& rec) {
    if (rec.fixtures.empty() || !rec.body) return;
    b2Body* b = rec.body->body;
    // Destroying the fixtures removes their contacts, so sleeping neighbours would not notice that
    // their support is gone. The body may carry other colliders too, so contacts that do not
    // involve this one are passed over.
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
        const b2Contact* contact = ce->contact;
        if (!contact->IsTouching()) continue;
        if (ColliderOf(contact->GetFixtureA()) == rec.collider || ColliderOf(contact->GetFixtureB()) == rec.collider)
            ce->other->SetAwake(true);
    }
    EndTriggerPairsOf(*rec.collider);
    // Must precede DestroyFixture(), since the candidates point at these fixtures.
    ForgetTriggerPairsOf(rec.fixtures);
    for (b2Fixture* f : rec.fixtures) b->DestroyFixture(f);  // ends its contacts
    // The three lists run in parallel, entry i of each describing the same piece, so they are
    // emptied together.
    rec.fixtures.clear();
    rec.vertexCounts.clear();
    rec.outlines.clear();
}

namespace {

/// The collider node's space in the body's space: the body keeps only position and rotation of
/// its node, so the rest of the node's world transform (scale, shear) goes into the shape.
Affine2 RelativeTransform(const Node& colliderNode, const Node& bodyNode) {
    const Affine2 cw = colliderNode.LocalToWorld();
    const Affine2 bw = &colliderNode == &bodyNode ? cw : bodyNode.LocalToWorld();
    // Example without rotation: a collider node at x = 5 with scale 2 and a body node at x = 3
    // give an offset of 2 and a scale of 2. For a collider on the body node itself the offset is
    // zero and only scale and shear remain.
    const Affine2 rigid = Affine2::Trs({bw.tx, bw.ty}, bodyNode.Rotation(), {1, 1});
    return rigid.Inverse() * cw;
}

/// The solver polygons of a collider's convex pieces: each moved inwards on its outline edges,
/// so the solver's skin ends on the outline (a piece too thin for that keeps its hull). The
/// densities are scaled so that the mass still follows the outline's area.
void SkinnedCores(const std::vector<std::vector<Vec2>>& hulls, std::vector<std::vector<b2Vec2>>& cores,
                  std::vector<float>& densityScales) {
    const auto shared = SharedEdges(hulls);
    std::vector<Vec2> inset, checked;
    for (size_t i = 0; i < hulls.size(); ++i) {
        const std::vector<Vec2>* core = &hulls[i];
        // The inset polygon has to pass SolverHull() as well, since moving the edges may leave it
        // too small. If either step fails, `core` still points at the full hull.
        if (InsetHull(hulls[i], shared[i], kSkinInset, inset) &&
            SolverHull(inset, 0.5f * b2_linearSlop, kMinPieceArea, checked))
            core = &checked;
        std::vector<b2Vec2> points;
        for (Vec2 q : *core) points.push_back(ToB2(q));
        cores.push_back(std::move(points));
        // A 1 x 1 outline moved in by 0.01 on all sides has a core of 0.98 x 0.98 = 0.9604, so its
        // density is scaled by about 1.041. A piece that kept its hull gets 1.
        densityScales.push_back(SignedArea2(hulls[i]) / SignedArea2(*core));
    }
}

}  // namespace

// Turns the collider's pieces into fixtures: pieces in node space, hulls in body space, then cores
// moved in by the skin. Needs rec.body to be set. Fixtures are changed in place if allowed and
// possible, otherwise made anew; on a problem the collider is left without any.
void WorldCore::BuildShape(ColliderRecord& rec, bool allowInPlace) {
    Collider2D& c = *rec.collider;
    BodyRecord& body = *rec.body;
    // Covers the path from the collider's node up to, but not including, the body's node. For a
    // collider on the body's own node that path is empty.
    rec.watch.Capture(rec.node, body.node);
    // Remembered because the flag is cleared at once, while the in-place branch further down still
    // has to know.
    const bool materialChanged = rec.needsMaterial;
    rec.needsShape = false;
    rec.needsMaterial = false;
    const bool recreate = rec.needsRecreate || !allowInPlace;
    rec.needsRecreate = false;

    std::vector<ConvexPiece> pieces;
    std::string problem;
    c.BuildPieces(pieces, problem);
    const Affine2 rel = RelativeTransform(*rec.node, *body.node);
    std::vector<std::vector<Vec2>> hulls;
    int skipped = 0;
    bool tooLarge = false;
    if (problem.empty()) {
        std::vector<Vec2> placed, hull;
        for (const ConvexPiece& piece : pieces) {
            placed.clear();
            for (Vec2 p : piece) {
                const Vec2 q = rel.Apply(p);
                // One point out of range refuses the whole collider, whereas a piece that is
                // merely too thin is skipped and the others stay.
                if (!Usable(q)) tooLarge = true;
                placed.push_back(q);
            }
            if (tooLarge) break;
            if (!SolverHull(placed, 0.5f * b2_linearSlop, kMinPieceArea, hull)) {
                ++skipped;
                continue;
            }
            hulls.push_back(hull);
        }
        if (tooLarge)
            problem = "its shape at the node's scale reaches beyond " + std::to_string(static_cast<int>(kMaxCoordinate)) +
                      " units";
        else if (hulls.empty())
            problem = "its shape has no area at the node's scale";
    }
    const std::string where = c.TypeName() + ".BuildShape: '" + rec.node->Path() + "': ";
    if (!problem.empty()) {
        // The same problem is logged once, not at every rebuild. A build with no piece skipped
        // clears the text, so the problem is reported again if it returns later.
        if (c.m_lastProblem != problem) {
            c.m_lastProblem = problem;
            Log::Error(where + problem + "; the collider is left out");
        }
        DestroyFixtures(rec);
        // The fixtures are gone, and their mass has to leave the body too.
        if (!body.owner) ApplyMass(body);
        rec.relative = rel;
        return;
    }
    if (skipped > 0) {
        const std::string note = std::to_string(skipped) + " of its " + std::to_string(pieces.size()) +
                                 " pieces are too thin at the node's scale";
        if (c.m_lastProblem != note) {
            c.m_lastProblem = note;
            Log::Warning(where + note + " and were left out");
        }
    } else {
        c.m_lastProblem.clear();
    }

    std::vector<std::vector<b2Vec2>> cores;
    std::vector<float> densityScales;
    SkinnedCores(hulls, cores, densityScales);

    b2Body* b = body.body;
    // In place needs as many fixtures as cores and the same vertex count in each pair. A box that
    // is merely rescaled keeps its four corners and qualifies; if one piece drops out, all
    // fixtures are made anew.
    bool inPlace = !recreate && rec.fixtures.size() == cores.size();
    for (size_t i = 0; inPlace && i < cores.size(); ++i)
        inPlace = rec.vertexCounts[i] == static_cast<int>(cores[i].size());
    rec.densityScales = densityScales;
    if (inPlace) {
        // Same vertex counts: the contacts (and their cached vertex indices) stay valid. What the
        // trigger pass remembers of the old shapes does not.
        ++shapeEpoch;
        for (size_t i = 0; i < cores.size(); ++i) {
            // The cast holds because the branch below creates nothing but polygon fixtures. The
            // sensor flag is not touched here, so a change between solid and trigger needs new
            // fixtures.
            auto* shape = static_cast<b2PolygonShape*>(rec.fixtures[i]->GetShape());
            shape->Set(cores[i].data(), static_cast<int32>(cores[i].size()));
            rec.fixtures[i]->SetDensity(c.m_IsTrigger ? 0.0f : c.m_Density * densityScales[i]);
        }
        b->SetTransform(b->GetPosition(), b->GetAngle());  // refreshes the broad-phase boxes
        if (materialChanged) UpdateMaterial(rec);
    } else {
        DestroyFixtures(rec);
        // Comes before the definitions are filled, as it may replace values in the component.
        CheckMaterial(c);
        for (size_t i = 0; i < cores.size(); ++i) {
            const auto& h = cores[i];
            b2PolygonShape shape;
            shape.Set(h.data(), static_cast<int32>(h.size()));
            b2FixtureDef def;
            def.shape = &shape;
            def.isSensor = c.m_IsTrigger;
            // Triggers add no mass to their body.
            def.density = c.m_IsTrigger ? 0.0f : c.m_Density * densityScales[i];
            def.friction = c.m_Friction;
            def.restitution = c.m_Bounciness;
            def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
            rec.fixtures.push_back(b->CreateFixture(&def));
            rec.vertexCounts.push_back(static_cast<int>(h.size()));
        }
    }
    // Keeps the full hulls, not the cores, in the order of the fixtures; OutlineOf() relies on the
    // shared index.
    rec.outlines.clear();
    for (const auto& hull : hulls) {
        std::vector<b2Vec2> outline;
        for (Vec2 q : hull) outline.push_back(ToB2(q));
        rec.outlines.push_back(std::move(outline));
    }
    rec.relative = rel;
    rec.layer = rec.node->Layer();
    if (!body.owner) ApplyMass(body);
    // A static body never moves or wakes, so a change to it has to wake the sleeping bodies around
    // it instead.
    if (b->GetType() == b2_staticBody)
        WakeOverlapping(b);
    else
        Wake(body);
}

// Replaces unusable values in the component by a fallback and does not clamp them: a bounciness of
// 1.5 becomes 0, not 1.
void WorldCore::CheckMaterial(Collider2D& c) {
    auto usable = [&](float& value, float lo, float hi, float fallback, const char* what) {
        if (std::isfinite(value) && value >= lo && value <= hi) return;
        const std::string message = c.TypeName() + ".Material: '" + c.GetNode()->Path() + "': " + what + " " +
                                    Num(value) + " is not usable (" + Num(lo) + " to " + Num(hi) + "); " +
                                    Num(fallback) + " is used";
        if (c.m_lastProblem != message) {
            c.m_lastProblem = message;
            Log::Error(message);
        }
        value = fallback;
    };
    usable(c.m_Friction, 0, 1e6f, 0.4f, "friction");
    usable(c.m_Bounciness, 0, 1, 0, "bounciness");
    usable(c.m_Density, 0, 1e9f, 1, "density");
}

void WorldCore::UpdateMaterial(ColliderRecord& rec) {
    rec.needsMaterial = false;
    if (rec.fixtures.empty()) return;
    Collider2D& c = *rec.collider;
    CheckMaterial(c);
    for (size_t i = 0; i < rec.fixtures.size(); ++i) {
        b2Fixture* f = rec.fixtures[i];
        f->SetFriction(c.m_Friction);
        f->SetRestitution(c.m_Bounciness);
        // The scale from the last build still applies, as the shapes are unchanged; without it the
        // mass would follow the smaller cores.
        const float scale = i < rec.densityScales.size() ? rec.densityScales[i] : 1.0f;
        f->SetDensity(c.m_IsTrigger ? 0.0f : c.m_Density * scale);
    }
    b2Body* b = rec.body->body;
    // Box2D mixes friction and restitution when a contact is made and keeps the result, so
    // contacts that already exist must be told to mix again.
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
        b2Contact* contact = ce->contact;
        if (ColliderOf(contact->GetFixtureA()) == &c || ColliderOf(contact->GetFixtureB()) == &c) {
            contact->ResetFriction();
            contact->ResetRestitution();
        }
    }
    // The new densities reach the body's mass only through this.
    if (!rec.body->owner) ApplyMass(*rec.body);
    if (b->GetType() == b2_staticBody)
        WakeOverlapping(b);
    else
        Wake(*rec.body);
}

void WorldCore::ProcessDirty() {
    // Attaching can only create or drop static bodies and fixtures: no game code runs here, so
    // no record goes away while the list is walked.
    for (int round = 0; round < 4 && !dirty.empty(); ++round) {
        std::vector<ColliderRecord*> list;
        list.swap(dirty);
        for (ColliderRecord* rec : list) {
            // Cleared before the work, so that the record can be queued again while it is being
            // handled.
            rec->queued = false;
            // The widest job comes first: Attach() ends in BuildShape(), which also takes care of
            // the shape and the material, so one branch per record is enough.
            if (rec->needsAttach || !rec->body)
                Attach(*rec);
            else if (rec->needsShape || rec->needsRecreate)
                BuildShape(*rec, !rec->needsRecreate);
            else if (rec->needsMaterial)
                UpdateMaterial(*rec);
        }
    }
}

// Orders bodies by the number of ancestors of their node, so a parent's body comes before those
// below it. A body on a root node has depth 0; one two levels further down has depth 2 and, being
// a Rigidbody2D below another, counts as nested.
void WorldCore::SortBodies() {
    bodiesUnsorted = false;
    std::unordered_set<const Node*> bodyNodes;
    for (auto& b : bodies)
        if (b->rigidbody) bodyNodes.insert(b->node);
    for (auto& b : bodies) {
        b->depth = 0;
        b->nested = false;
        for (const Node* p = b->node->Parent(); p; p = p->Parent()) {
            ++b->depth;
            if (b->rigidbody && bodyNodes.count(p)) b->nested = true;
        }
    }
    // Stable, so bodies of equal depth keep their order.
    std::stable_sort(bodies.begin(), bodies.end(), [](auto& x, auto& y) { return x->depth < y->depth; });
    // RemoveBodyRecord() erases by this index, so it must match the new places.
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->index = i;
}

// Works from the contact list, so it has to run before the contacts are destroyed. Contacts whose
// boxes overlap but whose shapes do not touch are passed over.
void WorldCore::WakeTouching(b2Body* body) {
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next)
        if (ce->contact->IsTouching()) ce->other->SetAwake(true);
}

// Gives the outline of a fixture's piece in body space instead of the smaller core the solver
// uses. Returns false and leaves `out` alone if the fixture has no collider record or is not
// listed in it.
bool OutlineOf(const b2Fixture* f, b2PolygonShape& out) {
    const Collider2D* c = ColliderOf(f);
    const ColliderRecord* rec = c ? WorldCore::RecordOf(*c) : nullptr;
    if (!rec) return false;
    for (size_t i = 0; i < rec->fixtures.size() && i < rec->outlines.size(); ++i) {
        if (rec->fixtures[i] != f) continue;
        const auto& outline = rec->outlines[i];
        out.Set(outline.data(), static_cast<int32>(outline.size()));
        // A b2PolygonShape starts with the solver's skin as its radius, which would reach beyond
        // an outline that is already the true edge.
        out.m_radius = 0;
        return true;
    }
    return false;
}

// Compares broad-phase boxes, which are larger than the shapes, so it may also wake a dynamic body
// that is merely close by.
void WorldCore::WakeOverlapping(b2Body* body) {
    struct Waker : b2QueryCallback {
        const b2Body* self;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* other = f->GetBody();
            if (other != self && other->GetType() == b2_dynamicBody) other->SetAwake(true);
            // Returning true goes on with the search; false would end it at the first fixture.
            return true;
        }
    } waker;
    waker.self = body;
    if (!body->IsEnabled()) return;  // no broad-phase boxes
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world.QueryAABB(&waker, f->GetAABB(i));
}

}  // namespace qv::physics_detail
