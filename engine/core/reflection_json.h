// JSON for reflected records (nlohmann::ordered_json, so members keep declaration order).
// Reading checks types and ranges, not only syntax: a member of the wrong type or out of range
// is treated as missing (the field keeps its value) and reported in `problems`. Non-finite
// floats are written as 0 with a problem noted, never as null. Nesting is limited.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/reflection.h"

namespace hs {

using json = nlohmann::ordered_json;

// Messages gather here in the order met; reading goes on after a field fails, so a single pass can
// list several.
struct JsonProblems {
    std::vector<std::string> items;
    void Add(std::string s) { items.push_back(std::move(s)); }
    bool empty() const { return items.empty(); }
};

namespace json_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
// Only maps with std::string keys match, since JSON member names are strings; another map type
// ends in the static_assert.
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
// Bounds the recursion in reading, so deeply nested input ends in a reported problem, not an
// exhausted stack.
inline constexpr int kMaxDepth = 16;
}  // namespace json_detail

// Declared ahead because records and values call each other; the default arguments may stand only
// here.
template <class T>
json ToJson(const T& obj, JsonProblems* problems = nullptr, const std::string& path = "");
template <class T>
bool FromJson(const json& j, T& obj, JsonProblems& problems, const std::string& path = "", int depth = 0);

template <class V>
json ValueToJson(const V& v, JsonProblems* problems, const std::string& path) {
    using namespace json_detail;
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>) {
        return v;
    } else if constexpr (std::is_enum_v<V>) {
        // Written as its number, so renumbering the enumerators changes the meaning of stored
        // data.
        return static_cast<std::underlying_type_t<V>>(v);
    } else if constexpr (std::is_integral_v<V>) {
        return v;
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!std::isfinite(v)) {
            if (problems) problems->Add(path + ": non-finite number written as 0");
            return V(0);
        }
        if constexpr (std::is_same_v<V, float>) {
            // The float's shortest decimal form, so 476.3f is written 476.3 rather than the
            // widened double 476.29998779296875; it reads back as the same float.
            char buf[32];
            // Without a precision, to_chars gives the shortest text that reads back to the same
            // float; 32 bytes are ample for it.
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            double d = 0;
            std::from_chars(buf, r.ptr, d);
            return d;
        }
        return v;
    } else if constexpr (IsVector<V>::value) {
        json a = json::array();
        for (size_t i = 0; i < v.size(); ++i)
            a.push_back(ValueToJson(v[i], problems, path + "[" + std::to_string(i) + "]"));
        return a;
    } else if constexpr (IsStringMap<V>::value) {
        json o = json::object();
        for (auto& [k, x] : v) o[k] = ValueToJson(x, problems, path + "." + k);
        return o;
    } else if constexpr (IsReflectedV<V>) {
        return ToJson(v, problems, path);
    } else {
        // The condition depends on V, so it fails only when an unsupported type reaches this
        // branch.
        static_assert(sizeof(V) == 0, "ValueToJson: unsupported field type");
    }
}

/// Reads one value; false (and `out` untouched) when j does not fit V.
template <class V>
bool ValueFromJson(const json& j, V& out, JsonProblems& problems, const std::string& path, int depth) {
    using namespace json_detail;
    if (depth > kMaxDepth) {
        problems.Add(path + ": nested too deeply");
        return false;
    }
    // bool comes before the integral branch because it is an integral type too and would otherwise
    // accept numbers.
    if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean()) {
            problems.Add(path + ": expected a boolean");
            return false;
        }
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) {
            problems.Add(path + ": expected a string");
            return false;
        }
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_enum_v<V>) {
        std::underlying_type_t<V> u{};
        // Read through the underlying type, whose range is the one checked.
        if (!ValueFromJson(j, u, problems, path, depth)) return false;
        out = static_cast<V>(u);
        return true;
    } else if constexpr (std::is_integral_v<V>) {
        if (j.is_number_integer()) {
            // The parser stores non-negative integers as unsigned, so they are compared as
            // uint64_t; 300 for an int8_t exceeds 127 and is refused.
            if (j.is_number_unsigned()) {
                auto u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<V>::max())) {
                    problems.Add(path + ": out of range");
                    return false;
                }
                out = static_cast<V>(u);
                return true;
            }
            auto s = j.get<int64_t>();
            // Reached by negative numbers, and by positive ones built in code from a signed type.
            // The second test leaves out negatives, since the cast to uint64_t would make them
            // huge.
            if (s < static_cast<int64_t>(std::numeric_limits<V>::min()) ||
                (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<V>::max()))) {
                problems.Add(path + ": out of range");
                return false;
            }
            out = static_cast<V>(s);
            return true;
        }
        // A whole number written as a float is accepted: 3.0 reads as 3, while 3.5 is reported as
        // not an integer.
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(std::numeric_limits<V>::min()) &&
                d <= static_cast<double>(std::numeric_limits<V>::max())) {
                out = static_cast<V>(d);
                return true;
            }
        }
        problems.Add(path + ": expected an integer");
        return false;
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!j.is_number()) {
            problems.Add(path + ": expected a number");
            return false;
        }
        double d = j.get<double>();
        // Checked before the cast: 1e300 fits a double but not a float, and converting it would be
        // undefined.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<V>::max())) {
            problems.Add(path + ": out of range");
            return false;
        }
        out = static_cast<V>(d);
        return true;
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) {
            problems.Add(path + ": expected an array");
            return false;
        }
        // Built aside and moved in at the end, replacing the old contents. An element that does
        // not fit is left out and reported: [1, "x", 3] read as integers gives 1 and 3 with a
        // problem at [1], so later elements move up.
        V tmp;
        for (size_t i = 0; i < j.size(); ++i) {
            typename V::value_type x{};
            if (ValueFromJson(j[i], x, problems, path + "[" + std::to_string(i) + "]", depth + 1))
                tmp.push_back(std::move(x));
        }
        out = std::move(tmp);
        return true;
    } else if constexpr (IsStringMap<V>::value) {
        if (!j.is_object()) {
            problems.Add(path + ": expected an object");
            return false;
        }
        // As for arrays, the result replaces the old map, so keys missing from j disappear, and a
        // member that does not fit is skipped.
        V tmp;
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename V::mapped_type x{};
            if (ValueFromJson(it.value(), x, problems, path + "." + it.key(), depth + 1)) tmp[it.key()] = std::move(x);
        }
        out = std::move(tmp);
        return true;
    } else if constexpr (IsReflectedV<V>) {
        // A nested record uses two levels, one here and one when FromJson passes its fields on; a
        // vector or map element uses one.
        return FromJson(j, out, problems, path, depth + 1);
    } else {
        static_assert(sizeof(V) == 0, "ValueFromJson: unsupported field type");
    }
}

template <class T>
json ToJson(const T& obj, JsonProblems* problems, const std::string& path) {
    json j = json::object();
    // The const is cast away only for the call to ForEachField; no field is written.
    Reflect::ForEachField(const_cast<T&>(obj), [&](auto& info, auto& value) {
        j[info.name] = ValueToJson(value, problems, path.empty() ? std::string(info.name) : path + "." + info.name);
    });
    return j;
}

/// Reads the members that are present and fit; others keep their values. False if j is not an
/// object (nothing read).
template <class T>
bool FromJson(const json& j, T& obj, JsonProblems& problems, const std::string& path, int depth) {
    if (!j.is_object()) {
        problems.Add((path.empty() ? "record" : path) + ": expected an object");
        return false;
    }
    if (depth > json_detail::kMaxDepth) {
        problems.Add(path + ": nested too deeply");
        return false;
    }
    // Walks the record's fields, not the members of j, so unknown members are ignored without a
    // problem being noted.
    Reflect::ForEachField(obj, [&](auto& info, auto& value) {
        auto it = j.find(info.name);
        if (it == j.end()) return;
        // The result is dropped: a field that does not fit keeps its old value and adds a problem,
        // and FromJson still returns true, so callers must look at problems as well.
        ValueFromJson(*it, value, problems, path.empty() ? std::string(info.name) : path + "." + info.name, depth + 1);
    });
    return true;
}

}  // namespace hs
