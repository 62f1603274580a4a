// Files under the persistent data folder live in the browser's IndexedDB in the web build: the
// page loads them before main() and this writes them back. Call it after a file there changed
// for good (a save replaced, a damaged file set aside). On the desktop the files are on disk
// already and this does nothing.
#pragma once

namespace hs {

#ifdef __EMSCRIPTEN__
void PersistentFilesChanged();
#else
inline void PersistentFilesChanged() {}
#endif

}  // namespace hs
