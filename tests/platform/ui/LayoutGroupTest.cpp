// Layout groups: rows, columns and grids, padding, spacing, alignment, and fitted content.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutGroup.h"

namespace qv::test {
namespace {

/// A 1000 x 600 panel at the canvas's lower-left corner, so screen = panel coordinates.
struct PanelScene {
    // The last two arguments put anchor and pivot at the lower-left corner. With the default
    // screen one canvas unit is one pixel, so expected rectangles can be worked out inside the
    // panel: y grows upward and the top edge is at 600.
    PanelScene() { panel = MakeRect(ui.scene(), ui.canvasNode, "Panel", {}, {1000, 600}, {0, 0}, {0, 0}); }
    RectTransform* Child(Vec2 size) {
        // Names the child after the number of children already there: C0, C1 and so on.
        return MakeRect(ui.scene(), panel->GetNode(), "C" + std::to_string(panel->GetNode()->ChildCount()), {}, size);
    }
    // Returns one rectangle per child in child order, inactive ones included, so an index here is
    // the child's index.
    std::vector<Rect> Rects() {
        // Runs the layout at once; without it the rectangles would be read before the groups have
        // placed anything.
        Canvas::ForceUpdateCanvases(ui.scene());
        std::vector<Rect> out;
        for (auto& c : panel->GetNode()->Children()) out.push_back(RectTransform::Of(c.get())->ScreenRect());
        return out;
    }
    UiScene ui;
    RectTransform* panel = nullptr;
};

TEST(HorizontalLayoutTest, PlacesChildrenSideBySide) {
    // In the padding row, which is given as left, right, top, bottom, the first child is at x 10
    // and y 600 - 20 - 100 = 480, and the second at x 10 + 100 + 40 = 150. Centred, the 300 wide
    // row starts at (1000 - 300) / 2 = 350. With shared width both children get (1000 - 100) / 2 =
    // 450, whatever their own width, and keep their heights.
    const struct {
        const char* name;
        RectOffset padding;
        float spacing;
        TextAnchor alignment;
        bool controlAndExpandWidth;
        std::vector<Rect> expected;
    } cases[] = {
        {"Plain", {}, 0, TextAnchor::UpperLeft, false, {{0, 500, 100, 100}, {100, 400, 200, 200}}},
        {"PaddingAndSpacing", {10, 0, 20, 0}, 40, TextAnchor::UpperLeft, false, {{10, 480, 100, 100}, {150, 380, 200, 200}}},
        {"MiddleCenter", {}, 0, TextAnchor::MiddleCenter, false, {{350, 250, 100, 100}, {450, 200, 200, 200}}},
        {"LowerRight", {}, 0, TextAnchor::LowerRight, false, {{700, 0, 100, 100}, {800, 0, 200, 200}}},
        {"SharedWidth", {0, 0, 0, 0}, 100, TextAnchor::UpperLeft, true, {{0, 500, 450, 100}, {550, 400, 450, 200}}},
    };
    for (const auto& c : cases) {
        PanelScene s;
        auto* group = s.panel->GetNode()->AddComponent<HorizontalLayoutGroup>();
        group->m_Padding = c.padding;
        group->m_Spacing = c.spacing;
        group->m_ChildAlignment = c.alignment;
        // One table column drives both flags: the group then sets the widths itself and hands out
        // the spare room as well.
        group->m_ChildControlWidth = group->m_ChildForceExpandWidth = c.controlAndExpandWidth;
        s.Child({100, 100});
        s.Child({200, 200});
        EXPECT_EQ(s.Rects(), c.expected) << c.name;
    }
}

TEST(VerticalLayoutTest, StacksFromTheTopAndSkipsHiddenChildren) {
    PanelScene s;
    auto* group = s.panel->GetNode()->AddComponent<VerticalLayoutGroup>();
    group->m_Spacing = 10;
    group->m_ChildControlWidth = group->m_ChildForceExpandWidth = true;
    s.Child({100, 100});
    // An inactive child takes neither height nor spacing. The first child's bottom is at 500, so
    // the third sits at 500 - 10 - 50 = 440, and the preferred height is 100 + 10 + 50 = 160. It
    // still has a place in Rects(), which is why the third child is rects[2].
    s.Child({100, 100})->GetNode()->SetActive(false);
    s.Child({100, 50});
    const auto rects = s.Rects();
    EXPECT_EQ(rects[0], (Rect{0, 500, 1000, 100}));
    EXPECT_EQ(rects[2], (Rect{0, 440, 1000, 50}));
    EXPECT_EQ(group->PreferredSize(), (Vec2{1000, 160}));
}

TEST(GridLayoutTest, FillsCellsRowByRow) {
    // A cell and its gap take 220. Four columns need 860 of the 1000 units and five would need
    // 1080, so Flexible settles on 4 columns and 2 rows. With two columns the third child opens
    // the second row at y 600 - 200 - 20 - 200 = 180; starting from the upper right it lands in
    // the right column, x 220. Two rows for six children make three columns, and going column
    // first the third child opens the second one.
    const struct {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        // Only read together with a fixed constraint; the flexible row leaves it at 0.
        int count;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::StartAxis axis;
        Rect third;  ///< where the third child goes
        int columns, rows;
    } cases[] = {
        {"FlexibleFitsFour", GridLayoutGroup::Constraint::Flexible, 0, GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Horizontal, {440, 400, 200, 200}, 4, 2},
        {"TwoColumns", GridLayoutGroup::Constraint::FixedColumnCount, 2, GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Horizontal, {0, 180, 200, 200}, 2, 3},
        {"TwoRows", GridLayoutGroup::Constraint::FixedRowCount, 2, GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Horizontal, {440, 400, 200, 200}, 3, 2},
        {"FromUpperRight", GridLayoutGroup::Constraint::FixedColumnCount, 2, GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::StartAxis::Horizontal, {220, 180, 200, 200}, 2, 3},
        {"ColumnFirst", GridLayoutGroup::Constraint::FixedRowCount, 2, GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Vertical, {220, 400, 200, 200}, 3, 2},
    };
    for (const auto& c : cases) {
        PanelScene s;
        auto* grid = s.panel->GetNode()->AddComponent<GridLayoutGroup>();
        grid->m_CellSize = {200, 200};
        grid->m_Spacing = {20, 20};
        grid->m_Constraint = c.constraint;
        grid->m_ConstraintCount = c.count;
        grid->m_StartCorner = c.corner;
        grid->m_StartAxis = c.axis;
        // The children's own 50 x 50 is given up for the cell size, as the 200 x 200 in the
        // expected rectangles shows.
        for (int i = 0; i < 6; ++i) s.Child({50, 50});
        const auto rects = s.Rects();
        EXPECT_EQ(rects[2], c.third) << c.name;
        // Asks for the cell counts directly, with the child count and the panel's size, apart from
        // any placed child.
        const auto cells = grid->CellsFor(6, {1000, 600});
        EXPECT_EQ(cells.columns, c.columns) << c.name;
        EXPECT_EQ(cells.rows, c.rows) << c.name;
    }
}

TEST(GridLayoutTest, FittedContentGrowsWithItsRows) {
    PanelScene s;
    // Anchor and pivot at the upper-left corner keep the panel's top on the canvas's top edge, so
    // a growing height extends it downward.
    s.panel->SetAnchors({0, 1}, {0, 1});
    s.panel->SetPivot({0, 1});
    s.panel->SetAnchoredPosition({0, 0});
    auto* grid = s.panel->GetNode()->AddComponent<GridLayoutGroup>();
    // A cell is as wide as the panel, so one column fits and five children make five rows: 50 + 5
    // * 500 + 50 = 2600.
    grid->m_CellSize = {1000, 500};
    grid->m_Padding = {0, 0, 50, 50};
    auto* fitter = s.panel->GetNode()->AddComponent<ContentSizeFitter>();
    fitter->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i) s.Child({10, 10});
    // Called to run the layout; the rectangles it returns are not needed.
    s.Rects();
    EXPECT_FLOAT_EQ(s.panel->Size().y, 50 + 5 * 500 + 50);
    EXPECT_FLOAT_EQ(s.panel->Size().x, 1000) << "the width is left alone";
    EXPECT_EQ(RectTransform::Of(s.panel->GetNode()->GetChild(4))->ScreenRect(), (Rect{0, 1920 - 50 - 2500, 1000, 500}));
}

TEST(LayoutGroupTest, LayoutsFollowAFrameWithoutBeingAsked) {
    PanelScene s;
    s.panel->GetNode()->AddComponent<HorizontalLayoutGroup>()->m_Spacing = 10;
    s.Child({100, 100});
    auto* second = s.Child({100, 100});
    // An ordinary frame has to do the layout here, with no call to ForceUpdateCanvases. The second
    // child then starts at 100 + 10 = 110.
    s.ui.h.StepFrames(1);
    EXPECT_FLOAT_EQ(second->ScreenRect().x, 110);
}

}  // namespace
}  // namespace qv::test
