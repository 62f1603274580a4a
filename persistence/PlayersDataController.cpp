/*
 * Keeps the list of save names in step with the record files and moves the player and settings
 * records between memory and storage. First activation starts the autosave routine, reads and
 * cleans the list, loads the settings, then the save at the front, and last announces the
 * settings. Saves write the record file first and the list second, so a failed record write leaves
 * the list file as it was. Slot operations check their index against 所有存档 before they change
 * anything. listHeldBack_, set while the list is read, makes list writes fail for as long as it
 * holds.
 */
#include "persistence/PlayersDataController.h"

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/persistent_storage.h"
#include "persistence/Asset.h"
#include "persistence/SaveFailures.h"
#include "persistence/SaveNotices.h"
#include "persistence/SaveTime.h"
#include "persistence/Settings.h"
#include "util/StringExtensions.h"

namespace fs = std::filesystem;

namespace hs::persistence {
using hs::Log;

namespace {

std::string SaveFolder() { return Asset::PathData(SaveData::SaveFilesName, "FileData", ""); }

// A list entry names a save only when it is a plain file name of an existing file.
bool NamesSave(const std::string& entry) {
    // The name is tested before it is joined to the folder, so an entry such as "../x.json" never
    // reaches the disk query.
    if (!SafeFile::IsPlainFileName(entry)) return false;
    std::error_code ec;
    return fs::is_regular_file(SaveFolder() + "/" + entry, ec);
}

hs::Routine AutoSave(PlayersDataController* self) {
    for (;;) {
        // A NaN, infinite, zero or negative interval becomes a wait of 0. The field is read again
        // on each round, so a new value takes effect after the wait already running.
        float wait = std::isfinite(self->SaveInterval) && self->SaveInterval > 0 ? self->SaveInterval : 0;
        co_await hs::Seconds(wait);
        if (self->SettingData.需要存档) self->SettingData.Save();
    }
}

// A slot index from a button; one that the list does not have is refused with an error.
bool SlotExists(const char* operation, int32_t index, size_t size) {
    // The sign is tested before the cast, since -1 as size_t would be a huge number. With 6
    // entries, 0 to 5 pass and 6 is refused.
    if (index >= 0 && static_cast<size_t>(index) < size) return true;
    Log::Error(std::string(operation) + ": slot " + std::to_string(index) + " does not exist (the list has " +
               std::to_string(size) + " entries); nothing is changed");
    return false;
}

}  // namespace

PlayersDataController* PlayersDataController::CreateKeptAcrossLoads() {
    hs::SceneObject* go = hs::SceneObject::Create("PlayersDataController");
    hs::Scenes::KeepAcrossLoads(go);
    return go->Add<PlayersDataController>();
}

void PlayersDataController::OnCreate() {
    // A later controller leaves Instance and the attached settings record alone; OnDestroy makes
    // the matching test, so its end does not detach the first one's record.
    if (Instance) return;
    Instance = this;
    Settings::Attach(&SettingData);
}

void PlayersDataController::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    Settings::Detach(&SettingData);
}

void PlayersDataController::OnActivate() {
    // First activation only: the records are there before anything else runs a frame.
    if (started_) return;
    // Set before the work starts, so switching the object off and on neither starts a second
    // autosave routine nor reloads the records over changes in memory.
    started_ = true;
    StartRoutine(AutoSave(this));
    初始化所有存档();
}

// The cleaned list is written back before anything is loaded, so names dropped by the check leave
// the file too.
void PlayersDataController::初始化所有存档() {
    所有存档 = 检查符合的存档();
    保存存档列表();
    SettingData.Load();
    if (是否有存档()) {
        PlayersSaveData.FileName = 所有存档.front();
        PlayersSaveData.Load();
    }
    // The records are there: whoever follows the settings (the audio system) takes them now.
    Settings::Announce(SettingData, nullptr);
}

bool PlayersDataController::CheckArchives(std::vector<std::string>& flies) {
    const std::string path = Asset::PathData(SaveData::SaveFilesName, "FileData.json", "");
    flies.clear();
    Log::Info("存档文件地址:" + path);
    std::error_code ec;
    if (fs::exists(path, ec)) {
        // A damaged list is set aside by the loader and read as empty; one that could not even be
        // set aside is still there, and writing the empty list over it would lose it.
        listHeldBack_ = false;
        if (auto list = Asset::LoadJsonList<std::string>(SaveData::SaveFilesName, "FileData.json", "")) flies = *list;
        else listHeldBack_ = fs::is_regular_file(fs::symlink_status(path, ec));
        // True means only that the list file exists; `flies` is still empty when its content could
        // not be loaded.
        return true;
    }
    Log::Info("没有存档文件");
    return false;
}

std::vector<std::string> PlayersDataController::检查符合的存档() {
    std::vector<std::string> read;
    CheckArchives(read);
    std::vector<std::string> out;
    const bool slots = 模式 == 存档模式::栏位模式;
    // With "a.json", "" and "b.json" read and both files present, slot mode keeps all three, while
    // the other mode drops the empty text and keeps two.
    for (auto& e : read)
        if (NamesSave(e) || (slots && e.empty())) out.push_back(e);
    if (slots) {
        // A negative FileMax counts as 0; cast directly it would become an enormous size. In slot
        // mode the result has exactly this many entries: three kept names and a FileMax of 6 give
        // three empty slots at the end.
        const size_t max = static_cast<size_t>(std::max(FileMax, 0));
        while (out.size() < max) out.emplace_back();
        out.resize(max);
    }
    return out;
}

void PlayersDataController::加载最近的存档() {
    if (!所有存档.empty()) 加载指定存档(所有存档.front());
}

void PlayersDataController::加载指定存档(const std::string& saveName) {
    // 文件名() returns FileName, so it is set before Load runs.
    PlayersSaveData.FileName = saveName;
    PlayersSaveData.Load();
}

void PlayersDataController::OpenSaveFile() {
    hs::Application::OpenFolder(Asset::PathData(SaveData::SaveFilesName, "", ""));
}

bool PlayersDataController::存档() {
    // A record without a file name, as 清空存档 leaves it, has nowhere to go and is refused here.
    if (PlayersSaveData.FileName.empty()) {
        Log::Error("存档失败!");
        return false;
    }
    if (!PlayersSaveData.Save()) return false;
    保存存档列表();
    SaveNotices::Send(SaveNotice::Of(SaveNotice::Kind::Saved));
    return true;
}

bool PlayersDataController::自动存档() {
    栏位存档(0);
    return true;
}

bool PlayersDataController::栏位存档(int32_t index) {
    // Checked first: a slot that does not exist gets no file either.
    if (!SlotExists("栏位存档", index, 所有存档.size())) return false;
    const std::string name = SaveTime::FileStamp(SaveTime::Clock::now()) + ".json";
    PlayersSaveData.FileName = name;
    if (!PlayersSaveData.Save()) return false;
    // The slot takes the new name only after the file was written. Each slot save uses a fresh
    // time stamp, so the file the slot named before stays in the folder.
    所有存档[static_cast<size_t>(index)] = name;
    保存存档列表();
    SaveNotices::Send(SaveNotice::Of(SaveNotice::Kind::Saved));
    return true;
}

bool PlayersDataController::栏位删除(int32_t index) {
    if (!SlotExists("栏位删除", index, 所有存档.size())) return false;
    // Only the list entry is emptied, which keeps the other slots at their indexes. The save file
    // itself is not removed here.
    所有存档[static_cast<size_t>(index)].clear();
    保存存档列表();
    SaveNotices::Send(SaveNotice::Of(SaveNotice::Kind::Deleted));
    return true;
}

void PlayersDataController::新建一个存档() {
    // The type is qualified because the member of the same name hides it inside this class.
    PlayersSaveData = persistence::PlayersSaveData::新数据(SaveTime::Clock::now());
    if (模式 == 存档模式::栏位模式) {
        栏位存档(0);
        return;
    }
    // New saves go to the front, which is the entry 初始化所有存档 and 加载最近的存档 load. With FileMax 6 and
    // six saves listed, the list write inside 存档 then drops the seventh, last name.
    所有存档.insert(所有存档.begin(), PlayersSaveData.FileName);
    存档();
}

void PlayersDataController::清空存档() {
    PlayersSaveData = persistence::PlayersSaveData();
    所有存档.clear();
    Asset::ClearDirectoryContents(SaveFolder());
    Log::Info("<color=#0000FF>清空存档!</color>");
    保存存档列表();
}

hs::FileResult PlayersDataController::清空无用存档(const std::vector<std::string>& keep) {
    const std::string folder = SaveFolder();
    std::error_code ec;
    auto st = fs::symlink_status(folder, ec);
    // A missing folder, or one that is itself a symbolic link, is left alone.
    if (!fs::is_directory(st) || fs::is_symlink(st)) return {};
    std::vector<fs::path> unused;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        // Real subfolders are skipped. A link to a folder is not, and fs::remove below takes away
        // the link, not its target.
        if (it->is_directory(e) && !it->is_symlink(e)) continue;
        const std::string name = it->path().filename().string();
        if (name.find(".damaged-") != std::string::npos) continue;
        // Paths are gathered first and deleted afterwards, so the folder does not change under the
        // iterator. An empty `keep` marks every file that gets this far.
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) unused.push_back(it->path());
    }
    for (auto& p : unused) {
        fs::remove(p, ec);
        if (ec) {
            std::string why = "cannot delete " + p.string() + ": " + ec.message();
            Log::Error(why);
            return hs::FileResult::Fail(why);
        }
        Log::Warning("<color=#0000FF>[清理文件]</color>:" + p.filename().string() + " 与存档无关文件,已经被清理;");
    }
    if (!unused.empty()) hs::PersistentFilesChanged();
    return {};
}

hs::FileResult PlayersDataController::保存存档列表() {
    const size_t max = static_cast<size_t>(std::max(FileMax, 0));
    if (所有存档.size() > max) 所有存档.resize(max);
    const std::string path = Asset::PathData(SaveData::SaveFilesName, "FileData.json", "");
    if (listHeldBack_) {
        std::string why = "the save list was not saved: " + path +
            " could not be read nor set aside, and a save would replace it; it is left as it is";
        SaveFailures::Failed(path, why);
        return hs::FileResult::Fail(why);
    }
    hs::FileResult r = Asset::ToJsonFile(所有存档, SaveData::SaveFilesName, "FileData.json", "");
    if (!r.ok) {
        // Saving that is off has been said once already.
        if (Asset::SavingEnabled()) SaveFailures::Failed(path, "the save list was not saved: " + r.error);
        return r;
    }
    SaveFailures::Written(path);
    Log::Info("<color=#FFC000>保存存档列表成功!</color> :" + hs::util::StringExtensions::Join(所有存档, ","));
    return r;
}

}  // namespace hs::persistence
