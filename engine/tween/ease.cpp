/*
 * Maps normalised time to progress through a table of curve functions indexed by Ease. Evaluate
 * handles both ends and unknown values itself, so the curves only see t strictly between 0 and 1
 * and may be slightly off at the ends. In, out and in-out variants are mirrored or half-scaled
 * forms of the same shape, and the in-out ones meet at 0.5. Only the Back and Elastic curves read
 * the parameters.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace hs {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

using Fn = float (*)(float, const EaseParams&);

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
template <int N>
float InPow(float t, const EaseParams&) {
    return Pow(t, N);
}
// The In curve turned by half a turn: for N = 2, t = 0.5 gives 1 - 0.25 = 0.75.
template <int N>
float OutPow(float t, const EaseParams&) {
    return 1 - Pow(1 - t, N);
}
template <int N>
float InOutPow(float t, const EaseParams&) {
    // The factor 2^(N-1) makes the halves meet: for N = 3 at t = 0.5, 4 * 0.125 = 0.5, and the
    // other branch gives 1 - 1/2.
    if (t < 0.5f) return Pow(2, N - 1) * Pow(t, N);
    return 1 - Pow(-2 * t + 2, N) / 2;
}

float Linear(float t, const EaseParams&) { return t; }
float InSine(float t, const EaseParams&) { return 1 - std::cos(t * kHalfPi); }
float OutSine(float t, const EaseParams&) { return std::sin(t * kHalfPi); }
float InOutSine(float t, const EaseParams&) { return -(std::cos(kPi * t) - 1) / 2; }

// At t = 0 this would be 2^-10, about 0.001, not 0; Evaluate's pinned ends hide the gap. OutExpo
// has the same gap at 1.
float InExpo(float t, const EaseParams&) { return std::exp2(10 * t - 10); }
float OutExpo(float t, const EaseParams&) { return 1 - std::exp2(-10 * t); }
float InOutExpo(float t, const EaseParams&) {
    return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
}

// The root needs t within 0..1, which Evaluate ensures; beyond 1 it would be NaN.
float InCirc(float t, const EaseParams&) { return 1 - std::sqrt(1 - t * t); }
float OutCirc(float t, const EaseParams&) { return std::sqrt(1 - (t - 1) * (t - 1)); }
float InOutCirc(float t, const EaseParams&) {
    if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
    float u = -2 * t + 2;
    return (std::sqrt(1 - u * u) + 1) / 2;
}

float InBack(float t, const EaseParams& p) {
    float s = p.overshoot;
    // The negative square term wins early on and pulls the curve below 0: with s = 1.70158, t =
    // 0.5 gives about 0.338 - 0.425 = -0.088.
    return (s + 1) * t * t * t - s * t * t;
}
float OutBack(float t, const EaseParams& p) {
    float s = p.overshoot, u = t - 1;
    // Equals 1 - InBack(1 - t), so it rises above 1 before settling.
    return 1 + (s + 1) * u * u * u + s * u * u;
}
float InOutBack(float t, const EaseParams& p) {
    // The usual scaling keeps the in-out overshoot comparable to the one-sided curves.
    float s = p.overshoot * 1.525f;
    if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
    }
    float u = 2 * t - 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

// Amplitude below 1 would not reach the target at the first peak, so it is raised to 1 and the
// phase chosen so the curve still starts at 0.
void ElasticShape(const EaseParams& p, float standardPeriod, float& a, float& period, float& phase) {
    period = p.period > 0 ? p.period : standardPeriod;
    a = p.amplitude;
    if (a < 1) {
        a = 1;
        phase = period / 4;
    } else {
        // Makes sin(phase * 2pi / period) equal 1/a, so OutElastic at 0 is a * (-1/a) + 1 = 0.
        // asin needs a >= 1 here; a = 1 would give period / 4, the value used above.
        phase = period / kTwoPi * std::asin(1 / a);
    }
}
float InElastic(float t, const EaseParams& p) {
    float a, per, s;
    ElasticShape(p, 0.3f, a, per, s);
    float u = t - 1;
    // OutElastic mirrored: the swing grows as 2^(10u) and reaches exactly full size at t = 1,
    // where u = 0.
    return -(a * std::exp2(10 * u) * std::sin((u - s) * kTwoPi / per));
}
float OutElastic(float t, const EaseParams& p) {
    float a, per, s;
    ElasticShape(p, 0.3f, a, per, s);
    return a * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / per) + 1;
}
float InOutElastic(float t, const EaseParams& p) {
    float a, per, s;
    ElasticShape(p, 0.45f, a, per, s);
    float u = 2 * t - 1;
    // Both branches reach 0.5 at u = 0, so the join has no jump.
    if (u < 0) return -0.5f * a * std::exp2(10 * u) * std::sin((u - s) * kTwoPi / per);
    return a * std::exp2(-10 * u) * std::sin((u - s) * kTwoPi / per) * 0.5f + 1;
}

// Four parabolas with the same curvature. Since n = d * d, each one meets the next at 1: the first
// ends at n / (d * d) = 1, the second dips to 0.75 in its middle and returns to 0.75 + 0.25. The
// offsets and constants depend on each other and cannot be changed singly.
float OutBounceF(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t, const EaseParams&) { return 1 - OutBounceF(1 - t); }
float OutBounce(float t, const EaseParams&) { return OutBounceF(t); }
float InOutBounce(float t, const EaseParams&) {
    // Each half runs a whole bounce at double speed and half height; OutBounceF(0) = 0 makes both
    // sides 0.5 in the middle.
    return t < 0.5f ? (1 - OutBounceF(1 - 2 * t)) / 2 : (1 + OutBounceF(2 * t - 1)) / 2;
}

struct Entry {
    Fn fn;
    const char* name;
};

// Indexed by Ease; the static_assert below keeps it in step with the enum.
constexpr Entry kTable[] = {
    {Linear, "Linear"},           {InSine, "InSine"},
    {OutSine, "OutSine"},         {InOutSine, "InOutSine"},
    {InPow<2>, "InQuad"},         {OutPow<2>, "OutQuad"},
    {InOutPow<2>, "InOutQuad"},   {InPow<3>, "InCubic"},
    {OutPow<3>, "OutCubic"},      {InOutPow<3>, "InOutCubic"},
    {InPow<4>, "InQuart"},        {OutPow<4>, "OutQuart"},
    {InOutPow<4>, "InOutQuart"},  {InPow<5>, "InQuint"},
    {OutPow<5>, "OutQuint"},      {InOutPow<5>, "InOutQuint"},
    {InExpo, "InExpo"},           {OutExpo, "OutExpo"},
    {InOutExpo, "InOutExpo"},     {InCirc, "InCirc"},
    {OutCirc, "OutCirc"},         {InOutCirc, "InOutCirc"},
    {InBack, "InBack"},           {OutBack, "OutBack"},
    {InOutBack, "InOutBack"},     {InElastic, "InElastic"},
    {OutElastic, "OutElastic"},   {InOutElastic, "InOutElastic"},
    {InBounce, "InBounce"},       {OutBounce, "OutBounce"},
    {InOutBounce, "InOutBounce"},
};
// Checks the number of rows, not their order: a new curve must go at the same position in the enum
// and the table.
static_assert(sizeof(kTable) / sizeof(kTable[0]) == static_cast<size_t>(Ease::Count));

}  // namespace

// The test !(t > 0) is also true for NaN, which therefore gives 0.
float Evaluate(Ease ease, float t, const EaseParams& params) {
    // The ends are pinned so a finished tween lands exactly on its end value whatever the curve's
    // rounding (1 - cos(pi/2) is not exactly 1 in floats).
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    auto i = static_cast<size_t>(ease);
    // An out-of-range ease behaves as Linear instead of reading past the table.
    if (i >= static_cast<size_t>(Ease::Count)) return t;
    return kTable[i].fn(t, params);
}

float Evaluate(Ease ease, float t) { return Evaluate(ease, t, EaseParams{}); }

const char* EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < static_cast<size_t>(Ease::Count) ? kTable[i].name : "?";
}

}  // namespace hs
