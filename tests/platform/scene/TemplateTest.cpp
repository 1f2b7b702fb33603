// Templates in JSON: reading, writing back, instantiating with references, and bad input.
#include <gtest/gtest.h>

#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/scene/TemplateJson.h"
#include "platform/scene/TypeName.h"
#include "Recorder.h"

namespace qv::test {
namespace {

// A small tree for the tests of the fixture below. The component on the root refers to nodes that
// appear only later in the text, so references can be resolved only once the tree is built. A
// reference is a path from the template's root, and ":Recorder" after the path picks a component
// on that node.
const char* kTray = R"({
  "name": "Tray", "tag": "Player", "layer": 9, "position": [0, -6.5, 0], "scale": [2, 2, 1],
  "components": [{"type": "Recorder", "m_Label": "tray", "m_Counter": 3,
                  "m_Target": "Drawer/Pos1", "m_Peer": "Drawer/Pos0:Recorder"}],
  "children": [
    {"name": "Drawer", "rotation": 90, "children": [
      {"name": "Pos0", "components": [{"type": "Recorder", "m_Label": "pos0"}]},
      {"name": "Pos1", "active": false},
      {"name": "Pos2"}
    ]}
  ]
})";

class TemplateTest : public ::testing::Test {
protected:
    // The JSON names the component type and its fields as strings, which the loader can match only
    // after registration. The list is cleared because tests here compare it as a whole.
    void SetUp() override {
        Recorder::Register();
        Events().clear();
    }
};

TEST_F(TemplateTest, ReadsNodesComponentsAndReferences) {
    auto tray = LoadTemplate(kTray, "tray.json");
    // The second argument is the name that log lines give for the source; the text itself comes
    // from the first.
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->Tag(), "Player");
    EXPECT_EQ(tray->Layer(), 9);
    EXPECT_EQ(tray->LocalPosition(), (Vec3{0, -6.5f, 0}));
    EXPECT_FALSE(tray->Find("Drawer/Pos1")->ActiveSelf());
    auto* r = tray->GetComponent<Recorder>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_Label, "tray");
    EXPECT_EQ(r->m_Counter, 3);
    // Compared by address: the path must have become a pointer to the node in this very tree.
    EXPECT_EQ(r->m_Target.Get(), tray->Find("Drawer/Pos1"));
    EXPECT_EQ(r->m_Peer.Get(), tray->Find("Drawer/Pos0")->GetComponent<Recorder>());
    EXPECT_TRUE(Events().empty()) << "a template never runs its components";
}

TEST_F(TemplateTest, WritesBackWhatItRead) {
    auto tray = LoadTemplate(kTray, "tray.json");
    ASSERT_TRUE(tray);
    const auto json = TemplateToJson(*tray);
    auto again = LoadTemplate(json.dump(), "again.json");
    ASSERT_TRUE(again);
    // Compares two written forms and not the original text, so spacing, key order and values left
    // out as defaults do not matter. What this catches is data lost or changed between writing and
    // reading.
    EXPECT_EQ(TemplateToJson(*again), json);
}

TEST_F(TemplateTest, InstantiatePointsReferencesAtTheCopy) {
    TestHarness h;
    auto tray = LoadTemplate(kTray, "tray.json");
    Node* copy = h.GetScene().Instantiate(*tray);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name(), "Tray");
    auto* r = copy->GetComponent<Recorder>();
    // The reference must lead to the copy's own Pos1. A plain copy of the pointer would still lead
    // into the template.
    EXPECT_EQ(r->m_Target.Get(), copy->Find("Drawer/Pos1"));
    EXPECT_EQ(r->m_Peer.Get(), copy->Find("Drawer/Pos0")->GetComponent<Recorder>());
    EXPECT_EQ(r->m_Counter, 3);
    // Instantiate wakes the two recorders, the root's first. No frame is stepped, so neither has a
    // Start yet.
    EXPECT_EQ(Events(), (std::vector<std::string>{"tray.Awake", "tray.OnEnable", "pos0.Awake",
                                                   "pos0.OnEnable"}));
    // The template itself is untouched and can be instantiated again.
    Node* second = h.GetScene().Instantiate(*tray, {1, 2, 0}, 45);
    // The position passed in replaces the template's own of (0, -6.5, 0).
    EXPECT_EQ(second->LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(second->GetComponent<Recorder>()->m_Target.Get(), second->Find("Drawer/Pos1"));
}

TEST_F(TemplateTest, InstantiateALiveNodeCopiesItsEnabledFlags) {
    TestHarness h;
    Node* live = h.GetScene().CreateNode("live");
    AddRecorder(live, "live")->SetEnabled(false);
    Node* copy = h.GetScene().Instantiate(*live);
    // The enabled flag is not among the fields that Recorder registers, so copying the registered
    // fields alone would lose it.
    EXPECT_FALSE(copy->GetComponent<Recorder>()->Enabled());
    EXPECT_FALSE(copy->GetComponent<Recorder>()->IsActiveAndEnabled());
}

// A piece of broken JSON and what the single log line about it must say. A row that loads needs a
// child named "Kept" under its root, since the test looks for it.
struct BadInput {
    const char* name;
    const char* json;
    // Unused places are nullptr and are skipped: text that cannot be parsed has no node path to
    // report.
    const char* mustMention[3];  // the file, the node path and the field, as they apply
    bool loads;                  // the rest still loads
};

class TemplateBadInputTest : public ::testing::TestWithParam<BadInput> {
protected:
    // Events() is not cleared here, as these tests look only at the log and the loaded tree.
    void SetUp() override { Recorder::Register(); }
};

TEST_P(TemplateBadInputTest, OneLogLineAndTheRestStillLoads) {
    const BadInput& c = GetParam();
    LogCapture log;
    auto node = LoadTemplate(c.json, "bad.json");
    // Exactly one error, so a fault may not set off further messages. This must be an ASSERT
    // because the next line takes the first log line, which has to exist.
    ASSERT_EQ(log.CountOfType(LogType::Error), 1) << c.name;
    const std::string& line = log.Lines().front().message;
    for (const char* part : c.mustMention) {
        if (!part) continue;
        EXPECT_NE(line.find(part), std::string::npos) << line << " lacks " << part;
    }
    // Only text that is not JSON at all yields no tree. A bad component, field, value or reference
    // costs just that part.
    EXPECT_EQ(static_cast<bool>(node), c.loads);
    if (node) {
        EXPECT_TRUE(node->Find("Kept")) << "siblings of the bad part are kept";
    }
}

// Each row breaks one thing. In the rows with a node "A" the fault sits below the root, so the
// message must give the path "Root/A" and not only the file.
const BadInput kBadInputs[] = {
    {"NotJson", R"({"name": "Root", )", {"bad.json", "not valid JSON", nullptr}, false},
    {"UnknownComponent",
     R"({"name":"Root","children":[{"name":"A","components":[{"type":"Nope"}]},{"name":"Kept"}]})",
     {"bad.json", "Root/A", "Nope"}, true},
    {"UnknownField",
     R"({"name":"Root","children":[{"name":"A","components":[{"type":"Recorder","m_Nope":1}]},{"name":"Kept"}]})",
     {"bad.json", "Root/A", "m_Nope"}, true},
    {"WrongType",
     R"({"name":"Root","children":[{"name":"A","components":[{"type":"Recorder","m_Counter":"x"}]},{"name":"Kept"}]})",
     {"bad.json", "Root/A", "m_Counter"}, true},
    {"WrongNodeValue",
     R"({"name":"Root","children":[{"name":"A","position":"up"},{"name":"Kept"}]})",
     {"bad.json", "Root/A", "position"}, true},
    {"MissingReference",
     R"({"name":"Root","components":[{"type":"Recorder","m_Target":"No/Such"}],"children":[{"name":"Kept"}]})",
     {"bad.json", "m_Target", "No/Such"}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, TemplateBadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateTest, SceneFileAddsEveryRoot) {
    TestHarness h;
    LogCapture log;
    const int added = LoadSceneText(h.GetScene(),
                                    R"({"roots":[{"name":"Canvas"},{"name":"GameManager"}]})", "first.json");
    EXPECT_EQ(added, 2);
    EXPECT_TRUE(h.GetScene().Find("GameManager"));
    // Valid JSON, but an array where an object with "roots" is needed: nothing is added and one
    // error is logged.
    EXPECT_EQ(LoadSceneText(h.GetScene(), R"([1,2])", "broken.json"), 0);
    EXPECT_EQ(log.CountOfType(LogType::Error), 1);
    EXPECT_EQ(LoadSceneFile(h.GetScene(), (h.DataDir() / "missing.json").string()), 0);
    // The capture runs through the whole test, so this count includes the error from the broken
    // text above.
    EXPECT_EQ(log.CountOfType(LogType::Error), 2);
}

TEST(RegistryTest, KnowsNamesAndBaseTypes) {
    struct PanelBase : Component {};
    struct HomePanel : PanelBase {};
    auto& reg = ComponentRegistry::Instance();
    // No base is given, and the checks below show that such a type counts as derived directly from
    // Component.
    reg.Register<PanelBase>("PanelBase");
    reg.Register<HomePanel>("HomePanel", "PanelBase");
    EXPECT_TRUE(reg.IsSubclassOf("HomePanel", "PanelBase"));
    // Holds through two links: HomePanel to PanelBase, then PanelBase to Component.
    EXPECT_TRUE(reg.IsSubclassOf("HomePanel", "Component"));
    EXPECT_FALSE(reg.IsSubclassOf("PanelBase", "HomePanel"));
    // An unregistered name is a subclass of nothing, not even of Component.
    EXPECT_FALSE(reg.IsSubclassOf("Unknown", "Component"));
    auto made = reg.Create("HomePanel");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->TypeName(), "HomePanel");
    // An unknown name gives an empty result and not an exception.
    EXPECT_FALSE(reg.Create("Unknown"));
}

TEST(RegistryTest, TypeNamesLoseTheirNamespaces) {
    EXPECT_EQ(WithoutNamespace(DemangledName(typeid(ComponentRegistry))), "ComponentRegistry");
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // others can then be bare braces.
    for (auto [qualified, bare] : {std::pair{"qv::PanelManager", "PanelManager"}, {"a::b::Deep", "Deep"},
                                   {"Plain", "Plain"}, {"", ""}})
        EXPECT_EQ(WithoutNamespace(qualified), bare) << qualified;
}

// The typed registration takes the base as a C++ class: a base the type does not derive from
// does not compile, and the base's registered name comes from the registry, even when the base
// is registered after the type.
template <class T, class Base>
concept Registrable = requires(ComponentRegistry& r) { r.Register<T, Base>("x"); };

TEST(RegistryTest, TypedRegistrationChecksTheBaseClass) {
    struct ToyBase : Component {};
    struct Toy : ToyBase {};
    struct Stranger : Component {};
    // Checked while compiling. The concept only asks whether the call would be valid and never
    // makes it, so nothing is registered here.
    static_assert(Registrable<Toy, ToyBase> && Registrable<Toy, Component>);
    static_assert(!Registrable<Toy, Stranger> && !Registrable<ToyBase, Toy>);
    auto& reg = ComponentRegistry::Instance();
    // The derived type goes first on purpose: at this point its base has no registered name yet.
    reg.Register<Toy, ToyBase>("TypedToy");
    EXPECT_FALSE(reg.IsSubclassOf("TypedToy", "TypedToyBase"));  // the base is not known yet
    reg.Register<ToyBase, Component>("TypedToyBase");
    // The same entry now gives the base's name although it was not registered again, so the name
    // is found after the fact and not fixed at registration.
    EXPECT_EQ(reg.Find("TypedToy")->baseName, "TypedToyBase");
    EXPECT_TRUE(reg.IsSubclassOf("TypedToy", "TypedToyBase"));
    EXPECT_TRUE(reg.IsSubclassOf("TypedToy", "Component"));
}

}  // namespace
}  // namespace qv::test
