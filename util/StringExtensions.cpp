/*
 * Joins lists, swaps marker pairs for colour tags, extracts bracketed text and sets flags with a
 * callback. The Join overloads differ only in the text function they give JoinWith. Every colour
 * replacement ends in the ReplaceColorAdvanced overload that takes a hex string.
 */
#include "util/StringExtensions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>

#include "engine/core/log.h"

namespace hs::util {

namespace {

std::string FloatText(float v) {
    // Also catches negative zero, which to_chars would write as "-0".
    if (v == 0) return "0";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T, class F>
std::string JoinWith(const std::vector<T>& items, const std::string& sep, F text) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += sep;
        out += text(items[i]);
    }
    return out;
}

}  // namespace

std::string StringExtensions::Join(const std::vector<std::string>& items, const std::string& str) {
    return JoinWith(items, str, [](const std::string& s) { return s; });
}
std::string StringExtensions::Join(const std::vector<int32_t>& items, const std::string& str) {
    return JoinWith(items, str, [](int32_t v) { return std::to_string(v); });
}
std::string StringExtensions::Join(const std::vector<float>& items, const std::string& str) {
    return JoinWith(items, str, FloatText);
}
std::string StringExtensions::JoinLineBreak(const std::vector<std::string>& items) { return Join(items, "\n"); }

std::string StringExtensions::Hex(Color c) {
    // Clamps first so that each channel fits two hex digits; 0.5 gives 127.5, rounded to 128, or
    // "80".
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

std::string StringExtensions::ReplaceColorAdvanced(const std::string& self, const std::string& marker,
                                                   const std::string& colorHex, bool supportMultiple) {
    if (self.empty() || marker.empty()) return self;
    const size_t m = marker.size();
    auto wrap = [&](size_t open, size_t close) {
        return "<color=" + colorHex + ">" + self.substr(open + m, close - open - m) + "</color>";
    };
    // A pair is two markers with no line break between them (the shortest such span).
    auto sameLine = [&](size_t a, size_t b) { return self.find('\n', a) >= b; };
    if (supportMultiple) {
        std::string out;
        size_t from = 0, search = 0;
        for (;;) {
            size_t open = self.find(marker, search);
            if (open == std::string::npos) break;
            size_t close = self.find(marker, open + m);
            if (close == std::string::npos) break;
            if (!sameLine(open + m, close)) {
                // Only search moves on; from stays, so the skipped marker is copied out unchanged.
                // In "*a\n*b*" the second marker then opens the pair around b.
                search = open + 1;
                continue;
            }
            out += self.substr(from, open - from) + wrap(open, close);
            from = search = close + m;
        }
        return out + self.substr(from);
    }
    // The direction matters with an odd number of markers: "*a*b*" colours a from the left but b
    // from the right.
    std::vector<std::pair<size_t, size_t>> pairs;  // found from the right, applied from the left
    size_t limit = self.size();
    for (;;) {
        // The sizes are unsigned, so limit - m would wrap around here, as would close - m below.
        if (limit < m) break;
        size_t close = self.rfind(marker, limit - m);
        if (close == std::string::npos || close < m) break;
        size_t open = self.rfind(marker, close - m);
        if (open == std::string::npos) break;
        if (!sameLine(open + m, close)) {
            // One less than this marker's end, so the next rfind must find an earlier one.
            limit = close + m - 1;
            continue;
        }
        pairs.emplace_back(open, close);
        // The next closing marker must end at or before this opener, which keeps pairs from
        // overlapping.
        limit = open;
    }
    std::string out;
    size_t from = 0;
    // Read backwards, the pairs run left to right. Their offsets stay valid because self is never
    // changed.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        out += self.substr(from, it->first - from) + wrap(it->first, it->second);
        from = it->second + m;
    }
    return out + self.substr(from);
}

std::string StringExtensions::ReplaceColorAdvanced(const std::string& self, const std::string& marker, Color color,
                                                   bool supportMultiple) {
    return ReplaceColorAdvanced(self, marker, Hex(color), supportMultiple);
}

std::string StringExtensions::ReplaceMultipleColors(const std::string& self,
                                                    const std::vector<std::pair<std::string, std::string>>& rules) {
    std::string out = self;
    // Each rule works on the previous result, inserted tags included, so the order of rules can
    // matter.
    for (auto& [marker, hex] : rules) out = ReplaceColorAdvanced(out, marker, hex, true);
    return out;
}

std::vector<std::string> StringExtensions::ParsePatternGroups(const std::string& pattern) {
    // A match ends at the first closing bracket, so "(a(b)c)" yields "a(b".
    static const std::regex groups(R"(\(([^)]+)\))");
    std::vector<std::string> out;
    for (std::sregex_iterator it(pattern.begin(), pattern.end(), groups), end; it != end; ++it)
        out.push_back((*it)[1].str());
    return out;
}

void BoolExtensions::SetOnce(bool& self, bool value, const std::function<void(bool)>& fun) {
    if (self == value) return;
    Log::Info("执行");
    // Set before the callback, so fun sees the new value and a nested call with the same value
    // returns at once.
    self = value;
    if (fun) fun(value);
}

}  // namespace hs::util
