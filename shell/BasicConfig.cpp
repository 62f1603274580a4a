/*
 * Turns configuration JSON into a BasicConfig and hands its cipher key on. Load picks the text,
 * built in or from a file, and passes it to FromJson, which starts from the defaults and
 * overwrites a member only once its value has been checked. Problems come back as lines of text,
 * which Load joins into one warning. CipherConfig is not touched until Apply is called on the
 * result.
 */
#include "shell/BasicConfig.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "persistence/Json.h"
#include "persistence/JsonText.h"
#include "persistence/SafeFile.h"

using namespace hs::persistence;

namespace hs::shell {

namespace {

using json = nlohmann::ordered_json;

// A configuration is a few hundred bytes with a handful of members; a file far beyond that is
// not one, and is refused before it can take memory or time.
constexpr size_t kMaxConfigBytes = 1024 * 1024;
constexpr size_t kMaxConfigMembers = 256;

// Accepts a listed name or the number of a listed enumerator, and writes out only on a match. For
// 游戏模式, "手机模式" and 1 select the same value, while the string "1" and the number 1.0 are refused.
template <class E>
bool EnumFrom(const json& v, std::initializer_list<std::pair<const char*, E>> names, E& out) {
    if (v.is_string()) {
        for (auto& [n, e] : names)
            if (v.get<std::string>() == n) {
                out = e;
                return true;
            }
        return false;
    }
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        for (auto& [name, e] : names)
            if (static_cast<int64_t>(e) == n) {
                out = e;
                return true;
            }
    }
    return false;
}

// Collects into a temporary list so that a bad element leaves out as it was: ["a", 3] changes
// nothing. An empty array is accepted and empties the list.
bool TextList(const json& v, std::vector<std::string>& out) {
    if (!v.is_array()) return false;
    std::vector<std::string> texts;
    for (const json& e : v) {
        if (!e.is_string()) return false;
        texts.push_back(e.get<std::string>());
    }
    out = std::move(texts);
    return true;
}

}  // namespace

BasicConfig BasicConfig::FromJson(const std::string& text, std::vector<std::string>* problems) {
    BasicConfig c;
    auto problem = [&](std::string p) {
        if (problems) problems->push_back(std::move(p));
    };
    std::optional<json> parsed = hs::persistence::JsonText::Parse(text);
    if (!parsed) {
        problem("not valid JSON");
        return c;
    }
    const json& root = *parsed;
    if (!root.is_object()) {
        problem("the top level is not an object");
        return c;
    }
    // Each unknown member adds a problem of its own, so this cap also bounds the warning that Load
    // builds. Exactly 256 members still pass.
    if (root.size() > kMaxConfigMembers) {
        problem(std::to_string(root.size()) + " members, far more than a configuration has; none is read");
        return c;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        bool ok = true;
        if (key == "游戏模式") {
            ok = EnumFrom(v, {{"电脑模式", shell::游戏模式::电脑模式}, {"手机模式", shell::游戏模式::手机模式}},
                          c.游戏模式);
        } else if (key == "打包环境") {
            ok = EnumFrom(
                v, {{"开发", shell::打包环境::开发}, {"测试", shell::打包环境::测试}, {"正式", shell::打包环境::正式}},
                c.打包环境);
        } else if (key == "Logo") {
            ok = TextList(v, c.Logo);
        } else if (key == "加载台词") {
            ok = TextList(v, c.加载台词);
        } else if (key == "基础配置") {
            ok = v.is_object();
            // An object without this member is accepted and leaves the default. The range is
            // checked in 64 bits before the cast: 2147483648 is one above the int32_t maximum and
            // is refused rather than narrowed.
            if (ok && v.contains("Init_初始金钱")) {
                const json& m = v["Init_初始金钱"];
                ok = m.is_number_integer() && m.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                    m.get<int64_t>() <= std::numeric_limits<int32_t>::max();
                if (ok) c.基础配置.Init_初始金钱 = static_cast<int32_t>(m.get<int64_t>());
            }
        } else if (key == "aesKey") {
            // AES-256 takes exactly 32 bytes; any other length would fail every cipher call later.
            ok = v.is_string() && v.get<std::string>().size() == 32;
            if (ok) c.aesKey = v.get<std::string>();
        } else {
            problem("unknown member \"" + key + "\" (ignored)");
            continue;
        }
        if (!ok) problem("\"" + key + "\" has a value of the wrong kind; its default stays");
    }
    return c;
}

const std::string& BasicConfig::ShippedText() {
    // An extern inside a function names a variable of the enclosing namespace, so the definition
    // has to sit in hs::shell with external linkage. The text is copied on the first call, and the
    // returned reference stays valid until static objects are destroyed at exit.
    extern const char* const kShippedBasicConfig;
    static const std::string text = kShippedBasicConfig;
    return text;
}

BasicConfig BasicConfig::Load(const std::string& path) {
    std::string text;
    const std::string source = path.empty() ? std::string("the built-in ") + 文件名 : path;
    if (path.empty()) {
        text = ShippedText();
    } else {
        // Only a regular file of a sane size: a pipe would wait for ever, /dev/zero never ends.
        hs::persistence::FileRead r = hs::persistence::SafeFile::Read(path, kMaxConfigBytes);
        if (!r.ok()) {
            const std::string why = r.status == hs::persistence::FileRead::Status::Missing ? "cannot read " + source
                : r.status == hs::persistence::FileRead::Status::NotAFile
                ? "cannot read " + source + ": not a regular file"
                : r.error;
            hs::Log::Warning("BasicConfig: " + why + "; the game runs with the default configuration");
            return BasicConfig{};
        }
        text = std::move(r.text);
    }
    std::vector<std::string> problems;
    BasicConfig c = FromJson(text, &problems);
    if (!problems.empty()) {
        std::string all;
        for (const std::string& p : problems) all += (all.empty() ? "" : "; ") + p;
        hs::Log::Warning("BasicConfig: " + source + ": " + all + " (the defaults stand in for what is missing)");
    }
    return c;
}

// Assigns in both cases, so applying a configuration without a key after one that had a key puts
// the default key back.
void BasicConfig::Apply() const { CipherConfig::aesKey = aesKey.empty() ? CipherConfig::DefaultAesKey() : aesKey; }

}  // namespace hs::shell
