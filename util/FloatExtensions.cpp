/*
 * Rounds through double; ToAngle's added turn lifts negatives before the second fmod: -90 becomes
 * 270.
 */
#include "util/FloatExtensions.h"

#include <cmath>

#include "util/Calc.h"

namespace hs::util {

float FloatExtensions::Round(float f, int num) { return static_cast<float>(Calc::round(static_cast<double>(f), num)); }

float FloatExtensions::ToAngle(float value) { return std::fmod(std::fmod(value, 360.0f) + 360.0f, 360.0f); }

}  // namespace hs::util
