// Root canvases: which canvases the interface passes start from, and that the answer follows
// every change of the scene's tree (the list is kept between changes).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "UiTestSupport.h"

namespace qv::test {
namespace {

/// Roots: "Canvas" (with "Nested", a canvas inside it), "Second" (a canvas), "World" (a plain
/// node with a plain child "Holder") and "Hidden" (inactive, with the canvas "InHidden").
struct CanvasTree {
    // Declared first because the node members below are built from ui.scene() in declaration
    // order; moving it down would make them use an unbuilt scene.
    UiScene ui;
    Node* nested = ui.scene().CreateNode("Nested", ui.canvasNode);
    Node* second = ui.scene().CreateNode("Second");
    Node* world = ui.scene().CreateNode("World");
    Node* holder = ui.scene().CreateNode("Holder", world);
    Node* hidden = ui.scene().CreateNode("Hidden");
    Node* inHidden = ui.scene().CreateNode("InHidden", hidden);
    // Keeps a subtree alive after a case takes it out of the scene. As the last member it is
    // destroyed before `ui`, so the loose nodes go before the harness does.
    std::unique_ptr<Node> detached;

    // Leaves two root canvases to begin with: "Nested" has a canvas above it, and "InHidden" sits
    // under an inactive node.
    CanvasTree() {
        nested->AddComponent<Canvas>();
        second->AddComponent<Canvas>();
        inHidden->AddComponent<Canvas>();
        hidden->SetActive(false);
    }
    Canvas* CanvasOf(Node* node) { return node->GetComponent<Canvas>(); }
};

// Names in the order RootCanvases gives them, with repeats kept, so a comparison checks order and
// number as well as membership. A copy of "Second" shows up as a second "Second".
std::vector<std::string> RootNames(const Scene& scene) {
    std::vector<std::string> names;
    for (const Canvas* c : Canvas::RootCanvases(scene)) names.push_back(c->GetNode()->Name());
    return names;
}

struct ChangeCase {
    // Becomes the suffix of the test's name, so gtest needs it unique within the suite and made of
    // letters, digits or underscores.
    const char* name;
    // Runs between the two queries of FollowsTheChange, on a tree that is built afresh for each
    // case.
    std::function<void(CanvasTree&)> change;
    std::vector<std::string> expected;
};

class RootCanvasTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(RootCanvasTest, FollowsTheChange) {
    CanvasTree t;
    // This query also fills the kept list. Without it the query after the change would be the
    // first one, and a list that had gone stale could not show up.
    ASSERT_EQ(RootNames(t.ui.scene()), (std::vector<std::string>{"Canvas", "Second"}));
    GetParam().change(t);
    EXPECT_EQ(RootNames(t.ui.scene()), GetParam().expected);
}

// The expected lists fix the order too: lower sorting order first, then the order of the tree.
// "Holder" comes after "Second" because its parent "World" is a later root, while raising "Canvas"
// to 3 puts it behind "Second", which comes later in the tree.
INSTANTIATE_TEST_SUITE_P(
    Changes, RootCanvasTest,
    ::testing::Values(
        ChangeCase{"NoChange", [](CanvasTree&) {}, {"Canvas", "Second"}},
        ChangeCase{"NewRootCanvas",
                   [](CanvasTree& t) { t.ui.scene().CreateNode("Third")->AddComponent<Canvas>(); },
                   {"Canvas", "Second", "Third"}},
        ChangeCase{"CopyOfACanvas", [](CanvasTree& t) { t.ui.scene().Instantiate(*t.second); },
                   {"Canvas", "Second", "Second"}},
        ChangeCase{"CanvasAddedToAPlainNode", [](CanvasTree& t) { t.holder->AddComponent<Canvas>(); },
                   {"Canvas", "Second", "Holder"}},
        ChangeCase{"CanvasNodeDeactivated", [](CanvasTree& t) { t.second->SetActive(false); }, {"Canvas"}},
        ChangeCase{"AncestorActivated", [](CanvasTree& t) { t.hidden->SetActive(true); },
                   {"Canvas", "Second", "InHidden"}},
        ChangeCase{"CanvasDisabled", [](CanvasTree& t) { t.CanvasOf(t.second)->SetEnabled(false); }, {"Canvas"}},
        ChangeCase{"CanvasDestroyed", [](CanvasTree& t) { t.ui.scene().Destroy(t.CanvasOf(t.second)); },
                   {"Canvas"}},
        ChangeCase{"CanvasDestroyedAndFreed",
                   [](CanvasTree& t) {
                       t.ui.scene().Destroy(t.CanvasOf(t.second));
                       // The case before this one stops at Destroy and expects the same answer, so
                       // the canvas must drop out at once. Flushing as well checks that the list
                       // holds no pointer to the removed component, since RootNames reads through
                       // each entry.
                       t.ui.scene().FlushDestroyed();
                   },
                   {"Canvas"}},
        ChangeCase{"OuterCanvasDestroyedLeavesTheInnerOne",
                   [](CanvasTree& t) { t.ui.scene().Destroy(t.ui.canvas); }, {"Nested", "Second"}},
        ChangeCase{"NodeDestroyedAndFreed",
                   [](CanvasTree& t) {
                       // Destroys the whole node rather than its canvas component, so the list has
                       // to follow the removal of nodes too.
                       t.ui.scene().Destroy(t.second);
                       t.ui.scene().FlushDestroyed();
                   },
                   {"Canvas"}},
        ChangeCase{"MovedUnderAnotherCanvas", [](CanvasTree& t) { t.second->SetParent(t.ui.canvasNode); },
                   {"Canvas"}},
        ChangeCase{"MovedUnderAPlainNode", [](CanvasTree& t) { t.nested->SetParent(t.world); },
                   {"Canvas", "Second", "Nested"}},
        ChangeCase{"MovedToTheRoots", [](CanvasTree& t) { t.nested->SetParent(nullptr); },
                   {"Canvas", "Second", "Nested"}},
        ChangeCase{"SiblingOrderChanged", [](CanvasTree& t) { t.second->SetAsFirstSibling(); },
                   {"Second", "Canvas"}},
        ChangeCase{"Detached", [](CanvasTree& t) { t.detached = t.second->DetachChild(t.second); }, {"Canvas"}},
        ChangeCase{"DetachedTreeAddedBack",
                   [](CanvasTree& t) {
                       t.detached = t.second->DetachChild(t.second);
                       // The result is dropped on purpose: asking here makes the list be rebuilt
                       // without "Second". Adding the subtree back must then renew it once more,
                       // or the final query would still answer {"Canvas"}.
                       RootNames(t.ui.scene());
                       // "Holder" and its parent "World" have no canvas, so "Second" counts as a
                       // root again although it now sits two levels down.
                       t.holder->AddChild(std::move(t.detached));
                   },
                   {"Canvas", "Second"}},
        ChangeCase{"SortingOrderRaised", [](CanvasTree& t) { t.ui.canvas->SetSortingOrder(3); },
                   {"Second", "Canvas"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RootCanvasSceneTest, AnotherSceneIsNeverAnsweredWithTheLastOnesCanvases) {
    // An optional builds both scenes in the same storage, one after the other, which gives the
    // second a good chance of having the first one's addresses.
    std::optional<UiScene> ui;
    ui.emplace();
    // Makes the first answer two canvases long, so it cannot be mistaken for the second scene's
    // answer of one.
    ui->scene().CreateNode("Extra")->AddComponent<Canvas>();
    ASSERT_EQ(Canvas::RootCanvases(ui->scene()).size(), 2u);
    ui.reset();
    ui.emplace();  // may well reuse the old scene's memory
    // Compares pointers, not names, because both scenes have a canvas called "Canvas".
    EXPECT_EQ(Canvas::RootCanvases(ui->scene()), std::vector<Canvas*>{ui->canvas});
}

}  // namespace
}  // namespace qv::test
