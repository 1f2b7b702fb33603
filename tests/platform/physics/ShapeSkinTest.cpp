// Solver polygons inside their outlines: which piece edges lie inside a collider, and moving
// the outline edges inwards by the skin.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/ShapeSkin.h"

namespace qv::test {
namespace {

// Checks two steps that shape solver polygons: flagging the edges where pieces touch, and moving
// the other edges inwards. Both work on corner lists in which edge i runs from corner i to the
// next, the last one wrapping to corner 0, so flag i speaks for edge i. The inset tests write
// their flags by hand, so a fault in the flagging cannot disturb them.
constexpr float kSkin = 0.01f;

/// Distance from `p` to the line through edge i of `poly`.
float EdgeDistance(const std::vector<Vec2>& poly, size_t i, Vec2 p) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()], e = b - a;
    // The cross product over the edge length is the distance to the endless line, not the segment.
    // It has no sign, and a zero-length edge would divide by zero.
    return std::fabs(e.x * (p.y - a.y) - e.y * (p.x - a.x)) / e.Length();
}

TEST(SharedEdgesTest, TwoBoxesSideBySideShareOnlyTheEdgeBetweenThem) {
    const std::vector<std::vector<Vec2>> pieces{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}};
    const auto shared = SharedEdges(pieces);
    // Edge 1 of the first box runs up x = 1 and edge 3 of the second runs down it, so the match
    // must work for opposite directions.
    EXPECT_EQ(shared[0], (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(shared[1], (std::vector<bool>{false, false, false, true}));
}

TEST(SharedEdgesTest, PiecesThatOnlyMeetAtACornerOrLieApartShareNothing) {
    const std::vector<std::vector<Vec2>> pieces{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}},
                                                {{3, 0}, {4, 0}, {4, 1}, {3, 1}}};
    // The first two boxes both have an edge on x = 1, but these touch at one point, so lying on
    // one line is not enough.
    for (const auto& edges : SharedEdges(pieces))
        for (bool s : edges) EXPECT_FALSE(s);
}

TEST(SharedEdgesTest, APartlyCoveredEdgeCountsAsShared) {
    // A tall piece beside a short one: the tall one's left edge is covered only at the bottom.
    const std::vector<std::vector<Vec2>> pieces{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 3}, {1, 3}}};
    EXPECT_TRUE(SharedEdges(pieces)[1][3]);
}

struct InsetCase {
    const char* name;
    std::vector<Vec2> hull;
    std::vector<bool> shared;
    bool fits;
    friend void PrintTo(const InsetCase& c, std::ostream* os) { *os << c.name; }
};

class InsetHullTest : public ::testing::TestWithParam<InsetCase> {};

// Each outline edge moves in by the skin, each shared edge stays on its line; too thin a piece
// is refused and leaves nothing behind.
TEST_P(InsetHullTest, OutlineEdgesMoveInByTheSkin) {
    const InsetCase& c = GetParam();
    // The stale point shows that a refusal empties the output and that success replaces what was
    // there.
    std::vector<Vec2> core{{9, 9}};
    ASSERT_EQ(InsetHull(c.hull, c.shared, kSkin, core), c.fits);
    if (!c.fits) {
        EXPECT_TRUE(core.empty());
        return;
    }
    ASSERT_EQ(core.size(), c.hull.size());
    // Distances have no sign, so the winding is what tells a proper core from one turned inside
    // out.
    EXPECT_GT(SignedArea2(core), 0);
    for (size_t i = 0; i < c.hull.size(); ++i) {
        const float want = c.shared[i] ? 0 : kSkin;
        EXPECT_NEAR(EdgeDistance(c.hull, i, core[i]), want, 1e-5f) << "edge " << i;
        EXPECT_NEAR(EdgeDistance(c.hull, i, core[(i + 1) % core.size()]), want, 1e-5f) << "edge " << i;
    }
}

// The 0.015 high box cannot lose 0.01 from both sides. The needle has room for one skin, but its
// corner of about 2.9 degrees would retreat by about 0.4.
INSTANTIATE_TEST_SUITE_P(
    Pieces, InsetHullTest,
    ::testing::Values(
        InsetCase{"Box", {{-0.5f, -0.25f}, {0.5f, -0.25f}, {0.5f, 0.25f}, {-0.5f, 0.25f}}, {false, false, false, false}, true},
        InsetCase{"BoxWithASharedSide", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {false, true, false, false}, true},
        InsetCase{"Roof", {{-1, -0.5f}, {1, -0.5f}, {0, 0.5f}}, {false, false, false}, true},
        InsetCase{"Trapezoid", {{-1, -0.375f}, {1, -0.375f}, {0.5f, 0.375f}, {-0.5f, 0.375f}}, {false, false, false, false}, true},
        InsetCase{"ThinnerThanTwoSkins", {{0, 0}, {1, 0}, {1, 0.015f}, {0, 0.015f}}, {false, false, false, false}, false},
        InsetCase{"Sliver", {{0, 0}, {0.06f, -0.004f}, {0.03f, 0.002f}}, {false, false, false}, false},
        InsetCase{"NeedleCorner", {{0, 0}, {1, 0}, {0, 0.05f}}, {false, false, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InsetHullTest, NoSkinKeepsTheHull) {
    const std::vector<Vec2> box{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Vec2> core;
    ASSERT_TRUE(InsetHull(box, {false, false, false, false}, 0, core));
    for (size_t i = 0; i < box.size(); ++i) EXPECT_NEAR((core[i] - box[i]).Length(), 0, 1e-6f);
}

TEST(InsetHullTest, BadInputIsRefused) {
    std::vector<Vec2> core;
    const std::vector<Vec2> box{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_FALSE(InsetHull(box, {false, false}, kSkin, core)) << "one flag per edge";
    // NAN makes every ordered comparison false, so a plain test for a negative skin would let it
    // through.
    EXPECT_FALSE(InsetHull(box, {false, false, false, false}, NAN, core));
    EXPECT_FALSE(InsetHull(box, {false, false, false, false}, -kSkin, core));
    EXPECT_FALSE(InsetHull({{0, 0}, {1, 0}}, {false, false}, kSkin, core));
    EXPECT_FALSE(InsetHull({{0, 0}, {1, 0}, {1, 0}, {0, 1}}, {false, false, false, false}, kSkin, core)) << "a repeated corner";
}

}  // namespace
}  // namespace qv::test
