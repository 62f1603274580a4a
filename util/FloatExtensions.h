// FloatExtensions: angle normalisation and decimal rounding of 32-bit floats. Stateless; any phase.
#pragma once

namespace hs::util {

struct FloatExtensions {
    /// Widened, Calc::round(f, num) (halves to even), narrowed back.
    static float Round(float f, int num);
    /// The angle in [0, 360): fmod(fmod(value, 360) + 360, 360).
    static float ToAngle(float value);
};

}  // namespace hs::util
