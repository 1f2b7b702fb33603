// The animator stand-in: states as clips, triggers used up by the transitions they fire,
// booleans, numbers, exit times, any-state transitions, Play, and bad settings.
#include <gtest/gtest.h>

#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/scene/TemplateJson.h"

namespace qv::test {
namespace {

// A pop-up: closed, opening (0.2 s), opened; closing (0.2 s) back to closed while "Closed".
const char* kPopup = R"({"name": "Popup", "components": [{"type": "Animator", "m_DefaultState": "Closed",
  "m_Parameters": [{"name": "Open", "type": "trigger"}, {"name": "Close", "type": "trigger"},
                   {"name": "Closed", "type": "bool", "default": true},
                   {"name": "Speed", "type": "float"}, {"name": "Level", "type": "int"}],
  "m_Clips": [
    {"name": "Closed", "channels": [{"target": "Window", "property": "active", "keys": [[0, false]]}]},
    {"name": "Opening", "duration": 0.2, "events": [{"time": 0.2, "name": "opened"}],
     "channels": [{"target": "Window", "property": "active", "keys": [[0, true]]},
                  {"target": "Window", "property": "scale", "keys": [[0, 0], [0.2, 1]]}]},
    {"name": "Opened", "duration": 1, "loop": true,
     "channels": [{"target": "Window", "property": "scale", "keys": [[0, 1]]}]},
    {"name": "Closing", "duration": 0.2,
     "channels": [{"target": "Window", "property": "scale", "keys": [[0, 1], [0.2, 0]]}]},
    {"name": "Fast", "duration": 0.5}],
  "m_Transitions": [
    {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open", "mode": "if"}]},
    {"from": "Opening", "to": "Opened", "exitTime": 1},
    {"from": "Opened", "to": "Closing", "conditions": [{"parameter": "Close"}]},
    {"from": "Closing", "to": "Closed", "exitTime": 1, "conditions": [{"parameter": "Closed", "mode": "if"}]},
    {"from": "*", "to": "Fast", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 2}]},
    {"from": "Fast", "to": "Closed", "conditions": [{"parameter": "Level", "mode": "equals", "threshold": 3}]}]}],
 "children": [{"name": "Window"}]})";

// Runs a popup's state machine through the harness in frames of 1/60 s. SetUp loads kPopup, puts a
// copy in the scene and notes the states it enters. Tests then set parameters or call Play, step
// some frames and read back the state, the Window node and the noted names. The frame counts are
// exact: the frame that takes a transition shows the new clip at time 0, so a 0.2 s clip ends 12
// frames after the frame that entered it.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before LoadTemplate because kPopup names its component by the type
        // string "Animator".
        RegisterAnimComponents();
        tpl = LoadTemplate(kPopup, "popup.json");
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with the
        // pointers below still null.
        ASSERT_TRUE(tpl);
        node = h.GetScene().Instantiate(*tpl);
        animator = node->GetComponent<Animator>();
        window = node->Find("Window");
        // Attached after Instantiate, so the first entry into the default state is not noted. That
        // is why the expected lists begin with the first state a test moves to, not with "Closed".
        animator->StateEntered.Add([this](const std::string& s) { entered.push_back(s); });
    }

    TestHarness h;
    std::unique_ptr<Node> tpl;
    // These three do not own what they point to: the node, its child and its component live in the
    // harness's scene.
    Node* node = nullptr;
    Node* window = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> entered;
};

TEST_F(AnimatorTest, TriggerOpensAndExitTimeSettles) {
    h.StepFrames(1);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_FALSE(window->ActiveSelf());

    int opened = 0;
    // The comparison adds 1 for "opened" and 0 for another name, so the count also shows an event
    // raised twice.
    animator->Event.Add([&](const AnimEvent& e) { opened += e.name == "opened"; });
    animator->SetTrigger("Open");
    // Takes the transition only. The Opening clip is applied at time 0, so Window is already
    // active but its scale is still the first key, 0.
    h.StepFrames(1);
    EXPECT_TRUE(animator->IsInState("Opening"));
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_EQ(window->LocalScale().x, 0);
    // 11 frames are 0.183 s of the 0.2 s clip, one short of exitTime 1. The next step makes it 12
    // frames, and in that one frame the "opened" event at 0.2 s is raised and Opened is entered.
    h.StepFrames(11);
    EXPECT_TRUE(animator->IsInState("Opening"));
    h.StepFrames(1);  // 0.2 s into the opening
    EXPECT_TRUE(animator->IsInState("Opened"));
    // Exact, not near: the scale now comes from Opened's single key, not from a blend between two
    // keys.
    EXPECT_EQ(window->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(entered, (std::vector<std::string>{"Opening", "Opened"}));
}

TEST_F(AnimatorTest, TriggerIsUsedUpOrWaitsUntilReset) {
    animator->SetTrigger("Open");
    // Long enough to settle: 1 frame to enter Opening and 12 to play it, then 17 in Opened. Opened
    // loops and leaves only on Close, so the extra frames change nothing.
    h.StepFrames(30);
    EXPECT_TRUE(animator->IsInState("Opened"));
    // Going back to Closed makes the Open transition possible again. Were the trigger still set,
    // the popup would be in Opening after these 5 frames.
    animator->Play("Closed");
    h.StepFrames(5);
    EXPECT_TRUE(animator->IsInState("Closed")) << "the trigger was used up by the first opening";

    animator->SetTrigger("Close");  // nothing leaves Closed on Close: it waits, set
    h.StepFrames(5);
    EXPECT_TRUE(animator->IsInState("Closed"));
    animator->SetTrigger("Open");
    // Exactly 13 frames: 1 to enter Opening and 12 to reach Opened. With one more, the waiting
    // Close would already have moved it on to Closing.
    h.StepFrames(13);
    EXPECT_TRUE(animator->IsInState("Opened"));
    h.StepFrames(1);
    EXPECT_TRUE(animator->IsInState("Closing")) << "the waiting Close fires at once";

    animator->Play("Opened");
    animator->SetTrigger("Close");
    // Both calls come before a frame is stepped, so the transition never sees the trigger set.
    animator->ResetTrigger("Close");
    h.StepFrames(5);
    EXPECT_TRUE(animator->IsInState("Opened"));
}

TEST_F(AnimatorTest, BoolGatesAnExitTimeTransition) {
    animator->Play("Closing");
    animator->SetBool("Closed", false);
    // Closing lasts 12 frames, so its exit time is long past after 30. The exit time and the
    // condition must both hold, and the false bool keeps the popup where it is with the last key,
    // scale 0, applied.
    h.StepFrames(30);
    EXPECT_TRUE(animator->IsInState("Closing")) << "the clip ended and holds, waiting for the bool";
    EXPECT_EQ(window->LocalScale().x, 0);
    EXPECT_FALSE(animator->GetBool("Closed"));
    animator->SetBool("Closed", true);
    // One frame is enough, as an exit time that has been reached stays reached while the clip
    // holds its end. The clip is not played again.
    h.StepFrames(1);
    EXPECT_TRUE(animator->IsInState("Closed"));
}

TEST_F(AnimatorTest, NumbersAndAnyStateTransitions) {
    // The threshold is 2 and the mode is "greater", so the equal value must not fire.
    animator->SetFloat("Speed", 2);  // not greater than 2
    h.StepFrames(2);
    EXPECT_TRUE(animator->IsInState("Closed"));
    animator->SetFloat("Speed", 2.5f);
    h.StepFrames(1);
    EXPECT_TRUE(animator->IsInState("Fast"));
    // Speed is still 2.5, so the any-state condition is true in each of these frames. Entering
    // again would add more "Fast" entries and restart the clip.
    h.StepFrames(5);
    EXPECT_EQ(entered, (std::vector<std::string>{"Fast"})) << "any state does not re-enter its target";
    // Cleared before the way back is tested. With Speed still above 2, the any-state transition
    // would be open again as soon as the popup reached Closed.
    animator->SetFloat("Speed", 0);
    animator->SetInteger("Level", 2);
    h.StepFrames(1);
    EXPECT_TRUE(animator->IsInState("Fast"));
    // The transition out of Fast has a condition but no exitTime, so it fires early, about 8
    // frames into a 30-frame clip.
    animator->SetInteger("Level", 3);
    h.StepFrames(1);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_EQ(animator->GetInteger("Level"), 3);
    EXPECT_EQ(animator->GetFloat("Speed"), 0);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndPart) {
    // Play acts at once: state and time are checked before a frame is stepped. The second argument
    // is a part of the clip, so 0.5 means 0.1 s into the 0.2 s Closing.
    EXPECT_TRUE(animator->Play("Closing", 0.5f));
    EXPECT_TRUE(animator->IsInState("Closing"));
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-5f);
    h.StepFrames(1);
    // One frame is (1/60) / 0.2 = 0.083 of the clip. The scale falls from 1 to 0 over the clip, so
    // it goes from 0.5 to about 0.417.
    EXPECT_NEAR(window->LocalScale().x, 0.5f - (1.0f / 60) / 0.2f, 1e-4f);
    LogCapture captured;
    // A failed Play returns false, logs once and leaves the current state playing.
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_EQ(captured.Count("no state 'Missing'"), 1);
    EXPECT_TRUE(animator->IsInState("Closing"));
}

TEST_F(AnimatorTest, KnowsItsParametersByNameAndKind) {
    // Name and kind must both match: "Open" is found as a trigger (9) but not as a bool (4), and
    // "Level" as an int (3) but not as a float (1).
    struct Case {
        const char* name;
        int kind;  // the engine's numbers: float 1, int 3, bool 4, trigger 9
        bool has;
    } cases[] = {{"Open", 9, true}, {"Open", 4, false}, {"Closed", 4, true}, {"Speed", 1, true},
                 {"Level", 3, true}, {"Level", 1, false}, {"Pressed", 4, false}, {"", 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.kind));
        EXPECT_EQ(animator->HasParameter(c.name, static_cast<AnimatorParameterType>(c.kind)), c.has);
    }
}

TEST_F(AnimatorTest, UnknownParameterIsReportedOnce) {
    // Must exist before the calls, as it counts the lines logged during its life. Ten failed calls
    // over ten frames are to give one line, not ten.
    LogCapture captured;
    for (int i = 0; i < 10; ++i) {
        animator->SetBool("Pressed", true);  // a button sets its booleans every frame
        h.StepFrames(1);
    }
    // Setters look up by name and kind, so a trigger set as a bool is reported just like a name
    // that does not exist.
    animator->SetBool("Open", true);  // a trigger, not a bool
    EXPECT_EQ(captured.Count("no parameter 'Pressed'"), 1);
    EXPECT_EQ(captured.Count("no parameter 'Open'"), 1);
    EXPECT_TRUE(animator->IsInState("Closed"));
}

TEST_F(AnimatorTest, ReenablingStartsAgainFromTheDefaults) {
    animator->SetTrigger("Open");
    animator->SetBool("Closed", false);
    h.StepFrames(20);
    EXPECT_TRUE(animator->IsInState("Opened"));
    // Off and on again without a frame between them. The reset happens inside SetActive, so the
    // state, the bool's default of true and the StateEntered call are checked without stepping.
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_TRUE(animator->GetBool("Closed"));
    EXPECT_EQ(entered.back(), "Closed");
}

TEST_F(AnimatorTest, BadSettingsAreLeftOutWithALogLine) {
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    } cases[] = {
        {"m_Transitions", R"([{"from": "A"}])", "to is missing"},
        {"m_Transitions", R"([{"from": "A", "to": "B"}])", "needs conditions or an exitTime"},
        {"m_Transitions", R"([{"from": "A", "to": "B", "conditions": [{"parameter": "x", "mode": "sometimes"}]}])",
         "unknown condition mode 'sometimes'"},
        {"m_Parameters", R"([{"name": "x", "type": "colour"}])", "unknown parameter type 'colour'"},
        {"m_Parameters", R"([{"type": "bool"}])", "name is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        LogCapture captured;
        // Builds a template with one bad field from the table. The raw string ends with an opening
        // quote, which the field name and the next piece then close.
        const std::string json = std::string(R"({"name": "A", "components": [{"type": "Animator", ")") + c.field +
                                 "\": " + c.value + "}]}";
        auto bad = LoadTemplate(json, "bad.json");
        // A bad setting does not fail the load: the template still comes back, and the message is
        // the sign that something was left out.
        ASSERT_TRUE(bad);
        EXPECT_EQ(captured.Count(c.message), 1);
    }
    // Transitions naming states that do not exist are reported when the animator starts.
    LogCapture captured;
    // Both names are well formed, so loading has nothing to refuse. The exit time would lead to
    // Gone, yet the animator stays in Idle, and five frames give one message.
    auto stray = LoadTemplate(R"({"name": "A", "components": [{"type": "Animator",
        "m_Clips": [{"name": "Idle"}], "m_Transitions": [{"from": "Idle", "to": "Gone", "exitTime": 1}]}]})",
                              "stray.json");
    Animator* a = h.GetScene().Instantiate(*stray)->GetComponent<Animator>();
    h.StepFrames(5);
    EXPECT_EQ(captured.Count("unknown state 'Gone'"), 1);
    // No m_DefaultState is given, so the only clip, Idle, is the state it starts in.
    EXPECT_TRUE(a->IsInState("Idle"));
}

TEST_F(AnimatorTest, SettingsWriteBack) {
    const auto json = TemplateToJson(*tpl);
    auto again = LoadTemplate(json.dump(), "again.json");
    ASSERT_TRUE(again);
    // Compares two written forms, not the result with the text of kPopup. Shorthand there, such as
    // the Close condition without a mode, may therefore be written out in full.
    EXPECT_EQ(TemplateToJson(*again), json);
}

}  // namespace
}  // namespace qv::test
