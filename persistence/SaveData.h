// SaveData: the base of every persisted record, and SaveDataSystem, the operations that write,
// read, test and copy any record. A record is one pretty-printed JSON object under the persistent
// data folder: its declared fields in declaration order (base fields first) under their own
// names, without 需要存档. Reading checks every member's type and range: a member of the wrong
// type, out of range, non-finite or unknown leaves its field at the default with one warning
// naming it; a file that cannot be read at all (damaged, unreadable, too large, or with far more
// members than a record has) is set aside ("<file>.damaged-<time>") and the record takes its
// defaults, so the next save cannot destroy what was there; when it cannot even be set aside,
// the record is not saved over it. Writing is an atomic replace; a failed write is counted
// (SaveFailures), returned to the caller, and leaves the old file and the record's mark as they
// were. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/reflection_json.h"
#include "persistence/RecordService.h"
#include "persistence/SafeFile.h"

namespace hs::persistence {

/// A record file with more members than this is refused at once (records have about ten).
inline constexpr size_t kMaxRecordMembers = 256;

/// Marks fields for SaveDataSystem::GetAllFieldNames: a record lists them with
/// HS_INCLUDE_FIELDS(Class, HS_FIELD(Class, member), ...). No record of this game has any.
struct IncludeField {};
#define HS_INCLUDE_FIELDS(Class, ...) \
    static constexpr auto IncludedFields() { return std::make_tuple(__VA_ARGS__); }

class SaveData {
public:
    /// The save folder under the persistent data folder.
    static constexpr const char* SaveFilesName = "Save";

    /// Set by 等待存档, cleared by a successful Save; never written to a file.
    bool 需要存档 = false;
    /// Gates this record's ordinary log lines; saved like the other fields.
    bool 显示Log = true;
    HS_FIELDS(SaveData, HS_FIELD(SaveData, 需要存档), HS_FIELD(SaveData, 显示Log))

    virtual ~SaveData() = default;

    /// The record's type name ("SettingData").
    virtual std::string 文件类名() const = 0;
    virtual std::string 文件名() const { return 文件类名() + ".json"; }
    /// P/Save (created when missing).
    virtual std::string 文件所处文件夹() const;
    std::string 文件保存路径() const { return 文件所处文件夹() + "/" + 文件名(); }
    bool IsExists() const;

    virtual void 等待存档() { 需要存档 = true; }
    /// Writes the record (into its folder under `保存文件名` when one is given).
    virtual hs::FileResult Save(const std::string& 保存文件名 = "");
    /// Reads the record's file and takes over its values; defaults when it is missing or damaged.
    virtual void Load();
    void DeleteSave();
    /// Writes `str` to the log when 显示Log is true.
    void Log(const std::string& str) const;

    // The record's fields as JSON and back; SaveRecord<T> provides them.
    virtual hs::json ToJsonObject(hs::JsonProblems* problems) const = 0;
    /// Reads the members of `j` that fit; the others are reported in `problems`.
    virtual void ReadJsonObject(const hs::json& j, hs::JsonProblems& problems) = 0;
    /// A record of the same type with every field at its default.
    virtual std::unique_ptr<SaveData> NewRecord() const = 0;
    /// Copies every declared field of `source` (of the same type) into this record.
    virtual void CopyFieldsFrom(const SaveData& source) = 0;

protected:
    friend struct SaveDataSystem;
    SaveData() = default;
    SaveData(const SaveData&) = default;
    SaveData& operator=(const SaveData&) = default;

private:
    /// The file that the last Load could neither read nor set aside; nothing is saved over it.
    std::string heldBack_;
};

/// Whether record type R takes `value` for `member`: R::InRange when R has one, else always.
template <class R>
bool ValueInRange(std::string_view member, double value) {
    if constexpr (requires { R::InRange(member, value); }) return R::InRange(member, value);
    else return true;
}

/// Implements the serialisation seam of SaveData for a record type T over its declared fields.
template <class T>
class SaveRecord : public SaveData {
public:
    std::string 文件类名() const override { return T::kTypeName; }

    hs::json ToJsonObject(hs::JsonProblems* problems) const override {
        hs::json j = hs::json::object();
        hs::Reflect::ForEachField(const_cast<T&>(Self()), [&](auto& info, auto& value) {
            if (std::string_view(info.name) == "需要存档") return;
            j[info.name] = hs::ValueToJson(value, problems, info.name);
        });
        return j;
    }
    void ReadJsonObject(const hs::json& j, hs::JsonProblems& problems) override {
        hs::Reflect::ForEachField(Self(), [&](auto& info, auto& value) {
            if (std::string_view(info.name) == "需要存档") return;
            auto it = j.find(info.name);
            if (it == j.end()) return;
            auto read = value;
            if (!hs::ValueFromJson(*it, read, problems, info.name, 1)) return;
            // A record may say which values it takes (T::InRange); others count as missing.
            using V = std::decay_t<decltype(read)>;
            if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
                if (!ValueInRange<T>(info.name, static_cast<double>(read))) {
                    problems.Add(std::string(info.name) + ": " + it->dump() + " is out of range");
                    return;
                }
            }
            value = std::move(read);
        });
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            hs::Reflect::ForEachField(Self(), [&](auto& info, auto&) {
                known = known || (it.key() == info.name && std::string_view(info.name) != "需要存档");
            });
            if (!known) problems.Add(it.key() + ": not a member of " + 文件类名());
        }
    }
    std::unique_ptr<SaveData> NewRecord() const override { return std::make_unique<T>(); }
    void CopyFieldsFrom(const SaveData& source) override {
        hs::Reflect::CopyFields(static_cast<const T&>(source), Self());
    }

private:
    T& Self() { return static_cast<T&>(*this); }
    const T& Self() const { return static_cast<const T&>(*this); }
};

struct SaveDataSystem {
    static bool 存档存在(const SaveData& obj) { return obj.IsExists(); }
    /// Runs the change (when given), then marks the record for saving. A change of the live
    /// record of its type is then announced to the listeners of RecordService<T>.
    template <class T>
    static void 数据改变(T& obj, const std::function<void(T&)>& fun) {
        if (!RecordService<T>::Told(obj)) {
            if (fun) fun(obj);
            obj.等待存档();
            return;
        }
        const T before = obj;
        if (fun) fun(obj);
        obj.等待存档();
        RecordService<T>::Announce(obj, &before);
    }
    /// Writes `obj` to its file, or to `保存文件名` in its folder.
    static hs::FileResult 保存数据(const SaveData& obj, const std::string& 保存文件名 = "");
    /// Reads the file of `obj` and hands the record read (or a fresh one) to `fun`; true only
    /// when the file was read and parsed. Never throws.
    static bool 获取存档数据(SaveData& obj, const std::function<void(SaveData&)>& fun);
    static void CopyDataFrom(SaveData& saveData, const SaveData& source) { saveData.CopyFieldsFrom(source); }

    /// The names of T's fields marked with HS_INCLUDE_FIELDS, in declaration order.
    template <class T>
    static std::vector<std::string> GetAllFieldNames(const T&) {
        std::vector<std::string> out;
        if constexpr (requires { T::IncludedFields(); })
            std::apply([&](const auto&... info) { (out.emplace_back(info.name), ...); }, T::IncludedFields());
        return out;
    }
};

}  // namespace hs::persistence
