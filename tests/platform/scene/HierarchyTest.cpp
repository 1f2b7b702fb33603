// Placement, parenting, sibling order and look-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "Recorder.h"

namespace qv::test {
namespace {

// Allowed error for placements, which pass through float rotations and scales and so seldom come
// out exact.
constexpr float kEps = 1e-4f;

// Checks each axis by itself, so a failure names the one that is off.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

TEST(TransformTest, WorldPlacementComposesUpTheChain) {
    TestHarness h;
    Node* parent = h.GetScene().CreateNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(90);
    parent->SetLocalScale({2, 2, 1});
    Node* child = h.GetScene().CreateNode("child", parent);
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalRotation(15);
    ExpectNear(child->Position(), {10, 2, 0});  // (1,0) scaled by 2, turned 90 degrees
    // Rotations add up along the chain: 90 + 15 = 105.
    EXPECT_NEAR(child->Rotation(), 105, kEps);
    ExpectNear(child->LossyScale(), {2, 2, 1});

    child->SetPosition({10, 4, 0});
    // Setting a world position solves for the local one: (10, 4) is (0, 4) away from the parent,
    // turned back by 90 degrees it is (4, 0), and divided by the scale 2 it is (2, 0).
    ExpectNear(child->LocalPosition(), {2, 0, 0});
    child->SetRotation(0);
    // To face 0 degrees in the world, the child has to cancel its parent's 90.
    EXPECT_NEAR(child->LocalRotation(), -90, kEps);
    const Vec2 back = child->InverseTransformPoint(child->TransformPoint({0.5f, 0.25f}));
    EXPECT_NEAR(back.x, 0.5f, kEps);
    EXPECT_NEAR(back.y, 0.25f, kEps);
}

TEST(TransformTest, ReparentKeepsOrResetsPlacementAsAsked) {
    TestHarness h;
    Node* pool = h.GetScene().CreateNode("pool");
    pool->SetLocalPosition({5, 5, 0});
    pool->SetLocalScale({0.5f, 0.5f, 1});
    Node* block = h.GetScene().CreateNode("block");
    block->SetLocalPosition({1, 2, 0});
    block->SetLocalRotation(30);

    block->SetParent(pool, true);  // keeps where it is in the world
    ExpectNear(block->Position(), {1, 2, 0});
    EXPECT_NEAR(block->Rotation(), 30, kEps);
    ExpectNear(block->LossyScale(), {1, 1, 1});

    block->SetParent(nullptr, false);  // keeps its local values
    // These are the local values that the first move worked out: (1 - 5) / 0.5 = -8, (2 - 5) / 0.5
    // = -6, and a scale of 1 / 0.5 = 2. Without a parent they now apply directly to the world.
    ExpectNear(block->LocalPosition(), {-8, -6, 0});
    ExpectNear(block->LocalScale(), {2, 2, 1});
}

TEST(HierarchyTest, SiblingOrder) {
    TestHarness h;
    Node* p = h.GetScene().CreateNode("p");
    for (const char* n : {"a", "b", "c"}) h.GetScene().CreateNode(n, p);
    // Joins the children's names in their present order. The moves below build on each other, so
    // every expected string starts from the one before.
    auto order = [p] {
        std::string s;
        for (auto& c : p->Children()) s += c->Name();
        return s;
    };
    p->Find("c")->SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    p->Find("c")->SetAsLastSibling();
    EXPECT_EQ(order(), "abc");
    // The index is the place the node has afterwards: "a" leaves the front of "abc" and ends up at
    // index 1, giving "bac".
    p->Find("a")->SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    p->Find("a")->SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(order(), "bca");
    EXPECT_EQ(p->Find("c")->SiblingIndex(), 1u);
}

TEST(HierarchyTest, ReparentIntoOwnSubtreeIsRefused) {
    TestHarness h;
    Node* a = h.GetScene().CreateNode("a");
    Node* b = h.GetScene().CreateNode("b", a);
    LogCapture log;
    // "b" is a child of "a", so this would close a loop. The call changes neither parent link and
    // logs one error.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(log.CountOfType(LogType::Error), 1);
}

TEST(LookupTest, SceneLookupsSeeActiveNodesPathLookupsSeeAll) {
    TestHarness h;
    Scene& s = h.GetScene();
    Node* canvas = s.CreateNode("Canvas");
    Node* popup = s.CreateNode("Popup", canvas);
    Node* mask = s.CreateNode("Mask", popup);
    mask->SetTag("Wall");
    Node* hidden = s.CreateNode("Hidden", canvas);
    hidden->SetTag("Wall");
    // "Hidden" carries the same tag and component as "Mask", so being inactive is what separates
    // them in the searches below.
    hidden->SetActive(false);
    AddRecorder(mask, "m");
    AddRecorder(hidden, "h");

    EXPECT_EQ(s.Find("Mask"), mask);
    EXPECT_EQ(s.Find("Canvas/Popup/Mask"), mask);
    // A search through the scene skips inactive nodes, while the search from a node two lines
    // further down finds the same one.
    EXPECT_EQ(s.Find("Hidden"), nullptr);
    EXPECT_EQ(canvas->Find("Hidden"), hidden);
    EXPECT_EQ(canvas->Find("Popup/Nope"), nullptr);
    EXPECT_EQ(s.FindWithTag("Wall"), mask);
    EXPECT_EQ(s.FindAllWithTag("Wall").size(), 1u);
    EXPECT_EQ(s.FindObjectsOfType<Recorder>().size(), 1u);
    // The argument true includes inactive nodes, so both recorders are counted here, against one
    // in the scene's search above.
    EXPECT_EQ(canvas->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search upwards starts at the node itself, not at its parent.
    EXPECT_EQ(mask->GetComponentInParent<Recorder>(), mask->GetComponent<Recorder>());
    EXPECT_EQ(mask->Path(), "Canvas/Popup/Mask");
}

TEST(HandleTest, RefsAnswerUntilTheEndOfTheFrameThenReadNull) {
    TestHarness h;
    Node* node = h.GetScene().CreateNode("n");
    Recorder* r = AddRecorder(node, "r");
    Ref<Node> nodeRef = node;
    Ref<Recorder> compRef = r;
    // Destroy only marks the node. It is removed at the end of the frame, so the plain pointer may
    // still be used until the step below.
    h.GetScene().Destroy(node);
    EXPECT_EQ(nodeRef.Get(), node);  // still there in this frame
    EXPECT_TRUE(node->IsBeingDestroyed());
    EXPECT_EQ(h.GetScene().Find("n"), nullptr);  // but no longer found
    h.StepFrames(1);
    EXPECT_FALSE(nodeRef);
    // Destroying a node takes its components along, so references to them read null as well.
    EXPECT_FALSE(compRef);
    EXPECT_TRUE(nodeRef.IsDestroyed());
    // A reference that was never set is empty too, but does not count as destroyed; IsDestroyed
    // tells the two apart.
    EXPECT_FALSE(Ref<Node>().IsDestroyed());
    // A new object in the freed slot is not mistaken for the old one.
    Node* fresh = h.GetScene().CreateNode("fresh");
    EXPECT_FALSE(nodeRef);
    EXPECT_NE(fresh->InstanceId(), 0u);
}

TEST(HandleTest, DelayedDestroyWaitsForScaledTime) {
    TestHarness h;
    Node* node = h.GetScene().CreateNode("effect");
    Ref<Node> ref = node;
    h.GetScene().GetClock().timeScale = 2;
    h.GetScene().Destroy(node, 1.0f);
    // With time running at double speed, the one second of delay passes in half a real second,
    // about 30 steps. The node must be there after 29 and gone after 31, which leaves the exact
    // step open.
    h.StepFrames(29);
    EXPECT_TRUE(ref);
    h.StepFrames(2);
    EXPECT_FALSE(ref);
}

TEST(HandleTest, DestroyDuringTearDownJoinsTheSameFlush) {
    TestHarness h;
    Node* other = h.GetScene().CreateNode("other");
    struct Chain : Component {
        Ref<Node> next;
        // Asks for another destruction while the scene is already removing this node.
        void OnDestroy() override { GetScene()->Destroy(next.Get()); }
    };
    Node* first = h.GetScene().CreateNode("first");
    first->AddComponent<Chain>()->next = other;
    Ref<Node> otherRef = other;
    h.GetScene().Destroy(first);
    // One step has to remove both nodes, though the second was requested only during the removal
    // of the first.
    h.StepFrames(1);
    EXPECT_FALSE(otherRef);
    EXPECT_TRUE(h.GetScene().Roots().empty());
}

TEST(HandleTest, PersistentRootsSurviveASceneChange) {
    TestHarness h;
    Node* manager = h.GetScene().CreateNode("GameManager");
    manager->SetPersistent(true);
    h.GetScene().CreateNode("Level");
    h.GetScene().DestroyNonPersistentRoots();
    // The roots are removed at the end of a frame, so one has to run before they are counted.
    h.StepFrames(1);
    ASSERT_EQ(h.GetScene().Roots().size(), 1u);
    EXPECT_EQ(h.GetScene().Roots()[0]->Name(), "GameManager");
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(FrameServiceTest, AServiceAddedDuringAStepJoinsTheSameFrame) {
    // Services made on first use (tweens, physics) may appear in the middle of a frame.
    struct Counting : FrameService {
        int renders = 0;
        void Render() override { ++renders; }
    };
    struct Spawning : FrameService {
        Scene* scene = nullptr;
        Counting* made = nullptr;
        void PollEvents() override {
            // Keeps the adding to the first frame; without it every frame would add another 64.
            if (made) return;
            // Adds many services at once while the frame is going through them, so a walk that
            // breaks when the list grows has a good chance of showing it.
            for (int i = 0; i < 64; ++i) made = scene->AddService(std::make_unique<Counting>());
        }
    };
    TestHarness h;
    auto* spawner = h.GetScene().AddService(std::make_unique<Spawning>());
    spawner->scene = &h.GetScene();
    h.StepFrames(2);
    ASSERT_TRUE(spawner->made);
    // Two renders in two frames means that the service already rendered in the frame that created
    // it. Only the last of the 64 is checked.
    EXPECT_EQ(spawner->made->renders, 2);
    // The 64 new ones and the spawner itself.
    EXPECT_EQ(h.GetScene().Services().size(), 65u);
}

TEST(FrameServiceTest, ServicesRunInTheirSlotsOrderWhateverOrderTheyCameIn) {
    struct Noting : FrameService {
        // Points at the test's list, which every service writes its name to. The list is declared
        // before the harness and so outlives the services.
        std::vector<std::string>* log = nullptr;
        std::string name;
        Scene* scene = nullptr;
        bool spawn = false;
        void PollEvents() override {
            log->push_back(name);
            if (!spawn) return;
            spawn = false;  // made on first use, in the middle of a frame
            // The late service gets no scene, which is fine because its spawn flag stays false and
            // it returns before using one.
            auto late = std::make_unique<Noting>();
            late->log = log;
            late->name = "input";
            scene->AddService(std::move(late), ServiceSlot::Input);
        }
    };
    std::vector<std::string> log;
    TestHarness h;
    Scene& scene = h.GetScene();
    auto add = [&](const char* name, ServiceSlot slot, bool spawn = false) {
        auto s = std::make_unique<Noting>();
        s->log = &log;
        s->name = name;
        s->scene = &scene;
        s->spawn = spawn;
        scene.AddService(std::move(s), slot);
    };
    // The services are added out of slot order on purpose, and two share a slot to show that they
    // keep the order of adding.
    add("window", ServiceSlot::Window, true);
    add("events", ServiceSlot::EventSystem);
    add("game", ServiceSlot::Game);
    add("events2", ServiceSlot::EventSystem);
    h.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"events", "events2", "game", "window", "input"}))
        << "slot order, added order within a slot; one made mid-frame runs after the others";
    // Cleared so that the second frame is judged alone. The late service now comes first, since
    // its slot precedes the others.
    log.clear();
    h.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "events", "events2", "game", "window"}))
        << "from the next frame in its own slot";
}

}  // namespace
}  // namespace qv::test
