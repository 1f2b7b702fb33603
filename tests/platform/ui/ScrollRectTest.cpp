// Scroll views: dragging a list, inertia, the elastic ends, the wheel, the normalised position
// and the clipping of rows outside the viewport.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRaycast.h"

namespace qv::test {
namespace {

/// A 600 x 800 vertical list (y from 560 to 1360) of 10 rows of 200, content anchored at the top.
struct ListScene {
    // Builds Scroll View > Viewport > Content > rows. The layout group stacks the rows, the fitter
    // takes its height from them, and the scroll view moves the content within the viewport.
    ListScene() {
        auto* root = MakeRect(ui.scene(), ui.canvasNode, "Scroll View", {}, {600, 800});
        root->GetNode()->AddComponent<UiImage>();
        viewport = MakeRect(ui.scene(), root->GetNode(), "Viewport", {}, {});
        viewport->FillParent();
        viewport->GetNode()->AddComponent<UiImage>();
        // The pivot is on the top edge, so when the fitter changes the height the content grows
        // downwards and its top stays at the viewport's top.
        content = MakeRect(ui.scene(), viewport->GetNode(), "Content", {}, {0, 0}, {0, 1}, {0.5f, 1});
        // Stretches the content across the viewport: with a size delta of 0 its width is the
        // viewport's 600.
        content->SetAnchors({0, 1}, {1, 1});
        auto* column = content->GetNode()->AddComponent<VerticalLayoutGroup>();
        column->m_ChildControlWidth = column->m_ChildForceExpandWidth = true;
        auto* fitter = content->GetNode()->AddComponent<ContentSizeFitter>();
        fitter->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i) {
            auto* row = MakeRect(ui.scene(), content->GetNode(), "Row" + std::to_string(i), {}, {600, 200});
            row->GetNode()->AddComponent<UiImage>();
            // Takes `i` by value, as the loop variable is gone by the time of a click. It also
            // holds `this`, so a ListScene must stay where it was built.
            row->GetNode()->AddComponent<Button>()->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        scroll = root->GetNode()->AddComponent<ScrollRect>();
        scroll->m_Content = content;
        scroll->m_Viewport = viewport;
        scroll->m_Horizontal = false;
        ui.h.StepFrames(1);  // starts the scroll view, which clips its viewport
    }
    // Screen y grows upwards, so showing later rows raises this value: 1360 at the start of the
    // list, 1360 + 1200 = 2560 at its end.
    float ContentTop() const { return content->ScreenRect().YMax(); }

    UiScene ui;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<int> clicked;
};

class ScrollRectTest : public ::testing::Test, public ListScene {};

TEST_F(ScrollRectTest, StartsAtTheTopWithContentSizedToTheRows) {
    // 10 rows of 200 each, passed from the layout group through the fitter.
    EXPECT_FLOAT_EQ(content->Size().y, 2000);
    EXPECT_FLOAT_EQ(ContentTop(), 1360);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4);
}

TEST_F(ScrollRectTest, DraggingUpShowsLaterRowsAndCancelsTheRowClick) {
    ui.h.Drag({540, 700}, {540, 1000}, 6);
    // Accepts a top between 1635 and 1665, that is 275 to 305 pixels of travel for a finger that
    // moved 300.
    EXPECT_NEAR(ContentTop(), 1360 + 300 - 10, 15) << "the content follows the finger";
    // The press lands on Row3 (y 560 to 760) and the row travels with the finger, so press and
    // release are over about the same row. It is the drag that has to cancel the click.
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollRectTest, InertiaCarriesOnAfterARelease) {
    ui.h.Drag({540, 700}, {540, 1000}, 6);
    const float released = ContentTop();
    ui.h.StepFrames(10);
    const float later = ContentTop();
    EXPECT_GT(later, released + 20);
    ui.h.StepFrames(240);
    // Asks for zero rather than a small number, so the slowing down has to end in a full stop.
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0) << "it comes to rest";
}

TEST_F(ScrollRectTest, PullingPastTheTopSpringsBack) {
    // The list is already at its top, so pulling down moves the content past its end.
    ui.h.Drag({540, 1000}, {540, 700}, 6);
    EXPECT_LT(ContentTop(), 1360);
    EXPECT_GT(ContentTop(), 1360 - 300) << "elastic: it gives less than the finger moved";
    ui.h.StepFrames(120);
    EXPECT_NEAR(ContentTop(), 1360, 0.5);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEnds) {
    scroll->m_MovementType = ScrollRect::MovementType::Clamped;
    ui.h.Drag({540, 1000}, {540, 700}, 6);
    // The same pull as in the elastic test, but here the content must not have moved.
    EXPECT_FLOAT_EQ(ContentTop(), 1360);
}

TEST_F(ScrollRectTest, TheWheelScrollsByTheSensitivity) {
    ui.h.Wheel({540, 960}, {0, -2});  // towards the user: later rows
    EXPECT_NEAR(ContentTop(), 1360 + 2 * ScrollRect::kDefaultScrollSensitivity, 1e-3);
}

TEST_F(ScrollRectTest, NormalisedPositionReadsAndSetsTheScroll) {
    // The scroll range is 2000 - 800 = 1200, with 1 at the top and 0 at the bottom. A position of
    // 0.9 therefore lifts the content by 0.1 * 1200 = 120.
    const struct {
        float set, top;
    } cases[] = {{1, 1360}, {0, 1360 + 1200}, {0.5f, 1360 + 600}, {0.9f, 1360 + 120}};
    for (const auto& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(ContentTop(), c.top, 1e-2) << c.set;
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.set, 1e-4) << c.set;
    }
}

TEST_F(ScrollRectTest, RowsOutsideTheViewportAreNotHit) {
    // Row 4 lies below the viewport (its top at 1360 - 800).
    const auto hits = RaycastUi(ui.scene(), {540, 500});
    // Row4 covers y 360 to 560, so the point at y = 500 is inside its rectangle but under the
    // viewport's lower edge at 560.
    for (auto& hit : hits) EXPECT_NE(hit.node->Name(), "Row4");
    ui.h.Tap(540, 1300);
    EXPECT_EQ(clicked, (std::vector<int>{0})) << "a tap on a row still clicks it";
}

TEST_F(ScrollRectTest, ValueChangesAreReported) {
    std::vector<Vec2> reported;
    scroll->onValueChanged.AddListener([&](Vec2 v) { reported.push_back(v); });
    ui.h.StepFrames(1);
    // Drops whatever the first frame reported, so that what follows comes from the wheel.
    reported.clear();
    ui.h.Wheel({540, 960}, {0, -1});
    ui.h.StepFrames(1);
    ASSERT_FALSE(reported.empty());
    EXPECT_LT(reported.back().y, 1.0f);
}

// `v` is passed by reference and carries the speed from one call to the next, so it must outlive
// the loop. 120 steps of 1/60 s make 2 s, twenty times the smoothing time of 0.1 s.
TEST(SmoothDampTest, ReachesTheTargetWithoutPassingIt) {
    float v = 0, x = 0;
    float highest = 0;
    for (int i = 0; i < 120; ++i) {
        x = SmoothDamp(x, 100, v, 0.1f, 1.0f / 60);
        highest = std::max(highest, x);
    }
    EXPECT_NEAR(x, 100, 0.01);
    EXPECT_LE(highest, 100.0f);
}

}  // namespace
}  // namespace qv::test
