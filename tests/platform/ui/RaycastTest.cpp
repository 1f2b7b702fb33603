// Hit testing: which graphic is in front, and what is never hit.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiRaycast.h"

namespace qv::test {
namespace {

/// Names of the hit nodes at a point, frontmost first.
std::vector<std::string> HitNames(Scene& scene, Vec2 point) {
    std::vector<std::string> names;
    // Keeps the order of RaycastUi, so a comparison of the names also checks the front-to-back
    // order.
    for (auto& hit : RaycastUi(scene, point)) names.push_back(hit.node->Name());
    return names;
}

// The cases are put together when the tests are registered, before a scene exists. Each therefore
// carries a function that fills the scene later, inside the test body.
struct HitCase {
    // Also becomes the end of the test's name, so it has to be unique and may hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void(UiScene&)> build;
    Vec2 point;
    std::vector<std::string> expected;
};

class RaycastTest : public ::testing::TestWithParam<HitCase> {};

// Compares the full list of hits, so a graphic that should have been left out fails a case just as
// a missing one does.
TEST_P(RaycastTest, FindsTheGraphicsFrontToBack) {
    UiScene ui;
    GetParam().build(ui);
    EXPECT_EQ(HitNames(ui.scene(), GetParam().point), GetParam().expected);
}

// The middle of the default 1080 x 1920 screen, where a box with no offset is centred.
const Vec2 kCentre{540, 960};

// Box positions are offsets from the canvas centre, while points are screen pixels from the
// lower-left corner. EdgesCount uses the exact upper-right corner of a box reaching from (490,
// 910) to (590, 1010), so the border belongs to the rectangle.
INSTANTIATE_TEST_SUITE_P(
    Order, RaycastTest,
    ::testing::Values(
        HitCase{"LaterSiblingInFront",
                [](UiScene& u) {
                    MakeBox(u.scene(), u.canvasNode, "A", {}, {200, 200});
                    MakeBox(u.scene(), u.canvasNode, "B", {}, {200, 200});
                },
                kCentre, {"B", "A"}},
        HitCase{"ChildInFrontOfParent",
                [](UiScene& u) {
                    auto* parent = MakeBox(u.scene(), u.canvasNode, "Parent", {}, {400, 400});
                    MakeBox(u.scene(), parent->GetNode(), "Child", {}, {100, 100});
                    // Covers x 790 to 890 and so misses the point. Being in front of the others
                    // does not bring it into the list.
                    MakeBox(u.scene(), u.canvasNode, "Over", {300, 0}, {100, 100});
                },
                kCentre, {"Child", "Parent"}},
        HitCase{"OutsideEveryRect",
                [](UiScene& u) { MakeBox(u.scene(), u.canvasNode, "A", {}, {100, 100}); },
                {100, 100}, {}},
        HitCase{"EdgesCount",
                [](UiScene& u) { MakeBox(u.scene(), u.canvasNode, "A", {}, {100, 100}); },
                {590, 1010}, {"A"}},
        HitCase{"InactiveNodesAreNotHit",
                [](UiScene& u) {
                    auto* hidden = MakeBox(u.scene(), u.canvasNode, "Hidden", {}, {200, 200});
                    MakeBox(u.scene(), hidden->GetNode(), "UnderHidden", {}, {100, 100});
                    // Switching the node off takes its child out as well.
                    hidden->GetNode()->SetActive(false);
                    // Here only the graphic is disabled and its node stays active; that alone is
                    // enough to leave it out.
                    MakeBox(u.scene(), u.canvasNode, "Disabled", {}, {200, 200})->SetEnabled(false);
                    MakeBox(u.scene(), u.canvasNode, "Shown", {}, {200, 200});
                },
                kCentre, {"Shown"}},
        HitCase{"NotARaycastTarget",
                [](UiScene& u) {
                    MakeBox(u.scene(), u.canvasNode, "Back", {}, {200, 200});
                    MakeBox(u.scene(), u.canvasNode, "Label", {}, {200, 200})->SetRaycastTarget(false);
                },
                kCentre, {"Back"}},
        HitCase{"TransparentStillCatches",
                [](UiScene& u) {
                    MakeBox(u.scene(), u.canvasNode, "Behind", {}, {200, 200});
                    // Zero alpha changes nothing for hit testing. The mask is listed first, and
                    // the box behind it follows.
                    MakeBox(u.scene(), u.canvasNode, "ClearMask", {}, {1080, 1920})->SetColor({0, 0, 0, 0});
                },
                kCentre, {"ClearMask", "Behind"}},
        HitCase{"GroupThatLetsPointersThrough",
                [](UiScene& u) {
                    MakeBox(u.scene(), u.canvasNode, "Back", {}, {200, 200});
                    auto* ghost = MakeBox(u.scene(), u.canvasNode, "Ghost", {}, {200, 200});
                    MakeBox(u.scene(), ghost->GetNode(), "GhostChild", {}, {100, 100});
                    // The group sits on Ghost but also covers the nodes below it, so GhostChild
                    // lets the pointer through too.
                    ghost->GetNode()->AddComponent<CanvasGroup>()->m_BlocksRaycasts = false;
                },
                kCentre, {"Back"}},
        HitCase{"GroupIgnoringItsParents",
                [](UiScene& u) {
                    auto* ghost = MakeBox(u.scene(), u.canvasNode, "Ghost", {}, {200, 200});
                    ghost->GetNode()->AddComponent<CanvasGroup>()->m_BlocksRaycasts = false;
                    auto* solid = MakeBox(u.scene(), ghost->GetNode(), "Solid", {}, {100, 100});
                    // Solid cuts itself off from the group on Ghost and is decided by its own
                    // group alone, so it is hit while its parent is not.
                    solid->GetNode()->AddComponent<CanvasGroup>()->m_IgnoreParentGroups = true;
                },
                kCentre, {"Solid"}},
        HitCase{"ClippedByAMask",
                [](UiScene& u) {
                    auto* view = MakeBox(u.scene(), u.canvasNode, "View", {}, {200, 200});
                    view->GetNode()->AddComponent<RectMask2D>();
                    // The row covers y 1160 to 1260 and the view ends at 1060. The point at 1210
                    // is in the middle of the row, but the parent's mask clips it away there.
                    MakeBox(u.scene(), view->GetNode(), "Row", {0, 250}, {200, 100});  // above the view
                },
                {540, 1210}, {}},
        HitCase{"CustomFilterMakesAHole",
                [](UiScene& u) {
                    MakeBox(u.scene(), u.canvasNode, "Target", {}, {100, 100});
                    auto* mask = MakeBox(u.scene(), u.canvasNode, "Mask", {}, {1080, 1920});
                    // The filter receives the point in screen pixels, and false means no hit. The
                    // square from (490, 910) to (590, 1010) is thus a hole in the mask, and the
                    // centre falls through it to Target.
                    mask->SetRaycastFilter([](Vec2 p) { return !Rect{490, 910, 100, 100}.Contains(p); });
                },
                kCentre, {"Target"}},
        HitCase{"CustomFilterOutsideTheHole",
                [](UiScene& u) {
                    MakeBox(u.scene(), u.canvasNode, "Target", {}, {300, 300});
                    auto* mask = MakeBox(u.scene(), u.canvasNode, "Mask", {}, {1080, 1920});
                    // The same hole, but y 1060 is above its top at 1010, so the mask is hit.
                    // Target reaches up to 1110 and is listed behind it.
                    mask->SetRaycastFilter([](Vec2 p) { return !Rect{490, 910, 100, 100}.Contains(p); });
                },
                {540, 1060}, {"Mask", "Target"}},
        HitCase{"HigherSortingOrderInFront",
                [](UiScene& u) {
                    MakeBox(u.scene(), u.canvasNode, "Low", {}, {200, 200});
                    // Low sits on the canvas with order 5 and comes first, although the canvas of
                    // High, with order 1, is created later. The sorting order outranks the
                    // creation order.
                    u.canvas->SetSortingOrder(5);
                    Node* other = u.scene().CreateNode("Other");
                    other->AddComponent<Canvas>()->SetSortingOrder(1);
                    MakeBox(u.scene(), other, "High", {}, {200, 200});
                },
                kCentre, {"Low", "High"}},
        HitCase{"EqualOrderLaterCanvasInFront",
                [](UiScene& u) {
                    MakeBox(u.scene(), u.canvasNode, "First", {}, {200, 200});
                    Node* other = u.scene().CreateNode("Other");
                    // Neither canvas sets a sorting order, so the tie goes to the one created
                    // later.
                    other->AddComponent<Canvas>();
                    MakeBox(u.scene(), other, "Second", {}, {200, 200});
                },
                kCentre, {"Second", "First"}},
        HitCase{"CanvasNotHitTested",
                [](UiScene& u) {
                    MakeBox(u.scene(), u.canvasNode, "A", {}, {200, 200});
                    // Takes the whole canvas out of hit testing, although the box on it is active
                    // and covers the point.
                    u.canvas->m_HitTested = false;
                },
                kCentre, {}}),
    [](const auto& info) { return std::string(info.param.name); });

/// A component filter beside the graphic.
class RefuseLeftHalf : public Component, public IRaycastFilter {
public:
    // A point at exactly x 540 is still accepted.
    bool IsRaycastLocationValid(Vec2 p) const override { return p.x >= 540; }
};

TEST(RaycastFilterTest, ComponentsBesideTheGraphicMayRefuse) {
    UiScene ui;
    auto* g = MakeBox(ui.scene(), ui.canvasNode, "Half", {}, {200, 200});
    // Adding the component to the graphic's node is enough; nothing registers it with the graphic.
    // The box covers x 440 to 640, so both points lie inside it and only the filter tells them
    // apart.
    g->GetNode()->AddComponent<RefuseLeftHalf>();
    EXPECT_EQ(HitNames(ui.scene(), {500, 960}), std::vector<std::string>{});
    EXPECT_EQ(HitNames(ui.scene(), {600, 960}), std::vector<std::string>{"Half"});
}

}  // namespace
}  // namespace qv::test
