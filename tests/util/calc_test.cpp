// Rounding, angles, moves, range tests, random picks and row layout.
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/testing/engine_fixture.h"
#include "util/Calc.h"
#include "util/FloatExtensions.h"
#include "util/LineFun.h"
#include "util/VectorExtensions.h"

using namespace hs;
using namespace hs::util;

namespace {

// Pins down the numeric conventions of the calculation helpers: rounding, angle ranges, moves,
// edge rules of range tests, random draws and centred layouts. The deterministic helpers are
// mostly checked through tables of input and expected result. The random ones are drawn many
// times, and the test then compares the set of values seen, or their frequencies, with what the
// rule allows. Tests that use the engine fixture can also read the lines the helpers write to the
// log.
enum class Sparse { A = 1, B = 5, C = 9 };

}  // namespace

// A specialization has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after.
template <>
struct hs::util::EnumValues<Sparse> {
    // The gaps between 1, 5 and 9 would expose a draw that treats the values as one consecutive
    // range.
    static constexpr std::array values{Sparse::A, Sparse::B, Sparse::C};
};

namespace {

// The trailing underscore keeps the fixture's name apart from Calc, which the tests call
// unqualified.
class Calc_ : public hs::testing::EngineTest {};

// Looks at x and y only. A Vector3 passed here loses its z, so tests that care about z check it
// separately.
void ExpectNear(Vector2 got, Vector2 want, const std::string& what, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps) << what << ": got " << got << ", want " << want;
    EXPECT_NEAR(got.y, want.y, eps) << what << ": got " << got << ", want " << want;
}

TEST(Rounding, HalvesGoToEvenOnTheBinaryProduct) {
    struct Case {
        double f;
        int num;
        double want;
    };
    // The scaled binary product decides, not the decimal text. 12.25 × 10 is 122.5 and goes to the
    // even 122, while 12.35 × 10 comes out as 123.5 and goes to 124. 1.005 × 100 lands just under
    // 100.5, so it gives 1.
    const Case cases[] = {
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {-3.5, 0, -4},
        {0.5, 0, 0},
        {12.25, 1, 12.2},
        {12.35, 1, 12.4},
        {0.125, 2, 0.12},
        {-0.125, 2, -0.12},
        {1.005, 2, 1},
        {2.675, 2, 2.68},
        {2.4, 0, 2},
        {-2.6, 0, -3},
        {1.23456, 3, 1.235},
        {-1.23456, 3, -1.235},
        {7, 15, 7},
        {1e16 + 2, 0, 1e16 + 2},
        {123456.7, 0, 123457},
    };
    for (const Case& c : cases) EXPECT_EQ(Calc::round(c.f, c.num), c.want) << "round(" << c.f << ", " << c.num << ")";
    // The number of decimals must lie in 0..15; the table's 0 and 15 are accepted, and one step
    // beyond either end throws.
    EXPECT_THROW(Calc::round(1, -1), std::invalid_argument);
    EXPECT_THROW(Calc::round(1, 16), std::invalid_argument);

    // Both inputs are exact in binary, so they are true halves: 12.5 goes to 12 and 122.5 to 122.
    EXPECT_EQ(FloatExtensions::Round(0.125f, 2), 0.12f);
    EXPECT_EQ(FloatExtensions::Round(12.25f, 1), 12.2f);
    EXPECT_EQ(VectorExtensions::Round(Vector3(1.234f, 5.678f, 9), 1), Vector3(1.2f, 5.7f, 1)) << "z becomes 1";
}

TEST(Angles, ConventionsAndNormalisation) {
    struct Case {
        const char* what;
        double got;
        double want;
    };
    const Vector3 o(0, 0, 0);
    // GetAngle runs counter-clockwise from the right in 0..360 and ignores z; Angle uses the same
    // zero but is signed. Angle_U3D is a compass angle: 0 is up and clockwise is positive.
    // GetAngleInt cuts off the fraction, so about 359.94 gives 359 and not 360. The included angle
    // is A's angle minus B's, brought into 0..360: up and right give 90 - 0 = 90, right and up
    // give 0 - 90, which becomes 270.
    const Case cases[] = {
        {"GetAngle down", VectorExtensions::GetAngle(o, {0, -1, 0}), 270},
        {"GetAngle left", VectorExtensions::GetAngle(o, {-1, 0, 0}), 180},
        {"GetAngle right", VectorExtensions::GetAngle(o, {1, 0, 0}), 0},
        {"GetAngle diagonal", VectorExtensions::GetAngle({1, 1, 0}, {2, 2, 7}), 45},
        {"GetAngleInt just below 360", double(VectorExtensions::GetAngleInt(o, {1, -0.001f, 0})), 359},
        {"Angle down", Calc::Angle({0, 0}, {0, -1}), -90},
        {"Angle left", Calc::Angle({0, 0}, {-1, 0}), 180},
        {"Angle_U3D up", Calc::Angle_U3D({0, 0}, {0, 1}), 0},
        {"Angle_U3D right", Calc::Angle_U3D({0, 0}, {1, 0}), 90},
        {"Angle_U3D left", Calc::Angle_U3D({0, 0}, {-1, 0}), -90},
        {"ToAngle -30", FloatExtensions::ToAngle(-30), 330},
        {"ToAngle 720", FloatExtensions::ToAngle(720), 0},
        {"ToAngle -360", FloatExtensions::ToAngle(-360), 0},
        {"AngleDiff 350 10", Calc::AngleDiff(350, 10), 20},
        {"AngleDiff 10 350", Calc::AngleDiff(10, 350), 20},
        {"AngleDiff 0 180", Calc::AngleDiff(0, 180), 180},
        {"included A up, B right", VectorExtensions::GetIncludedAngle(o, {0, 1, 0}, {1, 0, 0}), 90},
        {"included A right, B up", VectorExtensions::GetIncludedAngle(o, {1, 0, 0}, {0, 1, 0}), 270},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4) << c.what;
}

TEST(Moves, AngleMoveNormalisesAfterScaling) {
    struct Case {
        float angle, dis;
        Vector2 want;
    };
    // A negative distance does not move backwards. At 90 degrees by -2 the scaled direction is (0,
    // -2), normalised (0, -1), and times -2 again (0, 2), the same as for +2.
    const Case cases[] = {
        {90, 2, {0, 2}}, {90, -2, {0, 2}}, {0, 3, {4, 1}}, {180, 1, {0, 1}}, {45, 0, {1, 1}}, {45, 1e-6f, {1, 1}},
    };
    for (const Case& c : cases) {
        // The origin is chosen from the expected result, so a new row that expects (0, 2) also
        // starts at (0, 0); all others start at (1, 1).
        const Vector2 origin = c.want == Vector2(0, 2) ? Vector2(0, 0) : Vector2(1, 1);
        ExpectNear(VectorExtensions::AngleMove(origin, c.angle, c.dis), c.want,
                   "AngleMove " + std::to_string(c.angle) + " by " + std::to_string(c.dis));
    }
    ExpectNear(VectorExtensions::AngleMove(Vector3(0, 0, 5), 90, 2), {0, 2}, "3D origin drops z");
    ExpectNear(VectorExtensions::AwayMove({1, 0, 0}, {0, 0, 0}, 2), {3, 0}, "AwayMove");
    ExpectNear(Calc::PointDirMove(Vector2(1, 1), Vector2(0, 0), 5), {1, 1}, "zero direction stays");
    // The second argument is a direction, not a target. Its length of 2 does not count: z goes
    // from 1 to 1 + 3 = 4.
    EXPECT_EQ(Calc::PointDirMove(Vector3(0, 0, 1), Vector3(0, 0, 2), 3), Vector3(0, 0, 4)) << "3D keeps z";
    EXPECT_EQ(VectorExtensions::GetCenter({0, 0, 0}, {2, 4, 6}), Vector3(1, 2, 3));
    const Vector3 round = VectorExtensions::GetRoundPoint({1, 1, 5}, 2, 90);
    ExpectNear(round, {1, 3}, "GetRoundPoint");
    EXPECT_EQ(round.z, 5);
}

TEST(Moves, RotationsTurnCounterClockwise) {
    // The exact comparison works only because the result is rounded; the unrounded variant below
    // needs a tolerance.
    EXPECT_EQ(Calc::rotate({0, 100}, {0, 0}, 45), Vector2(-70.71f, 70.71f)) << "rounded to 2 decimals";
    ExpectNear(Calc::rotate({2, 1}, {1, 1}, 90), {1, 2}, "about another origin");
    ExpectNear(VectorExtensions::Rotate({0, 100}, {0, 0}, 45), {-70.710678f, 70.710678f}, "unrounded");
    const Quaternion quarter = Quaternion::FromEuler(0, 0, 90);
    // The centre comes first and the point second, the reverse of rotate. The offset (1, 0) turns
    // to (0, 1), which gives (1, 2).
    ExpectNear(Calc::RotatePoint(Vector2(1, 1), Vector2(2, 1), quarter), {1, 2}, "2D RotatePoint");
    const Vector3 r3 = Calc::RotatePoint(Vector3(1, 1, 3), Vector3(2, 1, 7), quarter);
    ExpectNear(r3, {1, 2}, "3D RotatePoint");
    EXPECT_EQ(r3.z, 0) << "3D RotatePoint drops z";
}

// The edge rules differ between the functions. InCircularRange and InSectorRange exclude a target
// at exactly the radius, though a target on the origin counts even with radius 0. InSectorRange_
// and InRectRange include their edges.
TEST_F(Calc_, RangeTests) {
    // Places a point at a counter-clockwise angle from the right, so a compass angle is 90 minus
    // this one: at(65, 1) has compass angle 25.
    auto at = [](float deg, float dist) {
        return Vector2(std::cos(deg * math::kDegToRad) * dist, std::sin(deg * math::kDegToRad) * dist);
    };
    // Mind the argument order: InSectorRange takes radius, direction, opening, while
    // InSectorRange_ and InSectorRange_U3D take radius, opening, direction.
    struct Case {
        const char* what;
        bool got, want;
    };
    // InSectorRange allows half the opening to each side and wraps: with 30 about 0, 350 is 10
    // away and inside, 20 is outside. InSectorRange_ compares signed angles without wrapping, so
    // -170 against 180 counts as 350 apart. The U3D variant allows the full opening to each side
    // and wraps: compass 170 against -170 is 20 apart. Rectangles start at the origin and extend
    // half the width to each side, so length 50 and width 40 reach (50, 20). Rounding first turns
    // 50.004 into 50 and keeps it inside.
    const Case cases[] = {
        {"circle inside", Calc::InCircularRange({0, 0}, {0, 0.99f}, 1), true},
        {"circle on the edge is outside", Calc::InCircularRange({0, 0}, {0, 1}, 1), false},
        {"sector on the edge is outside", Calc::InSectorRange({0, 0, 0}, {1, 0, 0}, 1, 0, 90), false},
        {"sector target on origin, radius 0", Calc::InSectorRange({1, 1, 1}, {1, 1, 1}, 0, 0, 10), true},
        {"sector wraps through 0", Calc::InSectorRange({0, 0, 0}, at(350, 1), 2, 0, 30), true},
        {"sector half opening", Calc::InSectorRange({0, 0, 0}, at(20, 1), 2, 0, 30), false},
        {"sector_ on the edge is inside", Calc::InSectorRange_({0, 0}, {2, 0}, 2, 10, 0), true},
        {"sector_ no wrap at the seam", Calc::InSectorRange_({0, 0}, at(-170, 1), 2, 90, 180), false},
        {"sector_ same side of the seam", Calc::InSectorRange_({0, 0}, at(170, 1), 2, 90, 180), true},
        {"U3D uses the full opening", Calc::InSectorRange_U3D({0, 0}, at(65, 1), 2, 30, 0), true},
        {"U3D beyond the opening", Calc::InSectorRange_U3D({0, 0}, at(50, 1), 2, 30, 0), false},
        {"U3D compass -45 vs 350", Calc::InSectorRange_U3D({0, 0}, at(135, 1), 2, 30, 350), false},
        {"U3D compass -40 vs 350", Calc::InSectorRange_U3D({0, 0}, at(130, 1), 2, 30.001f, 350), true},
        {"U3D takes the short way round", Calc::InSectorRange_U3D({0, 0}, at(-80, 1), 2, 30, -170), true},
        {"U3D too far", Calc::InSectorRange_U3D({0, 0}, {0, 3}, 2, 30, 0), false},
        {"rect example", Calc::InRectRange({0, 0}, {35, 35}, 50, 40, 40), true},
        {"rect far corner inclusive", Calc::InRectRange({1, 1}, {51, 21}, 50, 40, 0), true},
        {"rect beyond its length", Calc::InRectRange({0, 0}, {50.01f, 0}, 50, 40, 0), false},
        {"rect behind its start", Calc::InRectRange({0, 0}, {-0.01f, 0}, 50, 40, 0), false},
        {"rect beyond its width", Calc::InRectRange({0, 0}, {10, 20.01f}, 50, 40, 0), false},
        {"rect pointing up", Calc::InRectRange({0, 0}, {0, 30}, 50, 4, 90), true},
        {"rect is rounded to 2 decimals", Calc::InRectRange({0, 0}, {50.004f, 0}, 50, 4, 0), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // The range calls ran while the table was being built, so their log lines are already there.
    EXPECT_TRUE(log->Contains(",30")) << "U3D logs angle, difference and opening";
}

TEST_F(Calc_, SelfChecksWriteTheirLines) {
    Calc::test_rotate();
    Calc::test_InRectRange();
    // Exactly two entries means that each self-check logs one line and nothing else.
    ASSERT_EQ(log->entries.size(), 2u);
    // The text is compared in full, so wording and punctuation are part of the check. The
    // coordinates are the ones rounded to two decimals.
    EXPECT_EQ(log->entries[0].message, "a(0,100)绕着原点b(0,0)旋转45度,得到c(-70.71,70.71)");
    EXPECT_EQ(log->entries[1].message, "在范围内");
}

TEST_F(Calc_, RanRangesAndGrid) {
    // The upper bound of the integer draw is exclusive, but equal bounds are allowed and return
    // that bound. Reversed bounds throw.
    EXPECT_EQ(Calc::Ran(3, 3), 3);
    EXPECT_THROW(Calc::Ran(5, 3), std::invalid_argument);
    std::set<int> ints;
    // Collected as whole hundredths, because floats that stand for the same grid value are awkward
    // to compare directly.
    std::set<long> hundredths;
    int pro0 = 0;
    for (int i = 0; i < 2000; ++i) {
        ints.insert(Calc::Ran(0, 5));
        const float f = Calc::Ran(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        // The product f * 100 is not exact in float, hence the small tolerance around the nearest
        // whole number.
        ASSERT_NEAR(f * 100, std::round(f * 100), 1e-3) << f << " is not on the 0.01 grid";
        hundredths.insert(std::lround(f * 100));
        const double d = Calc::Ran(-1.0, 1.0);
        ASSERT_TRUE(d >= -1 && d <= 1);
        ASSERT_TRUE(Calc::RanPro(100));
        // A bool adds 0 or 1, so this counts the rare hits at zero percent.
        pro0 += Calc::RanPro(0);
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2, 3, 4})) << "5 is never drawn";
    EXPECT_GT(hundredths.size(), 95u) << "the draws cover the grid";
    EXPECT_LE(pro0, 3) << "RanPro(0) needs a draw of exactly 0.00";
}

// Equality ignores the tag, so two items with the same key are equal yet can still be told apart
// by the test.
struct Item {
    int key, tag;
    bool operator==(const Item& o) const { return key == o.key; }
};

TEST_F(Calc_, ListPicks) {
    // With nothing to pick, the result is the type's default value: null for pointers, 0 for int.
    // A caller cannot tell that 0 from a 0 in the list.
    EXPECT_EQ(Calc::RanList(std::vector<int*>{}), nullptr);
    EXPECT_EQ(Calc::RanList(std::vector<std::string>{"only"}), "only");
    const std::vector<int> numbers{1, 2, 3, 4, 5, 6};
    std::set<int> evens;
    // With three candidates and 200 draws, missing one of them by chance is practically
    // impossible.
    for (int i = 0; i < 200; ++i) evens.insert(Calc::RanList(numbers, [](int v) { return v % 2 == 0; }));
    EXPECT_EQ(evens, (std::set<int>{2, 4, 6}));
    EXPECT_EQ(Calc::RanList(numbers, [](int) { return false; }), 0);

    // Whichever twin is drawn, removal goes by equality and takes the first match, so tag 1
    // remains every time.
    std::vector<Item> twins{{7, 0}, {7, 1}};
    EXPECT_EQ(Calc::RanRemoveList(twins).key, 7);
    ASSERT_EQ(twins.size(), 1u);
    EXPECT_EQ(twins[0].tag, 1) << "the first equal element goes";
    std::vector<int> empty;
    EXPECT_EQ(Calc::RanRemoveList(empty), 0);
}

TEST_F(Calc_, WeightedDrawBandsMissesAndOdds) {
    using W = Calc::Weight<std::string>;
    using Res = Calc::WeightRes<std::string>;
    const std::vector<W> weights{W("A", 30), W("B", 50)};
    struct Case {
        bool absolute;
        double pA, pB, pMiss;
    };
    // The weights sum to 80. Without the absolute flag the roll spans 100: A takes 30, B takes 50,
    // and the last 20 are a miss. With the flag the roll spans 80, so the chances are 30/80 =
    // 0.375 and 50/80 = 0.625, with no miss.
    for (Case c : {Case{false, 0.30, 0.50, 0.20}, Case{true, 0.375, 0.625, 0}}) {
        std::map<std::string, int> counts;
        int successes = 0, errors = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            Res r = Calc::RanWeight<std::string>(
                weights,
                [&](Res s) {
                    ++successes;
                    EXPECT_TRUE(s.ok);
                },
                [&](Res e) {
                    ++errors;
                    EXPECT_FALSE(e.ok);
                },
                c.absolute);
            // The odds of a miss are what the weights leave of 100: 1 - 80/100 = 0.2.
            if (!r.ok) {
                EXPECT_EQ(r.key, "");
                EXPECT_EQ(r.odds, 0.2);
            } else {
                // The reported odds do not follow the absolute flag: A reports 0.3 in both runs,
                // although its real chance is 0.375 in the second.
                EXPECT_EQ(r.odds, r.key == "A" ? 0.3 : 0.5) << "odds divide by max(sum, 100)";
            }
            ++counts[r.ok ? r.key : "miss"];
        }
        // Each draw calls exactly one of the two callbacks.
        EXPECT_EQ(successes + errors, n);
        EXPECT_EQ(errors, counts["miss"]);
        // With 20000 draws the standard deviation is at most about 0.0035, so 0.015 leaves more
        // than four of them as room for chance.
        EXPECT_NEAR(counts["A"] / double(n), c.pA, 0.015) << "absolute " << c.absolute;
        EXPECT_NEAR(counts["B"] / double(n), c.pB, 0.015) << "absolute " << c.absolute;
        EXPECT_NEAR(counts["miss"] / double(n), c.pMiss, 0.015) << "absolute " << c.absolute;
    }
    // A roll of exactly 0.00 belongs to a leading entry of weight 0 (the roll spans 0 here).
    const Res zero = Calc::RanWeight<std::string>({W("Z", 0), W("Y", 0)}, nullptr, nullptr, true);
    EXPECT_TRUE(zero.ok);
    EXPECT_EQ(zero.key, "Z");
    // Odds of 0 can come with a success, so test ok and not the odds.
    EXPECT_EQ(zero.odds, 0);
    // Weights above 100 behave as absolute.
    const Res big = Calc::RanWeight<std::string>({W("A", 150), W("B", 50)});
    EXPECT_TRUE(big.ok);
    // The sum of 200 replaces 100 as the divisor: 150/200 = 0.75 and 50/200 = 0.25.
    EXPECT_EQ(big.odds, big.key == "A" ? 0.75 : 0.25);
}

TEST_F(Calc_, RandomEnumAndPoints) {
    std::set<Sparse> seen;
    for (int i = 0; i < 100; ++i) seen.insert(Calc::RandomEnum<Sparse>());
    EXPECT_EQ(seen, (std::set<Sparse>{Sparse::A, Sparse::B, Sparse::C}));

    const Vector3 c(1, 2, 3);
    // The limits start crossed over so that the first draws pull both into place.
    float minRatio = 1, maxRatio = 0;
    for (int i = 0; i < 500; ++i) {
        // Starts outside 0..1, so the check below fails if the call leaves it unwritten.
        float ratio = -1;
        const Vector3 p = Calc::RandomPointInCircle(c, 4, 2, ratio);
        ASSERT_TRUE(ratio >= 0 && ratio <= 1);
        // Dividing by the half-axes 4 and 2 maps the ellipse onto the unit circle, where the
        // distance from the centre must equal the ratio.
        const float ex = (p.x - c.x) / 4, ey = (p.y - c.y) / 2;
        ASSERT_NEAR(std::sqrt(ex * ex + ey * ey), ratio, 1e-4f) << "the point lies at `ratio` of the way out";
        ASSERT_EQ(p.z, c.z);
        minRatio = std::min(minRatio, ratio);
        maxRatio = std::max(maxRatio, ratio);
        // The sphere draw lies on the surface, not inside: its distance is the radius itself.
        ASSERT_NEAR(Vector3::Distance(Calc::RandomPointInSphere(c, 2.5f), c), 2.5f, 1e-4f);
    }
    EXPECT_LT(minRatio, 0.05f);
    EXPECT_GT(maxRatio, 0.95f);
    float ratio = 0;
    const Vector3 p = Calc::RandomPointInCircle(c, 2, ratio);
    EXPECT_NEAR(Vector3::Distance(p, c), 2 * ratio, 1e-4f);
}

TEST(Layout, SharingAndTrapezoid) {
    // An index i of n sits at i - (n - 1) / 2, so three items lie at -1, 0 and 1 around the
    // centre.
    EXPECT_EQ(Calc::Sharing(0, 3), -1);
    EXPECT_EQ(Calc::Sharing(1, 3), 0);
    EXPECT_EQ(Calc::Sharing(2, 3), 1);
    std::vector<float> offsets;
    // The callback runs in index order from 0, and an even count has no item at 0.
    Calc::Sharing(4, [&](int i, float off) {
        offsets.push_back(off);
        EXPECT_EQ(i + 1u, offsets.size());
    });
    EXPECT_EQ(offsets, (std::vector<float>{-1.5f, -0.5f, 0.5f, 1.5f}));
    Calc::Sharing(0, [&](int, float) { ADD_FAILURE() << "nothing for an empty row"; });
    // A null callback is accepted and skipped.
    Calc::Sharing(3, nullptr);

    const std::vector<float> widths{1, 2, 3};
    auto w = [](float v) { return v; };
    // The widths add up to 6, so the row starts at -3 and each result is the middle of its item:
    // -3 + 0.5, then -2 + 1, then 0 + 1.5.
    EXPECT_EQ(Calc::SharingWidth(widths, 0, w), -2.5f);
    EXPECT_EQ(Calc::SharingWidth(widths, 1, w), -1.0f);
    EXPECT_EQ(Calc::SharingWidth(widths, 2, w), 1.5f);
    EXPECT_THROW(Calc::SharingWidth(widths, 3, w), std::out_of_range);

    struct Case {
        float x, want;
    };
    // The shape rises over 1, stays at 1 for 2, and falls over 1. Its ends at 0 and 4 give 0,
    // while anything outside gives -1, which marks "not on the shape" and is no height.
    for (Case c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{3.5f, 0.5f}, Case{4, 0},
                   Case{5, -1}, Case{-1, -1}})
        EXPECT_FLOAT_EQ(LineFun::Trapezoid(c.x, 1, 2, 1), c.want) << "x = " << c.x;
}

}  // namespace
