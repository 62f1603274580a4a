// Easing curves: ends pinned for every curve, the middle of each family, and the shape parameters.
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

using namespace hs;

// Compares with `EXPECT_EQ` because rounding left over from a sine or a power at the ends would
// fail here. The loop runs over the enum's values up to `Count`, so a curve added before it is
// covered without an edit. Clamping holds for back and elastic too, which leave the 0 to 1 range
// only between the ends.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e) << " clamps below 0";
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << EaseName(e) << " clamps above 1";
    }
}

TEST(Ease, MiddleOfEachCurve) {
    struct Case {
        Ease ease;
        float mid;
    };
    // Values follow from the formulas at t = 0.5: InQuad is 0.5² = 0.25 and OutQuad is 1 - 0.25 =
    // 0.75. InOut curves join their halves at 0.5. Back and elastic lie outside 0 to 1 here, which
    // is their overshoot.
    const Case cases[] = {
        {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
        {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},
    };
    static_assert(std::size(cases) == static_cast<size_t>(Ease::Count), "one case per curve");
    for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, 1e-5f) << EaseName(c.ease);
}

TEST(Ease, InAndOutMirrorEachOther) {
    const Ease pairs[][2] = {{Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
                             {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
                             {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
                             {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
                             {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
    // The rule is in(t) = 1 - out(1 - t). For quad at 0.3: in gives 0.09, out at 0.7 gives 1 -
    // 0.3² = 0.91, and 1 - 0.91 is 0.09 again.
    for (auto& p : pairs)
        for (float t : {0.1f, 0.3f, 0.77f})
            EXPECT_NEAR(Evaluate(p[0], t), 1 - Evaluate(p[1], 1 - t), 1e-5f) << EaseName(p[0]) << " at " << t;
}

TEST(Ease, ParametersShapeBackAndElastic) {
    // No overshoot turns the back curve into the cubic one.
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, {.overshoot = 0}), Evaluate(Ease::OutCubic, 0.5f), 1e-6f);
    // At 0.7 the curve is already past 1: about 1.08 with the default overshoot and 1.16 with 3.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, {.overshoot = 3}), Evaluate(Ease::OutBack, 0.7f));
    // A larger amplitude swings further past the end; a longer period oscillates less often.
    float peakDefault = 0, peakTall = 0;
    // Samples 0.01 to 0.99 and keeps each curve's highest value; the ends are pinned, so they say
    // nothing about the swing.
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.0f;
        peakDefault = std::max(peakDefault, Evaluate(Ease::OutElastic, t));
        peakTall = std::max(peakTall, Evaluate(Ease::OutElastic, t, {.amplitude = 2}));
    }
    // The margin demands a visibly taller swing, not a rounding difference.
    EXPECT_GT(peakTall, peakDefault + 0.05f);
    EXPECT_NE(Evaluate(Ease::OutElastic, 0.5f, {.period = 0.6f}), Evaluate(Ease::OutElastic, 0.5f));
}
