/*
 * Formats at the argument's own width, so 0.1f logs as 0.1 and not as its longer double expansion;
 * negative zero prints as 0.
 */
#include "util/detail/FloatText.h"

#include <charconv>

namespace hs::util_detail {

namespace {
template <class T>
std::string Shortest(T v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    if (s == "-0") s = "0";
    return s;
}
}  // namespace

std::string FloatText(float v) { return Shortest(v); }
std::string FloatText(double v) { return Shortest(v); }

}  // namespace hs::util_detail
