#pragma once
// WorldCore: the Box2D side of a PhysicsWorld, shared by the physics components' sources.
// Internal to src/platform/physics (it includes Box2D).
//
// Records: a BodyRecord per Box2D body (one per enabled Rigidbody2D, plus one static body per
// collider that has no rigid body above it) and a ColliderRecord per enabled collider. The
// records hold what the world needs to notice scene changes without notifications from the
// scene: a TransformWatch of the body's node path, and of each child collider's path up to its
// body.

#include <box2d/box2d.h>

#include <compare>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/physics/Collision2D.h"
#include "platform/physics/OverlapMemo.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/TransformWatch.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class Collider2D;
class ITriggerHandler2D;
class Node;
class Rigidbody2D;
class Scene;

namespace physics_detail {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

/// Larger coordinates, sizes and speeds are refused: float precision is gone there and the
/// solver's limits (2 units of travel per step) make them meaningless anyway.
inline constexpr float kMaxCoordinate = 1.0e5f;
inline constexpr float kMaxSpeed = 1.0e5f;
/// A body moving less than this in a sub-step cannot pass through anything unseen: Box2D makes
/// contact points once two polygons' skins (a centimetre each) come within reach, so it is
/// stopped at the next sub-step.
inline constexpr float kSafeTravel = b2_polygonRadius;
/// A frozen body is this much heavier than its mass: nothing it touches can move it.
inline constexpr float kFrozenMassFactor = 1.0e6f;
/// Pieces smaller than this (world units squared) are left out: the solver cannot use them.
inline constexpr float kMinPieceArea = b2_linearSlop * b2_linearSlop;
/// How far a piece's polygon lies inside its outline (see ShapeSkin.h): Box2D's skin less half
/// the overlap its solver leaves between resting bodies, so resting blocks meet on their outlines.
inline constexpr float kSkinInset = b2_polygonRadius - 0.5f * b2_linearSlop;
/// A body at rest moves less than this over a whole rest window: twice Box2D's own sleep
/// tolerances (1 cm/s, 2 degrees/s) applied to the net motion. The window is half as long again
/// as Box2D's time to sleep: a block tipping over from near balance (2 mm past an edge) starts so
/// slowly that half a second does not show it, while its motion grows fast enough that 0.75 s
/// does. Twice the tolerances lets a tall tower that trembles in place at the world's solver
/// settings sleep about 2 s after its last landing; Box2D's own leave it awake for good.
inline constexpr float kRestTime = 1.5f * b2_timeToSleep;
inline constexpr float kRestTolerance = 2.0f;
inline constexpr float kRestDistance = kRestTolerance * b2_linearSleepTolerance * kRestTime;
inline constexpr float kRestAngle = kRestTolerance * b2_angularSleepTolerance * kRestTime;

bool Finite(Vec2 v);
bool Usable(Vec2 position);  ///< finite and within kMaxCoordinate
/// Touching, enabled solid contacts with an awake moving body on one side: the solver's load
/// (a plain world's sensor contacts never reach the solver).
int AwakeTouchingContacts(const b2World& world);
/// Whether a sub-step of `h` seconds of `world` needs Box2D's continuous collision: only when a
/// bullet is awake or some awake body could move farther than kSafeTravel in it.
bool NeedsContinuous(const b2World& world, float h);

struct ColliderRecord;

struct BodyRecord {
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;  ///< null: the static body of `owner`
    Collider2D* owner = nullptr;
    Node* node = nullptr;              ///< the node whose pose the body takes
    TransformWatch watch;              ///< node up to the root
    std::vector<ColliderRecord*> colliders;
    // What the sync needs to skip the colliders when nothing about them can have changed.
    bool collidersChanged = true;      ///< the list changed since childColliders was counted
    size_t childColliders = 0;         ///< colliders on nodes below the body's node
    int nodeLayer = -1;                ///< the layer all colliders on the body's node have
    size_t index = 0;                  ///< in WorldCore::bodies
    int depth = 0;                     ///< ancestors of the node
    bool nested = false;               ///< another rigid body sits above this one
    bool frozen = false;               ///< constraints freeze all
    b2Vec2 frozenPosition{0, 0};
    float frozenAngle = 0;
    uint32_t reported = 0;             ///< pose problems logged (static bodies)
    // Rest tracking (see WorldCore::SettleResting).
    b2Vec2 restPosition{0, 0};         ///< where the current rest window began
    float restAngle = 0;
    float restTime = 0;                ///< seconds the body has stayed within the rest limits
    uint64_t lastAwakeStep = ~0ull;    ///< the last step it was seen awake (none yet)
    uint64_t restVisit = 0;
};

struct ColliderRecord {
    Collider2D* collider = nullptr;
    Node* node = nullptr;
    BodyRecord* body = nullptr;
    std::vector<b2Fixture*> fixtures;
    std::vector<int> vertexCounts;     ///< of each fixture's polygon, for in-place updates
    std::vector<float> densityScales;  ///< of each fixture: outline area over solver polygon area
    std::vector<std::vector<b2Vec2>> outlines;  ///< of each fixture, in the body's frame: what queries test
    TransformWatch watch;              ///< collider node up to the body's node
    Affine2 relative;                  ///< collider node space -> body space of the fixtures
    int layer = 0;
    size_t index = 0;                  ///< in WorldCore::colliders
    bool needsAttach = true;           ///< find its body again
    bool needsShape = false;           ///< rebuild the pieces (in place when they still fit)
    bool needsRecreate = false;        ///< destroy and create the fixtures (trigger flag changed)
    bool needsMaterial = false;        ///< friction, bounciness, density
    bool queued = false;               ///< in WorldCore::dirty
};

/// Two colliders in contact; ids are the colliders' instance ids, a < b.
struct PairKey {
    uint64_t a = 0, b = 0;
    auto operator<=>(const PairKey&) const = default;
};

struct ContactInfo {
    int count = 0;
    Vec2 points[2];
    Vec2 normal;            ///< from collider a towards collider b
    Vec2 relativeVelocity;  ///< b's velocity minus a's
};

struct PairState {
    int touching = 0;  ///< fixture pairs of the two colliders that touch
    uint64_t stamp = 0;  ///< triggers: the trigger pass that last saw them overlap
    bool trigger = false;
    Ref<Collider2D> a, b;
    ContactInfo info;  ///< recorded when the pair began
};

/// Two fixtures of different bodies, one a sensor, whose broad-phase boxes overlap: what the
/// trigger pass tests. fixtureA < fixtureB; the two fixtures alone make a candidate's identity.
struct TriggerCandidate {
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    OverlapMemo memo;  ///< what the trigger pass last found for the two
    /// The two colliders' pair, found when the fixtures last overlapped; good while no trigger
    /// pair has been freed since (WorldCore::triggerPairErasures).
    PairState* pair = nullptr;
    uint64_t pairErasures = 0;

    bool operator==(const TriggerCandidate& o) const { return fixtureA == o.fixtureA && fixtureB == o.fixtureB; }
    std::strong_ordering operator<=>(const TriggerCandidate& o) const {
        if (const auto first = fixtureA <=> o.fixtureA; first != 0) return first;
        return fixtureB <=> o.fixtureB;
    }
};

/// The handler interfaces one dynamic type of component implements (the answer is the type's).
struct HandlerKinds {
    const std::type_info* type = nullptr;
    bool trigger = false;    ///< ITriggerHandler2D
    bool collision = false;  ///< ICollisionHandler2D
};

enum class EventKind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

/// One stay delivery of a dispatch: a handler on `self`'s node hears that `other` still overlaps.
struct StayCall {
    Ref<Component> component;
    ITriggerHandler2D* handler = nullptr;
    Ref<Collider2D> self, other;
};

struct PendingEvent {
    PairKey key;
    EventKind kind = EventKind::CollisionEnter;
    uint64_t phase = 0;  ///< sub-step counter when it happened
    uint64_t order = 0;  ///< arrival, for a stable sort
    Ref<Collider2D> a, b;
    Ref<Rigidbody2D> bodyA, bodyB;
    ContactInfo info;
};

/// Box2D listener and filter: records contacts, never calls game code.
class ContactRecorder : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactRecorder(struct WorldCore& core) : m_core(core) {}
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    /// Keeps resting contacts on their faces (KeepContactOnFace).
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    /// Box2D makes contacts only between solid fixtures whose layers meet; pairs with a trigger
    /// are handed to WorldCore::UpdateTriggers, which tests them once per fixed step.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    /// Whether the layer matrix lets the two fixtures' colliders meet.
    bool LayersMeet(const b2Fixture* a, const b2Fixture* b) const;

private:
    struct WorldCore& m_core;
};

struct WorldCore {
    WorldCore();
    ~WorldCore();

    b2World world{b2Vec2(0.0f, -9.81f)};
    ContactRecorder recorder{*this};
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<ColliderRecord*> dirty;
    bool bodiesUnsorted = false;     ///< re-sort by depth before writing back
    uint32_t layerMatrix[kLayerCount];
    std::map<PairKey, PairState> collisionPairs;
    std::map<PairKey, PairState> triggerPairs;  ///< kept apart: the stays walk only these
    uint64_t triggerStamp = 0;                  ///< trigger passes run
    uint64_t triggerPairErasures = 0;           ///< trigger pairs freed (TriggerCandidate::pair)
    /// triggerPairs in their order, for the stays of each dispatch; rebuilt after pairs come or go.
    std::vector<std::pair<PairKey, PairState*>> triggerOrder;
    bool triggerOrderStale = false;
    std::vector<TriggerCandidate> candidates;   ///< sorted; kept while their boxes overlap
    std::vector<TriggerCandidate> offeredTriggerPairs;  ///< by the broad phase in this step
    uint64_t shapeEpoch = 0;                    ///< fixture shapes changed in place (OverlapMemo)
    int frozenCount = 0;                        ///< bodies with constraints freeze all
    /// The stays of a dispatch, kept while the trigger pairs and the scene's hierarchy (which
    /// covers components added and freed) stay as they were: a sleeping pile hears its stays
    /// every step without the handlers being looked up again.
    std::vector<StayCall> stayCalls;
    Scene* stayScene = nullptr;        ///< the scene of the pairs' colliders when stayCalls was made
    uint64_t stayHierarchyStamp = 0;
    bool stayCallsStale = true;        ///< pairs came or went, or entered pairs were left out
    std::vector<PendingEvent> events;
    std::vector<HandlerKinds> handlerKinds;     ///< of the types met on colliders' nodes (Dispatch)
    uint64_t phase = 0;
    uint64_t eventOrder = 0;
    uint64_t steps = 0;
    uint64_t restStamp = 0;
    std::vector<BodyRecord*> resting;  ///< scratch: bodies at rest this step

    // ---- bodies (Rigidbody2D) -----------------------------------------------------------------
    BodyRecord* AddRigidbody(Rigidbody2D& rb);
    void RemoveRigidbody(Rigidbody2D& rb);
    /// Mass, constraints and the settings of the component, onto its body.
    void ApplyBodySettings(BodyRecord& rec);
    void ApplyMass(BodyRecord& rec);
    /// Moves the body (and writes the node) at once.
    void Teleport(BodyRecord& rec, b2Vec2 position, float angle);

    // ---- colliders ----------------------------------------------------------------------------
    ColliderRecord* AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void MarkDirty(ColliderRecord& rec);
    /// Marks every enabled collider at or below `node` for re-attachment.
    void MarkSubtreeForAttach(Node& node);

    // ---- sync (WorldSync.cpp) -----------------------------------------------------------------
    void Sync();
    /// After the sub-steps: awake bodies' poses into their nodes (world space kept), then every
    /// island whose bodies all stayed at rest for the time to sleep goes to sleep.
    void AfterStep(float dt);
    void HoldFrozenBodies();
    /// physics_detail::NeedsContinuous of this world.
    bool NeedsContinuous(float h) const;
    /// Starts a body's rest window again (it was moved, pushed or changed on purpose).
    static void ResetRest(BodyRecord& rec);
    /// Wakes a moving body on purpose (a static one stays as it is).
    static void Wake(BodyRecord& rec);

    // ---- events (WorldEvents.cpp) -------------------------------------------------------------
    void OnBegin(b2Contact* contact);
    void OnEnd(b2Contact* contact);
    void Dispatch();
    /// Delivers this step's stays (every trigger pair still overlapping, but those in `entered`).
    void DeliverStays(const std::set<PairKey>& entered);

    // ---- triggers (TriggerPass.cpp) -----------------------------------------------------------
    /// After the sub-steps: the trigger pairs that began and ended in this fixed step, queued as
    /// events (Box2D itself makes no contacts for triggers).
    void UpdateTriggers();
    /// Notes a pair of fixtures with a sensor that Box2D's broad phase found overlapping.
    void OfferTriggerPair(b2Fixture* a, b2Fixture* b);
    /// Drops the noted pairs of fixtures that are about to be destroyed.
    void ForgetTriggerPairsOf(const b2Body* body);
    void ForgetTriggerPairsOf(const std::vector<b2Fixture*>& fixtures);
    /// The pair of the candidate's colliders, begun (its enter queued) if new; null when the two
    /// fixtures are not of two colliders.
    PairState* PairOf(TriggerCandidate& c);
    /// Queues a trigger pair's exit and frees it.
    std::map<PairKey, PairState>::iterator EndTriggerPair(std::map<PairKey, PairState>::iterator it);
    /// Ends at once the trigger pairs of a collider whose fixtures go away.
    void EndTriggerPairsOf(const Collider2D& c);
    /// Ends at once the trigger pairs of every collider of a body that goes away or is disabled.
    void EndTriggerPairsOf(const BodyRecord& body);
    /// Delivers at once the queued events of a collider that leaves the world.
    void DeliverEventsOf(const Collider2D& leaving);

    // ---- helpers ------------------------------------------------------------------------------
    /// Wakes the bodies touching `body` (before it or its fixtures go away, so nothing is left
    /// hanging in the air asleep).
    void WakeTouching(b2Body* body);
    /// Wakes dynamic bodies whose shapes' boxes overlap the fixtures of a static body.
    void WakeOverlapping(b2Body* body);
    void DestroyFixtures(ColliderRecord& rec);
    void Detach(ColliderRecord& rec);
    void DestroyBody(BodyRecord& rec);
    Rigidbody2D* FindBodyFor(const Collider2D& c) const;
    static ColliderRecord* RecordOf(const Collider2D& c);

private:
    void Attach(ColliderRecord& rec);
    void BuildShape(ColliderRecord& rec, bool allowInPlace);
    void UpdateMaterial(ColliderRecord& rec);
    /// Friction, bounciness and density within their ranges (logged and replaced when not).
    void CheckMaterial(Collider2D& c);
    void CheckBody(BodyRecord& rec);
    void CheckCollider(ColliderRecord& rec);
    void ProcessDirty();
    BodyRecord* MakeStaticBody(ColliderRecord& rec);
    void RemoveBodyRecord(BodyRecord& rec);
    void SortBodies();
    void TrackRest(BodyRecord& rec, float dt);
    void SleepRestingIslands();
};

/// Pulls the points of a touching polygon contact that lie past the ends of its reference
/// face back onto that face (ContactSupport.cpp).
void KeepContactOnFace(b2Contact& contact);

/// The piece of its collider's outline that a fixture stands for (its polygon without the
/// solver's inset and skin), for queries. False when the fixture has no collider record.
bool OutlineOf(const b2Fixture* f, b2PolygonShape& out);

/// The Collider2D behind a fixture.
inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// Logs a problem of `kind` (a bit) once per owner.
void ReportOnce(uint32_t& reported, uint32_t kind, const std::string& message);

/// Problem kinds (bits of the `reported` masks).
enum Problem : uint32_t {
    kBadPose = 1u << 0,
    kBadVelocity = 1u << 1,
    kBadMass = 1u << 2,
    kBadForce = 1u << 4,
    kBadShape = 1u << 5,
    kBadBodyType = 1u << 6,
    kBadConstraints = 1u << 7,
    kBadGravityScale = 1u << 8,
    kBadLinearDrag = 1u << 9,
    kBadAngularDrag = 1u << 10,
    kSecondBody = 1u << 11,
};

}  // namespace physics_detail
}  // namespace qv
