#include "persistence/JsonText.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace hs::persistence {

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

namespace {

// Builds the value the library's own parser would, in time linear in the text. The library's
// builder looks every new key up among the members before it (ordered_json keeps them in a
// vector), a pass over the object per member: 100,000 members took 25 s. Here a member is
// appended, and an object past a few members gets an index for its keys. A key given twice
// keeps its first place and its last value, as with the library.
class Builder {  // NOLINT(bugprone-exception-escape): flagged for its implicit moves, which throw nothing
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool v) { return Put(v) != nullptr; }
    bool number_integer(number_integer_t v) { return Put(v) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Put(v) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Put(v) != nullptr; }
    bool string(string_t& v) { return Put(std::move(v)) != nullptr; }
    bool binary(binary_t& v) { return Put(json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& k) {
        Frame& f = stack_.back();
        auto& members = f.value->get_ref<json::object_t&>();
        auto& list = static_cast<json::object_t::Container&>(members);
        if (f.index.empty() && list.size() >= kIndexFrom) {
            for (size_t i = 0; i < list.size(); ++i) f.index.emplace(list[i].first, i);
        }
        if (f.index.empty()) {
            for (auto& m : list)
                if (m.first == k) return f.slot = &m.second, true;
        } else if (auto it = f.index.find(k); it != f.index.end()) {
            f.slot = &list[it->second].second;
            return true;
        }
        list.emplace_back(k, nullptr);
        if (!f.index.empty()) f.index.emplace(std::move(k), list.size() - 1);
        f.slot = &list.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

    json root;
    std::string error;

private:
    static constexpr size_t kIndexFrom = 16;
    struct Frame {
        json* value;
        std::unordered_map<std::string, size_t> index;
        json* slot = nullptr;
    };

    // Places a value where the open container wants the next one. The containers open above it
    // do not grow while it is open, so the pointers on the stack stay valid.
    json* Put(json v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Frame& f = stack_.back();
        if (f.value->is_array()) {
            auto& a = f.value->get_ref<json::array_t&>();
            a.push_back(std::move(v));
            return &a.back();
        }
        *f.slot = std::move(v);
        return f.slot;
    }
    bool Open(json container) {
        json* v = Put(std::move(container));
        stack_.push_back(Frame{v, {}, nullptr});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    std::vector<Frame> stack_;
};

}  // namespace

std::optional<json> JsonText::Parse(std::string_view text, std::string* error) {
    if (Depth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        if (error) *error = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
        return std::nullopt;
    }
    Builder b;
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &b, json::input_format_t::json, /*strict=*/true,
                             /*ignore_comments=*/false);
    } catch (const json::exception& e) {
        b.error = e.what();
    }
    if (!ok) {
        if (error) *error = b.error.empty() ? "not JSON" : b.error;
        return std::nullopt;
    }
    return std::move(b.root);
}

std::string JsonText::Dump(const json& value, int indent, bool asciiOnly) {
    return value.dump(indent, ' ', asciiOnly, json::error_handler_t::replace);
}

}  // namespace hs::persistence
