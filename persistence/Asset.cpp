/*
 * Builds paths under the persistent data folder and does the deleting, clearing and damage
 * reporting behind the templates in the header. PathData is the common route: it joins the parts,
 * asks SavingEnabled whether folders may be created, and hands the path to the caller. File system
 * calls take an error_code, so their failures come back as a FileResult or a log line.
 */
#include "persistence/Asset.h"

#include "engine/platform/persistent_storage.h"

#include <filesystem>

#include "engine/platform/application.h"

using namespace hs;

namespace fs = std::filesystem;

namespace hs::persistence {

namespace {

// An empty `b` leaves `a` as it is, with no slash added: "/d" and "" give "/d", "/d" and "x" give
// "/d/x", "/d" and "/x" give "/x".
std::string Join(std::string a, const std::string& b) {
    if (b.empty()) return a;
    if (a.empty() || b.front() == '/') return b;
    if (a.back() != '/') a += '/';
    return a + b;
}

}  // namespace

std::string Asset::PathData(const std::string& file, const std::string& fileName, const std::string& extension) {
    std::string path = Join(Join(Application::persistentDataFolder(), file), fileName + extension);
    // With saving off the path is still returned, so reads can go on; only the folder creation is
    // skipped.
    if (SavingEnabled()) {
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec)) fs::create_directories(parent, ec);
    }
    return path;
}

bool Asset::SavingEnabled() {
    // Holds the folder and problem last reported: the same pair is logged once, a different folder
    // or problem is logged again.
    static std::string said;
    const auto& check = Application::CheckPersistentDataFolder();
    if (!check.usable && said != check.folder + "|" + check.problem) {
        said = check.folder + "|" + check.problem;
        Log::Error("Saving is off: the data folder " + (check.folder.empty() ? std::string("(none)") : check.folder) +
                   " cannot be used: " + check.problem +
                   ". The game plays on without saving; start it with --data-dir DIR to keep saves in DIR.");
    }
    return check.usable;
}

void Asset::ReportDamaged(const std::string& path, const std::string& error) {
    // Set aside first, so that the message can name the kept copy.
    std::string kept = SafeFile::SetAside(path);
    Log::Error(path + ": " + error + (kept.empty() ? "" : "; the file is kept as " + kept));
}

FileResult Asset::DeleteFile(const std::string& file, const std::string& name, const std::string& extension) {
    std::string path = PathData(file, name, extension);
    std::error_code ec;
    // For a missing file remove returns false and leaves ec clear, so that case also goes on to
    // the notification.
    fs::remove(path, ec);
    if (ec) return FileResult::Fail("cannot delete " + path + ": " + ec.message());
    PersistentFilesChanged();
    return {};
}

FileResult Asset::DeleteDirectoryInfo(const std::string& file) {
    // With an empty name and extension the path is the folder itself. PathData creates only its
    // parent, so for "a/b" a missing b still fails below.
    std::string dir = PathData(file, "", "");
    Log::Warning(dir);
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(dir, ec))) return FileResult::Fail("no folder " + dir);
    // The listing is finished before anything is deleted, so the iterator never walks a folder
    // that is changing.
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    if (ec) return FileResult::Fail("cannot list " + dir + ": " + ec.message());
    for (auto& e : entries) {
        std::error_code rm;
        if (e.is_directory(rm) && !e.is_symlink(rm)) {
            fs::remove_all(e.path(), rm);
        } else {
            Log::Warning(e.path().string());
            fs::remove(e.path(), rm);
        }
        // The first failure ends the loop; entries deleted before it stay deleted.
        if (rm) return FileResult::Fail("cannot delete " + e.path().string() + ": " + rm.message());
    }
    return {};
}

std::optional<std::string> Asset::StringJsonList(const std::string& name) {
    // Joined directly rather than through PathData, so reading creates no folder.
    std::string path = Join(Application::persistentDataFolder(), "json/" + name + ".json");
    Log::Warning(path);
    FileRead r = SafeFile::Read(path);
    if (r.status == FileRead::Status::Missing) {
        Log::Warning("文件不存在");
        return std::nullopt;
    }
    // An unreadable file is only logged here, not set aside as in ReadJsonFile.
    if (!r.ok()) {
        Log::Error(r.error);
        return std::nullopt;
    }
    return r.text;
}

FileResult Asset::ClearDirectoryContents(const std::string& targetDir) {
    std::error_code ec;
    auto st = fs::symlink_status(targetDir, ec);
    // A missing target counts as already cleared and succeeds, unlike in DeleteDirectoryInfo.
    if (!fs::exists(st)) {
        Log::Warning("目录不存在: " + targetDir);
        return {};
    }
    if (fs::is_symlink(st) || !fs::is_directory(st)) {
        std::string why = targetDir + " is not a plain folder (a link or a file); it is not cleared";
        Log::Error(why);
        return FileResult::Fail(why);
    }
    std::vector<fs::directory_entry> files, folders;
    for (fs::directory_iterator it(targetDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        // A link is removed as a link, whatever it points at.
        if (it->is_directory(e) && !it->is_symlink(e)) folders.push_back(*it);
        else files.push_back(*it);
    }
    if (ec) return FileResult::Fail("cannot list " + targetDir + ": " + ec.message());
    // Loose files and links go first, then folders; remove_all handles both and does not follow
    // links.
    for (auto* list : {&files, &folders}) {
        for (auto& e : *list) {
            std::error_code rm;
            fs::remove_all(e.path(), rm);
            if (rm) {
                std::string why = "cannot delete " + e.path().string() + ": " + rm.message();
                Log::Error(why);
                return FileResult::Fail(why);
            }
        }
    }
    Log::Info("已清空目录内容: " + targetDir);
    return {};
}

}  // namespace hs::persistence
