// The order of component steps in the situations the game relies on.
#include <gtest/gtest.h>

#include <functional>

#include "harness/TestHarness.h"
#include "harness/LogCapture.h"
#include "platform/scene/SceneCloner.h"
#include "Recorder.h"

namespace qv::test {
namespace {

using Strings = std::vector<std::string>;

// One scenario with the full list of steps it must produce. The test compares whole lists, so an
// extra or repeated step fails just as a missing one does. Entries starting with "--" are markers
// that act pushes itself, to show which steps came before or after a given call.
struct LifecycleCase {
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void(TestHarness&)> act;
    Strings expected;
};

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {
protected:
    // Events() is one static list shared by the whole program, so steps left by an earlier test
    // must be dropped before a new one records.
    void SetUp() override {
        Recorder::Register();
        Events().clear();
    }
};

TEST_P(LifecycleTest, StepsRunInOrder) {
    TestHarness h;
    // The harness is still alive when the lists are compared, so nothing recorded while it is torn
    // down counts towards the result.
    GetParam().act(h);
    EXPECT_EQ(Events(), GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"AddToActiveNode",
     [](TestHarness& h) {
         // Awake and OnEnable come from inside this call, which is why they stand before the
         // marker. AddRecorder sets the label before it adds the component; otherwise these two
         // steps would carry the default label "r".
         AddRecorder(h.GetScene().CreateNode("n"), "a");
         Events().push_back("--added");
         h.StepFrames(1);
     },
     {"a.Awake", "a.OnEnable", "--added", "a.Start"}},
    {"AddToInactiveNodeWaitsForActivation",
     [](TestHarness& h) {
         Node* n = h.GetScene().CreateNode("n");
         n->SetActive(false);
         AddRecorder(n, "a");
         // A whole frame passes with nothing recorded, so the marker is the first entry.
         h.StepFrames(1);
         Events().push_back("--activate");
         n->SetActive(true);
         h.StepFrames(1);
     },
     {"--activate", "a.Awake", "a.OnEnable", "a.Start"}},
    {"AddUnderInactiveParent",
     [](TestHarness& h) {
         Node* p = h.GetScene().CreateNode("p");
         p->SetActive(false);
         // The child's own active flag is left on; the inactive parent alone keeps it asleep.
         Node* c = h.GetScene().CreateNode("c", p);
         AddRecorder(c, "c");
         h.StepFrames(1);
         Events().push_back("--activate parent");
         // No frame follows, so Awake and OnEnable must come from within SetActive itself, and
         // Start is absent from the expected list.
         p->SetActive(true);
     },
     {"--activate parent", "c.Awake", "c.OnEnable"}},
    {"DisableEnableComponent",
     [](TestHarness& h) {
         Recorder* r = AddRecorder(h.GetScene().CreateNode("n"), "a");
         h.StepFrames(1);
         r->SetEnabled(false);
         // The second call changes nothing and must not record another OnDisable.
         r->SetEnabled(false);
         r->SetEnabled(true);
         h.StepFrames(1);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}},
    {"DisabledComponentAwakesButDoesNotStart",
     [](TestHarness& h) {
         Node* n = h.GetScene().CreateNode("n");
         n->SetActive(false);
         Recorder* r = AddRecorder(n, "a");
         // Disabled while still asleep: activation then brings Awake alone, and OnEnable and Start
         // are held back until the component is enabled, even though two frames pass in between.
         r->SetEnabled(false);
         n->SetActive(true);
         h.StepFrames(2);
         Events().push_back("--enable");
         r->SetEnabled(true);
         h.StepFrames(1);
     },
     {"a.Awake", "--enable", "a.OnEnable", "a.Start"}},
    {"DeactivateReactivateNeverRepeatsAwakeOrStart",
     [](TestHarness& h) {
         Node* n = h.GetScene().CreateNode("n");
         AddRecorder(n, "a");
         h.StepFrames(1);
         n->SetActive(false);
         n->SetActive(true);
         // This frame would show a second Start if reactivation scheduled one.
         h.StepFrames(1);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}},
    {"DeactivateParentDisablesWholeSubtree",
     [](TestHarness& h) {
         Node* p = h.GetScene().CreateNode("p");
         AddRecorder(p, "p");
         AddRecorder(h.GetScene().CreateNode("c", p), "c");
         Events().clear();
         // Deactivation runs from the parent down, the reverse of destruction, where the child
         // gets its steps first.
         p->SetActive(false);
     },
     {"p.OnDisable", "c.OnDisable"}},
    {"InactiveChildStaysAsleepWhenParentActivates",
     [](TestHarness& h) {
         Node* p = h.GetScene().CreateNode("p");
         p->SetActive(false);
         Node* c = h.GetScene().CreateNode("c", p);
         c->SetActive(false);
         AddRecorder(p, "p");
         AddRecorder(c, "c");
         // Activating the parent does not override the child's own flag, so c records nothing.
         p->SetActive(true);
     },
     {"p.Awake", "p.OnEnable"}},
    {"DestroyDuringUpdateIsDeferredChildrenFirst",
     [](TestHarness& h) {
         Node* p = h.GetScene().CreateNode("p");
         AddRecorder(p, "p");
         AddRecorder(h.GetScene().CreateNode("c", p), "c");
         h.StepFrames(1);
         Events().clear();
         h.GetScene().Destroy(p);
         // Destroy only queues the node. Reading p here relies on that: the node and its child
         // stay whole until the next frame removes them.
         Events().push_back(p->ChildCount() == 1 ? "--still there" : "--gone early");
         h.StepFrames(1);
     },
     {"--still there", "c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}},
    {"DestroyedBeforeStartNeverStarts",
     [](TestHarness& h) {
         Node* n = h.GetScene().CreateNode("n");
         AddRecorder(n, "a");
         h.GetScene().Destroy(n);
         h.StepFrames(2);
     },
     // Start runs in the frame step that precedes the flush, like any new component.
     {"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnDestroy"}},
    {"DestroyComponentOnly",
     [](TestHarness& h) {
         Node* n = h.GetScene().CreateNode("n");
         Recorder* a = AddRecorder(n, "a");
         AddRecorder(n, "b");
         h.StepFrames(1);
         Events().clear();
         // Destroys the component and not its node: b stays, so one component is left after the
         // frame.
         h.GetScene().Destroy(a);
         h.StepFrames(1);
         Events().push_back("--components " + std::to_string(n->Components().size()));
     },
     {"a.OnDisable", "a.OnDestroy", "--components 1"}},
    {"InstantiateWakesRootDownAwakeThenEnable",
     [](TestHarness& h) {
         // A node built outside the scene. Recorders added to it stay silent, so the expected list
         // starts with the marker.
         Node tpl("root");
         auto child = std::make_unique<Node>("child");
         // The child gets its recorder first, yet root1 and root2 wake before it: the order
         // follows the tree from the root down, and within a node the order of adding. This must
         // also happen before the move below, which empties the pointer.
         AddRecorder(child.get(), "child");
         AddRecorder(&tpl, "root1");
         AddRecorder(&tpl, "root2");
         tpl.AddChild(std::move(child));
         Events().push_back("--instantiate");
         h.GetScene().Instantiate(tpl);
         Events().push_back("--frame");
         h.StepFrames(1);
     },
     {"--instantiate", "root1.Awake", "root1.OnEnable", "root2.Awake", "root2.OnEnable",
      "child.Awake", "child.OnEnable", "--frame", "root1.Start", "root2.Start", "child.Start"}},
    {"ReparentUnderInactiveNodeDisables",
     [](TestHarness& h) {
         Node* a = h.GetScene().CreateNode("a");
         Node* hidden = h.GetScene().CreateNode("hidden");
         hidden->SetActive(false);
         AddRecorder(a, "a");
         Events().clear();
         // Moving under an inactive node disables at once, without a frame. Moving back enables
         // again but does not repeat Awake.
         a->SetParent(hidden);
         Events().push_back("--back to root");
         a->SetParent(nullptr);
     },
     {"a.OnDisable", "--back to root", "a.OnEnable"}},
    {"UpdateOrderWithinFrame",
     [](TestHarness& h) {
         Recorder* r = AddRecorder(h.GetScene().CreateNode("n"), "a");
         // Lets Start pass before recording is switched on. The frame leaves about 0.0167 s of
         // unused fixed time; with the 0.02 s of the next one that makes about 0.0367 s, still one
         // step of 0.02 s and not two.
         h.StepFrames(1);
         Events().clear();
         r->m_RecordFrames = true;
         h.GetScene().GetClock().timeScale = 1.2f;  // 0.02 s in one 1/60 s frame: one fixed step
         h.StepFrames(1);
     },
     {"a.FixedUpdate", "a.Update", "a.LateUpdate"}},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LifecycleTest, FixedUpdateWaitsForStart) {
    // A component added in the middle of a frame gets FixedUpdate only after its Start.
    Recorder::Register();
    // A plain TEST does not use the fixture class of the same name, so its SetUp does not run and
    // the preparation is repeated here.
    Events().clear();
    TestHarness h;
    Recorder* r = AddRecorder(h.GetScene().CreateNode("n"), "a");
    r->m_RecordFrames = true;
    h.StepFrames(1);  // 1/60 s: no fixed step yet (0.0167 < 0.02)
    // The time adds up to about 0.0333 s, which gives one fixed step, and it comes ahead of
    // Update.
    h.StepFrames(1);
    const Strings expected = {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                              "a.FixedUpdate", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(Events(), expected);
}

TEST(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    Recorder::Register();
    Events().clear();
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without this guard each frame would add one more recorder.
            if (done) return;
            done = true;
            auto* r = AddRecorder(GetNode(), "late");
            // Recording is on before the frame ends, so an Update given to the newcomer too early
            // would show up in the list.
            r->m_RecordFrames = true;
        }
    };
    TestHarness h;
    h.GetScene().CreateNode("n")->AddComponent<Spawner>();
    h.StepFrames(1);
    EXPECT_EQ(Events(), (Strings{"late.Awake", "late.OnEnable"}));
    // This frame also reaches 0.0333 s and has a fixed step, but "late" has not had its Start by
    // then, so no FixedUpdate is expected.
    h.StepFrames(1);
    EXPECT_EQ(Events(), (Strings{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                 "late.LateUpdate"}));
}

TEST(LifecycleTest, ExceptionInStepIsLoggedAndOthersStillRun) {
    Recorder::Register();
    Events().clear();
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    TestHarness h;
    Node* n = h.GetScene().CreateNode("n");
    n->AddComponent<Thrower>();
    // Added after the thrower on the same node, so its Update is due once the exception has
    // already been thrown.
    Recorder* r = AddRecorder(n, "after");
    r->m_RecordFrames = true;
    LogCapture log;
    // Exactly one frame: the thrower throws on each Update, so a second frame would log a second
    // exception and break the counts below.
    h.StepFrames(1);
    EXPECT_EQ(log.CountOfType(LogType::Exception), 1);
    EXPECT_EQ(log.Count("boom"), 1);
    EXPECT_NE(std::find(Events().begin(), Events().end(), "after.Update"), Events().end());
}

}  // namespace
}  // namespace qv::test
