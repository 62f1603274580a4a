// Text helpers: joins, rich-text colour tags between markers, bracket groups; a boolean set once.
// Stateless. The lines of a laid out text element and colours from text are in util/scene
// (TextExtensions.h, ColorExtensions.h), beside the interface they need.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace hs::util {

struct StringExtensions {
    static std::string Join(const std::vector<std::string>& items, const std::string& str);
    static std::string Join(const std::vector<int32_t>& items, const std::string& str);
    /// Floats in their shortest form ("1.5", "2").
    static std::string Join(const std::vector<float>& items, const std::string& str);
    static std::string JoinLineBreak(const std::vector<std::string>& items);

    /// Wraps the shortest text between two `marker`s (taken literally) in
    /// "<color=colorHex>…</color>" and drops the markers, for every such pair on one line. With
    /// supportMultiple the pairs are found from the left, otherwise from the right end.
    static std::string ReplaceColorAdvanced(const std::string& self, const std::string& marker,
                                            const std::string& colorHex, bool supportMultiple = true);
    /// The same with "#RRGGBB" of the colour (alpha left out).
    static std::string ReplaceColorAdvanced(const std::string& self, const std::string& marker, Color color,
                                            bool supportMultiple = true);
    /// ReplaceColorAdvanced(…, true) for each (marker, colorHex) in turn.
    static std::string ReplaceMultipleColors(const std::string& self,
                                             const std::vector<std::pair<std::string, std::string>>& rules);
    /// The texts between round brackets, in order; empty brackets give nothing.
    static std::vector<std::string> ParsePatternGroups(const std::string& pattern);
    /// "#RRGGBB" of a colour, upper-case.
    static std::string Hex(Color color);
};

struct BoolExtensions {
    /// When self differs from value: logs "执行", sets it and calls fun(value).
    static void SetOnce(bool& self, bool value, const std::function<void(bool)>& fun = {});
};

}  // namespace hs::util
