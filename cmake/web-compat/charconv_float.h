// The browser compiler's C++ library (libc++ 13) has std::to_chars and std::from_chars for
// integers only. The code relies on the floating-point forms (shortest text that reads back as
// the same number), so the web build includes this ahead of every file (cmake/Web.cmake): the
// same results through printf/strtod, found by trying precisions until the text reads back.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace hs_web_compat {

template <class T>
T ReadBack(const char* s) {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(s, nullptr);
    else return std::strtod(s, nullptr);
}

// Shortest decimal form: fixed or scientific, whichever is shorter (fixed on a tie).
template <class T>
std::to_chars_result ShortestToChars(char* first, char* last, T value) {
    char out[64];
    size_t n = 0;
    if (std::isnan(value)) {
        n = size_t(std::snprintf(out, sizeof out, "%s", std::signbit(value) ? "-nan" : "nan"));
    } else if (std::isinf(value)) {
        n = size_t(std::snprintf(out, sizeof out, "%s", value < 0 ? "-inf" : "inf"));
    } else if (value == 0) {
        n = size_t(std::snprintf(out, sizeof out, "%s", std::signbit(value) ? "-0" : "0"));
    } else {
        const int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
        char sci[64];
        int p = 1;
        for (; p <= maxDigits; ++p) {
            std::snprintf(sci, sizeof sci, "%.*e", p - 1, double(value));
            if (ReadBack<T>(sci) == value) break;
        }
        // sci is [-]d[.ddd]e±XX: take its digits and exponent apart.
        const bool negative = sci[0] == '-';
        std::string digits;
        const char* c = sci + (negative ? 1 : 0);
        for (; *c && *c != 'e'; ++c)
            if (*c != '.') digits += *c;
        const int exp = std::atoi(c + 1);
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        const int count = int(digits.size());
        std::string fixed;
        if (exp >= count - 1) {
            // A whole number is written with all its exact digits, as printf's %.0f does.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(value)));
            fixed = whole;
        } else if (exp < 0) fixed = "0." + std::string(size_t(-exp - 1), '0') + digits;
        else fixed = digits.substr(0, size_t(exp + 1)) + "." + digits.substr(size_t(exp + 1));
        std::string scientific = digits.substr(0, 1);
        if (count > 1) scientific += "." + digits.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        scientific += e;
        const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
        n = size_t(std::snprintf(out, sizeof out, "%s%s", negative ? "-" : "", best.c_str()));
    }
    if (size_t(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, out, n);
    return {first + n, std::errc{}};
}

template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    // from_chars takes no leading space or '+', and no hexadecimal without being asked.
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
        return {first, std::errc::invalid_argument};
    std::string copy(first, last);
    // strtod would read "0x1p3" as hexadecimal; from_chars reads the "0" and stops there.
    copy = copy.substr(0, copy.find_first_of("xX"));
    char* end = nullptr;
    errno = 0;
    T v = sizeof(T) == sizeof(float) ? T(std::strtof(copy.c_str(), &end)) : T(std::strtod(copy.c_str(), &end));
    if (end == copy.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - copy.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc{}};
}

}  // namespace hs_web_compat

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    return hs_web_compat::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return hs_web_compat::ShortestToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return hs_web_compat::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return hs_web_compat::FloatFromChars(first, last, value);
}
}  // namespace std
