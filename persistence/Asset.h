// Asset: paths under the persistent data folder, JSON files of object graphs written and read
// there, engine resources by path, deleting files and clearing folders. Every write is an atomic
// replace (engine/platform/file_output.h); a file that cannot be read as JSON is set aside and
// reported, never thrown out of a loader. When the data folder cannot be used, that is said once and nothing is
// written. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "persistence/JsonText.h"
#include "persistence/SafeFile.h"

namespace hs::persistence {

struct Asset {
    /// P/file/fileName+extension (empty parts skipped; an absolute `file` replaces P), creating
    /// the folder that contains the result when it is missing.
    static std::string PathData(const std::string& file, const std::string& fileName, const std::string& extension);
    /// Whether the persistent data folder can be written; the first time it cannot, one error
    /// says so and how to choose another folder. Rechecked when the folder changes.
    static bool SavingEnabled();

    /// The engine resource at path + name.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path, const std::string& name) {
        return hs::Resources::Load<T>(path + name);
    }

    /// Writes `obj` as compact JSON (non-ASCII characters as they are) to PathData(file, name,
    /// extension).
    template <class T>
    static hs::FileResult ToJsonFile(const T& obj, const std::string& file, const std::string& name,
                                     const std::string& extension) {
        if (!SavingEnabled()) return hs::FileResult::Fail("saving is off: the data folder cannot be written");
        std::string path = PathData(file, name, extension);
        return hs::WriteFileWhole(path, ConversionJson(obj));
    }
    /// The compact JSON that ToJsonFile writes.
    template <class T>
    static std::string ConversionJson(const T& obj) {
        return JsonText::Dump(hs::ValueToJson(obj, nullptr, ""));
    }

    /// Reads a JSON file into a T (a data table may be large: up to SafeFile::kMaxTableBytes); a
    /// missing file warns "文件不存在" and gives a default T, a damaged one is set aside and
    /// reported and gives a default T.
    template <class T>
    static T LoadJson(const std::string& file, const std::string& name, const std::string& extension) {
        T out{};
        ReadJsonFile(PathData(file, name, extension), out, SafeFile::kMaxTableBytes);
        return out;
    }
    /// Reads a JSON array file; absent when the file is missing ("文件不存在") or damaged (set aside
    /// and reported). Elements of the wrong type are left out with a warning.
    template <class T>
    static std::optional<std::vector<T>> LoadJsonList(const std::string& file, const std::string& name,
                                                      const std::string& extension) {
        std::vector<T> out;
        if (!ReadJsonFile(PathData(file, name, extension), out)) return std::nullopt;
        return out;
    }
    /// A new T from JSON text; absent (with the reason in `error`) when the text is not a T.
    template <class T>
    static std::optional<T> CopyObject(const std::string& text, std::string* error = nullptr) {
        auto j = JsonText::Parse(text, error);
        if (!j) return std::nullopt;
        T out{};
        hs::JsonProblems problems;
        if (!hs::ValueFromJson(*j, out, problems, "", 0)) {
            if (error) *error = problems.items.empty() ? "not of the expected shape" : problems.items.front();
            return std::nullopt;
        }
        return out;
    }

    /// Deletes PathData(file, name, extension); a missing file is no error.
    static hs::FileResult DeleteFile(const std::string& file, const std::string& name, const std::string& extension);
    /// Empties the folder P/file: subfolders with their contents, files one by one (each logged).
    static hs::FileResult DeleteDirectoryInfo(const std::string& file);
    /// The raw text of P/json/<name>.json, or absent ("文件不存在").
    static std::optional<std::string> StringJsonList(const std::string& name);
    /// Deletes everything inside `targetDir` (not the folder itself). A folder that is a symbolic
    /// link is refused: clearing never reaches outside the folder named.
    static hs::FileResult ClearDirectoryContents(const std::string& targetDir);

private:
    /// Reads `path` into `out`. False when missing (warned) or damaged (set aside, reported).
    template <class T>
    static bool ReadJsonFile(const std::string& path, T& out, size_t maxBytes = SafeFile::kMaxReadBytes) {
        FileRead r = SafeFile::Read(path, maxBytes);
        if (r.status == FileRead::Status::Missing) {
            hs::Log::Warning("文件不存在");
            return false;
        }
        std::string error = r.error;
        std::optional<hs::json> j;
        if (r.ok()) j = JsonText::Parse(r.text, &error);
        hs::JsonProblems problems;
        if (j && hs::ValueFromJson(*j, out, problems, "", 0)) {
            for (auto& p : problems.items) hs::Log::Warning(path + ": " + p + "; left out");
            return true;
        }
        if (j && error.empty()) error = problems.items.empty() ? "not of the expected shape" : problems.items.front();
        ReportDamaged(path, error);
        return false;
    }
    static void ReportDamaged(const std::string& path, const std::string& error);
};

}  // namespace hs::persistence
