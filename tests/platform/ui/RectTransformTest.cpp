// The anchor model: the pure function (a table), RectTransform in a canvas tree, the scaler.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/RectLayout.h"

namespace qv::test {
namespace {

// Checks the anchor model from the bottom up: first the pure functions, with tables of inputs and
// expected values, then RectTransforms in a live canvas. Rectangles are x, y, width and height,
// with y growing upward. Sizes, offsets and anchored positions are in canvas units, while
// ScreenRect, world corners and a node's Position are in screen pixels; on a 540 x 960 screen a
// pixel is two units, on the default screen one. No frames are stepped, so a getter has to show a
// change directly after the call that made it.
struct AnchorCase {
    const char* name;
    Rect parent;
    Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    Rect expected;
};

// A corner is the parent's lower-left plus anchor times parent size plus offset. For
// FillWithMargins the minimum is (-540 + 60, -960 + 100) = (-480, -860) and the maximum (540 - 60,
// 960 - 100) = (480, 860), which makes 960 x 1720.
TEST(RectLayoutTest, AnchorsAndOffsetsMakeTheRectangle) {
    const Rect p{-540, -960, 1080, 1920};  // a screen-sized parent, pivot in the middle
    // Inverted offsets are not put in order: the size comes out negative. With an empty parent the
    // anchors add nothing and the offsets alone make the rectangle.
    const AnchorCase cases[] = {
        {"CentredPoint", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, {-50, -25, 100, 50}},
        {"FillParent", p, {0, 0}, {1, 1}, {0, 0}, {0, 0}, p},
        {"FillWithMargins", p, {0, 0}, {1, 1}, {60, 100}, {-60, -100}, {-480, -860, 960, 1720}},
        {"TopRightCorner", p, {1, 1}, {1, 1}, {-160, -160}, {0, 0}, {380, 800, 160, 160}},
        {"BottomStrip", p, {0, 0}, {1, 0}, {0, 0}, {0, 240}, {-540, -960, 1080, 240}},
        {"LeftHalf", p, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {-540, -960, 540, 1920}},
        {"ParentAtOrigin", {0, 0, 200, 100}, {0.25f, 0.5f}, {0.75f, 0.5f}, {0, -10}, {0, 10}, {50, 40, 100, 20}},
        {"InvertedOffsets", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {-10, -10}, {10, 10, -20, -20}},
        {"EmptyParent", Rect{}, {0, 0}, {1, 1}, {-5, -5}, {5, 5}, {-5, -5, 10, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RectFromAnchors(c.parent, c.anchorMin, c.anchorMax, c.offsetMin, c.offsetMax), c.expected) << c.name;
}

// Size delta is offsetMax - offsetMin, and the anchored position is offsetMin + pivot * size
// delta. In the last row that is 60 - 60 and 100 - 100, so (0, 0), with a negative size delta
// because the rectangle is smaller than its anchor span.
TEST(RectLayoutTest, OffsetsAndAnchoredPlacementAgree) {
    const struct {
        Vec2 offsetMin, offsetMax, pivot, anchoredPosition, sizeDelta;
    } cases[] = {
        {{-50, -25}, {50, 25}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
        {{0, 0}, {100, 50}, {0, 0}, {0, 0}, {100, 50}},
        {{0, 0}, {100, 50}, {1, 1}, {100, 50}, {100, 50}},
        {{60, 100}, {-60, -100}, {0.5f, 0.5f}, {0, 0}, {-120, -200}},
    };
    for (const auto& c : cases) {
        const auto placed = PlacementFromOffsets(c.offsetMin, c.offsetMax, c.pivot);
        EXPECT_EQ(placed.anchoredPosition, c.anchoredPosition);
        EXPECT_EQ(placed.sizeDelta, c.sizeDelta);
        // The way back: the minimum is the position minus pivot * size delta, the maximum the
        // position plus (1 - pivot) * size delta. Both directions have to agree, or a rectangle
        // would shift when set one way and read the other.
        EXPECT_EQ(OffsetMinOf(c.anchoredPosition, c.sizeDelta, c.pivot), c.offsetMin);
        EXPECT_EQ(OffsetMaxOf(c.anchoredPosition, c.sizeDelta, c.pivot), c.offsetMax);
    }
}

// The factor is the width ratio to the power (1 - match) times the height ratio to the power
// match. For 1080 x 960 at 0.5 the ratios 1 and 0.5 give the square root of 0.5, about 0.7071,
// where a plain average would give 0.75. A screen without width has no usable logarithm and gets
// 1.
TEST(CanvasScalerTest, BlendsWidthAndHeightInLogSpace) {
    const Vec2 ref{1080, 1920};
    const struct {
        Vec2 screen;
        float match, expected;
    } cases[] = {
        {{1080, 1920}, 0, 1},       {{540, 960}, 0, 0.5f},  {{540, 960}, 1, 0.5f},
        {{1080, 960}, 0, 1},        {{1080, 960}, 1, 0.5f}, {{1080, 960}, 0.5f, 0.70710678f},
        {{2160, 1920}, 1, 1},       {{2160, 1920}, 0, 2},   {{1080, 1920}, 7, 1},  // match clamped
        {{0, 960}, 0.5f, 1},        // no screen: unscaled
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(c.screen, ref, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(RectTransformTest, TheRootCanvasCoversTheScreen) {
    // Half the reference size in both directions, so the scale is 0.5 whichever side is matched.
    UiScene ui(540, 960);
    auto* rt = RectTransform::Of(ui.canvasNode);
    EXPECT_EQ(rt->Size(), (Vec2{1080, 1920})) << "canvas units at the reference size";
    EXPECT_EQ(rt->ScreenRect(), (Rect{0, 0, 540, 960})) << "world corners are screen pixels";
    EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 0.5f);
}

TEST(RectTransformTest, ChildrenFollowAnchorsIntoScreenPixels) {
    UiScene ui(540, 960);
    // A 160 x 160 button 60 units in from the top-right corner, pivot at its top-right.
    auto* button = MakeRect(ui.scene(), ui.canvasNode, "Button", {-60, -60}, {160, 160}, {1, 1}, {1, 1});
    // The 60 units of distance are 30 pixels and the 160 units of size are 80, so the lower-left
    // corner is 30 + 80 = 110 pixels in from the screen's corner.
    EXPECT_EQ(button->ScreenRect(), (Rect{540 - 110, 960 - 110, 80, 80}));
    // A panel filling the canvas with a margin, and a child centred in it.
    auto* panel = MakeRect(ui.scene(), ui.canvasNode, "Panel", {}, {}, {0, 0});
    panel->SetAnchors({0, 0}, {1, 1});
    // Offsets are measured from the anchors, so they are set after SetAnchors.
    panel->SetOffsetMin({100, 200});
    panel->SetOffsetMax({-100, -200});
    auto* child = MakeRect(ui.scene(), panel->GetNode(), "Child", {0, 100}, {200, 100});
    EXPECT_EQ(panel->Size(), (Vec2{880, 1520}));
    // The margins are symmetric, so the panel's centre is the canvas's. The child's centre is at
    // (540, 1060) units, which is (270, 530) pixels, and half of 100 x 50 less gives (220, 505).
    EXPECT_EQ(child->ScreenRect(), (Rect{220, 505, 100, 50}));
    // GetWorldCorners fills four entries, so the array must have room for them.
    Vec2 corners[4];
    child->GetWorldCorners(corners);
    EXPECT_EQ(corners[1], (Vec2{220, 555})) << "upper-left second";
    EXPECT_EQ(child->GetNode()->LocalPosition().xy(), (Vec2{0, 100})) << "the pivot's place is the node's";
}

TEST(RectTransformTest, MovingTheNodeMovesTheAnchoredPosition) {
    UiScene ui;
    auto* box = MakeRect(ui.scene(), ui.canvasNode, "Box", {10, 20}, {100, 100}, {0, 0});
    EXPECT_EQ(box->GetNode()->Position().xy(), (Vec2{10, 20}));
    // Writes to the node, not to the RectTransform. The anchored position has to follow, and
    // setting that one below has to move the node in turn.
    box->GetNode()->SetPosition({300, 400, 0});  // world = screen pixels
    EXPECT_EQ(box->AnchoredPosition(), (Vec2{300, 400}));
    box->SetAnchoredPosition({5, 5});
    EXPECT_EQ(box->GetNode()->Position().xy(), (Vec2{5, 5}));
}

TEST(RectTransformTest, TheScreenSizeReachesEveryAnchor) {
    UiScene ui(1080, 1920);
    auto* corner = MakeRect(ui.scene(), ui.canvasNode, "Corner", {0, 0}, {100, 100}, {1, 1}, {1, 1});
    EXPECT_EQ(corner->ScreenRect().Max(), (Vec2{1080, 1920}));
    // The width and so the scale stay the same, and the extra height goes to the canvas. The
    // corner is read again without a frame in between.
    ui.h.GetApp().SetScreenSize(1080, 2400);  // a taller phone; the scaler matches the width
    EXPECT_EQ(corner->ScreenRect().Max(), (Vec2{1080, 2400}));
}

TEST(RectTransformTest, SizeWithAnchorsAndKeepingTheRectOnReparent) {
    UiScene ui;
    auto* strip = MakeRect(ui.scene(), ui.canvasNode, "Strip", {}, {}, {0, 0});
    // Stretched across the width, with both anchors on the bottom edge. To be 500 wide the size
    // delta has to be 500 - 1080 = -580, while vertically the anchor span is zero and the delta is
    // the height itself.
    strip->SetAnchors({0, 0}, {1, 0});
    strip->SetSizeWithCurrentAnchors(Axis::Horizontal, 500);
    strip->SetSizeWithCurrentAnchors(Axis::Vertical, 80);
    EXPECT_EQ(strip->Size(), (Vec2{500, 80}));
    EXPECT_EQ(strip->SizeDelta(), (Vec2{500 - 1080, 80}));

    auto* holder = MakeRect(ui.scene(), ui.canvasNode, "Holder", {200, 300}, {400, 400});
    auto* inner = MakeRect(ui.scene(), holder->GetNode(), "Inner", {}, {}, {0, 0});
    inner->FillParent();
    // Taken while inner still fills Holder, to compare with after the move.
    const Rect before = inner->ScreenRect();
    inner->SetParentKeepingRect(ui.canvasNode);
    EXPECT_EQ(inner->GetNode()->Parent(), ui.canvasNode);
    EXPECT_EQ(inner->ScreenRect(), before);
    // The stretched anchors collapse to a point, since with them the size would depend on the new
    // parent.
    EXPECT_EQ(inner->AnchorMin(), inner->AnchorMax());
}

// Turned by 90 degrees about its centre, the 200 x 100 box covers x 490 to 590 and y 860 to 1060.
// The point (540, 1050) is inside only after the turn, and (630, 960) was inside only before it.
// The comparisons allow a small error because the rotated corners need not be exact in floating
// point.
TEST(RectTransformTest, RotationAndScaleTurnAboutThePivot) {
    UiScene ui;
    auto* box = MakeRect(ui.scene(), ui.canvasNode, "Box", {}, {200, 100});
    box->GetNode()->SetLocalRotation(90);
    const Rect r = box->ScreenRect();
    EXPECT_NEAR(r.width, 100, 1e-3);
    EXPECT_NEAR(r.height, 200, 1e-3);
    EXPECT_NEAR(r.Center().x, 540, 1e-3);
    EXPECT_TRUE(box->ContainsScreenPoint({540, 1050}));
    EXPECT_FALSE(box->ContainsScreenPoint({630, 960})) << "outside once turned";
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(RectTransformTest, ConvertsBetweenScreenAndRectangles) {
    UiScene ui(540, 960);
    auto* mask = MakeRect(ui.scene(), ui.canvasNode, "Mask", {}, {}, {0, 0});
    mask->FillParent();
    auto* target = MakeRect(ui.scene(), ui.canvasNode, "Target", {100, 200}, {160, 160});
    // The target's centre is (100, 200) from the mask's centre, and half its size less gives the
    // corner (20, 120). The values stay in canvas units although the screen is half as large.
    EXPECT_EQ(target->RectIn(*mask), (Rect{20, 120, 160, 160})) << "canvas units around the mask's centre";
    Vec2 local;
    // Asserted, because the value checked next is only meaningful if the conversion succeeded.
    ASSERT_TRUE(mask->TryScreenToLocal({270, 480}, local));
    EXPECT_EQ(local, (Vec2{0, 0}));
    // A scale of zero cannot be inverted, so no local point exists. The call must return false and
    // leave the output as it was.
    target->GetNode()->SetLocalScale({0, 0, 1});
    Vec2 untouched{7, 7};
    EXPECT_FALSE(target->TryScreenToLocal({1, 1}, untouched));
    EXPECT_EQ(untouched, (Vec2{7, 7}));
}

}  // namespace
}  // namespace qv::test
