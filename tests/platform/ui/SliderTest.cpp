// Sliders: dragging along the bar, a jump on a press beside the handle, whole numbers, the fill.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Slider.h"

namespace qv::test {
namespace {

/// A 600 x 40 slider in the middle (x from 240 to 840) with a fill area, a fill and a handle.
struct SliderScene {
    // The bar is 600 wide from x = 240, so a value v between 0 and 1 puts the handle's centre at
    // 240 + 600 * v. The positions in the tests below come from this.
    SliderScene() {
        auto* root = MakeRect(ui.scene(), ui.canvasNode, "Slider", {}, {600, 40});
        root->GetNode()->AddComponent<UiImage>();
        auto* fillArea = MakeRect(ui.scene(), root->GetNode(), "Fill Area", {}, {});
        fillArea->FillParent();
        fill = MakeRect(ui.scene(), fillArea->GetNode(), "Fill", {}, {});
        fill->FillParent();
        fill->GetNode()->AddComponent<UiImage>();
        auto* handleArea = MakeRect(ui.scene(), root->GetNode(), "Handle Slide Area", {}, {});
        handleArea->FillParent();
        handle = MakeRect(ui.scene(), handleArea->GetNode(), "Handle", {}, {60, 60});
        handle->GetNode()->AddComponent<UiImage>();
        slider = root->GetNode()->AddComponent<Slider>();
        slider->m_FillRect = fill;
        slider->m_HandleRect = handle;
        // Captures `this`, so the scene must not be moved or copied once it is built.
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    UiScene ui;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    Slider* slider = nullptr;
    // Every notified value in order. Tests that first set a starting value clear it, since
    // SetValue notifies as well.
    std::vector<float> changes;
};

class SliderTest : public ::testing::Test, public SliderScene {};

TEST_F(SliderTest, DraggingMovesTheValueAlong) {
    slider->SetValue(0.5f);  // handle at x = 540
    changes.clear();
    // 150 pixels of a 600 pixel bar are 0.25, which takes the value from 0.5 to 0.75.
    ui.h.Drag({540, 960}, {690, 960}, 5);
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4);
    ASSERT_EQ(changes.size(), 5u) << "one change per move";
    EXPECT_NEAR(changes.back(), 0.75f, 1e-4);
    EXPECT_NEAR(handle->ScreenRect().Center().x, 690, 1e-3);
    EXPECT_NEAR(fill->ScreenRect().XMax(), 690, 1e-3) << "the fill reaches the value";
}

TEST_F(SliderTest, GrabbingTheHandleOffCentreDoesNotJump) {
    slider->SetValue(0.5f);
    changes.clear();
    // The handle is 60 wide and covers 510 to 570, so this press is on it and must leave the value
    // alone.
    ui.h.PointerDown({560, 960});  // on the handle, 20 px right of its centre
    ui.h.StepFrames(1);
    EXPECT_TRUE(changes.empty());
    ui.h.PointerMove({620, 960});
    ui.h.StepFrames(1);
    // The 20 pixel offset of the grab is kept: the pointer went 60 pixels, 60 / 600 = 0.1, so the
    // handle's centre is at 600 and not under the pointer at 620.
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-4);
    ui.h.PointerUp({620, 960});
    ui.h.StepFrames(1);
}

TEST_F(SliderTest, APressBesideTheHandleJumpsAndDraggingPastTheEndsClamps) {
    // At value 0 the handle covers 210 to 270, so this press misses it and the value jumps to (390
    // - 240) / 600 = 0.25.
    ui.h.PointerDown({390, 960});
    ui.h.StepFrames(1);
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4);
    // Far outside both the bar and the 1080 wide screen: the slider keeps following the pointer
    // that pressed it and stops at its maximum.
    ui.h.PointerMove({2000, 960});
    ui.h.StepFrames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    ui.h.PointerMove({0, 960});
    ui.h.StepFrames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    ui.h.PointerUp({0, 960});
    ui.h.StepFrames(1);
}

TEST_F(SliderTest, ValuesAreClampedAndRoundedAndNotifiedOnce) {
    const struct {
        float min, max;
        bool whole;
        float set, expected;
    } cases[] = {
        {0, 1, false, 0.3f, 0.3f}, {0, 1, false, 7, 1},      {0, 1, false, -2, 0},
        {0, 10, true, 3.6f, 4},    {-5, 5, true, -2.4f, -2}, {0, 1, false, std::nanf(""), 0},
    };
    for (const auto& c : cases) {
        // A fresh slider for each row, so that neither the value nor the recorded changes carry
        // over. It hides the fixture's own members, hence the `s.` throughout.
        SliderScene s;
        s.slider->m_MinValue = c.min;
        s.slider->m_MaxValue = c.max;
        s.slider->m_WholeNumbers = c.whole;
        s.slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(s.slider->Value(), c.expected) << c.set;
        // Taken as a baseline instead of expecting 1, because rows that end at the starting value
        // of 0, such as -2 or NaN, may bring no change at all.
        const size_t count = s.changes.size();
        // The repeat has to be judged on the resulting value: 7 differs from the stored 1, and NaN
        // is unequal even to itself, yet neither may notify again.
        s.slider->SetValue(c.set);
        EXPECT_EQ(s.changes.size(), count) << "setting the same value again is no change";
    }
}

TEST_F(SliderTest, SetValueWithoutNotifyStaysQuiet) {
    slider->SetValueWithoutNotify(0.8f);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
}

TEST_F(SliderTest, ANotInteractableSliderIgnoresPointers) {
    slider->SetInteractable(false);
    // On a slider that takes input this drag would cross most of the bar, so an unchanged value
    // shows that the pointer was ignored.
    ui.h.Drag({300, 960}, {800, 960}, 4);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, ReversedSlidersFillFromTheOtherEnd) {
    slider->m_Direction = Slider::Direction::RightToLeft;
    ui.h.Tap(690, 960);
    // Measured from the right end: (840 - 690) / 600 = 0.25. The fill then runs from 690 to 840,
    // so its left edge is the one that moves.
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4);
    EXPECT_NEAR(fill->ScreenRect().x, 690, 1e-3);
}

}  // namespace
}  // namespace qv::test
