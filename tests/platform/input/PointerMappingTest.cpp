// Platform coordinates to screen pixels, the portrait canvas inside windows of any shape, and
// finger indices of touches.
#include <gtest/gtest.h>

#include <array>

#include "platform/input/PointerMapping.h"

namespace qv::test {
namespace {

// Checks the arithmetic that turns platform coordinates into screen pixels. Window points start at
// the top left and touch points are fractions of the window, while screen pixels count from the
// bottom left, so y is flipped for both. Letterbox then fits a portrait canvas of 1080 to 1920
// into the window, and WindowPointToCanvas moves a point into that canvas. FingerSlots is separate
// from this and turns the platform's finger ids into small indices. The cases are mostly tables of
// input and expected output, with names that appear in the failure message.
struct MappingCase {
    const char* name;
    Vec2 window, windowSize, drawable, expected;
};

TEST(PointerMappingTest, WindowPointsBecomeBottomLeftPixels) {
    // HighDpiDoubles shows both steps: a drawable twice the window's size turns {100, 100} into
    // {200, 200}, and the flip gives y = 1920 - 200 = 1720. A window size of zero cannot be
    // divided by, so the units are kept and only the flip remains: 100 - 10 = 90.
    const MappingCase cases[] = {
        {"TopLeft", {0, 0}, {540, 960}, {540, 960}, {0, 960}},
        {"BottomRight", {540, 960}, {540, 960}, {540, 960}, {540, 0}},
        {"Middle", {270, 480}, {540, 960}, {540, 960}, {270, 480}},
        {"HighDpiDoubles", {100, 100}, {540, 960}, {1080, 1920}, {200, 1720}},
        {"NoWindowSizeKeepsUnits", {10, 10}, {0, 0}, {100, 100}, {10, 90}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPointToScreen(c.window, c.windowSize, c.drawable), c.expected) << c.name;
}

TEST(PointerMappingTest, TouchPointsAreNormalised) {
    EXPECT_EQ(TouchPointToScreen({0, 0}, {540, 960}), (Vec2{0, 960}));
    // 0.5 * 540 = 270 across, and 960 - 0.25 * 960 = 720 from the bottom.
    EXPECT_EQ(TouchPointToScreen({0.5f, 0.25f}, {540, 960}), (Vec2{270, 720}));
}

struct FitCase {
    const char* name;
    int windowWidth, windowHeight;
    int x, y, width, height;  ///< the canvas expected inside
};

TEST(LetterboxTest, TheCanvasKeepsThePortraitShapeAsLargeAsFits) {
    // Landscape: 1080 high asks for 607.5 wide, rounded to 608, and the bars share the rest: (1920
    // - 608) / 2 = 656. OddBarsLeanLeft has 461 spare pixels, so the left bar gets 230 and the
    // right one 231. A window one pixel off the shape is used whole, without a bar.
    const FitCase cases[] = {
        {"DesignSize", 1080, 1920, 0, 0, 1080, 1920},
        {"HalfDesign", 540, 960, 0, 0, 540, 960},
        {"Landscape", 1920, 1080, 656, 0, 608, 1080},
        {"Square", 800, 800, 175, 0, 450, 800},
        {"TallThin", 400, 1200, 0, 244, 400, 711},
        {"OddBarsLeanLeft", 1001, 960, 230, 0, 540, 960},
        {"APixelOffIsRounding", 541, 960, 0, 0, 541, 960},
        {"Tiny", 1, 1, 0, 0, 1, 1},
        {"NothingCountsAsOne", 0, -5, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        const Letterbox box = Letterbox::Fit(c.windowWidth, c.windowHeight);
        EXPECT_EQ((std::array{box.canvasX, box.canvasY, box.canvasWidth, box.canvasHeight}),
                  (std::array{c.x, c.y, c.width, c.height}))
            << c.name;
        // The tolerance equals two pixels of width at this height, since whole pixels can seldom
        // meet the ratio exactly. At 541 by 960 the canvas is one pixel too wide and still passes.
        EXPECT_NEAR(static_cast<double>(box.canvasWidth) / box.canvasHeight, 1080.0 / 1920.0,
                    2.0 / box.canvasHeight)
            << c.name << ": the shape is kept to the pixel";
    }
    EXPECT_FALSE(Letterbox::Fit(540, 960).Boxed());
    EXPECT_TRUE(Letterbox::Fit(1920, 1080).Boxed());
}

TEST(LetterboxTest, PressesOnABarReachNothingAndDragsAreHeldToTheCanvas) {
    const Letterbox box = Letterbox::Fit(1920, 1080);  // canvas 608 x 1080 from x = 656
    EXPECT_EQ(WindowPointToCanvas({656, 0}, box, true), (Vec2{0, 0}));
    EXPECT_EQ(WindowPointToCanvas({960, 540}, box, true), (Vec2{304, 540}));
    EXPECT_EQ(WindowPointToCanvas({100, 540}, box, true), std::nullopt) << "left bar";
    // The canvas covers x from 656 up to but not including 656 + 608 = 1264, so this is the first
    // pixel of the bar.
    EXPECT_EQ(WindowPointToCanvas({1264, 540}, box, true), std::nullopt) << "right bar";
    EXPECT_EQ(WindowPointToCanvas({100, 540}, box, false), (Vec2{0, 540})) << "a drag onto the bar";
    // With the last argument false, the point is held to the canvas instead of refused: 1900 - 656
    // = 1244 is cut to 608, and 2000 to 1080.
    EXPECT_EQ(WindowPointToCanvas({1900, 2000}, box, false), (Vec2{608, 1080}));
    const Letterbox tall = Letterbox::Fit(400, 1200);  // canvas 400 x 711 from y = 244
    EXPECT_EQ(WindowPointToCanvas({200, 100}, tall, true), std::nullopt) << "bottom bar";
    // Points count from the bottom, so the lower bar is taken off: 600 - 244 = 356.
    EXPECT_EQ(WindowPointToCanvas({200, 600}, tall, true), (Vec2{200, 356}));
    const Letterbox whole = Letterbox::Whole(540, 960);
    EXPECT_EQ(WindowPointToCanvas({-20, 1000}, whole, true), (Vec2{-20, 1000})) << "no bars: as it comes";
}

TEST(PointerMappingTest, FingersTakeTheLowestFreeIndex) {
    FingerSlots slots;
    EXPECT_EQ(slots.Press(900), 0);
    EXPECT_EQ(slots.Press(17), 1);
    EXPECT_EQ(slots.Press(900), 0) << "a finger already down keeps its index";
    EXPECT_EQ(slots.Release(900), 0);
    EXPECT_EQ(slots.Find(17), 1) << "the others keep theirs";
    // Index 0 is free after the release, so the new finger takes it although 17 still holds index
    // 1.
    EXPECT_EQ(slots.Press(5), 0);
    // An id that is not down has no index, and both Release and Find answer -1.
    EXPECT_EQ(slots.Release(12345), -1);
    EXPECT_EQ(slots.Find(900), -1);
}

}  // namespace
}  // namespace qv::test
