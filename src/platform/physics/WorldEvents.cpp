// WorldCore: contacts. Box2D's callbacks only record collisions (per pair of colliders, however
// many fixtures each has; triggers: TriggerPass.cpp); Dispatch delivers after the step.
#include <algorithm>
#include <exception>
#include <set>
#include <type_traits>
#include <typeinfo>

#include "platform/app/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WorldCore.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv::physics_detail {

// ---- recording (inside the step) -----------------------------------------------------------

void ContactRecorder::BeginContact(b2Contact* contact) { m_core.OnBegin(contact); }
void ContactRecorder::EndContact(b2Contact* contact) { m_core.OnEnd(contact); }
void ContactRecorder::PreSolve(b2Contact* contact, const b2Manifold*) { KeepContactOnFace(*contact); }

bool ContactRecorder::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (!a->IsSensor() && !b->IsSensor()) return LayersMeet(a, b);
    m_core.OfferTriggerPair(a, b);
    return false;
}

namespace {

struct Sides {
    Collider2D* first;  ///< the older collider (smaller id)
    Collider2D* second;
    bool swapped;       ///< fixture A belongs to `second`
};

Sides Order(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a && b && a->InstanceId() > b->InstanceId()) return {b, a, true};
    return {a, b, false};
}

Rigidbody2D* BodyOf(const Collider2D* c) {
    const ColliderRecord* rec = WorldCore::RecordOf(*c);
    return rec && rec->body ? rec->body->rigidbody : nullptr;
}

}  // namespace

void WorldCore::OnBegin(b2Contact* contact) {
    const Sides s = Order(contact);
    if (!s.first || !s.second || s.first == s.second) return;
    const PairKey key{s.first->InstanceId(), s.second->InstanceId()};
    PairState& pair = collisionPairs[key];
    if (pair.touching++ > 0) return;
    pair.a = s.first;
    pair.b = s.second;
    ContactInfo info;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    info.count = std::min(contact->GetManifold()->pointCount, 2);
    for (int i = 0; i < info.count; ++i) info.points[i] = FromB2(wm.points[i]);
    info.normal = FromB2(s.swapped ? -wm.normal : wm.normal);
    const b2Vec2 at = info.count > 0 ? wm.points[0] : contact->GetFixtureA()->GetBody()->GetPosition();
    b2Body* bodyFirst = (s.swapped ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
    b2Body* bodySecond = (s.swapped ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    info.relativeVelocity =
        FromB2(bodySecond->GetLinearVelocityFromWorldPoint(at) - bodyFirst->GetLinearVelocityFromWorldPoint(at));
    pair.info = info;
    events.push_back({key, EventKind::CollisionEnter, phase, eventOrder++,
                      s.first, s.second, BodyOf(s.first), BodyOf(s.second), info});
}

void WorldCore::OnEnd(b2Contact* contact) {
    const Sides s = Order(contact);
    if (!s.first || !s.second || s.first == s.second) return;
    const PairKey key{s.first->InstanceId(), s.second->InstanceId()};
    auto it = collisionPairs.find(key);
    if (it == collisionPairs.end()) return;
    if (--it->second.touching > 0) return;
    const PairState& pair = it->second;
    events.push_back({key, EventKind::CollisionExit, phase, eventOrder++,
                      pair.a, pair.b, BodyOf(s.first), BodyOf(s.second), pair.info});
    collisionPairs.erase(it);
}

// ---- delivery (after the step) -------------------------------------------------------------

namespace {

const char* StepName(EventKind kind, bool stay) {
    if (stay) return "OnTriggerStay2D";
    switch (kind) {
        case EventKind::CollisionEnter: return "OnCollisionEnter2D";
        case EventKind::CollisionExit: return "OnCollisionExit2D";
        case EventKind::TriggerEnter: return "OnTriggerEnter2D";
        case EventKind::TriggerExit: return "OnTriggerExit2D";
    }
    return "?";
}

/// Whether a component implements `Handler`: dynamic_cast asks once per dynamic type. Stays
/// reach every overlapping pair each step, and most components on a collider's node handle
/// nothing: their failed casts would walk the type's bases every time. A world meets few types.
template <class Handler>
bool Implements(std::vector<HandlerKinds>& known, Component& c) {
    const std::type_info* type = &typeid(c);
    auto it = std::find_if(known.begin(), known.end(), [type](const HandlerKinds& k) { return k.type == type; });
    if (it == known.end())
        it = known.insert(known.end(), {type, dynamic_cast<ITriggerHandler2D*>(&c) != nullptr,
                                        dynamic_cast<ICollisionHandler2D*>(&c) != nullptr});
    if constexpr (std::is_same_v<Handler, ITriggerHandler2D>)
        return it->trigger;
    else
        return it->collision;
}

/// Calls `fn` for every component on the collider's node that implements `Handler`, logging
/// (not passing on) what a handler throws.
template <class Handler, class Fn>
void ForEachHandler(std::vector<HandlerKinds>& known, Collider2D& self, const char* step, Fn&& fn) {
    Node* node = self.GetNode();
    if (!node || !self.IsActiveAndEnabled()) return;
    // Chosen before the first call: a handler may add components. Each component is cast once
    // (stay events reach every overlapping pair each step).
    struct Chosen {
        Component* component;
        Handler* handler;
    };
    Chosen few[8];
    std::vector<Chosen> many;
    size_t count = 0;
    for (auto& c : node->Components()) {
        if (c->IsBeingDestroyed() || !Implements<Handler>(known, *c)) continue;
        auto* handler = dynamic_cast<Handler*>(c.get());
        if (!handler) continue;
        if (count < 8) few[count] = {c.get(), handler};
        else many.push_back({c.get(), handler});
        ++count;
    }
    for (size_t i = 0; i < count; ++i) {
        const Chosen& chosen = i < 8 ? few[i] : many[i - 8];
        try {
            fn(*chosen.handler);
        } catch (const std::exception& e) {
            Log::Exception(chosen.component->TypeName() + "." + step + ": " + e.what());
        } catch (...) {
            Log::Exception(chosen.component->TypeName() + "." + step + ": unknown exception");
        }
    }
}

void DeliverCollision(std::vector<HandlerKinds>& known, const PendingEvent& ev, bool enter) {
    Collider2D* a = ev.a.Get();
    Collider2D* b = ev.b.Get();
    if (!a || !b) return;
    const char* step = StepName(ev.kind, false);
    for (int side = 0; side < 2; ++side) {
        Collision2D col;
        col.collider = side == 0 ? a : b;
        col.otherCollider = side == 0 ? b : a;
        col.rigidbody = (side == 0 ? ev.bodyA : ev.bodyB).Get();
        col.otherRigidbody = (side == 0 ? ev.bodyB : ev.bodyA).Get();
        col.contactCount = ev.info.count;
        col.points[0] = ev.info.points[0];
        col.points[1] = ev.info.points[1];
        col.point = ev.info.points[0];
        // The recorded normal points from a to b: towards b, i.e. from a (the other) to b.
        col.normal = side == 0 ? ev.info.normal * -1.0f : ev.info.normal;
        col.relativeVelocity = side == 0 ? ev.info.relativeVelocity : ev.info.relativeVelocity * -1.0f;
        ForEachHandler<ICollisionHandler2D>(known, *col.collider, step, [&](ICollisionHandler2D& h) {
            if (enter)
                h.OnCollisionEnter2D(col);
            else
                h.OnCollisionExit2D(col);
        });
    }
}

enum class TriggerStep { Enter, Stay, Exit };

void DeliverTrigger(std::vector<HandlerKinds>& known, Collider2D* a, Collider2D* b, TriggerStep what,
                    const char* step) {
    if (!a || !b) return;
    for (int side = 0; side < 2; ++side) {
        Collider2D& self = side == 0 ? *a : *b;
        Collider2D& other = side == 0 ? *b : *a;
        ForEachHandler<ITriggerHandler2D>(known, self, step, [&](ITriggerHandler2D& h) {
            switch (what) {
                case TriggerStep::Enter: h.OnTriggerEnter2D(other); break;
                case TriggerStep::Stay: h.OnTriggerStay2D(other); break;
                case TriggerStep::Exit: h.OnTriggerExit2D(other); break;
            }
        });
    }
}

bool IsEnter(EventKind k) { return k == EventKind::CollisionEnter || k == EventKind::TriggerEnter; }
bool IsTrigger(EventKind k) { return k == EventKind::TriggerEnter || k == EventKind::TriggerExit; }

void Deliver(std::vector<HandlerKinds>& known, const PendingEvent& ev) {
    switch (ev.kind) {
        case EventKind::CollisionEnter: DeliverCollision(known, ev, true); break;
        case EventKind::CollisionExit: DeliverCollision(known, ev, false); break;
        case EventKind::TriggerEnter:
            DeliverTrigger(known, ev.a.Get(), ev.b.Get(), TriggerStep::Enter, StepName(ev.kind, false));
            break;
        case EventKind::TriggerExit:
            DeliverTrigger(known, ev.a.Get(), ev.b.Get(), TriggerStep::Exit, StepName(ev.kind, false));
            break;
    }
}

}  // namespace

// A collider leaving the world (disabled, deactivated, destroyed) will not touch anything again,
// and it may be freed before the next dispatch: the other sides hear its ends now, while both
// still exist. Its own handlers hear nothing (it is disabled already).
void WorldCore::DeliverEventsOf(const Collider2D& leaving) {
    const uint64_t id = leaving.InstanceId();
    std::vector<PendingEvent> now;
    for (size_t i = 0; i < events.size();) {
        if (events[i].key.a == id || events[i].key.b == id) {
            now.push_back(std::move(events[i]));
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (const PendingEvent& ev : now) Deliver(handlerKinds, ev);  // handlers may remove more colliders
}

void WorldCore::Dispatch() {
    std::vector<PendingEvent> batch;
    batch.swap(events);
    std::stable_sort(batch.begin(), batch.end(), [](const PendingEvent& x, const PendingEvent& y) {
        return x.phase < y.phase || (x.phase == y.phase && x.key < y.key);
    });
    // An exit followed by an enter of the same pair in one batch: it never stopped touching as
    // far as a fixed step can tell (a rebuilt shape, a re-typed body). Neither is reported.
    std::vector<bool> dropped(batch.size(), false);
    std::map<PairKey, size_t> lastKept;
    for (size_t i = 0; i < batch.size(); ++i) {
        auto it = lastKept.find(batch[i].key);
        const bool resumes = it != lastKept.end() && IsEnter(batch[i].kind) && !IsEnter(batch[it->second].kind) &&
                             IsTrigger(batch[i].kind) == IsTrigger(batch[it->second].kind);
        if (resumes) {
            dropped[i] = dropped[it->second] = true;
            lastKept.erase(it);
            continue;
        }
        lastKept[batch[i].key] = i;
    }
    std::set<PairKey> enteredNow;
    for (size_t i = 0; i < batch.size(); ++i) {
        if (dropped[i]) continue;
        if (batch[i].kind == EventKind::TriggerEnter) enteredNow.insert(batch[i].key);
        Deliver(handlerKinds, batch[i]);
    }
    DeliverStays(enteredNow);
}

void WorldCore::DeliverStays(const std::set<PairKey>& entered) {
    if (triggerOrderStale) {
        triggerOrder.clear();
        for (auto& [key, pair] : triggerPairs) triggerOrder.emplace_back(key, &pair);
        triggerOrderStale = false;
        stayCallsStale = true;
    }
    if (!stayCallsStale && (!stayScene || stayScene->HierarchyStamp() != stayHierarchyStamp)) stayCallsStale = true;
    if (stayCallsStale) {
        // Each side's handlers, in the order of the pairs and of the components on the nodes.
        stayCalls.clear();
        stayScene = nullptr;
        for (const auto& [key, pair] : triggerOrder) {
            if (pair->touching <= 0 || entered.count(key)) continue;
            Collider2D* a = pair->a.Get();
            Collider2D* b = pair->b.Get();
            if (!a || !b) continue;
            for (Collider2D* self : {a, b}) {
                Node* node = self->GetNode();
                if (!node) continue;
                if (!stayScene) stayScene = node->GetScene();
                for (auto& c : node->Components()) {
                    if (!Implements<ITriggerHandler2D>(handlerKinds, *c)) continue;
                    if (auto* handler = dynamic_cast<ITriggerHandler2D*>(c.get()))
                        stayCalls.push_back({c.get(), handler, self, self == a ? b : a});
                }
            }
        }
        stayHierarchyStamp = stayScene ? stayScene->HierarchyStamp() : 0;
        stayCallsStale = !entered.empty();  // the pairs entered now stay from the next step on
    }
    // Handlers may end pairs, add or free components: the list is only rebuilt at the next
    // dispatch, and each call checks that its objects still live.
    for (size_t i = 0; i < stayCalls.size(); ++i) {
        const StayCall& call = stayCalls[i];
        Component* component = call.component.Get();
        Collider2D* self = call.self.Get();
        Collider2D* other = call.other.Get();
        if (!component || !self || !other || component->IsBeingDestroyed() || !self->IsActiveAndEnabled()) continue;
        try {
            call.handler->OnTriggerStay2D(*other);
        } catch (const std::exception& e) {
            Log::Exception(component->TypeName() + ".OnTriggerStay2D: " + e.what());
        } catch (...) {
            Log::Exception(component->TypeName() + ".OnTriggerStay2D: unknown exception");
        }
    }
}

}  // namespace qv::physics_detail
