// Platform coordinates to screen pixels, and finger indices of touches.
#include <gtest/gtest.h>

#include "platform/input/PointerMapping.h"

namespace qv::test {
namespace {

struct MappingCase {
    const char* name;
    Vec2 window, windowSize, drawable, expected;
};

TEST(PointerMappingTest, WindowPointsBecomeBottomLeftPixels) {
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
    EXPECT_EQ(TouchPointToScreen({0.5f, 0.25f}, {540, 960}), (Vec2{270, 720}));
}

TEST(PointerMappingTest, FingersTakeTheLowestFreeIndex) {
    FingerSlots slots;
    EXPECT_EQ(slots.Press(900), 0);
    EXPECT_EQ(slots.Press(17), 1);
    EXPECT_EQ(slots.Press(900), 0) << "a finger already down keeps its index";
    EXPECT_EQ(slots.Release(900), 0);
    EXPECT_EQ(slots.Find(17), 1) << "the others keep theirs";
    EXPECT_EQ(slots.Press(5), 0);
    EXPECT_EQ(slots.Release(12345), -1);
    EXPECT_EQ(slots.Find(900), -1);
}

}  // namespace
}  // namespace qv::test
