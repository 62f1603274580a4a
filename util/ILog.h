// ILog: records written to the log in a compact one-line form made from their declared fields,
// "{ a : 1 , b : x }", optionally behind a title; plain values as "{ 5 }". Main thread only.
#pragma once

#include <charconv>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "util/StringExtensions.h"

namespace hs::util {

namespace ilog_detail {
// Turns values into text by their type and logs the result. Text and ILog::GetStringOfT call each
// other for nested records, so Text is declared here ahead of ILog and defined after it. The Info
// overloads build the text, then pass through Log, which adds the title.
template <class V>
std::string Text(const V& v);
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace ilog_detail

template <class T>
struct ILog {
    /// The text form of one record.
    static std::string GetStringOfT(const T& dic) {
        if constexpr (IsReflectedV<T>) {
            std::string body;
            bool first = true;
            // The const_cast only serves the field walk; the callback reads value and never writes
            // it. A record without fields leaves body empty and gives two spaces between the
            // braces.
            Reflect::ForEachField(const_cast<T&>(dic), [&](auto& info, auto& value) {
                if (!first) body += " , ";
                first = false;
                body += std::string(info.name) + " : " + ilog_detail::Text(value);
            });
            return "{ " + body + " }";
        } else {
            return "{ " + ilog_detail::Text(dic) + " }";
        }
    }
    static void Info(const T& dic) { Log("", GetStringOfT(dic)); }
    static void Info(const std::vector<T>& dicList) { Log("", Lines(dicList)); }
    static void Info(const std::string& frist, const T& dic) { Log(frist, GetStringOfT(dic)); }
    static void Info(const std::string& frist, const std::vector<T>& dicList) { Log(frist, Lines(dicList)); }

    /// frist + ": " + str, or str alone without a title.
    static void Log(const std::string& frist, const std::string& str) {
        hs::Log::Info(frist.empty() ? str : frist + ": " + str);
    }

private:
    // One record per line in a single log entry, so a title stands before the first record only.
    static std::string Lines(const std::vector<T>& list) {
        std::vector<std::string> lines;
        for (auto& x : list) lines.push_back(GetStringOfT(x));
        return StringExtensions::JoinLineBreak(lines);
    }
};

namespace ilog_detail {
template <class V>
std::string Text(const V& v) {
    // The order of the branches matters: bool is also arithmetic and would otherwise print as 1 or
    // 0.
    if constexpr (std::is_same_v<V, std::string>) return v;
    else if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
    else if constexpr (std::is_floating_point_v<V>) {
        char buf[40];
        // to_chars writes the shortest text that reads back to the same value and adds no
        // terminating zero, so r.ptr marks the end.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    } else if constexpr (std::is_enum_v<V>) return std::to_string(static_cast<std::underlying_type_t<V>>(v));
    else if constexpr (std::is_arithmetic_v<V>) return std::to_string(v);
    else if constexpr (IsReflectedV<V>) return ILog<V>::GetStringOfT(v);
    else if constexpr (IsVector<V>::value) {
        std::string out = "[";
        // Elements go through Text again, so {1, 2} gives "[1, 2]" and nested vectors or records
        // work too.
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Text(v[i]);
        return out + "]";
    } else if constexpr (std::is_pointer_v<V>) return v ? "object" : "";
    else return "?";
}
}  // namespace ilog_detail

}  // namespace hs::util
