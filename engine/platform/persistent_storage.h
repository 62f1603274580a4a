// Files under the persistent data folder live in the browser's IndexedDB in the web build: the
// page loads them before main() and this writes them back. Call it after a file there changed
// for good (a save replaced, a damaged file set aside). On the desktop the files are on disk
// already and this does nothing.
#pragma once

#include <string>

namespace hs {

#ifdef __EMSCRIPTEN__
void PersistentFilesChanged();
/// Why the browser keeps no saves (it has no IndexedDB, its storage could not be read, or it
/// refused a write), or empty while it keeps them. Once not empty it stays so for the visit.
std::string PersistentStorageProblem();
#else
inline void PersistentFilesChanged() {}
inline std::string PersistentStorageProblem() { return {}; }
#endif

}  // namespace hs
