// WorldCore: trigger overlaps, found once per fixed step instead of in every Box2D sub-step.
//
// Trigger fixtures stay in Box2D's broad phase (queries still find them), but the contact filter
// keeps Box2D from making contacts for them: a touch area overlaps its neighbours, and Box2D
// would test those thousands of sensor contacts again in each sub-step, while the game hears
// trigger events once per fixed step only. This pass tests them at the end of the step with
// Box2D's own overlap test, under Box2D's rules: fixtures of one body never meet, one of the
// bodies must be dynamic, the layer matrix decides, and a pair changes only while one of its
// bodies is awake and not static.
#include <algorithm>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WorldCore.h"

namespace qv::physics_detail {

namespace {

bool Active(const b2Body* b) { return b->GetType() != b2_staticBody && b->IsAwake(); }

const b2Body* BodyOfRecord(const Collider2D* c) {
    const ColliderRecord* rec = c ? WorldCore::RecordOf(*c) : nullptr;
    return rec && rec->body && !rec->fixtures.empty() ? rec->body->body : nullptr;
}

Rigidbody2D* RigidbodyOf(const Collider2D* c) {
    const ColliderRecord* rec = c ? WorldCore::RecordOf(*c) : nullptr;
    return rec && rec->body ? rec->body->rigidbody : nullptr;
}

/// A fixture child of an active body with its box this step.
struct Piece {
    b2Fixture* fixture;
    int32 child;
    b2AABB box;
};

/// Collects the fixture children whose broad-phase boxes overlap a piece of one active body
/// and that could make a trigger pair with it. One query per body (its pieces' boxes together):
/// walking the tree is what costs, the pieces are few.
struct CandidateQuery {
    const b2BroadPhase& broadPhase;
    const ContactRecorder& filter;
    const b2Body* self;
    const std::vector<Piece>& pieces;
    std::vector<TriggerCandidate>& out;

    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
        b2Fixture* other = proxy->fixture;
        const b2Body* body = other->GetBody();
        if (body == self) return true;
        if (self->GetType() != b2_dynamicBody && body->GetType() != b2_dynamicBody) return true;
        for (const Piece& piece : pieces) {
            if (!piece.fixture->IsSensor() && !other->IsSensor()) continue;
            if (!b2TestOverlap(piece.box, proxy->aabb) || !filter.LayersMeet(piece.fixture, other)) continue;
            // Each fixture pair once, in one order, however many of its bodies are awake.
            TriggerCandidate c{piece.fixture, piece.child, other, proxy->childIndex};
            if (std::less<>()(other, piece.fixture)) {
                std::swap(c.fixtureA, c.fixtureB);
                std::swap(c.childA, c.childB);
            }
            out.push_back(c);
        }
        return true;
    }
};

bool Overlap(const TriggerCandidate& c) {
    return b2TestOverlap(c.fixtureA->GetShape(), c.childA, c.fixtureB->GetShape(), c.childB,
                         c.fixtureA->GetBody()->GetTransform(), c.fixtureB->GetBody()->GetTransform());
}

}  // namespace

bool ContactRecorder::LayersMeet(const b2Fixture* a, const b2Fixture* b) const {
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    const ColliderRecord* ra = ca ? WorldCore::RecordOf(*ca) : nullptr;
    const ColliderRecord* rb = cb ? WorldCore::RecordOf(*cb) : nullptr;
    if (!ra || !rb) return false;
    return (m_core.layerMatrix[ra->layer] & LayerBit(rb->layer)) != 0;
}

void WorldCore::UpdateTriggers() {
    ++triggerStamp;
    candidates.clear();
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    bool anyActive = false;
    std::vector<Piece> pieces;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (!Active(b) || !b->IsEnabled()) continue;
        anyActive = true;
        pieces.clear();
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                Piece piece{f, i, {}};
                f->GetShape()->ComputeAABB(&piece.box, b->GetTransform(), i);
                pieces.push_back(piece);
            }
        }
        if (pieces.empty()) continue;
        b2AABB all = pieces.front().box;
        for (const Piece& piece : pieces) all.Combine(piece.box);
        CandidateQuery query{broadPhase, recorder, b, pieces, candidates};
        broadPhase.Query(&query, all);
    }
    if (!anyActive) return;  // no pair can have changed
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    // Overlapping fixture pairs, counted per pair of colliders.
    for (const TriggerCandidate& c : candidates) {
        if (!Overlap(c)) continue;
        Collider2D* a = ColliderOf(c.fixtureA);
        Collider2D* b = ColliderOf(c.fixtureB);
        if (!a || !b || a == b) continue;
        if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
        const PairKey key{a->InstanceId(), b->InstanceId()};
        auto [it, added] = triggerPairs.try_emplace(key);
        PairState& pair = it->second;
        if (pair.stamp != triggerStamp) {
            pair.stamp = triggerStamp;
            pair.touching = 0;
        }
        ++pair.touching;
        if (!added) continue;
        pair.trigger = true;
        pair.a = a;
        pair.b = b;
        events.push_back({key, EventKind::TriggerEnter, phase, eventOrder++, a, b, RigidbodyOf(a), RigidbodyOf(b), {}});
    }

    // Pairs not seen overlapping end, unless both of their bodies were left alone by the step.
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        PairState& pair = it->second;
        const b2Body* ba = BodyOfRecord(pair.a.Get());
        const b2Body* bb = BodyOfRecord(pair.b.Get());
        const bool held = ba && bb && !Active(ba) && !Active(bb);
        if (pair.stamp == triggerStamp || held) {
            ++it;
            continue;
        }
        events.push_back({it->first, EventKind::TriggerExit, phase, eventOrder++, pair.a, pair.b,
                          RigidbodyOf(pair.a.Get()), RigidbodyOf(pair.b.Get()), pair.info});
        it = triggerPairs.erase(it);
    }
}

void WorldCore::EndTriggerPairsOf(const Collider2D& c) {
    const uint64_t id = c.InstanceId();
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->first.a != id && it->first.b != id) {
            ++it;
            continue;
        }
        const PairState& pair = it->second;
        events.push_back({it->first, EventKind::TriggerExit, phase, eventOrder++, pair.a, pair.b,
                          RigidbodyOf(pair.a.Get()), RigidbodyOf(pair.b.Get()), pair.info});
        it = triggerPairs.erase(it);
    }
}

void WorldCore::EndTriggerPairsOf(const BodyRecord& body) {
    for (const ColliderRecord* c : body.colliders)
        if (c->collider) EndTriggerPairsOf(*c->collider);
}

}  // namespace qv::physics_detail
