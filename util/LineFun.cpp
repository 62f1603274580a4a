/*
 * Caps a triangle at h: w = 2, t = 4, h = 1 peaks at 2.
 */
#include "util/LineFun.h"

#include <algorithm>
#include <cmath>

namespace hs::util {

float LineFun::Trapezoid(float x, float w, float t, float h) {
    const float c = t * 0.5f + w;
    const float p = c * h / w;
    const float y = p - std::fabs(x - c) * p / c;
    return std::min(y, h);
}

}  // namespace hs::util
