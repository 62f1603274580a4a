// Json and JsonExtensions: JSON mapping of object graphs, keyed JSON tables read from the data
// folder or fetched by an HTTP GET, MD5 hex digests and the content cipher (AES-256 in ECB mode
// with PKCS7 padding, as standard Base64). The twins differ only in that Json logs every table
// entry it loads. Nothing here throws on bad input: parse, Base64, key and padding failures come
// back as a result with the reason. The key is CipherConfig::aesKey.
//
// ECB enciphers equal 16-byte blocks of plain text to equal cipher blocks, so repeated content
// shows through; it stays for the texts already enciphered this way, not for new secrets.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/platform/application.h"
#include "engine/platform/web_request.h"
#include "persistence/Asset.h"
#include "persistence/JsonText.h"
#include "persistence/SafeFile.h"
#include "util/ILog.h"

namespace hs::persistence {

/// The cipher key of the content cipher: a configuration value, 32 ASCII characters used as the
/// bytes of an AES-256 key. Its default comes from the build (HS_AES_KEY); the configuration
/// asset may replace it. Text enciphered with one key is read only with the same key.
struct CipherConfig {
    static std::string aesKey;
    static const char* DefaultAesKey();
};

/// A text result of the cipher: ok with `text`, or the reason in `error`.
struct CipherResult {
    bool ok = false;
    std::string text;
    std::string error;
    explicit operator bool() const { return ok; }
};

namespace json_tools {

struct Cipher {
    static std::string MD5Hex(const std::string& content);
    static CipherResult Encrypt(const std::string& content, const std::string& key);
    static CipherResult Decrypt(const std::string& base64, const std::string& key);
    static std::string Base64Encode(const std::string& bytes);
    static std::optional<std::string> Base64Decode(const std::string& text);
};

/// The shared body of Json (LogEntries) and JsonExtensions.
template <bool LogEntries>
struct Tools {
    template <class T>
    static bool HasAttr(const std::string& AttrName) {
        T probe{};
        return hs::Reflect::VisitField(probe, AttrName, [](auto&) {});
    }
    /// Compact JSON with non-ASCII characters as \u escapes (Asset::ConversionJson keeps them).
    template <class T>
    static std::string ToJson(const T& message) {
        return JsonText::Dump(hs::ValueToJson(message, nullptr, ""), -1, true);
    }
    /// Absent (with the reason in `error`) when `json` is not a T.
    template <class T>
    static std::optional<T> ToObject(const std::string& json, std::string* error = nullptr) {
        return Asset::CopyObject<T>(json, error);
    }

    /// Parses a JSON array of T keyed by each element's 32-bit integer field `ID`. Absent, with
    /// an error logged, when the text is not such an array or two elements share a key.
    template <class T>
    static std::optional<std::map<int32_t, T>> ParseTable(const std::string& text, const std::string& ID,
                                                          const std::string& where) {
        std::string error;
        auto list = ToObject<std::vector<T>>(text, &error);
        if (!list) {
            hs::Log::Error(where + ": " + error);
            return std::nullopt;
        }
        std::map<int32_t, T> out;
        for (auto& element : *list) {
            int32_t* key = hs::Reflect::FieldPtr<int32_t>(element, ID);
            if (!key) {
                hs::Log::Error(where + ": " + ID + " is not a 32-bit integer field");
                return std::nullopt;
            }
            if (!out.emplace(*key, element).second) {
                hs::Log::Error(where + ": the key " + std::to_string(*key) + " appears twice");
                return std::nullopt;
            }
            if constexpr (LogEntries) hs::util::ILog<T>::Info(TypeName<T>() + "_" + std::to_string(*key), element);
        }
        return out;
    }

    /// The table <data folder>/AssetBundle/json/<JsonFileName>.json keyed by `ID`.
    template <class T>
    static std::optional<std::map<int32_t, T>> FromListJson(const std::string& JsonFileName, const std::string& ID) {
        if (!HasAttr<T>(ID)) {
            hs::Log::Error(TypeName<T>() + "类没有" + ID + "属性！");
            return std::nullopt;
        }
        const std::string path = hs::Application::dataFolder() + "/AssetBundle/json/" + JsonFileName + ".json";
        // A table may be far larger than any record.
        FileRead r = SafeFile::Read(path, SafeFile::kMaxTableBytes);
        if (!r.ok()) {
            hs::Log::Error(r.error.empty() ? "no file " + path : r.error);
            return std::nullopt;
        }
        return ParseTable<T>(r.text, ID, path);
    }

    /// Fetches the table from the streaming assets folder; `success` receives the map.
    template <class T>
    static hs::Routine GetJson(std::string JsonFileName, std::string ID,
                               std::function<void(std::map<int32_t, T>)> success) {
        if (!HasAttr<T>(ID)) {
            hs::Log::Error(TypeName<T>() + "类没有" + ID + "属性！");
            co_return;
        }
        const std::string url =
            hs::Application::FileURL(hs::Application::streamingAssetsFolder()) + "/" + JsonFileName + ".json";
        std::function<void(std::string)> parse = [ID, url, success](std::string body) {
            if (auto table = ParseTable<T>(body, ID, url); table && success) success(std::move(*table));
        };
        co_await WebRequestJson(url, parse);
    }

    /// GETs `path` and hands the body to `success`. Any failure (an HTTP error status, no
    /// connection, a time-out, a refused certificate) is logged as an error and `success` is not
    /// called.
    static hs::Routine WebRequestJson(std::string path, std::function<void(std::string)> success) {
        hs::Log::Info("WebRequestJson: 请求 " + path);
        auto request = hs::WebGetAsync(path);
        auto done = [request] { return request->isDone(); };
        co_await hs::Until(done);
        const hs::WebResult& r = request->result();
        if (!r.ok) {
            hs::Log::Error("WebRequestJson " + path + ": " + r.error);
            co_return;
        }
        hs::Log::Info(r.body);
        if (success) success(r.body);
    }

    static std::string EncryptMD5_32(const std::string& encryptContent) { return Cipher::MD5Hex(encryptContent); }
    /// The same digest as EncryptMD5_32 (a digest has no inverse).
    static std::string DecryptMD5_32(const std::string& decryptContent) { return Cipher::MD5Hex(decryptContent); }
    static CipherResult ConductEncryption(const std::string& content) { return Cipher::Encrypt(content, _keyValue()); }
    static CipherResult ConductDecryption(const std::string& content) { return Cipher::Decrypt(content, _keyValue()); }
    static const std::string& _keyValue() { return CipherConfig::aesKey; }

private:
    template <class T>
    static std::string TypeName() {
        if constexpr (requires { T::kTypeName; }) return T::kTypeName;
        else return "record";
    }
};

}  // namespace json_tools

struct Json : json_tools::Tools<true> {};
struct JsonExtensions : json_tools::Tools<false> {};

/// The editor's map file writer and path queries; the paths are absent in the game build.
struct AssetsPath {
    static constexpr const char* Path = "Assets/Map";
    static std::optional<std::string> GetScriptPath(const std::string&, const std::string&) { return std::nullopt; }
    static std::optional<std::string> GetAssetDataPath(const std::string&) { return std::nullopt; }
    /// Writes `obj` enciphered to "Assets/Map/test" (relative to the working folder) when that
    /// file exists; otherwise warns "保存地图失败,地图路径不存在!".
    template <class T>
    static hs::FileResult Save(const T& obj) {
        return SaveText(Json::ConductEncryption(Json::ToJson(obj)));
    }
    static hs::FileResult SaveText(const CipherResult& text);
};

}  // namespace hs::persistence
