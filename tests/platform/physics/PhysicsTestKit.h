#pragma once
// Helpers for the physics tests: building bodies and grounds in a harness scene, stepping the
// world, and a component that records every contact event it receives.

#include <cmath>
#include <string>
#include <vector>

#include "harness/TestHarness.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv::test {

/// A node with a dynamic body and a box of `size` at `position` (under `parent` if given).
inline Rigidbody2D* AddBox(Scene& scene, const std::string& name, Vec2 position, Vec2 size,
                           Node* parent = nullptr) {
    Node* n = scene.CreateNode(name, parent);
    n->SetPosition({position.x, position.y, 0});
    auto* rb = n->AddComponent<Rigidbody2D>();
    n->AddComponent<BoxCollider2D>()->SetSize(size);
    return rb;
}

/// A static box collider (no body above it) whose top edge is at y = `top`.
inline BoxCollider2D* AddGround(Scene& scene, float top = 0, float width = 100, const std::string& tag = "Ground") {
    Node* n = scene.CreateNode("Ground");
    n->SetTag(tag);
    n->SetPosition({0, top - 0.5f, 0});
    auto* box = n->AddComponent<BoxCollider2D>();
    box->SetSize({width, 1});
    return box;
}

/// Runs `count` fixed steps of the scene's world directly (step, then events), without frames.
inline void StepWorld(Scene& scene, int count, float dt = 0.02f) {
    auto& world = PhysicsWorld::Of(scene);
    for (int i = 0; i < count; ++i) {
        world.StepPhysics(dt);
        world.DispatchPhysicsEvents();
    }
}

inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

/// Records each contact event as "label.Event(otherNode)"; collisions keep their data too.
class ContactLog : public Component, public ICollisionHandler2D, public ITriggerHandler2D {
public:
    std::string label = "log";
    std::vector<std::string>* sink = nullptr;  ///< shared list; own list when null
    std::vector<std::string> events;
    std::vector<Collision2D> enters, exits;  ///< their pointers are only good while the objects live
    std::vector<std::string> otherTags;  ///< BodyTag of the other side, per event
    bool recordStays = true;

    void OnCollisionEnter2D(const Collision2D& c) override {
        enters.push_back(c);
        Add("CollisionEnter", *c.otherCollider, c.OtherTag());
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        exits.push_back(c);
        Add("CollisionExit", *c.otherCollider, c.OtherTag());
    }
    void OnTriggerEnter2D(Collider2D& other) override { Add("TriggerEnter", other, BodyTag(other)); }
    void OnTriggerStay2D(Collider2D& other) override {
        if (recordStays) Add("TriggerStay", other, BodyTag(other));
    }
    void OnTriggerExit2D(Collider2D& other) override { Add("TriggerExit", other, BodyTag(other)); }

    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : events) n += e.rfind(label + "." + what, 0) == 0;
        return n;
    }

private:
    void Add(const std::string& what, Collider2D& other, const std::string& tag) {
        const std::string line = label + "." + what + "(" + other.GetNode()->Name() + ")";
        events.push_back(line);
        otherTags.push_back(tag);
        if (sink) sink->push_back(line);
    }
};

inline ContactLog* AddLog(Node* node, const std::string& label, std::vector<std::string>* sink = nullptr) {
    auto* log = node->AddComponent<ContactLog>();
    log->label = label;
    log->sink = sink;
    return log;
}

}  // namespace qv::test
