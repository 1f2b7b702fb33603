// Outline splitting, solver hulls and tile merging: the plane geometry behind the colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/physics/ConvexDecomposition.h"

namespace qv::test {
namespace {

// Checks the plane geometry directly, with no scene or world. Outlines go through SplitOutline and
// the pieces are judged by their properties (convex, counter-clockwise, limited in corners, equal
// in total area), since more than one way of cutting can be right. Refused outlines are judged by
// their problem text, while merged tile cells must match exact rectangle lists. The helpers build
// and measure the polygons for these tables; the area used here drops the sign of SignedArea2,
// which the tests read separately as the winding.
float Area(const std::vector<Vec2>& poly) { return std::fabs(SignedArea2(poly)) * 0.5f; }

// Each pair of neighbouring edges must turn left, so its cross product has to be above 0: edges
// (1, 0) and (0, 1) give 1. A clockwise piece fails, and so does one with a straight corner. An
// empty piece would pass, which is why the size is checked separately.
bool Convex(const ConvexPiece& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        const Vec2 u = b - a, v = c - b;
        if (u.x * v.y - u.y * v.x <= 0) return false;
    }
    return true;
}

// Points run counter-clockwise from (radius, 0). The start is not repeated at the end, so 4 points
// stand at 0, 90, 180 and 270 degrees.
std::vector<Vec2> Circle(int points, float radius) {
    std::vector<Vec2> out;
    for (int i = 0; i < points; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

struct OutlineCase {
    const char* name;
    std::vector<Vec2> points;
    size_t maxPieces;  ///< at most this many pieces
    friend void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }
};

class SplitOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

// Pieces are convex, small enough for the solver, counter-clockwise, and cover the outline's area.
TEST_P(SplitOutlineTest, PiecesAreConvexAndCoverTheOutline) {
    const auto& c = GetParam();
    const OutlineSplit split = SplitOutline(c.points);
    ASSERT_TRUE(split.problem.empty()) << split.problem;
    ASSERT_FALSE(split.pieces.empty());
    EXPECT_LE(split.pieces.size(), c.maxPieces);
    float total = 0;
    for (const auto& piece : split.pieces) {
        EXPECT_GE(piece.size(), 3u);
        EXPECT_LE(piece.size(), static_cast<size_t>(kMaxPieceVertices));
        EXPECT_TRUE(Convex(piece));
        EXPECT_GT(SignedArea2(piece), 0) << "clockwise piece";
        total += Area(piece);
    }
    // The tolerance grows with the area but does not shrink below 1e-4: the arch, with area 0.54,
    // gets 1e-4 and the 64-sided disc, with about 3.14, gets 3.1e-4.
    EXPECT_NEAR(total, Area(c.points), 1e-4f * std::max(1.0f, Area(c.points)));
}

// Takes a copy, so the shared constant keeps its order. Reversing the points turns the winding
// round without changing the shape.
std::vector<Vec2> Reversed(std::vector<Vec2> v) {
    std::reverse(v.begin(), v.end());
    return v;
}

// Counter-clockwise, with two inward corners at (0.3, 0.3) and (-0.3, 0.3); cutting at them gives
// the three pieces allowed below.
const std::vector<Vec2> kArch{{-0.6f, 0},  {0.6f, 0},    {0.6f, 0.6f}, {0.3f, 0.6f},
                              {0.3f, 0.3f}, {-0.3f, 0.3f}, {-0.3f, 0.6f}, {-0.6f, 0.6f}};
const std::vector<Vec2> kStar{{0, 1},          {0.22f, 0.3f},  {0.95f, 0.31f}, {0.36f, -0.12f}, {0.59f, -0.81f},
                              {0, -0.38f},     {-0.59f, -0.81f}, {-0.36f, -0.12f}, {-0.95f, 0.31f}, {-0.22f, 0.3f}};

// The disc limits are the smallest possible for pieces of up to 8 corners. A polygon of n corners
// holds n - 2 triangles and such a piece takes 6 of them: 62 / 6 rounds up to 11, and 10 / 6 to 2.
INSTANTIATE_TEST_SUITE_P(
    Outlines, SplitOutlineTest,
    ::testing::Values(OutlineCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}, 1},
                      OutlineCase{"SquareClockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
                      OutlineCase{"SquareWithCollinearAndRepeatedPoints",
                                  {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
                      OutlineCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
                      OutlineCase{"Arch", kArch, 3},
                      OutlineCase{"ArchClockwise", Reversed(kArch), 3},
                      OutlineCase{"TShape", {{-1.5f, 1}, {-1.5f, 2}, {1.5f, 2}, {1.5f, 1}, {0.5f, 1}, {0.5f, 0}, {-0.5f, 0}, {-0.5f, 1}}, 3},
                      OutlineCase{"Star", kStar, 6},
                      OutlineCase{"TwelveSidedDisc", Circle(12, 1), 2},
                      OutlineCase{"SixtyFourSidedDisc", Circle(64, 1), 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitOutlineShapes, RectilinearOutlinesBecomeRectangles) {
    // Cuts follow the outline's own edges: no wedge pieces meeting a face at a point.
    for (const auto& piece : SplitOutline(kArch).pieces) {
        EXPECT_EQ(piece.size(), 4u);
        for (size_t i = 0; i < piece.size(); ++i) {
            const Vec2 d = piece[(i + 1) % piece.size()] - piece[i];
            // Comparing with exactly 0 works only if cuts reuse the outline's coordinates
            // unchanged; a computed cut point with a rounding error would fail here.
            EXPECT_TRUE(d.x == 0 || d.y == 0) << "slanted edge in a piece of the arch";
        }
    }
}

struct RefusedCase {
    const char* name;
    std::vector<Vec2> points;
    const char* problemContains;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedOutlineTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedOutlineTest, ReportsTheProblemAndNoPieces) {
    const auto& c = GetParam();
    const OutlineSplit split = SplitOutline(c.points);
    EXPECT_TRUE(split.pieces.empty());
    EXPECT_NE(split.problem.find(c.problemContains), std::string::npos) << split.problem;
}

// The bow tie's signed area is not zero, so it takes the crossing test to refuse it. The last case
// is a sound circle with one point too many, which pins the limit itself.
INSTANTIATE_TEST_SUITE_P(
    BadOutlines, RefusedOutlineTest,
    ::testing::Values(RefusedCase{"TwoPoints", {{0, 0}, {1, 0}}, "at least 3"},
                      RefusedCase{"Collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "no area"},
                      RefusedCase{"AllTheSame", {{1, 1}, {1, 1}, {1, 1}}, "no area"},
                      RefusedCase{"NotANumber", {{0, 0}, {1, 0}, {NAN, 1}}, "finite"},
                      RefusedCase{"Infinite", {{0, 0}, {INFINITY, 0}, {0, 1}}, "finite"},
                      RefusedCase{"BowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, "crosses itself"},
                      RefusedCase{"TooManyPoints", Circle(kMaxOutlinePoints + 1, 1), "more than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolverHullTest, WeldsDropsCollinearAndRefusesSlivers) {
    std::vector<Vec2> hull;
    // The point (1, 0.0001) is closer to (1, 0) than 0.0025 and is welded to it, and (0.5, 0) lies
    // on the bottom edge and is dropped. That leaves the 4 corners of the square.
    ASSERT_TRUE(SolverHull({{0, 0}, {1, 0}, {1, 0.0001f}, {0.5f, 0}, {1, 1}, {0, 1}}, 0.0025f, 1e-5f, hull));
    EXPECT_EQ(hull.size(), 4u);
    EXPECT_GT(SignedArea2(hull), 0);
    EXPECT_FALSE(SolverHull({{0, 0}, {1, 0}, {2, 0.000001f}}, 0.0025f, 1e-5f, hull)) << "no area";
    EXPECT_FALSE(SolverHull({{0, 0}, {0.001f, 0}, {0, 0.001f}}, 0.0025f, 1e-5f, hull)) << "welded to one point";
    // Neighbours on this circle are about 0.68 apart and each is a real corner, so neither welding
    // nor dropping can bring the count down.
    EXPECT_FALSE(SolverHull(Circle(9, 1), 0.0025f, 1e-5f, hull)) << "more corners than the solver takes";
}

struct CellsCase {
    const char* name;
    std::vector<TileCell> cells;
    // Each rectangle lists its lowest column and row, then its highest, both included: the single
    // cell (2, 0) is {2, 0, 2, 0}. The order of the list counts too.
    std::vector<CellRect> rects;
    friend void PrintTo(const CellsCase& c, std::ostream* os) { *os << c.name; }
};

class MergeCellsTest : public ::testing::TestWithParam<CellsCase> {};

TEST_P(MergeCellsTest, CoversTheCellsWithFewRectangles) {
    EXPECT_EQ(MergeCells(GetParam().cells), GetParam().rects);
}

// The wall's right column is given out of order and still merges. In "Steps" the rows are 3, 2 and
// 1 cells wide, and rows of different width stay separate rectangles.
INSTANTIATE_TEST_SUITE_P(
    Cells, MergeCellsTest,
    ::testing::Values(CellsCase{"Nothing", {}, {}},
                      CellsCase{"GroundRow", {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}}, {{-2, 0, 2, 0}}},
                      CellsCase{"WallColumns", {{-3, 1}, {-3, 2}, {-3, 3}, {3, 3}, {3, 1}, {3, 2}}, {{-3, 1, -3, 3}, {3, 1, 3, 3}}},
                      CellsCase{"Block", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 0, 1, 1}}},
                      CellsCase{"Duplicates", {{0, 0}, {0, 0}, {1, 0}}, {{0, 0, 1, 0}}},
                      CellsCase{"Gap", {{0, 0}, {2, 0}}, {{0, 0, 0, 0}, {2, 0, 2, 0}}},
                      CellsCase{"Steps", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}},
                                {{0, 0, 2, 0}, {0, 1, 1, 1}, {0, 2, 0, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
