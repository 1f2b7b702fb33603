// The framework helpers: the maths (angles across 0 and 360, the polygon area of both windings,
// counting), the rectangle and layer tests, the time-string parser and its bad inputs, the
// byte and text conversions, the easing curves and the drive that maps time through them.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/TestHarness.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"
#include "util/AnimationHelpers.h"
#include "util/CountUp.h"
#include "util/AnimatorHelper.h"
#include "util/EaseAction.h"
#include "util/EasyAnimation.h"
#include "util/MathsHelper.h"
#include "util/ObjectHelper.h"
#include "util/TextHelpers.h"

namespace qv::test {
namespace {

// Checks the helpers mainly against tables of inputs and hand-worked results, with the failing row
// named in the message. The pure functions are called directly, while tests that need nodes,
// random draws or passing frames first build a TestHarness and step it by hand. Animations are
// started, stepped for a known number of frames and then compared with their goal. This tolerance
// serves the comparisons that go through floating-point angles and vectors; results that must land
// exactly are compared with plain equality instead.
constexpr float kEps = 1e-4f;

// Compares axis by axis, so a failure tells which component is off as well as which case.
void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

// Normalizing has to give a value from 0 up to but not including 360. The last row is the hard
// one: -1e-7 plus 360 rounds to exactly 360 in a float, which is outside the range, so 0 is
// expected.
TEST(MathsHelper, AnglesAcrossZeroAnd360) {
    const struct {
        float in, normalized;
    } normal[] = {{0, 0}, {360, 0}, {-360, 0}, {720, 0}, {-90, 270}, {450, 90}, {-450, 270}, {359.5f, 359.5f},
                  {-0.0001f, 359.9999f}, {-1e-7f, 0}};
    for (const auto& c : normal) {
        const float got = NumberHelper::NormalizeAngle(c.in);
        EXPECT_NEAR(got, c.normalized, kEps) << c.in;
        EXPECT_GE(got, 0) << c.in;
        EXPECT_LT(got, 360) << c.in;
        // Two helpers offer the same normalizing, and they must agree to the last bit, not just
        // within the tolerance.
        EXPECT_EQ(ObjectHelper::NormalizeAngle(c.in), got);
    }
    // An angle beyond a full turn is brought back before it is limited: -400 becomes -40, and 370
    // becomes 10 although 0..360 would otherwise cut it to 360. 720 gives 360, not 0. The last row
    // passes its limits in reverse, and 20 is still accepted as lying between them.
    const struct {
        float angle, lo, hi, clamped;
    } clamp[] = {{-400, -90, 90, -40}, {400, -90, 90, 40}, {370, 0, 360, 10}, {-370, -360, 0, -10},
                 {720, 0, 360, 360}, {45, 0, 30, 30}, {-45, 0, 30, 0}, {20, 30, 0, 20}};
    for (const auto& c : clamp)
        EXPECT_FLOAT_EQ(MathsHelper::ClampAngle(c.angle, c.lo, c.hi), c.clamped) << c.angle << " in " << c.lo << ".." << c.hi;
    // The angle is measured clockwise from a to b over the full circle: from (1,0) to (0,1) is 270
    // and the other way is 90. A vector of no length has no direction and gives 0.
    const struct {
        Vec2 a, b;
        float angle;
    } between[] = {{{1, 0}, {0, 1}, 270},  {{0, 1}, {1, 0}, 90}, {{1, 0}, {1, 0}, 0},
                   {{1, 0}, {-1, 0}, 180}, {{1, 0}, {1, -1}, 45}, {{0, 0}, {1, 0}, 0}};
    for (const auto& c : between)
        EXPECT_NEAR(MathsHelper::AngleBetween(c.a, c.b), c.angle, 1e-3f) << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    // The offset from the pivot is (1,0), a quarter turn makes it (0,1), and adding the pivot
    // gives (1,2). The point's z of 5 does not come through.
    ExpectNear(MathsHelper::RotatePointAroundPivot({2, 1, 5}, {1, 1, 0}, 90.0f), {1, 2, 0}, "a quarter about a pivot");
    ExpectNear(MathsHelper::RotatePointAroundPivot({2, 1, 0}, {1, 1, 0}, Vec3{0, 0, 450}), {1, 2, 0}, "Euler across 360");
    ExpectNear(MathsHelper::RotatePointAroundPivot({1, 0, 0}, {0, 0, 0}, Vec3{0, 90, 0}), {0, 0, -1}, "about y");
    // Turning by -270 is the same as turning by +90, so the x axis ends on the y axis.
    const Vec2 turned = MathsHelper::Rotate({1, 0}, -270);
    EXPECT_NEAR(turned.x, 0, kEps);
    EXPECT_NEAR(turned.y, 1, kEps);
    EXPECT_EQ(MathsHelper::RotateVector2({0.3f, 0.7f}, 0), (Vec2{0.3f, 0.7f})) << "untouched at exactly 0";
    // The two angles add up, 60 + 30 = 90, and the sum is measured from the z axis towards x.
    const Vec3 d = MathsHelper::DirectionFromAngle(60, 30);
    ExpectNear(d, {1, 0, 0}, "90 degrees from the forward axis");
    ExpectNear(MathsHelper::DirectionFromAngle2D(-90, 0), {-1, 0, 0}, "2D");
}

TEST(MathsHelper, PolygonAreaOfBothWindingsAndDegenerateOutlines) {
    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Vec2> clockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::vector<Vec2> triangle{{0, 0}, {4, 0}, {0, 3}};
    const std::vector<Vec2> lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Area is positive for either winding and grows in step with the zoom, not with its square:
    // the unit square at zoom 2 gives 2. The L is a 2 by 2 square less one unit, so 3. Outlines
    // that enclose nothing, including those with fewer than three points, give 0.
    const struct {
        const char* what;
        std::vector<Vec2> points;
        float zoom;
        double area;
    } cases[] = {
        {"unit square, counter-clockwise, zoom 2", square, 2, 2},
        {"unit square, clockwise, zoom 2", clockwise, 2, 2},
        {"3-4-5 triangle", triangle, 1, 6},
        {"triangle the other way", {triangle.rbegin(), triangle.rend()}, 1, 6},
        {"concave L", lShape, 1, 3},
        {"two points", {{0, 0}, {5, 5}}, 1, 0},
        {"no points", {}, 3, 0},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, 1, 0},
        {"zoom 0", square, 0, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(MathsHelper::ComputePolygonArea(c.points, c.zoom), c.area, 1e-9) << c.what;
}

TEST(MathsHelper, CountingWrapsAndRefusesMoreThanThereIs) {
    // 5! / (2! x 3!) = 120 / 12 = 10 selections, and 5! / 3! = 120 / 6 = 20 orderings.
    EXPECT_EQ(MathsHelper::Combination(5, 2), 10u);
    EXPECT_EQ(MathsHelper::Permutation(5, 2), 20u);
    EXPECT_EQ(MathsHelper::Permutation(5, 0), 1u);
    EXPECT_EQ(MathsHelper::Combination(5, 5), 1u);
    EXPECT_EQ(NumberHelper::Factorial(0), 1u);
    EXPECT_EQ(NumberHelper::Factorial(1), 1u);
    EXPECT_EQ(NumberHelper::Factorial(12), 479001600u);
    // 13! is 6227020800; less 2^32 (4294967296) that leaves 1932053504.
    EXPECT_EQ(NumberHelper::Factorial(13), 1932053504u) << "13! wraps in 32 bits";
    // Among the factors of 34! there are 17 + 8 + 4 + 2 + 1 = 32 twos, so its low 32 bits are all
    // zero, and further multiplying cannot bring them back.
    EXPECT_EQ(NumberHelper::Factorial(40), 0u) << "34! and above hold 2^32 and wrap to 0";
    EXPECT_EQ(NumberHelper::Factorial(4000000000u), 0u) << "and stay 0 without counting on";
    // 40! and 38! have both wrapped to 0, so the quotient would be 0 / 0. The expected 0 shows
    // that the division is guarded, not that the true count (1560) is known.
    EXPECT_EQ(MathsHelper::Permutation(40, 2), 0u) << "a zero divisor gives 0";
    // Both functions share a signature, so one loop can ask each for three out of two. The message
    // is compared as a whole, so changing its text breaks this test.
    const struct {
        uint32_t (*call)(uint32_t, uint32_t);
        const char* message;
    } refused[] = {{&MathsHelper::Permutation, "Permutation : m≤n"}, {&MathsHelper::Combination, "Combination : m≤n"}};
    for (const auto& r : refused) {
        try {
            r.call(2, 3);
            ADD_FAILURE() << r.message << " not raised";
        } catch (const std::domain_error& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
    }
}

TEST(MathsHelper, SmallNumberTools) {
    EXPECT_FLOAT_EQ(MathsHelper::Remap(5, 0, 10, 0, 1), 0.5f);
    // Input outside the source range is held at the nearer end of the target range: 20 gives 1
    // here, and -3 gives 2 on the next line.
    EXPECT_FLOAT_EQ(MathsHelper::Remap(20, 0, 10, 0, 1), 1);
    EXPECT_FLOAT_EQ(MathsHelper::Remap(-3, 0, 10, 2, 4), 2);
    EXPECT_FLOAT_EQ(MathsHelper::Remap(7, 3, 3, 2, 4), 2) << "an empty range does not divide by zero";
    // The step is a limit, not an amount to add: from 1 towards 2 with a step of 5 it stops at 2,
    // and from 3 with a step of 0.25 it goes down to 2.75.
    EXPECT_FLOAT_EQ(MathsHelper::Approach(1, 2, 5), 2);
    EXPECT_FLOAT_EQ(MathsHelper::Approach(3, 2, 0.25f), 2.75f);
    EXPECT_FLOAT_EQ(MathsHelper::Approach(2, 2, 1), 2);
    // Halves go to the even neighbour: 2.5 becomes 2 while 3.5 becomes 4.
    EXPECT_EQ(MathsHelper::RoundVector3({2.5f, 3.5f, -2.5f}), (Vec3{2, 4, -2}));
    EXPECT_FLOAT_EQ(MathsHelper::RoundToClosest(4, {1, 7}), 1) << "the first of two equally near";
    EXPECT_FLOAT_EQ(MathsHelper::RoundToClosest(6, {1, 7, 6.5f}), 6.5f);
    EXPECT_FLOAT_EQ(MathsHelper::RoundToClosest(4, {}), 0);
    EXPECT_EQ(MathsHelper::Sum({1, -2, 40}), 39);
    EXPECT_EQ(MathsHelper::Sum({}), 0);
    // The line is treated as a segment: the foot of the perpendicular would be at x = 5, past the
    // end, so the end point itself is returned. With both ends equal that one point is the answer,
    // without a division by the zero length.
    ExpectNear(MathsHelper::ProjectPointOnLine({5, 3, 0}, {0, 0, 0}, {2, 0, 0}), {2, 0, 0}, "past the end");
    ExpectNear(MathsHelper::ProjectPointOnLine({-1, 3, 0}, {0, 0, 0}, {2, 0, 0}), {0, 0, 0}, "before the start");
    ExpectNear(MathsHelper::ProjectPointOnLine({1, 3, 0}, {0, 0, 0}, {2, 0, 0}), {1, 0, 0}, "on the segment");
    ExpectNear(MathsHelper::ProjectPointOnLine({1, 3, 0}, {4, 4, 0}, {4, 4, 0}), {4, 4, 0}, "a segment of no length");
    EXPECT_NEAR(MathsHelper::DistanceBetweenPointAndLine({1, 3, 0}, {0, 0, 0}, {2, 0, 0}), 3, kEps);
    EXPECT_EQ(MathsHelper::Vector3ToVector2({1, 2, 3}), (Vec2{1, 2}));
    EXPECT_EQ(MathsHelper::Vector2ToVector3({1, 2}, 7), (Vec3{1, 2, 7}));
}

// Chance takes a percentage but is true for one value more than its argument: 99 already succeeds
// on each draw, and 0 still succeeds now and then. Arguments outside 0 to 99 are allowed and
// simply mean certain or impossible.
TEST(MathsHelper, RandomToolsStayInTheirRangesAndChanceCountsPercent) {
    TestHarness h;  // the application and its seeded random source
    int zero = 0;
    for (int i = 0; i < 2000; ++i) {
        const int roll = MathsHelper::RollADice(6);
        EXPECT_GE(roll, 1);
        EXPECT_LE(roll, 6);
        zero += MathsHelper::Chance(0);
        EXPECT_TRUE(MathsHelper::Chance(99));
        EXPECT_TRUE(MathsHelper::Chance(150));
        EXPECT_FALSE(MathsHelper::Chance(-1));
        // Each axis has its own range; on z both ends are 5, so the result has to be 5 exactly.
        const Vec3 v = MathsHelper::RandomVector3({-1, 2, 5}, {1, 3, 5});
        EXPECT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= 2 && v.y <= 3 && v.z == 5);
    }
    EXPECT_GT(zero, 0) << "Chance(0) is true for one draw in a hundred";
    // About 20 hits are expected from 2000 draws at one in a hundred; 60 leaves wide room for
    // chance.
    EXPECT_LT(zero, 60);
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    // Only the contents are compared, because a shuffle may rightly leave a list in the order it
    // had.
    ListHelper::Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "the same elements";
}

TEST(ObjectHelper, RectanglesLayersChildrenAndCorners) {
    // Rectangles that merely touch count as meeting: the second one starts at x = 2, just where
    // the first ends, while 2.01 leaves a gap. The last row lies wholly inside, with no edges
    // crossing.
    const struct {
        Rect a, b;
        bool meet;
    } rects[] = {{{0, 0, 2, 2}, {1, 1, 2, 2}, true},  {{0, 0, 2, 2}, {2, 0, 1, 1}, true},
                 {{0, 0, 2, 2}, {2.01f, 0, 1, 1}, false}, {{0, 0, 2, 2}, {0, -3, 1, 1}, false},
                 {{0, 0, 2, 2}, {0.5f, 0.5f, 0.1f, 0.1f}, true}};
    for (const auto& r : rects) {
        EXPECT_EQ(ObjectHelper::Intersects(r.a, r.b), r.meet) << r.b.x << "," << r.b.y;
        EXPECT_EQ(ObjectHelper::Intersects(r.b, r.a), r.meet) << "either way round";
    }
    // The first argument is a bit mask of layers and the second a layer index, so bit 10 answers
    // for layer 10 and not for 9.
    EXPECT_TRUE(ObjectHelper::Contains(1 << 10, 10));
    EXPECT_FALSE(ObjectHelper::Contains(1 << 10, 9));
    EXPECT_FALSE(ObjectHelper::Contains(-1, 31)) << "2^31 is negative in 32 bits";
    EXPECT_TRUE(ObjectHelper::Contains(-1, 30));

    TestHarness h;
    Node* parent = h.GetScene().CreateNode("Parent");
    for (const char* name : {"a", "b", "c"}) h.GetScene().CreateNode(name)->SetParent(parent, false);
    // These are plain nodes without a RectTransform, so the component lookup gives null and the
    // corner helper reports false.
    EXPECT_EQ(ObjectHelper::GetComponentNoAlloc<RectTransform>(parent), nullptr);
    EXPECT_FALSE(GUIHelper::GetWorldCorners(*parent));
    ObjectHelper::DestroyAllChildren(*parent);
    // The scene gets a frame to carry out the destruction before the children are counted.
    h.StepFrames(1);
    EXPECT_EQ(parent->ChildCount(), 0u);
    EXPECT_EQ(BoundsHelper::GetRendererBounds(*parent).size, (Vec3{0, 0, 0})) << "nothing drawn: empty at the origin";
    EXPECT_EQ(BoundsHelper::GetColliderBounds(*parent).center, (Vec3{0, 0, 0}));
}

TEST(VariousHelper, CopyComponentCopiesTheSettingsIntoTheSameTypeAddingItWhenMissing) {
    TestHarness h;
    // The utility components are registered before any of them is added or copied.
    RegisterUtilComponents();
    Node* from = h.GetScene().CreateNode("From");
    auto* move = from->AddComponent<EasyAnimation_Move>();
    move->vector_To = {1, 2, 3};
    move->animationTime = 0.8f;
    move->easetype = EaseActionMethod::OutBounce;
    Node* to = h.GetScene().CreateNode("To");
    // The copy comes back as a general component pointer, so the cast also checks that it has the
    // source's type. It has to be non-null before the lines below read through it.
    auto* copy = dynamic_cast<EasyAnimation_Move*>(VariousHelper::CopyComponent(*move, *to));
    ASSERT_TRUE(copy) << "added";
    EXPECT_EQ(copy->GetNode(), to);
    EXPECT_EQ(copy->vector_To, (Vec3{1, 2, 3})) << "its own setting";
    EXPECT_FLOAT_EQ(copy->animationTime, 0.8f) << "a setting of its base";
    EXPECT_EQ(copy->easetype, EaseActionMethod::OutBounce);
    // The second copy has to write the new value into the component already there; adding another
    // would leave the first at 0.8 and bring the count to 2.
    move->animationTime = 2;
    EXPECT_EQ(VariousHelper::CopyComponent(*move, *to), copy) << "the one it has is used again";
    EXPECT_FLOAT_EQ(copy->animationTime, 2);
    EXPECT_EQ(to->GetComponents<EasyAnimation_Move>().size(), 1u);
}

// The result is in seconds: 01:02:03:500 is 3600 + 120 + 3 + 0.5 = 3723.5. What decides acceptance
// is the length of 12 characters, not the shape of the parts, which is why "1:2:3:4:5:67" passes
// and the tidier "1:2:3" does not.
TEST(TimeHelper, ParsesHoursToMillisecondsAndRefusesOtherLengths) {
    const struct {
        const char* text;
        float seconds;
    } good[] = {{"01:02:03:500", 3723.5f}, {"00:00:00:000", 0}, {"10:00:00:001", 36000.001f},
                {"aa:02:03:500", 123.5f} /* a part that is no number adds nothing */, {"00:00:59:999", 59.999f},
                {"1:2:3:4:5:67", 3723.004f} /* a fifth part is ignored */};
    // Near 36000 neighbouring floats lie about 0.004 apart, wider than this tolerance, so the
    // ten-hour row has to give the very same float.
    for (const auto& c : good) EXPECT_NEAR(TimeHelper::TimeStringToFloat(c.text), c.seconds, 1e-3f) << c.text;
    for (const char* bad : {"01:02:03:50", "", "01:02:03:5000", "1:2:3", "01-02-03-500x"}) {
        try {
            TimeHelper::TimeStringToFloat(bad);
            ADD_FAILURE() << "\"" << bad << "\" was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), TimeHelper::kSyntaxError) << bad;
        }
    }
}

TEST(TextHelpers, BytesAndTextRoundTripAndJoinBreaksEvery25Bytes) {
    const std::string text = "Qu\xC3\xB6rvel \xE7\xA7\xAF\xE6\x9C\xA8";  // Latin and Chinese letters
    // The letters outside ASCII take two or three bytes each, so the trip also covers bytes above
    // 0x7F.
    EXPECT_EQ(ByteHelper::Byte2String(StringHelper::String2Byte(text)), text);
    std::vector<uint8_t> bytes{1, 2, 0xAB};
    // The array is reversed in place and returned by reference; the caller's own data changes.
    EXPECT_EQ(&ByteHelper::Flip(bytes), &bytes) << "the same array";
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xAB, 2, 1}));
    // Each group of bytes begins with a line break, the very first included, and the separator
    // follows every byte, so the text ends in one.
    EXPECT_EQ(ByteHelper::Join({0x0F, 0xA0}, " "), "\r\n0F A0 ");
    // 26 bytes are one more than a line holds: 25 bytes make 50 digits, and the last byte starts a
    // second line. Empty input gives no line break at all.
    const std::string joined = ByteHelper::Join(std::vector<uint8_t>(26, 0xFF), "");
    EXPECT_EQ(joined, "\r\n" + std::string(50, 'F') + "\r\nFF");
    EXPECT_EQ(ByteHelper::Join({}, ","), "");
    EXPECT_EQ(JsonHelper::Serialize(std::vector<int>{1, 2}), "[1,2]");
    EXPECT_EQ(JsonHelper::Deserialize<std::vector<int>>("[3,4]"), (std::vector<int>{3, 4}));
    // Broken text and well-formed JSON of another type are both reported by a result that tests
    // false, so callers check it instead of catching.
    EXPECT_FALSE(JsonHelper::Deserialize("{not json"));
    EXPECT_FALSE(JsonHelper::Deserialize<std::vector<int>>("{\"a\": 1}")) << "the wrong shape";
}

// Curves can be chosen by number as well as by name. A number that names no curve, above or below
// the range, hands the time back unchanged, so an animation with a bad setting still runs, in a
// straight line.
TEST(EaseAction, EndsStartsAndTheNamedValues) {
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(24, 1), 1) << "OutBounce at 1";
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(0, 1.5f), 1) << "Linear clamps";
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(40, 0.3f), 0.3f) << "an unknown type";
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(-1, 0.3f), 0.3f);
    for (int type = 0; type <= 31; ++type) {
        const auto m = static_cast<EaseActionMethod>(type);
        // The exponential forms have no end-point special cases: 2^-10 off at their ends.
        const float tolerance = (m == EaseActionMethod::InExpo || m == EaseActionMethod::OutExpo ||
                                 m == EaseActionMethod::InOutExpo)
                                    ? 1e-3f
                                    : 1e-5f;
        EXPECT_NEAR(EaseAction::GetEaseAction(m, 0), 0, tolerance) << type;
        EXPECT_NEAR(EaseAction::GetEaseAction(m, 1), 1, tolerance) << type;
        // The span from 2 to 4 is twice the unit span, so an error in the curve counts double and
        // the tolerance follows.
        EXPECT_NEAR(EaseAction::Evaluate(m, 2, 4, 1), 4, tolerance * 2) << type << " from 2 to 4";
    }
    EXPECT_FLOAT_EQ(EaseAction::InQuad(0, 1, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseAction::OutQuad(0, 1, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseAction::InOutCubic(0, 1, 0.5f), 0.5f);
    // At its start this curve gives 2^-10, about 0.001, and not 0, so code that needs an exact
    // start value cannot rely on it.
    EXPECT_NEAR(EaseAction::InExpo(0, 1, 0), std::pow(2.0f, -10.0f), 1e-7f);
    EXPECT_GT(EaseAction::OutBack(0, 1, 0.8f), 1) << "overshoots";
    EXPECT_LT(EaseAction::InBack(0, 1, 0.2f), 0) << "pulls back first";
    EXPECT_NEAR(EaseAction::OutBounce(0, 1, 1 / 2.75f), 1, 1e-5f) << "the first bounce touches the end";
    // The in-form is the out-form turned round: its value at 0.3 is 1 less the out-form's value at
    // 0.7.
    EXPECT_NEAR(EaseAction::InBounce(0, 1, 0.3f), 1 - EaseAction::OutBounce(0, 1, 0.7f), 1e-6f);
    // Elastic curves hit their ends exactly, with no leftover swing at time 0 or 1.
    EXPECT_FLOAT_EQ(EaseAction::InElastic(3, 5, 0), 3);
    EXPECT_FLOAT_EQ(EaseAction::OutElastic(3, 5, 1), 5);
    EXPECT_NEAR(EaseAction::Spring(0, 1, 1), 1, 1e-6f);
}

TEST(EaseAinmationDrive, MapsClampedTimeThroughTheCurve) {
    // One second of two is halfway, and halfway squared is 0.25. Times before the start or past
    // the end are held there.
    const EaseAinmationDrive grow(2, 0, 1, EaseActionMethod::InQuad);
    EXPECT_FLOAT_EQ(grow.GetProgress(1), 0.25f);
    EXPECT_FLOAT_EQ(grow.GetProgress(-1), 0) << "clamped below";
    EXPECT_FLOAT_EQ(grow.GetProgress(5), 1) << "clamped above";
    // A drive built from single numbers also fills its vectors, with the same number on each axis.
    EXPECT_EQ(grow.startVector, (Vec3{0, 0, 0}));
    EXPECT_EQ(grow.overVector, (Vec3{1, 1, 1}));
    const EaseAinmationDrive shrink(1, 1, 0, EaseActionMethod::Linear);
    EXPECT_FLOAT_EQ(shrink.GetProgress(0.25f), 0.75f) << "the curve is applied to the mapped value";
    const EaseAinmationDrive move(1, Vec3{0, 0, 0}, Vec3{10, -4, 2}, EaseActionMethod::OutQuad);
    // Here the curve eases the time: OutQuad at one half is 0.75, which gives 10 x 0.75 = 7.5, -4
    // x 0.75 = -3 and 2 x 0.75 = 1.5.
    ExpectNear(move.GetValueForVector3(0.5f), {7.5f, -3, 1.5f}, "start + span x curve");
    // This one works in the other order: the halfway values 5, -2 and 1 are themselves put into
    // the curve. The result is therefore not a point between the two ends, and the two methods
    // cannot stand in for each other.
    ExpectNear(move.GetProgressForVector3(0.5f), {EaseAction::GetEaseAction(EaseActionMethod::OutQuad, 5),
                                                 EaseAction::GetEaseAction(EaseActionMethod::OutQuad, -2),
                                                 EaseAction::GetEaseAction(EaseActionMethod::OutQuad, 1)},
               "each component mapped, then eased");
    // With no duration there is nothing to divide by, so even time 0 has to give the end value.
    const EaseAinmationDrive instant(0, 0, 1, EaseActionMethod::Linear);
    EXPECT_FLOAT_EQ(instant.GetProgress(0), 1) << "a drive of no time is at its end";
}

TEST(AnimatorHelper, SetsOnlyWhatTheAnimatorHasOrTheListNames) {
    TestHarness h;
    Node* node = h.GetScene().CreateNode("Widget");
    auto* animator = node->AddComponent<Animator>();
    // The parameters are written straight into the field, so the animator is rebuilt before
    // anything looks them up.
    animator->m_Parameters = {{"open", AnimatorParameterType::Bool, 0}, {"speed", AnimatorParameterType::Float, 0}};
    animator->Rebuild();
    EXPECT_TRUE(AnimatorHelper::HasParameterOfType(*animator, "open", AnimatorParameterType::Bool));
    EXPECT_FALSE(AnimatorHelper::HasParameterOfType(*animator, "open", AnimatorParameterType::Float)) << "another kind";
    EXPECT_FALSE(AnimatorHelper::HasParameterOfType(*animator, "", AnimatorParameterType::Bool));
    AnimatorHelper::UpdateAnimatorBoolIfExists(*animator, "open", true);
    AnimatorHelper::UpdateAnimatorFloatIfExists(*animator, "open", 3);  // the wrong kind: left alone
    AnimatorHelper::UpdateAnimatorFloatIfExists(*animator, "missing", 3);
    EXPECT_TRUE(animator->GetBool("open"));
    // The second way of updating: names are checked against the animator once and kept in a list,
    // and later updates go by that list. "missing" is dropped here without an error.
    std::vector<std::string> list;
    AnimatorHelper::AddAnimatorParamaterIfExists(*animator, "speed", AnimatorParameterType::Float, list);
    AnimatorHelper::AddAnimatorParamaterIfExists(*animator, "missing", AnimatorParameterType::Float, list);
    EXPECT_EQ(list, std::vector<std::string>{"speed"});
    AnimatorHelper::UpdateAnimatorFloat(*animator, "speed", 2.5f, &list);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 2.5f);
    // "open" exists on the animator but was not put in the list, so the list wins and the value
    // stays true.
    AnimatorHelper::UpdateAnimatorBool(*animator, "open", false, &list);
    EXPECT_TRUE(animator->GetBool("open")) << "not in the list: left alone";
    AnimatorHelper::UpdateAnimatorBool(*animator, "open", false);
    EXPECT_FALSE(animator->GetBool("open")) << "without a list: set directly";
}

// ---- the animation kit, on a running scene (60 frames a second) -----------------------------

/// A component to run the helpers' routines on.
class Runner : public Component {};

TEST(EasyAnimation, EnlargeThatTurnsBackGrowsAndShrinksInAboutTwiceItsTime) {
    TestHarness h;
    Node* node = h.GetScene().CreateNode("Pop");
    // The scale the node has now counts as its full size, so the growth is measured against 2, not
    // 1.
    node->SetLocalScale({2, 2, 1});
    auto* pop = node->AddComponent<EasyAnimation_Enlarge>();
    pop->isBack = true;
    pop->animationTime = 0.5f;
    int ended = 0;
    // The second argument picks the moment: 1 calls the listener at the end, and 0, used further
    // down, at the start.
    pop->AddListener([&] { ++ended; }, 1);
    pop->Play();
    float biggest = 0;
    int frames = 0;
    // The limit of 300 frames, five seconds, turns an animation that does not end into a failed
    // check instead of a hang.
    while (pop->isPlaying && frames < 300) {
        h.StepFrames(1);
        biggest = std::max(biggest, node->LocalScale().x);
        ++frames;
    }
    EXPECT_FALSE(pop->isPlaying);
    EXPECT_NEAR(frames / 60.0f, 1.0f, 0.15f) << "twice the animation time";
    EXPECT_NEAR(biggest, 2, 0.1f) << "grew to full size";
    EXPECT_NEAR(node->LocalScale().x, 0, 1e-4f) << "and shrank back to the start size";
    EXPECT_EQ(ended, 1);
    // Play while inactive does nothing; Play while playing does not start again.
    node->SetActive(false);
    pop->Play();
    EXPECT_FALSE(pop->isPlaying);
    node->SetActive(true);
    int started = 0;
    pop->AddListener([&] { ++started; }, 0);
    pop->Play();
    // The second call comes while the first is still running; if it started over, the start
    // listener would have been called twice.
    pop->Play();
    EXPECT_EQ(started, 1);
}

TEST(EasyAnimation, FadeWithoutAnImageEndsAtOnceAndMoveAndRotateReachTheirGoals) {
    TestHarness h;
    // The node has no image on purpose: the animation must finish by itself rather than stay
    // marked as playing.
    auto* fade = h.GetScene().CreateNode("NoImage")->AddComponent<EasyAnimation_Fade>();
    fade->Play();
    h.StepFrames(3);
    EXPECT_FALSE(fade->isPlaying) << "nothing to fade: the first step ends it";

    Node* mover = h.GetScene().CreateNode("Mover");
    auto* move = mover->AddComponent<EasyAnimation_Move>();
    move->vector_To = {3, 0, 0};
    move->easetype = EaseActionMethod::OutQuad;
    auto* turn = mover->AddComponent<EasyAnimation_Rotate>();
    turn->incrementRotate = {0, 0, 90};
    move->Play();
    turn->Play();
    // The two run together on one node, one on position and one on rotation. No animation time is
    // set, so these 40 frames, two thirds of a second, have to cover the default.
    h.StepFrames(40);
    EXPECT_NEAR(mover->LocalPosition().x, 3, 1e-4f);
    EXPECT_NEAR(mover->LocalRotation(), 90, 1e-3f);
    EXPECT_FALSE(move->isPlaying);
}

TEST(AnimationHelpers, FadesReachTheirGoalAndAnUnscaledFadeRunsWhileTheGameIsStopped) {
    TestHarness h;
    auto* runner = h.GetScene().CreateNode("Runner")->AddComponent<Runner>();
    Node* canvas = h.GetScene().CreateNode("Canvas");
    auto* image = canvas->AddComponent<UiImage>();
    image->SetColor({1, 1, 1, 1});
    runner->StartRoutine(FadeHelper::FadeImage(image, 0.5f, Color{0, 0.5f, 1, 0}));
    // Ten frames are a sixth of a second out of the half, so the fade must still be under way.
    h.StepFrames(10);
    EXPECT_EQ(image->GetColor().r, 0) << "the colour goes at once";
    EXPECT_GT(image->GetColor().a, 0) << "the alpha on its way";
    // With 40 frames run in all, the half second is over, and the final colour has to match
    // exactly.
    h.StepFrames(30);
    EXPECT_EQ(image->GetColor(), (Color{0, 0.5f, 1, 0}));

    auto* group = canvas->AddComponent<CanvasGroup>();
    // Stopping the game's clock separates the two fades: 30 frames are twice their duration, yet
    // only the one asked to ignore the time scale can move.
    Time::SetTimeScale(0);
    runner->StartRoutine(FadeHelper::FadeCanvasGroup(group, 0.25f, 0.2f, true));
    auto* stopped = h.GetScene().CreateNode("Group2")->AddComponent<CanvasGroup>();
    runner->StartRoutine(FadeHelper::FadeCanvasGroup(stopped, 0.25f, 0.2f, false));
    h.StepFrames(30);
    EXPECT_FLOAT_EQ(group->m_Alpha, 0.2f) << "unscaled: done while the game stands still";
    EXPECT_FLOAT_EQ(stopped->m_Alpha, 1) << "scaled: waits for the game";
    // The scale is global, so it is put back before the next routine, which runs on game time, and
    // before other tests see it.
    Time::SetTimeScale(1);

    Node* mover = h.GetScene().CreateNode("Mover");
    runner->StartRoutine(MovementHelper::MoveFromTo(mover, {0, 0, 0}, {2, 0, 0}, 0.5f, 0.01f));
    h.StepFrames(60);
    EXPECT_NEAR(mover->Position().x, 2, 1e-4f);
    // The amount is held to 0..1: one half gives the middle, 5, and 2 gives the upper end instead
    // of running past it.
    EXPECT_FLOAT_EQ(FadeHelper::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(FadeHelper::SmoothStep(0, 10, 2), 10);
}

// ---- CountUp ---------------------------------------------------------------------------------

TEST(CountUp, ClimbsWithoutGoingBackAndLandsExactlyOnTheTarget) {
    // Targets such as 0.37 have no exact float form, so a climb that merely added up increments
    // could end beside them.
    for (const float target : {0.37f, 3.47f, 12.5f, 1234.56f}) {
        SCOPED_TRACE(target);
        CountUp count;
        count.RiseTo(target, 0.5f);
        EXPECT_EQ(count.Value(), 0);
        float previous = 0;
        int steps = 0;
        // Step tells whether the climb was still going, so the loop ends by itself. The value is
        // checked after each step, since a shown number must neither drop nor pass its target.
        while (count.Step(1.0f / 60)) {
            EXPECT_GE(count.Value(), previous);
            EXPECT_LE(count.Value(), target);
            previous = count.Value();
            ++steps;
        }
        EXPECT_EQ(count.Value(), target) << "exactly, not within a rounding";
        // Half a second at 60 steps a second makes 30 steps.
        EXPECT_EQ(steps, 30);
        EXPECT_GT(previous, 0);
    }
}

TEST(CountUp, ALowerTargetOrNoTimeJumpsAndTheSameTargetKeepsCounting) {
    CountUp count;
    count.RiseTo(10, 1);
    count.Step(0.5f);
    const float halfway = count.Value();
    EXPECT_GT(halfway, 5) << "it eases out: most of the way in the first half";
    // Asking again for 10 must not restart the second: half of it has passed, so another half
    // reaches the target. A restart would leave the value short of 10, which matters to callers
    // that repeat the same target on each update.
    count.RiseTo(10, 1);
    count.Step(0.5f);
    EXPECT_EQ(count.Value(), 10) << "the same target is not started again";
    // Only rising is animated; a lower target is taken over at once and ends the counting.
    count.RiseTo(4, 1);
    EXPECT_EQ(count.Value(), 4);
    EXPECT_FALSE(count.Counting());
    count.RiseTo(8, 0);
    EXPECT_EQ(count.Value(), 8);
    count.RiseTo(12, 1);
    count.Step(0.2f);
    // The jump comes in the middle of the climb from 8 to 12 and has to cancel it. Otherwise the
    // next step would carry on towards 12 instead of returning false.
    count.JumpTo(0);
    EXPECT_EQ(count.Value(), 0);
    EXPECT_FALSE(count.Step(1));
}

}  // namespace
}  // namespace qv::test
