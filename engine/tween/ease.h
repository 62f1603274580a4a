// Easing curves: pure functions from normalised time (0..1) to progress. Every curve gives exactly 0
// at 0 and exactly 1 at 1; Back and Elastic overshoot in between. Stateless: callable from any
// phase and any thread.
#pragma once

#include <cstdint>

namespace hs {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

/// The curve a tween uses when none is named.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Shape parameters of the curves that take any.
struct EaseParams {
    /// Back curves: how far they pull back or overshoot (1.70158 gives about 10 %).
    float overshoot = 1.70158f;
    /// Elastic curves: peak height of the oscillation, relative to the change; below 1 counts as 1.
    float amplitude = 1.0f;
    /// Elastic curves: length of one oscillation in normalised time; 0 or less picks the curve's
    /// standard (0.3, or 0.45 for InOutElastic).
    float period = 0.0f;
};

/// Progress of `ease` at normalised time t (clamped to 0..1).
float Evaluate(Ease ease, float t, const EaseParams& params);
float Evaluate(Ease ease, float t);

/// "OutQuad" etc., for messages; "?" for an out-of-range value.
const char* EaseName(Ease ease);

}  // namespace hs
