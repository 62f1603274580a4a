// JsonText: turning text into JSON values and back without exceptions, for everything the
// persistence layer reads and writes. Parsing refuses invalid UTF-8 and nesting deeper than
// kMaxJsonDepth (checked before the parser runs); writing never throws (bad UTF-8 in a text is
// replaced) and keeps non-ASCII characters as they are unless asked to escape them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/reflection_json.h"

namespace hs::persistence {

inline constexpr int kMaxJsonDepth = 32;

struct JsonText {
    /// The parsed value, or nullopt with `error` set.
    static std::optional<json> Parse(std::string_view text, std::string* error = nullptr);
    /// Compact text (indent < 0) or pretty-printed with `indent` spaces; with `asciiOnly` every
    /// non-ASCII character is written as a \u escape.
    static std::string Dump(const json& value, int indent = -1, bool asciiOnly = false);
    /// Deepest nesting of arrays and objects in `text` (strings skipped), stopping early once
    /// past `limit`.
    static int Depth(std::string_view text, int limit);
};

}  // namespace hs::persistence
