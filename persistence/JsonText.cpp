#include "persistence/JsonText.h"

namespace hs {

int JsonText::Depth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<json> JsonText::Parse(std::string_view text, std::string* error) {
    if (Depth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        if (error) *error = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
        return std::nullopt;
    }
    json value = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        // The parser's own message says where; ask for it only on this rare path.
        if (error) {
            try {
                [[maybe_unused]] json again = json::parse(text.begin(), text.end());
                *error = "not JSON";
            } catch (const json::exception& e) {
                *error = e.what();
            }
        }
        return std::nullopt;
    }
    return value;
}

std::string JsonText::Dump(const json& value, int indent, bool asciiOnly) {
    return value.dump(indent, ' ', asciiOnly, json::error_handler_t::replace);
}

}  // namespace hs
