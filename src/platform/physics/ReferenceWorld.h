#pragma once
// ReferenceWorld: a plain Box2D world holding copies of a PhysicsWorld's bodies (types, poses,
// velocities, sleep states, shapes, materials, masses, triggers as Box2D sensors), stepped as a
// plain Box2D program would step the same scene: the same sub-step rule and iterations (solid
// contacts only count towards the solver budget), forces cleared after the last sub-step,
// continuous collision in the same sub-steps (where a body is fast enough to need it), the
// layer matrix as a contact filter, and a listener that
// counts the sensors' begins and ends. Box2D tests sensor contacts in every sub-step itself;
// PhysicsWorld tests its triggers once per fixed step. No scene, no events delivered.
// Benchmarks step both to measure what the scene layer costs.

#include <memory>

namespace qv {

class PhysicsWorld;

class ReferenceWorld {
public:
    /// What a world holds, to check that a copy matches its source.
    struct Census {
        int bodies = 0;
        int awakeBodies = 0;
        int solidFixtures = 0;
        int sensorFixtures = 0;
        bool operator==(const Census&) const = default;
    };
    static Census CensusOf(PhysicsWorld& world);

    /// Copies `world` as it is now (it is synced first); `world` must outlive the copy.
    explicit ReferenceWorld(PhysicsWorld& world);
    ~ReferenceWorld();
    ReferenceWorld(const ReferenceWorld&) = delete;
    ReferenceWorld& operator=(const ReferenceWorld&) = delete;

    /// One fixed step of `dt` seconds.
    void Step(float dt);
    Census GetCensus() const;
    int BodyCount() const;
    int AwakeBodyCount() const;
    int ContactCount() const;
    /// Sensor contacts whose shapes overlap now (a trigger pair, for single-piece colliders).
    int SensorOverlapCount() const;
    /// The sub-steps the last step ran (0 before the first).
    int LastSubSteps() const;
    void SetAllowSleeping(bool allow);
    /// Puts every moving body to sleep (its contacts stay as they are).
    void SleepAll();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace qv
