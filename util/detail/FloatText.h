// Number text for log lines of the utilities: the shortest text that reads back as the same
// value ("0.02", "100", "-70.71"), so logged figures match what the code holds. Any phase.
#pragma once

#include <string>

namespace hs::util_detail {

std::string FloatText(float v);
std::string FloatText(double v);

}  // namespace hs::util_detail
