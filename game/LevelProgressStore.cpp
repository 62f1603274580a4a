// The progress file's reads and writes, through the save store: an atomic replace (a crash
// leaves the old file or the new one, never a torn one) and a damaged file set aside before
// anything may overwrite it.
#include "game/LevelProgress.h"

#include "persistence/Asset.h"

namespace LevelProgressStore {

hs::FileRead Read(const std::string& path) { return hs::SafeFile::Read(path); }

hs::FileResult Write(const std::string& path, const std::string& text) {
    if (!Asset::SavingEnabled()) return hs::FileResult::Fail("saving is off: the data folder cannot be written");
    return hs::SafeFile::Write(path, text);
}

std::string SetAside(const std::string& path) { return hs::SafeFile::SetAside(path); }

}  // namespace LevelProgressStore
