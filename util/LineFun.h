// LineFun: the trapezoid ramp used to shape values over a range. Stateless; any phase.
#pragma once

namespace hs::util {

class LineFun {
public:
    /// Rises from 0 at x = 0 with slope h / w, holds h on a plateau of width t from x = w, and
    /// falls back to 0 at x = 2w + t. Outside 0 .. 2w + t the result is negative (no lower clamp).
    static float Trapezoid(float x, float w, float t, float h);
};

}  // namespace hs::util
