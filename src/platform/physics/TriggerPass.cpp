// WorldCore: trigger overlaps, found once per fixed step instead of in every Box2D sub-step.
//
// Trigger fixtures stay in Box2D's broad phase (queries still find them), but the contact filter
// keeps Box2D from making contacts for them: a touch area overlaps its neighbours, and Box2D
// would test those thousands of sensor contacts again in each sub-step, while the game hears
// trigger events once per fixed step only. The filter notes each trigger pair the broad phase
// offers (Box2D offers a pair when one of its boxes moves, only across bodies and with one body
// dynamic); this pass keeps the pairs whose boxes still overlap, as Box2D keeps its contacts,
// and tests them with Box2D's own overlap test at the end of the step, unless their bodies have
// moved too little since the last test to change its answer (OverlapMemo.h). A pair changes only
// while one of its bodies is awake and not static; the layer matrix decides, as for contacts.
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

/// Whether both bodies of a pair were left alone by the step (so it stands as it was).
bool Held(const PairState& pair) {
    const b2Body* ba = BodyOfRecord(pair.a.Get());
    const b2Body* bb = BodyOfRecord(pair.b.Get());
    return ba && bb && !Active(ba) && !Active(bb);
}

Rigidbody2D* RigidbodyOf(const Collider2D* c) {
    const ColliderRecord* rec = c ? WorldCore::RecordOf(*c) : nullptr;
    return rec && rec->body ? rec->body->rigidbody : nullptr;
}

/// The broad-phase proxy of a fixture's child: GetAABB hands out the first member of it.
int32 ProxyId(const b2Fixture* f, int32 child) {
    return reinterpret_cast<const b2FixtureProxy*>(&f->GetAABB(child))->proxyId;
}

/// Whether some child of one fixture has a broad-phase box overlapping one of the other's: the
/// test by which Box2D keeps a contact (the boxes it offers pairs by, larger than the shapes).
bool BoxesOverlap(const b2BroadPhase& broadPhase, const b2Fixture* a, const b2Fixture* b) {
    for (int32 i = 0; i < a->GetShape()->GetChildCount(); ++i)
        for (int32 j = 0; j < b->GetShape()->GetChildCount(); ++j)
            if (broadPhase.TestOverlap(ProxyId(a, i), ProxyId(b, j))) return true;
    return false;
}

}  // namespace

void WorldCore::OfferTriggerPair(b2Fixture* a, b2Fixture* b) {
    if (std::less<>()(b, a)) std::swap(a, b);
    offeredTriggerPairs.push_back({a, b, {}});
}

void WorldCore::ForgetTriggerPairsOf(const b2Body* body) {
    auto of = [body](const TriggerCandidate& c) {
        return c.fixtureA->GetBody() == body || c.fixtureB->GetBody() == body;
    };
    std::erase_if(candidates, of);
    std::erase_if(offeredTriggerPairs, of);
}

void WorldCore::ForgetTriggerPairsOf(const std::vector<b2Fixture*>& fixtures) {
    auto of = [&fixtures](const TriggerCandidate& c) {
        return std::find(fixtures.begin(), fixtures.end(), c.fixtureA) != fixtures.end() ||
               std::find(fixtures.begin(), fixtures.end(), c.fixtureB) != fixtures.end();
    };
    std::erase_if(candidates, of);
    std::erase_if(offeredTriggerPairs, of);
}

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
    if (!offeredTriggerPairs.empty()) {
        const auto middle = static_cast<std::ptrdiff_t>(candidates.size());
        candidates.insert(candidates.end(), offeredTriggerPairs.begin(), offeredTriggerPairs.end());
        offeredTriggerPairs.clear();
        std::sort(candidates.begin() + middle, candidates.end());
        std::inplace_merge(candidates.begin(), candidates.begin() + middle, candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    bool anyActive = false;
    size_t kept = 0;
    size_t seen = 0;  // pairs found overlapping
    auto keep = [&](TriggerCandidate& c) -> TriggerCandidate& {  // compacts in place, memo and all
        TriggerCandidate& slot = candidates[kept++];
        if (&slot != &c) slot = c;
        return slot;
    };
    for (TriggerCandidate& each : candidates) {
        const b2Body* ba = each.fixtureA->GetBody();
        const b2Body* bb = each.fixtureB->GetBody();
        if (!Active(ba) && !Active(bb)) {  // left alone by the step: as it was
            keep(each);
            continue;
        }
        anyActive = true;
        if (!ba->IsEnabled() || !bb->IsEnabled() || !BoxesOverlap(broadPhase, each.fixtureA, each.fixtureB))
            continue;  // apart
        TriggerCandidate& c = keep(each);
        if (!recorder.LayersMeet(c.fixtureA, c.fixtureB) ||
            !c.memo.ShapesOverlap(*c.fixtureA, *c.fixtureB, shapeEpoch))
            continue;
        PairState* pair = PairOf(c);
        if (!pair) continue;
        if (pair->stamp != triggerStamp) {
            pair->stamp = triggerStamp;
            pair->touching = 0;
            ++seen;
        }
        ++pair->touching;
    }
    candidates.resize(kept);
    if (!anyActive) return;                   // no pair can have changed
    if (seen == triggerPairs.size()) return;  // every pair still overlaps

    // Pairs not seen overlapping end, unless both of their bodies were left alone by the step.
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->second.stamp == triggerStamp || Held(it->second))
            ++it;
        else
            it = EndTriggerPair(it);
    }
}

PairState* WorldCore::PairOf(TriggerCandidate& c) {
    if (c.pair && c.pairErasures == triggerPairErasures) return c.pair;  // no pair was freed since
    Collider2D* a = ColliderOf(c.fixtureA);
    Collider2D* b = ColliderOf(c.fixtureB);
    if (!a || !b || a == b) return nullptr;
    if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
    const PairKey key{a->InstanceId(), b->InstanceId()};
    auto [it, added] = triggerPairs.try_emplace(key);
    PairState& pair = it->second;
    if (added) {
        triggerOrderStale = true;
        pair.trigger = true;
        pair.a = a;
        pair.b = b;
        events.push_back({key, EventKind::TriggerEnter, phase, eventOrder++, a, b, RigidbodyOf(a), RigidbodyOf(b), {}});
    }
    c.pair = &pair;
    c.pairErasures = triggerPairErasures;
    return &pair;
}

std::map<PairKey, PairState>::iterator WorldCore::EndTriggerPair(std::map<PairKey, PairState>::iterator it) {
    const PairState& pair = it->second;
    events.push_back({it->first, EventKind::TriggerExit, phase, eventOrder++, pair.a, pair.b,
                      RigidbodyOf(pair.a.Get()), RigidbodyOf(pair.b.Get()), pair.info});
    ++triggerPairErasures;
    triggerOrderStale = true;
    return triggerPairs.erase(it);
}

void WorldCore::EndTriggerPairsOf(const Collider2D& c) {
    const uint64_t id = c.InstanceId();
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->first.a == id || it->first.b == id)
            it = EndTriggerPair(it);
        else
            ++it;
    }
}

void WorldCore::EndTriggerPairsOf(const BodyRecord& body) {
    for (const ColliderRecord* c : body.colliders)
        if (c->collider) EndTriggerPairsOf(*c->collider);
}

}  // namespace qv::physics_detail
