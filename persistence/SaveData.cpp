/*
 * Turns records into JSON files and back. A save checks the name, the folder and any hold left by
 * the last load before it replaces the file whole. A load parses into a separate record and hands
 * that over through a callback, so the live record changes only once the outcome is settled.
 * heldBack_ links the two directions: a load sets it for a file it could neither read nor move,
 * and saves to that path are refused until a later load clears it.
 */
#include "persistence/SaveData.h"

#include "engine/platform/persistent_storage.h"

#include <filesystem>

#include "engine/core/log.h"
#include "persistence/Asset.h"
#include "persistence/SaveFailures.h"

namespace fs = std::filesystem;

namespace hs::persistence {

std::string SaveData::文件所处文件夹() const { return Asset::PathData(SaveFilesName, "", ""); }

bool SaveData::IsExists() const {
    // With an error code the query does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    return fs::exists(文件保存路径(), ec);
}

void SaveData::Log(const std::string& str) const {
    if (显示Log) hs::Log::Info(str);
}

hs::FileResult SaveData::Save(const std::string& 保存文件名) {
    hs::FileResult r = SaveDataSystem::保存数据(*this, 保存文件名);
    // A record that could not be written stays marked, so the automatic save tries again.
    if (r.ok) 需要存档 = false;
    return r;
}

void SaveData::Load() {
    // The callback also runs with a default record when the file is missing or damaged, so loading
    // then resets every declared field instead of keeping the current values. Only an empty file
    // name leaves the record untouched.
    SaveDataSystem::获取存档数据(*this, [this](SaveData& read) { SaveDataSystem::CopyDataFrom(*this, read); });
}

void SaveData::DeleteSave() {
    std::error_code ec;
    // The name is checked first, so a name with a separator or ".." cannot make the removal reach
    // outside the record's folder.
    if (!SafeFile::IsPlainFileName(文件名()) || !fs::exists(文件保存路径(), ec)) {
        Log(文件类名() + " 没有存档文件可删除");
        return;
    }
    fs::remove(文件保存路径(), ec);
    if (ec) hs::Log::Error("cannot delete " + 文件保存路径() + ": " + ec.message());
    else {
        hs::PersistentFilesChanged();
        Log(文件类名() + " 存档已删除");
    }
}

hs::FileResult SaveDataSystem::保存数据(const SaveData& obj, const std::string& 保存文件名) {
    // For a SettingData record, an empty argument gives "SettingData.json", while "a.json" puts
    // the same content beside it under that name.
    const std::string name = 保存文件名.empty() ? obj.文件名() : 保存文件名;
    if (!SafeFile::IsPlainFileName(name)) {
        std::string why = obj.文件类名() + ": \"" + name + "\" is not a plain file name; nothing is written";
        hs::Log::Error(why);
        // This refusal and the next one return a failure without going through SaveFailures, so
        // they add nothing to its count and send no notice.
        return hs::FileResult::Fail(why);
    }
    // Said once by SavingEnabled; a game without a writable folder plays on quietly.
    if (!Asset::SavingEnabled()) return hs::FileResult::Fail("saving is off: the data folder cannot be written");

    const std::string folder = obj.文件所处文件夹();
    const std::string path = folder + "/" + name;
    // Problems met while dumping are logged as warnings only; the text is still written.
    hs::JsonProblems problems;
    const std::string text = JsonText::Dump(obj.ToJsonObject(&problems), 4);
    for (auto& p : problems.items) hs::Log::Warning(obj.文件类名() + "." + p);

    std::error_code ec;
    // The error code is not tested here: the write below decides whether the save worked.
    fs::create_directories(folder, ec);
    const std::string fileData = Asset::PathData(SaveData::SaveFilesName, "FileData", "");
    if (!fs::is_directory(fileData, ec)) {
        fs::create_directories(fileData, ec);
        if (!ec) obj.Log("创建目录: " + fileData);
    }
    // Full paths are compared, so only the held-back file is protected; the same record can still
    // be saved under another name.
    if (!obj.heldBack_.empty() && obj.heldBack_ == path) {
        std::string why = obj.文件类名() + " was not saved: " + path +
            " could not be read nor set aside, and a save would replace it; it is left as it is";
        SaveFailures::Failed(path, why);
        return hs::FileResult::Fail(why);
    }
    hs::FileResult r = hs::WriteFileWhole(path, text);
    if (!r.ok) {
        SaveFailures::Failed(path, obj.文件类名() + " was not saved: " + r.error + "; the file on disk is unchanged");
        return r;
    }
    SaveFailures::Written(path);
    obj.Log(obj.文件名() + " 保存数据成功,Type:[<color=#00F9FF>" + obj.文件类名() + "</color>]");
    return r;
}

bool SaveDataSystem::获取存档数据(SaveData& obj, const std::function<void(SaveData&)>& fun) {
    const std::string name = obj.文件名();
    const std::string path = obj.文件保存路径();
    // The gate is the record's flag as the load begins, not the one the file brings.
    const bool show = obj.显示Log;
    auto log = [&](const std::string& s) {
        if (show) hs::Log::Info(s);
    };
    if (name.empty()) {
        log("获取存档失败:" + path);
        return false;
    }
    log("获取存档:" + path);
    // Each load judges the file anew, so a hold from an earlier load ends here unless this one
    // fails the same way.
    obj.heldBack_.clear();
    std::unique_ptr<SaveData> fresh = obj.NewRecord();
    // Returns false even though the callback has run: the result tells whether a file was parsed,
    // not whether the record was filled.
    auto fallBack = [&] {
        if (fun) fun(*fresh);
        return false;
    };
    if (!SafeFile::IsPlainFileName(name)) {
        hs::Log::Warning(obj.文件类名() + ": \"" + name + "\" is not a plain file name and names no save");
        log(name + " 没有存档文件");
        return fallBack();
    }
    FileRead file = SafeFile::Read(path);
    if (file.status == FileRead::Status::Missing) {
        log(name + " 没有存档文件");
        return fallBack();
    }
    // Calling this moves the file, so it is used only on paths that have given up on the content.
    // The result is a log suffix, empty when nothing was moved.
    auto kept = [&] {
        std::string aside = SafeFile::SetAside(path);
        return aside.empty() ? std::string() : " (kept as " + aside + ")";
    };
    if (file.status == FileRead::Status::NotAFile) {
        // A folder cannot be saved over, and a pipe or a device holds nothing to lose.
        hs::Log::Error(name + " 加载存档时出错: " + file.error);
        return fallBack();
    }
    if (!file.ok()) {
        // Unreadable now (a failing disk, too large) is not empty: the bytes are kept aside, or,
        // when even that fails, nothing is saved over them.
        std::string aside = kept();
        if (aside.empty()) {
            // Saving compares against this path and refuses, which keeps the unreadable bytes in
            // place.
            obj.heldBack_ = path;
            aside = "; it cannot be set aside, so this record is not saved until it can be read";
        }
        hs::Log::Error(name + " 加载存档时出错: " + file.error + aside);
        return fallBack();
    }
    std::string error;
    std::optional<hs::json> j = JsonText::Parse(file.text, &error);
    if (!j) {
        // Blank text is no record at all, as is a JSON value that is not an object.
        if (file.text.find_first_not_of(" \t\r\n") == std::string::npos) {
            hs::Log::Warning(name + " 存档文件损坏" + kept());
        } else {
            hs::Log::Error(name + " 加载存档时出错: " + error + kept());
        }
        return fallBack();
    }
    if (!j->is_object()) {
        hs::Log::Warning(name + " 存档文件损坏" + kept());
        return fallBack();
    }
    // 256 members pass and 257 do not. The test comes before any field is read, so an oversized
    // object does not produce a warning for each unknown member.
    if (j->size() > kMaxRecordMembers) {
        hs::Log::Error(name + " 加载存档时出错: " + std::to_string(j->size()) + " members, far more than a " +
                       obj.文件类名() + " has" + kept());
        return fallBack();
    }
    // Starting from defaults means a rejected member ends at its default, not at the live record's
    // value: a MainVolume of 150 in the file gives 100, even if the record held 40 before.
    std::unique_ptr<SaveData> parsed = obj.NewRecord();
    hs::JsonProblems problems;
    parsed->ReadJsonObject(*j, problems);
    for (auto& p : problems.items) hs::Log::Warning(name + ": member " + p + "; the field keeps its default");
    log(name + " 存档加载成功,Type:[<color=#00F9FF>" + parsed->文件类名() + "</color>]");
    if (fun) fun(*parsed);
    return true;
}

}  // namespace hs::persistence
