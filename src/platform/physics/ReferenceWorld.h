#pragma once
// ReferenceWorld: a plain Box2D world holding copies of a PhysicsWorld's bodies (types, poses,
// velocities, sleep states, shapes, materials, masses), stepped exactly as PhysicsWorld steps
// its own: the same sub-step rule and iterations, forces cleared after the last sub-step, but with
// Box2D's continuous collision in every sub-step (PhysicsWorld skips it in sub-steps where no
// body is fast enough to need it). It has no listener, no filter and no scene. Benchmarks step both to measure what the scene layer costs.

#include <memory>

namespace qv {

class PhysicsWorld;

class ReferenceWorld {
public:
    /// Copies `world` as it is now (it is synced first); `world` must outlive the copy.
    explicit ReferenceWorld(PhysicsWorld& world);
    ~ReferenceWorld();
    ReferenceWorld(const ReferenceWorld&) = delete;
    ReferenceWorld& operator=(const ReferenceWorld&) = delete;

    /// One fixed step of `dt` seconds.
    void Step(float dt);
    int BodyCount() const;
    int AwakeBodyCount() const;
    int ContactCount() const;
    void SetAllowSleeping(bool allow);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace qv
